/*
 * Edits the office settings reached from the menu: the amounts charged and the idle time of the
 * clock, the saving mode with its minutes, the status that locks a declaration, and the list of
 * taxpayer statuses. Each editor works on copies of the current p.g values. Only when every answer
 * has been given does it write them into p.g and, through write_settings, into the settings
 * record, showing a notice when that write fails. install_office_settings binds commands 25 and
 * 26, and status_option dispatches options 1 and 3.
 */
#include "shell/office_settings.hpp"

#include <algorithm>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "items/catalogue_lists.hpp"
#include "items/item_editor.hpp"
#include "shell/config_record.hpp"
#include "shell/program.hpp"

namespace tx::shell {

namespace {

// One amount asked with its hint; false after Esc (the value kept).
bool ask_number(Program& p, std::string_view question, int width, int decimals, std::string_view picture,
                Decimal& value) {
  screen::Variable v = value;
  screen::MensOptions o;
  o.top = 10;
  o.column = "C";
  o.variable = &v;
  o.width = width;
  o.decimals = decimals;
  o.picture = std::string(picture);
  bool confirmed = false;
  // Only zero or more is accepted; a negative value leaves confirmed false, so the caller's value
  // stays untouched.
  o.valid = [&confirmed](const screen::Variable& x) {
    confirmed = std::get<Decimal>(x) >= Decimal();
    return confirmed;
  };
  p.screen.MENS(4, question, o);
  if (!confirmed || p.screen.quitting()) return false;
  value = std::get<Decimal>(v);
  return true;
}

void charging_values(Program& p) {
  // The four answers are held locally, so an Esc at any question leaves all four settings as they
  // were.
  Decimal seg = p.g.VAL_SEG, byte = p.g.VAL_BYTE, min = p.g.VAL_MIN, idle = Decimal(p.g.TEMP_DES);
  if (!ask_number(p, "Informe o valor a cobrar por minuto", 9, 2, "@EZ 999,999.99", seg)) return;
  if (!ask_number(p, "Informe o valor a cobrar por KByte de memória usada"_cp.str(), 9, 2, "@EZ 999,999.99", byte))
    return;
  if (!ask_number(p, "Informe o valor mínimo a cobrar."_cp.str(), 9, 2, "@EZ 999,999.99", min)) return;
  if (!ask_number(p, "Informe o tempo sem teclar para desligar o relógio"_cp.str(), 2, 0, "@ez 99", idle)) return;
  p.g.VAL_SEG = seg;
  p.g.VAL_BYTE = byte;
  p.g.VAL_MIN = min;
  p.g.TEMP_DES = static_cast<int>(idle.to_long());
  if (!write_settings(p.tables, {{"VAL_SEG", seg}, {"VAL_BYTE", byte}, {"VAL_MIN", min}, {"TEMP_DES", idle}}))
    p.screen.AVISOSN("Não foi possível gravar os valores a cobrar"_cp.str());
}

void saving_mode(Program& p, int option) {
  // Option 2 stores 0 minutes and option 3 stores 99. Only option 1 asks for minutes, preset to 15
  // when the stored value lies outside 1..98.
  int minutes = option == 2 ? 0 : 99;
  if (option == 1) {
    Decimal m = Decimal(p.g.TEMP_SAL <= 0 || p.g.TEMP_SAL >= 99 ? 15 : p.g.TEMP_SAL);
    screen::Variable v = m;
    screen::MensOptions o;
    o.top = 10;
    o.column = "C";
    o.variable = &v;
    o.width = 2;
    o.picture = "@z 99";
    o.valid = [](const screen::Variable& x) {
      const long n = std::get<Decimal>(x).to_long();
      return n >= 1 && n < 99;
    };
    p.screen.MENS(4, "Tempo para gravar em minutos", o);
    const long n = std::get<Decimal>(v).to_long();
    // The answer is checked again after the box, so a value outside 1..98 leaves the saving mode
    // unchanged.
    if (n < 1 || n >= 99) return;
    minutes = static_cast<int>(n);
  }
  p.g.COMO_SAL = option;
  p.g.TEMP_SAL = minutes;
  // TEMP_DES is written along with the mode, taken from its current value in p.g.
  if (!write_settings(p.tables, {{"COMO_SAL", Decimal(option)}, {"TEMP_SAL", Decimal(minutes)},
                                 {"TEMP_DES", Decimal(p.g.TEMP_DES)}}))
    p.screen.AVISOSN("Não foi possível gravar o modo de gravação"_cp.str());
  p.build_menu();  // the menu shows the minutes
}

void protected_status(Program& p) {
  int code = p.g.STATRAVA;
  if (!p.ask_status_code("Informe o status onde uma declaração passa ser inalteravel:"_cp.str(), code)) return;
  p.g.STATRAVA = code;
  if (!write_settings(p.tables, {{"STATRAVA", Decimal(code)}}))
    p.screen.AVISOSN("Não foi possível gravar o status"_cp.str());
}

void taxpayer_statuses(Program& p) {
  storage::WorkArea& reg = p.tables.area(9);
  // Table 9 is opened only when it is not already in use; if opening fails, the command ends
  // without a notice.
  if (!reg.used() && !p.tables.ABERTURA(9)) return;
  items::ItemEditor editor(p.screen, [&p](int n) { return &p.tables.area(n); });
  items::register_catalogue(editor);
  editor.EDITA(items::catalogue_list(52));
}

}  // namespace

void install_office_settings(Program& program) {
  program.set_command(25, [](Program& p, int) { charging_values(p); });
  program.set_command(26, [](Program& p, int o) {
    // Command 26 passes only options 1 to 3 to saving_mode; any other option is ignored.
    if (o >= 1 && o <= 3) saving_mode(p, o);
  });
}

void status_option(Program& p, int option) {
  if (option == 1) taxpayer_statuses(p);
  else if (option == 3) protected_status(p);
}

}  // namespace tx::shell
