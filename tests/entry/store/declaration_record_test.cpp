// The declaration record's defaults.
#include <gtest/gtest.h>

#include "entry/store/declaration_record.hpp"

using namespace tx;
using namespace tx::entry;

// The payment date starts as the last business day of today's month:
//   30/04/2014 Wednesday - itself;   31/03/2014 Monday - itself;
//   28/02/2014 Friday - itself;      31/05/2014 Saturday - Friday 30/05;
//   31/08/2014 Sunday - Friday 29/08.
TEST(DeclarationRecord, PaymentDateDefaultsToTheLastBusinessDayOfTheMonth) {
  const struct { Date today, want; } cases[] = {
      {Date::ymd(2014, 4, 15), Date::ymd(2014, 4, 30)}, {Date::ymd(2014, 3, 1), Date::ymd(2014, 3, 31)},
      {Date::ymd(2014, 2, 10), Date::ymd(2014, 2, 28)}, {Date::ymd(2014, 5, 2), Date::ymd(2014, 5, 30)},
      {Date::ymd(2014, 8, 31), Date::ymd(2014, 8, 29)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DTOC(last_business_day(c.today)), DTOC(c.want)) << DTOC(c.today);
    DeclarationRecord rec;
    rec.DEFAULTS(c.today);
    EXPECT_EQ(DTOC(rec.date("DF_PAGTO")), DTOC(c.want)) << DTOC(c.today);
  }
  EXPECT_TRUE(last_business_day(Date()).empty());
}
