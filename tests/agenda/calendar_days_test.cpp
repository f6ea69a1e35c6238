// The calendar's day arithmetic: leap years, the moves, birthdays.
#include <gtest/gtest.h>

#include "agenda/calendar_days.hpp"
#include "agenda/calendar_screen.hpp"
#include "base/xbase.hpp"
#include "platform/keys.hpp"

using namespace tx;
using namespace tx::agenda;

// 2000 and 2400 are divisible by 400 and so are leap years; 1900 and 2100 are divisible only by
// 100 and are not.
TEST(CalendarDays, LeapYearsByTheGregorianRule) {
  for (int y : {2012, 2016, 2000, 2400}) EXPECT_TRUE(leap_year(y)) << y;
  for (int y : {2013, 2014, 1900, 2100}) EXPECT_FALSE(leap_year(y)) << y;
  EXPECT_EQ(days_in_month(2012, 2), 29);
  EXPECT_EQ(days_in_month(2100, 2), 28);
  EXPECT_EQ(days_in_month(2014, 4), 30);
  EXPECT_EQ(days_in_month(2014, 12), 31);
}

// Left and right move one day and up and down one week (30 Jan + 7 = 6 Feb). The page keys move
// one month, keeping the day when that month has it and otherwise taking its last day (31 Jan 2014
// -> 28 Feb).
TEST(CalendarDays, MovesOfTheCalendarKeys) {
  struct Case { Date from; int key; Date to; };
  const Case cases[] = {
      {Date::ymd(2012, 2, 28), key::kRight, Date::ymd(2012, 2, 29)},
      {Date::ymd(2014, 2, 28), key::kRight, Date::ymd(2014, 3, 1)},
      {Date::ymd(2100, 2, 28), key::kRight, Date::ymd(2100, 3, 1)},
      {Date::ymd(2014, 3, 1), key::kLeft, Date::ymd(2014, 2, 28)},
      {Date::ymd(2014, 1, 30), key::kDown, Date::ymd(2014, 2, 6)},
      {Date::ymd(2014, 2, 3), key::kUp, Date::ymd(2014, 1, 27)},
      {Date::ymd(2014, 1, 31), key::kPgDn, Date::ymd(2014, 2, 28)},
      {Date::ymd(2012, 1, 31), key::kPgDn, Date::ymd(2012, 2, 29)},
      {Date::ymd(2014, 3, 31), key::kPgUp, Date::ymd(2014, 2, 28)},
      {Date::ymd(2014, 12, 15), key::kPgDn, Date::ymd(2015, 1, 15)},
      {Date::ymd(2014, 1, 15), key::kPgUp, Date::ymd(2013, 12, 15)},
  };
  for (const Case& c : cases) EXPECT_EQ(DTOC(calendar_move(c.from, c.key)), DTOC(c.to)) << DTOC(c.from) << " " << c.key;
}

// With no birth date, `birthday_in` gives no date at all.
TEST(CalendarDays, BirthdaysOfThe29thOfFebruaryFallOnThe28thInOtherYears) {
  const Date born = Date::ymd(1980, 2, 29);
  EXPECT_EQ(DTOC(*birthday_in(born, 2014)), "28/02/2014");
  EXPECT_EQ(DTOC(*birthday_in(born, 2016)), "29/02/2016");
  EXPECT_EQ(DTOC(*birthday_in(Date::ymd(1975, 12, 31), 2014)), "31/12/2014");
  EXPECT_FALSE(birthday_in(Date{}, 2014));
}

TEST(CalendarDays, MonthRowsStartOnTheWeekdayOfTheFirst) {
  // March 2014 starts on a Saturday and needs all six rows.
  auto rows = calendar_rows(Date::ymd(2014, 3, 10));
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(ALLTRIM(rows[0]), "1");
  // Days sit in seven-character columns from offset 1, Sunday first: Saturday's column starts at 6
  // * 7 + 1 = 43. The 30th and 31st land on Sunday and Monday of the sixth row.
  EXPECT_EQ(rows[0].substr(6 * 7 + 1, 2), " 1");
  EXPECT_EQ(rows[5].substr(1, 2), "30");
  EXPECT_EQ(rows[5].substr(8, 2), "31");
  // Day and month names are written without accents.
  EXPECT_EQ(weekday_name(Date::ymd(2014, 3, 1)), "Sabado");
  EXPECT_EQ(month_name(3), "Marco");
}
