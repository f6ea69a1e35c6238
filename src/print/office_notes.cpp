// ANOTE_ESP: a declaration's notes (page 9).
#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "print/office_reports.hpp"

namespace tx::print {

void print_notes(PrintSink& s, const Row& taxpayer, const std::vector<std::string>& notes, Date today,
                 const std::string& time, const std::string& terminal, const StatusName& status_name) {
  // No notes means no heading and no sheet.
  if (notes.empty()) return;
  auto put = [&s](int col, std::string_view text) { s.say(s.QLIN, col, text); };
  auto phone = [&s](int col, const std::string& text) { s.say(s.QLIN, col, text, "@R #9999-9999"); };
  auto div1 = [&] {
    put(0, s.LIN_DIV1);
    s.QLIN += 1;
  };
  auto heading = [&] {
    put(0, LEFT(s.LIN_DIV1, 55) + "  " + DTOC(today) + "  " + time);
    s.QLIN += 1;
    put(1, "CPF:");
    put(5, taxpayer.text("CPF"));
    put(21, "Nome:" + LEFT(taxpayer.text("NOMECONTR"), 43));
    s.QLIN += 1;
    const int status = taxpayer.integer("ESTATUS");
    put(5, "Situacao da declaracao ");
    s.say(s.QLIN, 29, Decimal(status), "99");
    // The status name is printed only for a positive code when a lookup function was given.
    if (status > 0 && status_name) put(33, status_name(status));
    put(60, "Term. " + terminal);
    s.QLIN += 1;
    put(1, "DDD");
    put(4, taxpayer.text("DDDFAX"));
    put(9, "Celular");
    phone(17, taxpayer.text("TELCELU"));
    put(28, "Escritorio");
    phone(39, taxpayer.text("TELESCR"));
    put(49, "Secretaria");
    phone(61, taxpayer.text("TELSECR"));
    s.QLIN += 1;
    div1();
  };
  s.at(s.QLIN, 0);
  s.pitch(0);
  heading();
  for (const std::string& note : notes) {
    put(6, note);
    s.QLIN += 1;
    if (s.QLIN > 60) {
      div1();
      s.QLIN += 1;
      s.end_sheet();
      div1();
      s.QLIN += 1;
      heading();
    }
  }
  // The closing divider and the sheet end come after the last note, so every taxpayer's notes end
  // their own sheet.
  div1();
  s.QLIN += 1;
  s.end_sheet();
}

}  // namespace tx::print
