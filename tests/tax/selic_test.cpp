// The SELIC register as the DARF and the carnê-leão read it: one rate a
// month, unknown months add nothing, an empty or stale register gives what
// there is.
#include <gtest/gtest.h>

#include "tax/carne_leao.hpp"
#include "tax/selic.hpp"
#include "tax_test_support.hpp"

using namespace tx;
using namespace tx::tax;
using namespace tx::tax::testing;

namespace {

int ym(int year, int month) { return mes_selic(year, month); }

TEST(RegistroSelic, SumsTheKnownMonthsBetweenTheEnds) {
  // Rows out of order, a month stored twice (the later row counts), a month
  // not known yet (0) and a row whose month is not a month.
  const RegistroSelic r({{2013, 3, D("0.55")},
                         {2013, 1, D("0.60")},
                         {2013, 2, D("0.40")},
                         {2013, 2, D("0.49")},
                         {2013, 13, D("9.99")},
                         {2013, 4, D("0")}});
  struct Case { const char* what; int inicio, fim; const char* juros; };
  const Case cases[] = {
      {"months strictly between", ym(2012, 12), ym(2013, 4), "2.64"},  // 1 + 0.60 + 0.49 + 0.55
      {"the ends themselves do not count", ym(2013, 1), ym(2013, 3), "1.49"},
      {"past the register: what there is", ym(2013, 2), ym(2014, 6), "1.55"},
      {"same month", ym(2013, 2), ym(2013, 2), "1"},
      {"end before start", ym(2013, 3), ym(2013, 1), "1"},
  };
  for (const auto& c : cases) EXPECT_EQ(r.juros(c.inicio, c.fim), D(c.juros)) << c.what;
  EXPECT_EQ(r.ultimo_conhecido(), ym(2013, 3));
  EXPECT_EQ(r.ultimo_registro(), ym(2013, 4));  // stored, rate still unknown
  EXPECT_TRUE(r.conhece(ym(2013, 2)));
  EXPECT_FALSE(r.conhece(ym(2013, 4)));
  EXPECT_TRUE(r.cobre(ym(2013, 4)));   // March is the month before April
  EXPECT_FALSE(r.cobre(ym(2013, 5)));  // April is not known
}

TEST(RegistroSelic, AnEmptyRegisterGivesTheOnePercentAndNothingElse) {
  const RegistroSelic r({});
  EXPECT_EQ(r.juros(ym(2013, 1), ym(2014, 12)), D("1"));
  EXPECT_EQ(r.ultimo_conhecido(), 0);
  EXPECT_EQ(r.ultimo_registro(), 0);
  EXPECT_FALSE(r.cobre(ym(2014, 5)));
  // Only zeros: the same as empty for the sums, but the months are stored.
  const RegistroSelic zeros({{2014, 1, D("0")}, {2014, 2, D("0")}});
  EXPECT_EQ(zeros.juros(ym(2013, 1), ym(2014, 12)), D("1"));
  EXPECT_EQ(zeros.ultimo_conhecido(), 0);
  EXPECT_EQ(zeros.ultimo_registro(), ym(2014, 2));
}

// The carnê-leão correction of a month paid short, with an empty register
// and with one that stops before the payment: the fine is whole, the
// interest adds what the register has (no division, no failure).
TEST(RegistroSelic, TheCarneLeaoCorrectionAddsWhatTheRegisterHas) {
  LinhaMensal row;
  row.I2[LEAO_DEVIDO][0] = D("150");  // January 2013, due 28/02/2013
  row.I2[LEAO_PAGO][0] = D("50");
  // Paid 30/04/2014: fine 20 %; interest 1 % plus March 2013 .. March 2014.
  EXPECT_EQ(CORR_DARF(row, dt(30, 4, 2014), {})[0], D("121"));  // 100 + 20 + 1
  const std::vector<TaxaSelic> ate_maio = {{2013, 3, D("0.55")}, {2013, 4, D("0.61")}, {2013, 5, D("0")}};
  EXPECT_EQ(CORR_DARF(row, dt(30, 4, 2014), ate_maio)[0], D("122.16"));  // 1 + 0.55 + 0.61
}

}  // namespace
