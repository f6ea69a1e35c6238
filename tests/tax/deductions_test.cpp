// Deduction limits: education slots, private pension, domestic employer,
// medical reimbursements, incentive pools and the direct donation.
#include <gtest/gtest.h>

#include "tax/deductions.hpp"
#include "tax/incentives.hpp"
#include "tax_test_support.hpp"

using namespace tx;
using namespace tx::tax;
using namespace tx::tax::testing;

// Payments of codes 1 and 2 for the same person add into one slot before the cap, so 2000 + 2000
// for person 1 gives 3230.46, while the same sums split over persons 0 and 1 stay uncapped at
// 4000.
TEST(Education, OneCappedSlotPerPerson) {
  struct Case { const char* what; std::vector<Pagamento> pays; const char* total; };
  const Case cases[] = {
      {"2000 + 2000 for one dependant: one slot, capped at 3230.46",
       {pagamento(1, "2000", "0", 1), pagamento(2, "2000", "0", 1)}, "3230.46"},
      {"2000 each for titular and dependant: two slots",
       {pagamento(1, "2000", "0", 0), pagamento(1, "2000", "0", 1)}, "4000"},
      {"a person beyond the list is ignored: 1000 + nothing",
       {pagamento(1, "1000", "0", 2), pagamento(1, "900", "0", 3)}, "1000"},
      {"codes 3 to 6 are not deducted", {pagamento(3, "1000"), pagamento(6, "500")}, "0"},
  };
  Declaracao d;
  // The same Declaracao is reused by every case and only its pagamentos change, so these two
  // dependants decide which person numbers have a slot throughout.
  d.dependentes = {dependente(3, dt(1, 1, 2005), "11111111111"),
                   dependente(98, dt(1, 1, 1970), "22222222222")};  // alimony receiver: slot 3
  for (const auto& c : cases) {
    d.pagamentos = c.pays;
    EXPECT_EQ(FI13_13(d), D(c.total)) << c.what;
  }
}

// The person of a payment is the one with that number (NRODEPEN), whatever
// the place in the list: heirs between them have no slot of their own.
TEST(Education, SlotsFollowTheNumbersOfThePeople) {
  Declaracao d;
  d.dependentes = {dependente(3, dt(1, 1, 2005), "11111111111"), dependente(100, dt(1, 1, 1970), "33333333333"),
                   dependente(3, dt(1, 1, 2007), "22222222222")};
  // The numbers are set by hand after construction so that they differ from the list positions,
  // and the payments below must be matched by NRODEPEN to reach a slot.
  d.dependentes[0].NRODEPEN = 1;
  d.dependentes[1].NRODEPEN = 2;
  d.dependentes[2].NRODEPEN = 7;
  // 4000 for person 1 (capped), 2500 for person 7, 900 for the heir's
  // number 2 and 800 for nobody's number 3: 3230.46 + 2500.
  d.pagamentos = {pagamento(1, "4000", "0", 1), pagamento(1, "2500", "0", 7), pagamento(1, "900", "0", 2),
                  pagamento(1, "800", "0", 3)};
  EXPECT_EQ(FI13_13(d), D("5730.46"));
}

// FI13_11 reads only the paid total I13_11T and the income I13(8), and returns the smaller of the
// payment and 12 % of that income, with no rounding to the cent.
TEST(PrivatePension, HeldToTwelvePercentOfTaxableIncome) {
  struct Case { const char* paid; const char* income; const char* deducted; const char* why; };
  const Case cases[] = {
      {"10000", "50000", "6000", "12 % of 50000 = 6000"},
      {"5000", "50000", "5000", "below the limit"},
      {"1000", "5000.05", "600.006", "12 % of 5000.05, kept unrounded"},
  };
  for (const auto& c : cases) {
    // A fresh Totais for each case keeps fields from carrying over between cases.
    Totais t;
    t.I13_11T = D(c.paid);
    t.I13(8) = D(c.income);
    EXPECT_EQ(FI13_11(t), D(c.deducted)) << c.why;
  }
}

// With the complete model, FI13_24 returns the smallest of I13_24T, I13(23) and 1078.08; without
// it, the result is 0 whatever the amounts.
TEST(DomesticEmployer, SmallestOfPaidTaxAndCap) {
  struct Case { const char* paid; const char* tax; bool complete; const char* deducted; };
  const Case cases[] = {
      {"1500", "5000", true, "1078.08"},  // the cap
      {"1500", "700", true, "700"},       // never more than the tax after incentives
      {"500", "5000", true, "500"},
      {"1500", "5000", false, "0"},       // not subtracted in the simplified model
  };
  for (const auto& c : cases) {
    Totais t;
    t.I13_24T = D(c.paid);
    t.I13(23) = D(c.tax);
    EXPECT_EQ(FI13_24(t, c.complete), D(c.deducted)) << c.paid << " " << c.tax;
  }
}

// FDE_TUDO sorts each payment into a Totais field by its code; medical rows are summed net of
// their non-deductible part, so code 10's 3000 - 500 plus code 9's 1200 gives 3700.
TEST(Payments, GatheredByCode) {
  Declaracao d;
  d.pagamentos = {
      pagamento(10, "3000", "500"),  // medical, 500 reimbursed
      pagamento(9, "1200"),          // medical
      pagamento(30, "400"), pagamento(34, "250"),
      pagamento(36, "700"), pagamento(38, "300"), pagamento(37, "90"),
      pagamento(50, "1000"),         // domestic: 1000 x 8.333335 + 1000 = 9333.335
      pagamento(72, "100"),          // brokerage already counted: subtracted
      pagamento(93, "5000"),         // ignored
  };
  Totais t;
  FDE_TUDO(d, t);
  EXPECT_EQ(t.I13(14), D("3700"));   // 2500 + 1200
  EXPECT_EQ(t.I13_14D, D("500"));
  EXPECT_EQ(t.I13(15), D("400"));
  EXPECT_EQ(t.I13(16), D("250"));
  // Codes 36 and 38 both feed the pension total (700 + 300), while code 37 goes to NFUNPRESP
  // instead.
  EXPECT_EQ(t.I13_11T, D("1000"));
  EXPECT_EQ(t.NFUNPRESP, D("90"));
  // Code 50 enters I13_24T as typed, while DESPDECLA takes its full domestic cost of 9333.335.
  EXPECT_EQ(t.I13_24T, D("1000"));
  EXPECT_EQ(t.NCORRETOR, D("100"));
  // DESPSIMP holds only the code 72 amount, negated, since no other code in this list changes it.
  EXPECT_EQ(t.DESPSIMP, D("-100"));
  // 3000 + 1200 + 400 + 250 + 700 + 300 + 90 + 9333.335 - 100
  EXPECT_EQ(t.DESPDECLA, D("15173.335"));
}

// A medical row whose non-deductible part is above its amount (as a stored
// or imported row may have) deducts nothing; it never lowers the others:
// 1000 - 0 + max(200 - 500, 0) = 1000.
TEST(Payments, MedicalNonDeductiblePartAboveTheAmountDeductsNothing) {
  Declaracao d;
  d.pagamentos = {pagamento(10, "1000"), pagamento(11, "200", "500")};
  Totais t;
  FDE_TUDO(d, t);
  EXPECT_EQ(t.I13(14), D("1000"));
}

TEST(Payments, DomesticEmployeeCostMultipliesTheEmployerPart) {
  // From the employer's part: 600 x 8.333335 + 600 = 5600.001; with only the
  // not-deducted part typed the same arithmetic applies to it.
  EXPECT_EQ(custo_domestico(pagamento(50, "600")), D("5600.001"));
  // The amount is 0 here, so the not-deducted part alone drives the same result.
  EXPECT_EQ(custo_domestico(pagamento(50, "0", "600")), D("5600.001"));
}

// FDOAPAG gives the part of one payment beyond its code's cap: code 1 above 3230.46 and code 50
// above 1078.08. Code 5 leaves nothing over, and for code 10 the result is its typed
// non-deductible part.
TEST(Payments, LimitsSetWhenTyped) {
  EXPECT_EQ(FDOAPAG(pagamento(1, "4000")), D("769.54"));   // 4000 - 3230.46
  EXPECT_EQ(FDOAPAG(pagamento(5, "3000")), D("0"));
  EXPECT_EQ(FDOAPAG(pagamento(50, "1500")), D("421.92"));  // 1500 - 1078.08
  EXPECT_EQ(FDOAPAG(pagamento(10, "900", "100")), D("100"));
}

// FCONFNDEDU keeps a typed non-deductible part when it is accepted, even when it equals the
// payment. It stores 0 with a reason when the part is above the payment, or for code 30 whatever
// the amount.
TEST(Payments, NonDeductiblePartWhenTyped) {
  struct Case { int code; const char* paid; const char* typed; const char* stored; NaoDedutivel why; };
  const Case cases[] = {
      {10, "900", "100", "100", NaoDedutivel::Aceito},
      {10, "900", "900", "900", NaoDedutivel::Aceito},
      {27, "900", "901", "0", NaoDedutivel::MaiorQuePago},
      {30, "900", "100", "0", NaoDedutivel::SoConvenios},
      {1, "900", "100", "100", NaoDedutivel::Aceito},
  };
  for (const auto& c : cases) {
    auto r = FCONFNDEDU(pagamento(c.code, c.paid), D(c.typed));
    EXPECT_EQ(r.valor, D(c.stored)) << c.code << " " << c.typed;
    EXPECT_EQ(r.motivo, c.why) << c.code << " " << c.typed;
  }
}

// FI13_22 spends a pool of 6 % of the tax on codes 40, 41 and 39 in list order, and code 39 is
// also held to 3 % of the tax. Codes 45 and 46 each draw on their own 1 %. I6_5 has one excess
// entry per row; for rows of other codes that entry is their own non-deductible part.
TEST(Incentives, PoolsInListOrder) {
  struct Case {
    const char* what;
    const char* tax;
    std::vector<Pagamento> pays;
    const char* deducted;
    std::vector<const char*> excess;
  };
  const Case cases[] = {
      {"pool 600: 40 takes 500, 39 the 100 left", "10000",
       {pagamento(40, "500"), pagamento(39, "300")}, "600", {"0", "200"}},
      {"40 takes the whole 600, nothing for 39", "10000",
       {pagamento(40, "700"), pagamento(39, "300")}, "600", {"100", "300"}},
      {"39 alone: at most 3 % = 300", "10000", {pagamento(39, "450")}, "300", {"150"}},
      {"45 and 46 each have their own 1 %", "10000",
       {pagamento(45, "150"), pagamento(46, "80"), pagamento(46, "30")}, "200",
       {"50", "0", "10"}},
      {"rows of other codes keep their part", "10000",
       {pagamento(10, "900", "100"), pagamento(41, "100")}, "100", {"100", "0"}},
      // tax 12513.09: 6 % = 750.7854, 1 % = 125.1309.
      // 40: 300 (left 450.7854), 41: 400 (left 50.7854); 39 gets 50.7854 of
      // 200 (149.2146 over) and nothing of 100; 45 gets 125.1309 of 200;
      // 46 all of 50. 700 + 50.7854 + 125.1309 + 50 = 925.9163
      {"every code together", "12513.09",
       {pagamento(40, "300"), pagamento(39, "200"), pagamento(41, "400"), pagamento(45, "200"),
        pagamento(46, "50"), pagamento(39, "100")},
       "925.9163", {"0", "149.2146", "0", "74.8691", "0", "100"}},
      {"no tax, no pools", "0", {pagamento(40, "100")}, "0", {"100"}},
  };
  for (const auto& c : cases) {
    // With zero tax every pool is 0, so each payment becomes excess in full.
    Incentivos r = FI13_22(c.pays, D(c.tax));
    EXPECT_EQ(r.I13_22, D(c.deducted)) << c.what;
    // ASSERT ends this case before I6_5 is indexed if the row counts differ.
    ASSERT_EQ(r.I6_5.size(), c.excess.size()) << c.what;
    for (std::size_t i = 0; i < c.excess.size(); ++i)
      EXPECT_EQ(r.I6_5[i], D(c.excess[i])) << c.what << " row " << i;
  }
}

// DOACAO_DIRETA takes the smaller of two remainders: what is left of the 6 % pool, and the 3 % of
// the tax less what code 39 took. The result is cut down to the cent.
TEST(Incentives, DirectDonationCountsWhatCode39TookFromTheSixPercentPool) {
  struct Case { const char* what; const char* tax; std::vector<Pagamento> pays; const char* available; };
  const Case cases[] = {
      // 6 %: 600 - 450 - 100 = 50; 3 %: 300 - 100 = 200 -> 50
      {"the 6 % pool is nearly spent", "10000", {pagamento(40, "450"), pagamento(39, "100")}, "50"},
      // 6 %: 600 - 200 - 100 = 300; 3 %: 300 - 100 = 200 -> 200
      {"the 3 % pool binds", "10000", {pagamento(40, "200"), pagamento(39, "100")}, "200"},
      // 3 % of 1234.57 = 37.0371, cut to 37.03
      {"cut to the cent", "1234.57", {}, "37.03"},
      {"nothing left", "10000", {pagamento(40, "600")}, "0"},
  };
  // The same tax goes to both calls, and DOACAO_DIRETA reads what each code took from the pools in
  // the FI13_22 result.
  for (const auto& c : cases)
    EXPECT_EQ(DOACAO_DIRETA(FI13_22(c.pays, D(c.tax)), D(c.tax)), D(c.available)) << c.what;
}

// NRODP counts codes 3 and 11 into N_DEPEN and codes 98 and 99 into DESPALIM; code 100 counts in
// neither. FI13_12 multiplies N_DEPEN by 2063.64.
TEST(Dependants, CountedByCode) {
  Declaracao d;
  d.dependentes = {dependente(3, dt(1, 1, 2005), "1"), dependente(11, dt(1, 1, 1940), "2"),
                   dependente(98, {}, "3"), dependente(99, {}, "4"), dependente(100, {}, "5")};
  Totais t;
  NRODP(d, t);
  EXPECT_EQ(t.N_DEPEN, 2);
  EXPECT_EQ(t.DESPALIM, 2);
  EXPECT_EQ(FI13_12(t), D("4127.28"));  // 2 x 2063.64
  // a row without a relationship code is no dependant
  d.dependentes.push_back(dependente(0, dt(1, 1, 2010), "6"));
  // Calling NRODP again on the same Totais still gives 2, not 4, so it sets the counts rather than
  // adding to them.
  NRODP(d, t);
  EXPECT_EQ(t.N_DEPEN, 2);
}

// LIMIT2 asks a question only when an amount is typed and CODAT is not 62. The confirmation then
// keeps the amount or sets it to 0.
TEST(Payments, SeriousIllnessRetirementOutsideItsNature) {
  struct Case { const char* typed; const char* CODAT; bool confirm; const char* stored; bool asked; };
  const Case cases[] = {
      {"1000", "62", false, "1000", false},  // retired for illness: no question
      {"1000", "61", true, "1000", true},    // another nature, confirmed
      {"1000", "11", false, "0", true},      // another nature, refused
      {"0", "11", false, "0", false},        // nothing typed
  };
  for (const auto& c : cases) {
    const Limit2Saida r = LIMIT2(D(c.typed), c.CODAT, c.confirm);
    EXPECT_EQ(r.valor, D(c.stored)) << c.typed << " " << c.CODAT;
    EXPECT_EQ(r.pergunta, c.asked) << c.typed << " " << c.CODAT;
  }
}
