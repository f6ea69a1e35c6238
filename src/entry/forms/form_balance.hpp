// The balance of the declaration's income against its expenses (screen 10)
// and the cash alert of the calculation screen, computed from the record.
//
//   balance_values(rec)    patrimony variation (VARPATR, EMPREST, I10_1,
//                          I10_2), RECEITA, DESPESA, SALDO and INDGAS (the
//                          balance as percent of the income, 0 without
//                          income, kept within -99.99 and 999), with the
//                          values the screen shows beside them (DESP_DECL the
//                          declared expenses, IMP_ANO the taxes paid in the
//                          year, REC_MEDIA and SALDO_MEDIO a twelfth of each,
//                          VALFUT_REC / VALFUT_FUT the deferred gain as
//                          income or as future receipt by SOMAG)
//   cash_problem(rec)      SALDO not above 0, or INDGAS below INDALERTA
//   fee(seconds, bytes, per_minute, per_kb, minimum)
//                          bytes / 1000 x per_kb + seconds / 60 x per_minute,
//                          at least the minimum
//   time_spent(seconds)    "00D01h25m"
//   fill_maintenance_expenses(tables, cpf)
//                          an empty maintenance-expenses list (working copy
//                          of table 10) filled from the assets' working copy
//                          by BUSCA_DESP, the expense descriptions from the
//                          asset codes (CODBENS, DESPBEM); the rows added
//   rebuild_maintenance_expenses(tables, cpf)
//                          the list emptied and filled again from the assets
//                          (Alt-B in the list); the rows added
//   edit_maintenance_expenses(ctx)
//                          the maintenance-expenses list (15) under the text
//                          that says what it is for, filled first when it is
//                          empty
#pragma once

#include <string>

#include "base/decimal.hpp"
#include "entry/store/declaration_record.hpp"

namespace tx::storage {
class Tables;
}

namespace tx::entry {

struct FormContext;

void balance_values(DeclarationRecord& rec);
bool cash_problem(const DeclarationRecord& rec);
Decimal fee(long seconds, long bytes, Decimal per_minute, Decimal per_kb, Decimal minimum);
std::string time_spent(long seconds);
// balance_values and the time, size and fee lines of the balance screen
// (TEMPO_GASTO, ESPACO, VALCALC).
void balance_screen_values(FormContext& ctx, DeclarationRecord& rec);
int fill_maintenance_expenses(storage::Tables& tables, const std::string& cpf);
int rebuild_maintenance_expenses(storage::Tables& tables, const std::string& cpf);
void edit_maintenance_expenses(FormContext& ctx);

}  // namespace tx::entry
