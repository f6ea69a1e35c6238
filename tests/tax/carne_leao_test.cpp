// The carnê-leão is computed month by month with the monthly table.
#include <gtest/gtest.h>

#include "tax/carne_leao.hpp"
#include "tax/carne_leao_sheet.hpp"
#include "tax_test_support.hpp"

using namespace tx;
using namespace tx::tax;
using namespace tx::tax::testing;

namespace {

const std::string kDep = "11111111111";

// Titular with one dependant, items by month (mode 1):
//   individuals: Jan 3000, Feb 100, Mar 171.97, Apr 5000
//   own social security: Jan 200, Apr 200; alimony (code 30): Apr 300
//   carnê-leão paid: Jan 100, Apr 300
// Dependant: individuals Jun 2000, social security Jun 100.
Declaracao titular_and_dependant() {
  Declaracao d;
  d.dependentes = {dependente(3, dt(1, 5, 2004), kDep)};
  d.rendimentos = {
      mensal("F", {{1, "3000"}, {2, "100"}, {3, "171.97"}, {4, "5000"}}),
      mensal("P", {{1, "200"}, {4, "200"}}),
      mensal("I", {{1, "100"}, {4, "300"}}),
      mensal("F", {{6, "2000"}}, kDep),
      mensal("P", {{6, "100"}}, kDep),
  };
  Pagamento alimony = pagamento(30, "300");
  alimony.I6_4mm[3] = D("300");
  d.pagamentos = {alimony};
  return d;
}

}  // namespace

TEST(CarneLeao, MonthByMonthWithTheDependantAmount) {
  const Declaracao d = titular_and_dependant();
  const CarneLeao r = FDE_LEAO(d, 1);
  ASSERT_EQ(r.linhas.size(), 2u);
  const LinhaMensal& tit = r.linhas[0];
  struct Month { int m; const char* deductions; const char* due; const char* why; };
  const Month months[] = {
      {1, "371.97", "73.60", "3000 - (200 + 171.97) = 2628.03; x 0.15 - 320.60 = 73.6045"},
      {2, "0", "0", "100 is below the dependant amount 171.97: no deduction"},
      {3, "171.97", "0", "income exactly 171.97 gets the amount; base 0"},
      {4, "671.97", "399.63", "5000 - (200 + 300 + 171.97) = 4328.03; x 0.275 - 790.58 = 399.62825"},
      {5, "0", "0", "nothing received"},
  };
  for (const auto& m : months) {
    const auto k = static_cast<std::size_t>(m.m - 1);
    EXPECT_EQ(tit.I2[DEDUCOES][k], D(m.deductions)) << m.why;
    EXPECT_EQ(tit.I2[LEAO_DEVIDO][k], D(m.due)) << m.why;
  }
  EXPECT_EQ(r.NTOTDEP, D("515.91"));   // 3 months x 171.97
  EXPECT_EQ(r.PENSAOM, D("300"));
  EXPECT_EQ(r.CARNEINSS, D("400"));    // the titular's social security, once
  EXPECT_EQ(r.CARNEDEPEN, D("100"));
  EXPECT_EQ(r.I13_03, D("8271.97"));   // 3000 + 100 + 171.97 + 5000
  EXPECT_EQ(r.I13_04, D("2000"));
  // The larger of paid and due: Jan 100 (due 73.60), Apr 399.63 (paid 300).
  EXPECT_EQ(r.I13_29, D("499.63"));
  // Dependant, June: 2000 - 100 = 1900; x 0.075 - 128.31 = 14.19
  EXPECT_EQ(r.I13_30, D("14.19"));
}

TEST(CarneLeao, OnlyTheTaxPaidCountsWhenChosen) {
  Declaracao d = titular_and_dependant();
  d.SO_REC = true;
  const CarneLeao r = FDE_LEAO(d, 1);
  EXPECT_EQ(r.I13_29, D("400"));  // 100 + 300 paid
  EXPECT_EQ(r.I13_30, D("0"));    // the dependant paid nothing
}

TEST(CarneLeao, DependantsSocialSecurityAddsUpOverAllDependants) {
  Declaracao d;
  d.dependentes = {dependente(3, dt(1, 1, 2000), "1"), dependente(4, dt(1, 1, 2002), "2")};
  d.rendimentos = {mensal("P", {{2, "150"}}, "1"), mensal("P", {{3, "250"}}, "2")};
  EXPECT_EQ(FDE_LEAO(d, 2).CARNEDEPEN, D("400"));
}

TEST(CarneLeao, CashBookModeUsesTheDates) {
  Declaracao d;
  d.CAL_AUTO = 3;
  ItemRendimento dated;
  dated.I1_1 = "F";
  dated.I1_11 = "S";
  dated.I1_4 = D("3000");
  dated.DT_LC = dt(10, 5, 2013);
  ItemRendimento undated = dated;
  undated.DT_LC = Date();
  undated.I1_4 = D("9000");
  d.rendimentos = {dated, undated, mensal("P", {{6, "1000"}}), mensal("P", {{6, "500"}})};
  const CarneLeao r = FDE_LEAO(d, 0);
  EXPECT_EQ(r.I13_03, D("3000"));       // the undated item does not count
  EXPECT_EQ(r.CARNEINSS, D("1500"));
  EXPECT_EQ(r.I13_29, D("129.40"));     // May: 3000 x 0.15 - 320.60
}

// Cash-book expenses above a month's receipts are carried to the following
// months up to December (Lei 8.134/90, art. 6 § 3):
//   Jan: received 1000, cash book 3000 -> base 0, 2000 carried
//   Feb: received 5000, 2000 carried   -> base 3000: 3000 x 0.15 - 320.60 = 129.40
//        (without the carry: 5000 x 0.275 - 790.58 = 584.42)
//   Mar: received 3000, cash book 500  -> base 2500: 2500 x 0.075 - 128.31 = 59.19
//   Oct: cash book 9000, Nov received 4000, Dec received 6000:
//        Nov base 0 (5000 still carried), Dec base 1000 -> 0 (below 1710.78)
// The sheet's cash-book column keeps what was typed.
TEST(CarneLeao, CashBookExcessIsCarriedToTheFollowingMonths) {
  Declaracao d;
  d.rendimentos = {mensal("F", {{1, "1000"}, {2, "5000"}, {3, "3000"}, {11, "4000"}, {12, "6000"}}),
                   mensal("L", {{1, "3000"}, {3, "500"}, {10, "9000"}})};
  const CarneLeao r = FDE_LEAO(d, 0);
  const LinhaMensal& tit = r.linhas[0];
  const char* due[12] = {"0", "129.40", "59.19", "0", "0", "0", "0", "0", "0", "0", "0", "0"};
  for (std::size_t m = 0; m < 12; ++m) EXPECT_EQ(tit.I2[LEAO_DEVIDO][m], D(due[m])) << "month " << m + 1;
  EXPECT_EQ(tit.I2[LIVRO_CAIXA][0], D("3000"));
  EXPECT_EQ(VE_LEAO(tit, 2), D("129.40"));
  EXPECT_EQ(r.I13_29, D("188.59"));  // 129.40 + 59.19
  EXPECT_EQ(r.I13_18, D("12500"));   // the annual cash book as typed
}

TEST(CarneLeao, TypedTotalsMode) {
  Declaracao d;
  d.CAL_AUTO = 2;
  d.CARNEINSS = D("250");
  LinhaMensal row;
  row.I2[PES_FISICA][0] = D("3000");
  row.I2[LIVRO_CAIXA][1] = D("100");
  row.I2[PES_FISICA][1] = D("2100");
  d.mensal = {row};
  d.rendimentos = {mensal("F", {{1, "99999"}})};  // items are not read in this mode
  const CarneLeao r = FDE_LEAO(d, 0);
  EXPECT_EQ(r.CARNEINSS, D("250"));
  EXPECT_EQ(r.I13_03, D("5100"));
  EXPECT_EQ(r.I13_18, D("100"));
  // Jan 129.40; Feb 2100 - 100 = 2000 -> 21.69
  EXPECT_EQ(r.I13_29, D("151.09"));
}

TEST(CarneLeao, MonthsPaidShortAreCorrectedUpToThePaymentDate) {
  // SELIC 0.5 % a month from March 2013 to June 2014.
  std::vector<TaxaSelic> selic;
  for (int ym = 2013 * 12 + 2; ym <= 2014 * 12 + 5; ++ym) selic.push_back({ym / 12, ym % 12 + 1, D("0.5")});
  struct Case { const char* what; int month; Date paid; const char* corrected; };
  const Case cases[] = {
      // due Thu 28/02/2013, counted from Fri 01/03/2013: far over 60 days, fine
      // 20 %; interest 1 + SELIC of 03/2013 .. 03/2014 (13 x 0.5) = 7.5 %
      // (the months after the payment month do not count)
      {"January, paid in April 2014", 1, dt(30, 4, 2014), "127.50"},
      // due Fri 31/01/2014, counted from Mon 03/02/2014 to 10/02: 8 days,
      // fine 2.64 %; paid the month after the due month: interest 1 %
      {"December, paid a week late", 12, dt(10, 2, 2014), "103.64"},
      // due Tue 31/12/2013 moved back to Mon 30/12, counted from 31/12:
      // 1 day, 0.33 %; paid in the due month: 1 %
      {"November, paid the day after", 11, dt(31, 12, 2013), "101.33"},
      {"paid by the due date: the difference alone", 1, dt(28, 2, 2013), "100"},
  };
  for (const auto& c : cases) {
    LinhaMensal row;
    const auto k = static_cast<std::size_t>(c.month - 1);
    row.I2[LEAO_DEVIDO][k] = D("150");
    row.I2[LEAO_PAGO][k] = D("50");
    row.I2[LEAO_DEVIDO][5] = D("80");  // June paid in full: nothing to correct
    row.I2[LEAO_PAGO][5] = D("80");
    const Meses out = CORR_DARF(row, c.paid, selic);
    EXPECT_EQ(out[k], D(c.corrected)) << c.what;
    EXPECT_EQ(out[5], D("0")) << c.what;
  }
}

TEST(CarneLeao, CorrectedAmountIsKeptToTheCent) {
  // December short by 33.33, paid 10/02/2014: fine 8 days x 0.33 = 2.64 %,
  // interest 1 %: 33.33 + 0.879912 + 0.3333 = 34.543212 -> 34.54
  LinhaMensal row;
  row.I2[LEAO_DEVIDO][11] = D("83.33");
  row.I2[LEAO_PAGO][11] = D("50");
  EXPECT_EQ(CORR_DARF(row, dt(10, 2, 2014), {})[11], D("34.54"));
}

TEST(CarneLeao, InverseModeDerivesTheIncomeFromTheTax) {
  // Brackets from the top: base - expenses = (tax + parcel) / rate, rounded to
  // the cent; the first whose monthly tax gives the typed tax (to the real).
  struct Case { const char* why; const char *tax, *abroad, *book, *deductions; const char *income, *tax_after; };
  const Case cases[] = {
      // 27.5 %: 3345.38 is in the 15 % bracket (181.21); 22.5 %: 3139.56 ->
      // 150.33; 15 %: 450.00 / 0.15 = 3000.00 -> 129.40
      {"15 % bracket", "129.40", "0", "0", "0", "3000", "129.40"},
      // the same tax with 500.00 of cash book and 171.97 of deductions
      {"expenses add to the income", "129.40", "0", "500", "171.97", "3671.97", "129.40"},
      // income from abroad is part of the base: individuals get the rest
      {"abroad", "129.40", "1000", "0", "0", "2000", "129.40"},
      // 27.5 %: 1190.21 / 0.275 = 4328.036... -> 4328.04; x 0.275 - 790.58 = 399.63
      {"27.5 % bracket", "399.63", "0", "0", "0", "4328.04", "399.63"},
      // 22.5 %: 777.00 / 0.225 = 3453.33; x 0.225 - 577.00 = 199.999 -> 200.00
      {"22.5 % bracket", "200", "0", "0", "0", "3453.33", "200"},
      // 7.5 %: 138.31 / 0.075 = 1844.13 -> 10.00
      {"7.5 % bracket", "10", "0", "0", "0", "1844.13", "10"},
      // no bracket gives a negative tax: the lowest one's income (123.31 /
      // 0.075 = 1644.13), and the tax it gives (none)
      {"no bracket matches", "-5", "0", "0", "0", "1644.13", "0"},
  };
  for (const auto& c : cases) {
    LinhaMensal row;
    row.I2[LEAO_PAGO][2] = D(c.tax);
    row.I2[EXTERIOR][2] = D(c.abroad);
    row.I2[LIVRO_CAIXA][2] = D(c.book);
    row.I2[DEDUCOES][2] = D(c.deductions);
    ASSERT_TRUE(LEAO_INVERSO(row, 3)) << c.why;
    EXPECT_EQ(row.I2[PES_FISICA][2], D(c.income)) << c.why;
    EXPECT_EQ(row.I2[LEAO_PAGO][2], D(c.tax_after)) << c.why;
    EXPECT_EQ(row.I2[LEAO_DEVIDO][2], VE_LEAO(row, 3)) << c.why;
    EXPECT_TRUE(row.I2[PES_FISICA][1].is_zero()) << c.why << ": other months untouched";
  }
  // An income too large for its cell leaves the row as it was.
  LinhaMensal big;
  big.I2[LEAO_PAGO][0] = D("3000000");
  const LinhaMensal before = big;
  EXPECT_FALSE(LEAO_INVERSO(big, 1));
  EXPECT_EQ(big.I2, before.I2);
}

TEST(CarneLeao, ValueTooLargeForTheSheetIsReported) {
  Declaracao d;
  d.rendimentos = {mensal("F", {{4, "6000000"}}), mensal("F", {{4, "4000000"}})};
  const CarneLeao r = FDE_LEAO(d, 0);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.CPF_estouro, "");
  EXPECT_EQ(r.estouro.coluna, PES_FISICA);
  EXPECT_EQ(r.estouro.mes, 4);
  EXPECT_EQ(r.estouro.valor, D("10000000"));  // the real amount, not 0
  EXPECT_EQ(r.I13_03, D("10000000"));
  EXPECT_TRUE(FDE_LEAO(titular_and_dependant(), 1).ok);
}

// A carnê-leão year, computed by hand. Titular with one dependant (171.97 a
// month when the month's income reaches it), mode 1, paying the months short
// on 15/05/2013 against SELIC 02/2013 0.49, 03 0.55, 04 0.61, 05 0.60, 06 0.61.
//   month  indiv. abroad book  ded.                    base     due     paid   short
//   Jan    4000                300 + 171.97 = 471.97   3528.03  216.81  100    116.81
//   Feb    2000   500          171.97                  2328.03   46.29    8.79  37.50
//   Mar     100                (below 171.97: none)     100.00    0
//   Apr    3000                500 alimony + 171.97    2328.03   46.29    0     46.29
//   Dec    5000        1000    300 + 171.97            3528.03  216.81  500
// Corrections up to 15/05/2013:
//   Jan: due Thu 28/02, counted from Fri 01/03: 76 days -> fine 20 %; interest
//        1 + SELIC 03 and 04 = 2.16 %: 116.81 x 1.2216 = 142.695096 -> 142.70
//   Feb: due Fri 29/03 (31/03 is a Sunday), counted from Mon 01/04: 45 days ->
//        14.85 %; interest 1 + SELIC 04 = 1.61 %: 37.50 x 1.1646 = 43.6725 -> 43.67
//   Apr: due 31/05, not yet due on 15/05: the difference alone, 46.29
// Dependant: June 2500 less 200 social security = 2300 -> 44.19, not yet due.
// Totals: I13_03 14,100.00; I13_49 500.00; I13_18 1,000.00; NTOTDEP 4 x
// 171.97 = 687.88; PENSAOM 500.00; CARNEINSS 600.00; CARNEDEPEN 200.00;
// I13_29 = larger of due and paid: 216.81 + 46.29 + 46.29 + 500 = 809.39
// (only paid: 100 + 8.79 + 500 = 608.79); I13_04 2,500.00; I13_30 44.19.
TEST(CarneLeaoWorkedYear, MonthsPaidShortAgainstTheSelicTable) {
  Declaracao d;
  d.dependentes = {dependente(3, dt(1, 5, 2004), kDep)};
  d.rendimentos = {
      mensal("F", {{1, "4000"}, {2, "2000"}, {3, "100"}, {4, "3000"}, {12, "5000"}}),
      mensal("E", {{2, "500"}}),
      mensal("L", {{12, "1000"}}),
      mensal("P", {{1, "300"}, {12, "300"}}),
      mensal("I", {{1, "100"}, {2, "8.79"}, {12, "500"}}),
      mensal("F", {{6, "2500"}}, kDep),
      mensal("P", {{6, "200"}}, kDep),
  };
  Pagamento alimony = pagamento(30, "500");
  alimony.I6_4mm[3] = D("500");
  d.pagamentos = {alimony};
  d.DF_PAGTO = dt(15, 5, 2013);
  d.selic = {{2013, 2, D("0.49")}, {2013, 3, D("0.55")}, {2013, 4, D("0.61")}, {2013, 5, D("0.60")},
             {2013, 6, D("0.61")}};
  const CarneLeao r = FDE_LEAO(d, 1);
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.linhas.size(), 2u);
  const LinhaMensal& tit = r.linhas[0];
  struct Month { int m; const char *deductions, *due, *corrected; };
  const Month months[] = {
      {1, "471.97", "216.81", "142.70"}, {2, "171.97", "46.29", "43.67"}, {3, "0", "0", "0"},
      {4, "671.97", "46.29", "46.29"},   {5, "0", "0", "0"},              {12, "471.97", "216.81", "0"},
  };
  for (const auto& m : months) {
    const auto k = static_cast<std::size_t>(m.m - 1);
    EXPECT_EQ(tit.I2[DEDUCOES][k], D(m.deductions)) << "month " << m.m;
    EXPECT_EQ(tit.I2[LEAO_DEVIDO][k], D(m.due)) << "month " << m.m;
    EXPECT_EQ(tit.I2[CORRIGIDO][k], D(m.corrected)) << "month " << m.m;
  }
  EXPECT_EQ(leao::FX_RT(tit, CORRIGIDO), D("232.66"));
  EXPECT_EQ(r.linhas[1].I2[CORRIGIDO][5], D("44.19"));
  EXPECT_EQ(r.I13_03, D("14100"));
  EXPECT_EQ(r.I13_49, D("500"));
  EXPECT_EQ(r.I13_18, D("1000"));
  EXPECT_EQ(r.NTOTDEP, D("687.88"));
  EXPECT_EQ(r.PENSAOM, D("500"));
  EXPECT_EQ(r.CARNEINSS, D("600"));
  EXPECT_EQ(r.CARNEDEPEN, D("200"));
  EXPECT_EQ(r.I13_29, D("809.39"));
  EXPECT_EQ(r.I13_04, D("2500"));
  EXPECT_EQ(r.I13_30, D("44.19"));
  d.SO_REC = true;
  EXPECT_EQ(FDE_LEAO(d, 1).I13_29, D("608.79"));
}
