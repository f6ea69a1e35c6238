// The day arithmetic of the monthly calendar.
//
//   leap_year(y)          the Gregorian rule: every 4th year, but not the
//                         centuries unless divisible by 400
//   days_in_month(y, m)   30 for April, June, September and November, 28 or
//                         29 for February, 31 for the others
//   calendar_move(d, key) the calendar's keys: Right / Left a day, Down / Up
//                         a week (into the next or previous month with the
//                         days counted on), PgDn / PgUp a month (the day cut
//                         to that month's length); any other key: d
//   birthday_in(born, y)  the birthday in year y; 29 February falls on 28
//                         February in a year that has no 29th; none for an
//                         empty date of birth
//   weekday_name(d)       "Domingo", "Segunda feira" ... "Sabado"
//   month_name(m)         "Janeiro" ... "Dezembro" (no accents, as shown)
#pragma once

#include <optional>
#include <string>

#include "base/date.hpp"

namespace tx::agenda {

bool leap_year(int y);
int days_in_month(int y, int m);
Date calendar_move(Date d, int key);
std::optional<Date> birthday_in(Date born, int year);
std::string weekday_name(Date d);
std::string month_name(int m);

}  // namespace tx::agenda
