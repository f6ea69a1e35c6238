/*
 * Runs the operator's agenda menu: AGENDE opens the agenda table when it is not already in use,
 * shows a menu in a loop, passes the chosen function to MARCAEVENTO and calls the reload callback
 * after each one, and closes the table only if it opened it. The day lists and the list of all
 * entries build a catalogue list, filtered to the current operator, and hand it to an ItemEditor.
 * F1 and F2 end the editor, and the loop then builds a new list with the changed day or order.
 * Deleting old entries needs a file lock and walks the table in order 0.
 */
#include "agenda/agenda_screen.hpp"

#include "agenda/birthdays.hpp"
#include "agenda/calendar_days.hpp"
#include "agenda/calendar_screen.hpp"
#include "base/codepage.hpp"
#include "base/decimal.hpp"
#include "base/xbase.hpp"
#include "items/catalogue_lists.hpp"
#include "items/item_editor.hpp"
#include "platform/keys.hpp"

namespace tx::agenda {

namespace {

// A text inside a filter expression (the quotes of the name taken out).
std::string quoted(std::string s) {
  // Dropping the double quotes keeps the name from closing the literal early: AB"C becomes "ABC".
  std::erase(s, '"');
  return "\"" + s + "\"";
}

std::string operator_filter(const AgendaPlaces& p) {
  return "ALLTRIM(NOMEAG) = " + quoted(ALLTRIM(p.NOMEAG));
}

items::CatalogueContext context(const AgendaPlaces& p) {
  items::CatalogueContext c;
  c.operator_name = ALLTRIM(p.NOMEAG);
  c.agenda_day = DTOC(p.DATCALEN) + " " + weekday_name(p.DATCALEN);
  return c;
}

void birthdays(screen::Screen& s, storage::Tables& t, AgendaPlaces& p, Date month_of) {
  const int n = NIVER_MES(t, kAgendaTable, p.folders, p.NOMEAG, month_of.month(), month_of.year());
  s.AVISOSN(birthday_message(n));
}

// Functions 1 and 2: the list of the day, again after F1 / F2 until Esc.
void day_list(screen::Screen& s, storage::Tables& t, AgendaPlaces& p, bool hours) {
  // Each pass builds a new editor and descriptor, so a day picked with F1 is used in the next
  // filter.
  for (;;) {
    items::ItemEditor editor(s, [&t](int n) { return &t.area(n); });
    items::ListDescriptor d = items::catalogue_list(hours ? 49 : 48, context(p));
    d.filter = operator_filter(p) + " .AND. DTOS(DATAG) = " + quoted(DTOS(p.DATCALEN));
    // Values for new entries; AVISAG is true only in the list with hours.
    d.defaults = {{"NOMEAG", p.NOMEAG}, {"DATAG", p.DATCALEN}, {"HORAG", p.now_hhmm}, {"AVISAG", hours}};
    d.caps.leave_keys.push_back(key::F(1));
    d.caps.leave_keys.push_back(key::F(2));
    editor.EDITA(d);
    const int k = editor.ULTTECLA;
    if (k == key::F(1)) {
      // The calendar calls the birthdays count for each month it shows; if a day is chosen it
      // becomes the agenda day, and if none is chosen the day stays as it was.
      if (auto day = FOLHINHA(s, p.DATCALEN, p.HOJE, p.today, [&](Date m) { birthdays(s, t, p, m); }))
        p.DATCALEN = *day;
    } else if (k == key::F(2)) {
      birthdays(s, t, p, p.DATCALEN);
    } else {
      return;
    }
  }
}

void all_entries(screen::Screen& s, storage::Tables& t, AgendaPlaces& p) {
  // F1 switches to order 3 and F2 goes back to order 2; any other key ends the loop.
  int order = 2;  // time, then day
  for (;;) {
    items::ItemEditor editor(s, [&t](int n) { return &t.area(n); });
    items::ListDescriptor d = items::catalogue_list(50, context(p));
    d.filter = operator_filter(p);
    d.order = order;
    d.defaults = {{"NOMEAG", p.NOMEAG}, {"DATAG", p.DATCALEN}, {"HORAG", p.now_hhmm}, {"AVISAG", false}};
    d.caps.leave_keys.push_back(key::F(1));
    d.caps.leave_keys.push_back(key::F(2));
    editor.EDITA(d);
    const int k = editor.ULTTECLA;
    if (k == key::F(1)) order = 3;
    else if (k == key::F(2)) order = 2;
    else return;
  }
}

void choose_operator(screen::Screen& s, AgendaPlaces& p) {
  screen::Variable v = PADR(p.NOMEAG, 22);
  screen::MensOptions o;
  o.top = 15;
  o.column = "18";
  o.variable = &v;
  o.width = 22;
  o.picture = "@!";
  s.MENS(4, "Informe o nome do Usuario", o);
  const std::string name = ALLTRIM(std::get<std::string>(v));
  // A blank answer falls back to the terminal's default operator name, and any other name is
  // stored in upper case.
  p.NOMEAG = name.empty() ? default_operator(p.NUSU) : UPPER(name);
}

void delete_old(screen::Screen& s, storage::Tables& t, AgendaPlaces& p) {
  auto a = s.AVISOSN("Exclui compromissos anteriores ao dia "_cp + DTOC(p.DATCALEN) + "?", 2);
  // Any answer other than the text "S" leaves the records untouched.
  if (!std::holds_alternative<std::string>(a) || std::get<std::string>(a) != "S") return;
  storage::WorkArea& ag = t.area(kAgendaTable);
  t.SELECT(kAgendaTable);
  // If the lock is not obtained within the wait, nothing is deleted and no message is shown.
  if (!t.FIL_LOCK(5)) return;
  const std::string who = ALLTRIM(p.NOMEAG);
  int n = 0;
  const int order = ag.order();
  // The walk runs in order 0, and the order in use before is put back after the commit and unlock.
  ag.set_order(0);
  for (ag.go_top(); !ag.eof(); ag.skip()) {
    if (ALLTRIM(ag.get_text("NOMEAG")) != who) continue;
    const Date d = ag.get_date("DATAG");
    // Entries with a blank date, or dated on or after the chosen day, are kept.
    if (d.empty() || d >= p.DATCALEN) continue;
    ag.delete_record();
    ++n;
  }
  ag.commit();
  ag.unlock();
  ag.set_order(order);
  s.AVISOSN(deletion_message(n));
}

}  // namespace

std::string default_operator(const std::string& nusu) { return "USUARIO DO TERMINAL " + nusu; }

std::string deletion_message(int n) {
  if (n == 0) return "Sem compromissos anteriores a essa data";
  // The plural suffix is added to both words when n > 1, so n = 2 gives "Excluidos" and
  // "compromissos".
  const std::string p = n > 1 ? "S" : "";
  return "Excluido" + p + " " + STR(Decimal(n), 3) + " compromisso" + p;
}

void MARCAEVENTO(screen::Screen& s, storage::Tables& t, AgendaPlaces& p, int function) {
  switch (function) {
    case 1: day_list(s, t, p, false); break;
    case 2: day_list(s, t, p, true); break;
    case 3: choose_operator(s, p); break;
    case 4: all_entries(s, t, p); break;
    case 5: delete_old(s, t, p); break;
    default: break;
  }
}

void AGENDE(screen::Screen& s, storage::Tables& t, AgendaPlaces& p, const std::function<void()>& reload) {
  storage::WorkArea& ag = t.area(kAgendaTable);
  // True only when this call has to open the table, so the close at the end never closes a table
  // that someone else opened.
  const bool opened = !ag.used();
  if (opened && !t.ABERTURA(kAgendaTable)) return;
  for (;;) {
    // Esc leaves as "Sair" does.
    const int f = s.MSGALERT({"Agenda - "_cp + ALLTRIM(p.NOMEAG)},
                             {"&Marca um evento", "Agenda com &horário"_cp.str(), "&Cria ou escolhe usuário"_cp.str(),
                              "&Lista todos eventos", "&Exclui eventos", "&Sair"},
                             s.colours.COR_ENCH_C, "Agenda", true);
    // Sair is option 6, and Esc gives a value outside 1..5, so both leave the loop, as does a quit
    // request.
    if (f < 1 || f > 5 || s.quitting()) break;
    MARCAEVENTO(s, t, p, f);
    if (reload) reload();
  }
  if (opened) ag.close();
}

}  // namespace tx::agenda
