// The capital-gain sale form as data, and the conditions, checks and actions
// its fields name (registered with the form engine's by name).
//
// The form runs over a scratch record that holds every field of the sale's
// table 07 row under its own name, together with what the checks need from
// the declaration: TIPO_BEM (1 real estate, 2 other assets, 3 shares), BEM_NRO,
// CPF (the taxpayer) and CPFALIEN (the seller), EXTERIOR, ULTRESI and ULTIMOV
// (the 5-year dates), UNIC_IMOV ("S" with at most one property listed) and,
// for shares, the quantity held (QTD_SALDO), its cost (CUS_SALDO) and the
// quantity sold (QTD_VENDA). The working copies come through the context's
// tables: the assets list (area 24) for the item lookup and the cost lines
// (area 28).
//
// Interface
//   sale_form(kind)           the form of the kind of asset (1 to 3)
//   sale_of(rec, tables)      the sale of the scratch record for the gain
//                             engine, with its cost lines (the sale's lines in
//                             area 28; for shares the quantity held and sold,
//                             when typed, make the two lines)
//   put_results(rec, g, res)  the engine's results into the scratch record
//                             (cost, reductions, taxable gain, exempt part,
//                             tax, receipts by month, the deferral table);
//                             an earlier-year sale's taxes of the year of
//                             sale and deferred (IMP_ANTE, IMP_DIFE) into g too
//   compute_sale(rec, tables) the sale of the record computed and its results
//                             put back; the engine's warnings
//   undo_refused(ctx, rec, before, def)  a form left with Esc keeps what was
//                             typed in the field it was left on even when its
//                             check refused it: the identifiers, the state,
//                             the acquisition date and the reinvested amount
//                             are checked again and a refused one goes back
//                             to its value `before` the form
//   count_cost_lines(tables, bem)  the cost lines of sale `bem` in area 28
//   kNaturezas                the natures of the operation, the last two only
//                             for real estate
//   add_sale_conditions / add_sale_checks / add_sale_actions  the named
//                             rules of the form, added to the form engine's
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "entry/forms/form_checks.hpp"
#include "tax/gain_engine.hpp"

namespace tx::storage {
class Tables;
}

namespace tx::entry {

inline constexpr int kAreaAssets = 24;  // working copy of table 04
inline constexpr int kAreaSales = 27;   // working copy of table 07
inline constexpr int kAreaCosts = 28;   // working copy of table 08

inline const std::array<const char*, 10> kNaturezas = {
    "Venda",       "Desapropriacao",       "Dacao em pagamento",          "Doacao",
    "Proc. Causa Propria", "Prom. Compra e Venda", "Cessao de direitos/Creditos", "Outros",
    "Permuta com recebimento torna", "Dissolucao da sociedade conjugal"};

FormDef sale_form(int kind);

tax::gain::Ganho sale_of(const DeclarationRecord& rec, storage::Tables* tables);
void put_results(DeclarationRecord& rec, tax::gain::Ganho& g, const tax::gain::ResultadoGanho& res);
std::vector<std::string> compute_sale(DeclarationRecord& rec, storage::Tables* tables);
void undo_refused(FormContext& ctx, DeclarationRecord& rec, const DeclarationRecord& before, const FormDef& def);
int count_cost_lines(storage::Tables* tables, int bem);

void add_sale_conditions(std::map<std::string, FormCondition, std::less<>>& c);
void add_sale_checks(std::map<std::string, FormCheck, std::less<>>& c);
void add_sale_actions(std::map<std::string, FormAction, std::less<>>& a);

}  // namespace tx::entry
