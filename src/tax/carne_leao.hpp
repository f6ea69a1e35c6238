// The carnê-leão: income from individuals and from abroad is taxed month by
// month with the monthly table, one sheet of twelve months per person.
//
// Interface
//   VE_LEAO(row, m)      month m's (1..12) tax due: monthly table on
//                        individuals + abroad − cash book − deductions; the
//                        cash book deducts at most the month's receipts, the
//                        excess is carried to the following months (up to
//                        December)
//   FDE_LEAO(decl, n)    every person's sheet and the annual totals, with n
//                        dependants (the dependant amount goes on the
//                        titular's sheet). Modes 1 and 3 build the sheets from
//                        the items, modes 2 and 4 take the typed rows.
//   CORR_DARF(row, pay, selic)  column 8 of a sheet: for each month whose
//                        tax due exceeds the tax paid, the difference D plus
//                        the fine and interest up to the payment date:
//                        due on the last weekday of the next month (moved one
//                        more day back when it falls in December), counted
//                        from the next weekday; fine 0.33 % a day, at most
//                        20 %; interest 1 % plus the SELIC of the months after
//                        the due month and before the payment month, as far as
//                        the register goes (tax/selic.hpp; 1 % when
//                        paid in the due month, 0 when the due month is later);
//                        no fine and no interest when paid by the due date;
//                        each amount rounded to the cent as its cell keeps it
//   LEAO_INVERSO(row, m) the inverse computation (mode 4) of month m: the
//                        income that gives the tax typed in column 6 with
//                        the expenses of columns 4 and 5; when no bracket
//                        gives that tax, the lowest bracket's income is used
//                        and column 6 takes the tax it gives. The month's tax
//                        due follows. False when the income does not fit its
//                        cell (the row is then left as it was).
//   CarneLeao            the sheets (titular first, then one per dependant
//                        with a CPF, in list order) and the totals they hand
//                        to the annual computation
#pragma once

#include <vector>

#include "tax/snapshot.hpp"

namespace tx::tax {

// A sheet cell that cannot be kept: column 0..6 (I2_1 .. I2_7), month 1..12
// or 13 for the totals row.
struct CelulaLeao {
  int coluna = 0;
  int mes = 0;
  Decimal valor;
};

struct CarneLeao {
  std::vector<LinhaMensal> linhas;
  // Every value of the sheets is kept to the cent as its cell shows it; a
  // value or total too large for its cell is reported here (the sheets keep
  // the exact value, never 0).
  bool ok = true;
  std::string CPF_estouro;  // the person of that sheet (blank: titular)
  CelulaLeao estouro;
  Decimal I13_03, I13_04, I13_18, I13_29, I13_30, I13_49, I13_50;
  Decimal CARNEINSS, CARNEDEPEN;  // official social security paid by the person
  Decimal PENSAOM;                // titular's alimony of the year
  Decimal NTOTDEP;                // dependant amounts applied in the year
};

// Sheet columns (x of I2_x, less one).
enum ColunaLeao { PES_FISICA = 0, EXTERIOR = 1, LIVRO_CAIXA = 2, DEDUCOES = 3, LEAO_PAGO = 4,
                  LEAO_DEVIDO = 5, CORRIGIDO = 6 };

Decimal VE_LEAO(const LinhaMensal& row, int month);
bool LEAO_INVERSO(LinhaMensal& row, int month);
Meses CORR_DARF(const LinhaMensal& row, Date pagamento, const std::vector<TaxaSelic>& selic);
CarneLeao FDE_LEAO(const Declaracao& d, int n_depen);

}  // namespace tx::tax
