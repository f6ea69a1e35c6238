// The monthly calendar (FOLHINHA) to pick a day.
//
//   FOLHINHA(screen, shown, reference, birthdays) -> the day taken (Enter),
//     or none (Esc, Space). A dialog "Calendário" (rows 4-21, columns 16-65):
//     the shown day's date with the days from the reference day, the
//     reference day ("Data de Hoje"), the weekday heading and six week rows;
//     Sundays and the shown day stand out. Keys: arrows a day / a week,
//     PgDn / PgUp a month (calendar_days.hpp), Home today (also the new
//     reference), End the shown day becomes the reference, F2 the month's
//     birthdays (`birthdays`, given the shown day).
//   calendar_rows(shown)  the six week rows as text (7 columns apart), for
//     the screen and the tests
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/date.hpp"
#include "screen/screen.hpp"

namespace tx::agenda {

std::optional<Date> FOLHINHA(screen::Screen& screen, Date shown, Date& reference, Date today,
                             const std::function<void(Date)>& birthdays);
std::vector<std::string> calendar_rows(Date shown);

}  // namespace tx::agenda
