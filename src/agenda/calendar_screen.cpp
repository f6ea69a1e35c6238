/*
 * Draws the monthly calendar and runs its key loop. calendar_rows lays out the shown month as six
 * text rows of seven cells. FOLHINHA redraws the whole grid after every key until Enter takes the
 * shown day, or Esc, Space or the quit key leave. The reference day is passed by reference, so
 * Home and End change it for the caller too.
 */
#include "agenda/calendar_screen.hpp"

#include "agenda/calendar_days.hpp"
#include "base/codepage.hpp"
#include "base/decimal.hpp"
#include "base/xbase.hpp"
#include "platform/keys.hpp"

namespace tx::agenda {

namespace {

constexpr int kTop = 4, kLeft = 16, kBottom = 21, kRight = 65;
constexpr int kGridLeft = kLeft + 2, kColumn = 7;

std::string two(int n) { return STRZERO(Decimal(n), 2); }

}  // namespace

std::vector<std::string> calendar_rows(Date shown) {
  // Each cell is kColumn characters wide, with the day number right-aligned in its characters 1
  // and 2. Six rows fit any month: a 31-day month starting on Saturday reaches the sixth week.
  std::vector<std::string> rows(6, std::string(kColumn * 7, ' '));
  const Date first = Date::ymd(shown.year(), shown.month(), 1);
  // col starts at the weekday of the first: a month beginning on Wednesday (dow 4) puts day 1 in
  // column 3.
  int week = 0, col = first.dow() - 1;
  for (int d = 1; d <= days_in_month(shown.year(), shown.month()); ++d) {
    rows[week].replace(col * kColumn + 1, 2, PADL(std::to_string(d), 2));
    if (++col == 7) col = 0, ++week;
  }
  return rows;
}

std::optional<Date> FOLHINHA(screen::Screen& s, Date shown, Date& reference, Date today,
                             const std::function<void(Date)>& birthdays) {
  auto dlg = s.LDLGSHOW(kTop, kLeft, kBottom, kRight, "Calendário"_cp.str());
  platform::Console& con = s.console();
  const auto normal = static_cast<unsigned char>(screen::ACHACOR(s.colours.COR_ENCH_C));
  const auto marked = static_cast<unsigned char>(screen::ACHACOR(screen::ColourScheme::CORATEN));
  const auto sunday_today = static_cast<unsigned char>(screen::ACHACOR(s.colours.COR_2_CLI));
  const int top = kTop + platform::kScreenTop;
  s.MENS(0, "Setas de direção muda o dia - PgUp/PgDn muda mês HOME=hoje END=atualiza data ESC=Sai"_cp.str());
  std::optional<Date> taken;
  for (;;) {
    for (int r = top + 1; r < top + (kBottom - kTop); ++r) con.put_text(r, kLeft + 1, SPACE(kRight - kLeft - 1), normal);
    std::string head = two(shown.day()) + " de " + month_name(shown.month()) + " de " + std::to_string(shown.year());
    // diff counts days from the reference to the shown day; the head shows only its size, with a
    // plural s beyond one day.
    const long diff = shown - reference;
    if (shown != reference) {
      std::string n = diff == 0 ? "    " : PADL(std::to_string(diff < 0 ? -diff : diff), 4);
      head += "  diferença de "_cp + n + " dia" + (std::labs(diff) > 1 ? "s" : " ");
    }
    con.put_text(top + 1, kLeft + 2, head, normal);
    con.put_text(top + 2, kLeft + 2, "Data de Hoje "_cp + DTOC(reference), normal);
    con.put_text(top + 3, kGridLeft, " Dom.   Seg.   Ter.   Qua.   Qui.   Sex.   Sab. ", normal);
    const auto rows = calendar_rows(shown);
    for (int w = 0; w < 6; ++w) {
      const int row = top + 4 + w * 2;
      for (int c = 0; c < 7; ++c) {
        const std::string cell = rows[w].substr(c * kColumn, kColumn);
        const std::string day = ALLTRIM(cell);
        const bool current = !day.empty() && std::stoi(day) == shown.day();
        // Sundays use the marked colour. The shown day also uses it, or the Sunday-today colour
        // when it falls on a Sunday.
        unsigned char attr = current ? (c == 0 ? sunday_today : marked) : c == 0 ? marked : normal;
        con.put_text(row, kGridLeft + c * kColumn, cell, attr);
      }
    }
    const int k = s.wait_key();
    if (k == screen::kQuitKey || k == key::kEsc || k == ' ') break;
    if (k == key::kEnter) {
      taken = shown;
      break;
    }
    if (k == key::kHome) reference = shown = today;
    else if (k == key::kEnd) reference = shown;
    else if (k == key::F(2) && birthdays) birthdays(shown);
    else shown = calendar_move(shown, k);
  }
  if (dlg) dlg->close();
  return taken;
}

}  // namespace tx::agenda
