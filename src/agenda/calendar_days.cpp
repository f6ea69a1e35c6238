/*
 * Day arithmetic for the calendar screen, built on Date: moving by key, the birthday in a given
 * year, and the Portuguese names of weekdays and months.
 */
#include "agenda/calendar_days.hpp"

#include <algorithm>

#include "platform/keys.hpp"

namespace tx::agenda {

bool leap_year(int y) { return Date::leap(y); }

int days_in_month(int y, int m) { return Date::days_in_month(y, m); }

Date calendar_move(Date d, int key) {
  if (d.empty()) return d;
  switch (key) {
    case key::kRight: return d + 1;
    case key::kLeft: return d - 1;
    case key::kDown: return d + 7;
    case key::kUp: return d - 7;
    case key::kPgDn:
    case key::kPgUp: {
      // A month step keeps the day when it fits: 31 January with PgDn gives 28 or 29 February, and
      // PgUp from January goes to December of the year before.
      int y = d.year(), m = d.month() + (key == key::kPgDn ? 1 : -1);
      if (m > 12) m = 1, ++y;
      if (m < 1) m = 12, --y;
      return Date::ymd(y, m, std::min(d.day(), days_in_month(y, m)));
    }
    default: return d;
  }
}

std::optional<Date> birthday_in(Date born, int year) {
  if (born.empty()) return std::nullopt;
  const int day = std::min(born.day(), days_in_month(year, born.month()));
  return Date::ymd(year, born.month(), day);
}

std::string weekday_name(Date d) {
  static const char* const kNames[] = {"Domingo",      "Segunda feira", "Terca feira", "Quarta feira",
                                       "Quinta feira", "Sexta feira",   "Sabado"};
  // dow() is used as 1 for Sunday through 7 for Saturday, so subtracting one indexes kNames.
  return d.empty() ? std::string() : kNames[d.dow() - 1];
}

std::string month_name(int m) {
  static const char* const kNames[] = {"Janeiro", "Fevereiro", "Marco",    "Abril",   "Maio",     "Junho",
                                       "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
  return m >= 1 && m <= 12 ? kNames[m - 1] : std::string();
}

}  // namespace tx::agenda
