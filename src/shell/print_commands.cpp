/*
 * Puts the main menu's print commands into the program: the printer set-up (45), the declaration
 * print (51) and the reprint (52), plus helpers that DARF reports and other screens reuse. The
 * terminal's printer record is read with load_printer into the globals in p.g, and those globals
 * drive every later step. A print run in SELECIONA goes in this order: check the report kind and
 * whether a declaration was left open, decide the route, choose whom to print (choose_scope), ask
 * the selection's questions (FAZIMP), check that a port is ready (PRONTO), open the output, run a
 * PrintJob over each folder's CPFs, finish, and hand a "NAO DOS" file to the print program. Work
 * areas that a step opens for itself are closed again, and the register's folder
 * (tables.places.LOCARQ) is switched per batch and then restored.
 */
#include "shell/print_commands.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "entry/tax_bridge/tax_bridge.hpp"
#include "items/catalogue_lists.hpp"
#include "items/item_editor.hpp"
#include "items/list_selection.hpp"
#include "platform/keys.hpp"
#include "platform/paths.hpp"
#include "print/cups_client.hpp"
#include "print/office_print.hpp"
#include "print/print_job.hpp"
#include "print/print_program.hpp"
#include "print/print_route.hpp"
#include "print/printer_setup.hpp"
#include "shell/choice_box.hpp"
#include "shell/config_record.hpp"
#include "shell/darf_selection.hpp"
#include "shell/declara_command.hpp"
#include "shell/office_print_selection.hpp"
#include "shell/program.hpp"

namespace tx::shell {

namespace {

// Work-area number under which the taxpayer register is opened; mark_taxpayers and mark_exactly
// read and write its CPF and IMPRE fields through it.
constexpr int kRegister = 9;
// Work-area number of the table that entry::taxas_selic reads; SELECIONA opens it only when its
// .DBF file exists.
constexpr int kSelic = 51;

// When CRIA_SEQ fails, the record keeps its default-built values with only NRO_TERM set to this
// terminal, and those defaults still go into the globals. NOMEREDE is trimmed in the globals but
// not in the returned record.
print::PrinterRecord load_printer(Program& p) {
  print::PrinterRecord rec;
  if (!print::CRIA_SEQ(p.tables, p.g.NUSU, print::default_destination(), rec)) rec.NRO_TERM = p.g.NUSU;
  p.g.NROIMPR = rec.NROIMPR;
  p.g.LOCIMPR = rec.LOCIMPR;
  p.g.NROLPT = rec.NROLPT;
  p.g.NROCOM = rec.NROCOM;
  p.g.SAIDAPR = rec.SAIDAPR;
  p.g.NOMEIMP = rec.NOMEIMP;
  p.g.NOMEREDE = ALLTRIM(rec.NOMEREDE);
  return rec;
}

std::string work_folder(Program& p) { return platform::locate(p.g.LOCTRAB); }

// Only a string answer of "S" counts as yes; an index answer or Esc counts as no.
bool ask_yes(Program& p, const std::vector<std::string>& lines) {
  auto a = p.screen.AVISOSN(lines, 2);
  return std::holds_alternative<std::string>(a) && std::get<std::string>(a) == "S";
}

// A text asked in a small window; none for Esc.
std::optional<std::string> ask_text(screen::Screen& scr, const std::string& question, const std::string& preset,
                                    int width) {
  // The window is wide enough for its question as well as for the field.
  const int inner = std::min(74, std::max(width, static_cast<int>(question.size()) + 2));
  // Centres the window on 80 columns; e.g. width 20 with the 23-character group question gives
  // inner 25 and left (80-25-4)/2 = 25, so the window spans columns 25 to 53.
  const int left = std::max(0, (80 - inner - 4) / 2);
  auto d = scr.LDLGSHOW(10, left, 13, left + inner + 3, question, scr.colours.COR_ENCH_C);
  screen::Variable v = PADR(preset, width);
  // The scroll picture is capped at 70 so a wide field still fits the window; width 60 gives
  // "@S60".
  const bool ok = scr.edit_one_field(12, left + 2, v, width, 0, "@S" + std::to_string(std::min(width, 70)), {});
  if (d) d->close();
  // Only Esc gives no value; a blank entry comes back as an empty string.
  if (!ok) return std::nullopt;
  return ALLTRIM(std::get<std::string>(v));
}
std::optional<std::string> ask_text(Program& p, const std::string& question, const std::string& preset, int width) {
  return ask_text(p.screen, question, preset, width);
}

print::ProgramHost program_host(Program& p) {
  print::ProgramHost h;
  print_program_host(p.screen, h);
  return h;
}

// ---- printer set-up -------------------------------------------------------

void ESC_IMP(Program& p) {
  print::printer_types(p.tables);  // an installation starts with its types
  storage::WorkArea& area = p.tables.area(print::kPrinterTypesTable);
  // The table is opened here only when it is not already in use, and only then closed below, so a
  // caller's open area is left as it was found.
  const bool opened = !area.used();
  if (opened && !p.tables.ABERTURA(print::kPrinterTypesTable)) return;
  items::ItemEditor editor(p.screen, [&p](int n) { return &p.tables.area(n); });
  editor.EDITA(items::catalogue_list(33));
  // The type under the cursor when the list is left; at end of file the name stays empty and no
  // type is chosen.
  const std::string name = area.eof() ? std::string() : area.trimmed("NOMEIMP");
  if (opened) area.close();
  print::PrinterRecord rec = load_printer(p);
  if (!name.empty() && !print::choose_type(p.tables, name, rec))
    p.screen.AVISOSN("Não foi possível gravar a impressora escolhida"_cp.str());
  // Reloads so the globals show what choose_type saved before the menu is rebuilt from them.
  load_printer(p);
  p.build_menu();
}

void MUDA_PORTA(Program& p) {
  print::PrinterRecord rec = load_printer(p);
  if (rec.nao_dos()) return;
  auto d = p.screen.LDLGSHOW(1, 0, 9, 27, "Seleção da porta da impressora"_cp.str(), p.screen.colours.COR_ENCH_C);
  p.screen.AVISO(PADR("Escolhendo Lpt 0 e COM 0 escreva o nome do arquivo.", 80));
  platform::Console& con = p.screen.console();
  const unsigned char attr = static_cast<unsigned char>(p.screen.colours.COR_TEL1);
  // A blank place starts as "L".
  std::string place = rec.LOCIMPR.empty() ? "L" : rec.LOCIMPR;
  Decimal lpt(rec.NROLPT), com(rec.NROCOM);
  std::string file = PADR(rec.SAIDAPR, 8), queue = PADR(rec.NOMEREDE, 60);
  // Redrawn before every read so the first label follows the current value of place ("na Rede "
  // only for "R").
  auto labels = [&] {
    auto at = [&](int row, int col, const std::string& text) { con.put_text(row + platform::kScreenTop, col, text, attr); };
    at(2, 1, "Impressora " + std::string(ALLTRIM(place) == "R" ? "na Rede " : "no Local"));
    at(3, 1, "LPT  ou COM");
    at(4, 1, "Nome do Arquivo");
    at(5, 1, "         .TXT");
    at(6, 1, "Nome da Impressora Padrão"_cp.str());
  };
  // The form is read again after each completed read; the loop is left only when readmodal returns
  // false or there is no dialog, and the values held at that moment are saved below.
  for (;;) {
    labels();
    auto field = [](int row, int col, const char* name, screen::GetBinding b, const char* pic, int width) {
      screen::GetField f;
      f.row = row;
      f.col = col;
      f.name = name;
      f.value = std::move(b);
      f.picture = pic;
      f.width = width;
      return f;
    };
    std::vector<screen::GetField> fields(5);
    fields[0] = field(2, 21, "LOCIMPR", screen::bind(place), "@!", 1);
    fields[0].valid = [&] {
      std::string m = print::check_place(place);
      if (!m.empty()) p.screen.AVISOSN(m);
      return m.empty();
    };
    fields[1] = field(3, 4, "NROLPT", screen::bind(lpt), "@z 9", 1);
    // set_lpt works on rec, and com is reloaded from rec.NROCOM so the COM field shows whatever
    // set_lpt left there.
    fields[1].valid = [&] {
      std::string m = print::set_lpt(rec, static_cast<int>(lpt.to_long()));
      if (!m.empty()) p.screen.AVISOSN(m);
      com = Decimal(rec.NROCOM);
      return m.empty();
    };
    fields[2] = field(3, 12, "NROCOM", screen::bind(com), "@z 9", 1);
    fields[2].valid = [&] {
      std::string m = print::set_com(rec, static_cast<int>(com.to_long()));
      if (!m.empty()) p.screen.AVISOSN(m);
      // Mirrors the LPT case: the LPT field takes back rec.NROLPT after set_com.
      lpt = Decimal(rec.NROLPT);
      return m.empty();
    };
    fields[3] = field(5, 1, "SAIDAPR", screen::bind(file), "@!", 8);
    // The file name can be edited only when both LPT and COM are 0, as the hint line says.
    fields[3].when = [&] { return lpt.to_long() == 0 && com.to_long() == 0; };
    fields[3].valid = [&] {
      const std::string f = ALLTRIM(file);
      // An empty name is accepted; any other name must pass plain_name.
      if (f.empty() || print::plain_name(f)) return true;
      p.screen.AVISOSN("Use só letras, números, \"-\" e \"_\" no nome do arquivo"_cp.str());
      return false;
    };
    fields[4] = field(7, 1, "NOMEREDE", screen::bind(queue), "@S26", 60);
    if (!d || !d->readmodal(fields)) break;
  }
  // A place left blank is stored as "L", the same default the form starts with.
  rec.LOCIMPR = ALLTRIM(place).empty() ? "L" : ALLTRIM(place);
  rec.NROLPT = static_cast<int>(lpt.to_long());
  rec.NROCOM = static_cast<int>(com.to_long());
  rec.SAIDAPR = ALLTRIM(file);
  rec.NOMEREDE = ALLTRIM(queue);
  if (d) d->close();
  if (!print::save_printer(p.tables, rec)) p.screen.AVISOSN("Não foi possível gravar a porta da impressora"_cp.str());
  load_printer(p);
}

// ---- whom -----------------------------------------------------------------

using Taxpayer = RegisteredTaxpayer;

std::vector<Taxpayer> register_of(const std::string& folder) { return folder_register(folder); }
// stable_sort keeps the register's order between equal keys; names are compared upper-cased, so
// the order ignores case.
void order(std::vector<Taxpayer>& list, bool by_name) {
  std::stable_sort(list.begin(), list.end(), [by_name](const Taxpayer& a, const Taxpayer& b) {
    return by_name ? UPPER(a.name) < UPPER(b.name) : a.cpf < b.cpf;
  });
}

// List 53 over the register: the operator marks; false for nothing marked.
void mark_taxpayers(Program& p) {
  storage::WorkArea& area = p.tables.area(kRegister);
  const bool opened = !area.used();
  if (opened && !p.tables.ABERTURA(kRegister)) return;
  items::ItemEditor editor(p.screen, [&p](int n) { return &p.tables.area(n); });
  items::add_selection_actions(editor.registry);
  // QUEIMP 5 uses list 54, every other print list 53; the operator's marks are written to IMPRE by
  // the editor.
  editor.EDITA(items::catalogue_list(p.g.QUEIMP == 5 ? 54 : 53));
  if (opened) area.close();
}

// Marks exactly the CPFs given in the register; false when refused.
bool mark_exactly(Program& p, const std::vector<std::string>& cpfs) {
  storage::WorkArea& area = p.tables.area(kRegister);
  const bool opened = !area.used();
  if (opened && !p.tables.ABERTURA(kRegister)) return false;
  p.tables.SELECT(kRegister);
  // When the lock is refused nothing is changed and the function returns false.
  bool ok = p.tables.FIL_LOCK(5);
  if (ok) {
    for (storage::DbfStatus st = area.go_top(); st && !area.eof(); st = area.skip()) {
      // Every row is rewritten to "S" or "N", so marks on CPFs outside the list are cleared; a row
      // is written only when its flag differs.
      const bool in = std::find(cpfs.begin(), cpfs.end(), TRIM(std::string(area.get_text("CPF")))) != cpfs.end();
      const char* flag = in ? "S" : "N";
      if (ALLTRIM(area.get_text("IMPRE")) != flag) area.replace_text("IMPRE", flag);
    }
    area.commit();
    area.unlock();
  }
  if (opened) area.close();
  return ok;
}

// Batches keep their folder so SELECIONA can point the tables at each folder in turn; single is
// set only for the one-CPF choice.
struct Scope {
  // (folder, CPFs) in the order they print.
  std::vector<std::pair<std::string, std::vector<std::string>>> batches;
  bool single = false;
};

// Runs the declaration chooser as command 51 and keeps only the CPF: the loaded declaration is
// discarded at once. A non-empty CPF is saved, padded to 11, as ULT_CPF in the configuration; an
// empty one is still returned.
std::optional<std::string> choose_one(Program& p) {
  entry::DeclaraContext c(p.screen, p.tables, p.clock_);
  declaration_context(p, c);
  c.OPCAO_1 = 51;
  entry::StoreSettings settings;
  settings.NOMEAG = p.g.NOMEAG;
  settings.STATRAVA = p.g.STATRAVA;
  entry::DeclarationStore store(p.tables, p.clock_, settings);
  entry::DeclaraSession s(c, store);
  if (!entry::GET_CODIGO(s)) return std::nullopt;
  const std::string cpf = s.decl.cpf;
  store.discard(s.decl);
  if (!cpf.empty()) {
    p.g.ULT_CPF = PADR(cpf, 11);
    write_config(p.tables, p.g, {"ULT_CPF"});
  }
  return cpf;
}

std::optional<Scope> choose_scope(Program& p) {
  Scope scope;
  const std::string folder = p.g.LOCARQ;
  // Reads the register file again each time, so marks written by mark_taxpayers just before are
  // seen.
  auto marked = [&](const std::string& f) {
    std::vector<std::string> out;
    for (const auto& t : register_of(f))
      if (t.marked) out.push_back(t.cpf);
    return out;
  };
  switch (p.g.QUECON) {
    case 1: {
      auto cpf = choose_one(p);
      if (!cpf) return std::nullopt;
      scope.single = true;
      scope.batches.push_back({p.g.LOCARQ, {*cpf}});
      return scope;
    }
    case 2:
      // The marks are read only after the editor has closed, which makes them the operator's final
      // choice.
      mark_taxpayers(p);
      scope.batches.push_back({folder, marked(folder)});
      return scope;
    case 3:
    case 4: {
      auto r = p.screen.AVISOSN({"Informe a ordem de impressao", "1 - Ordenado pelo CPF       ",
                                 "2 - Ordenado pelo Nome      "},
                                6, {"CPF", "Nome"});
      // Only index answers 1 or 2 go on; Esc or any other answer gives up.
      if (!std::holds_alternative<int>(r) || std::get<int>(r) < 1) return std::nullopt;
      const bool by_name = std::get<int>(r) == 2;
      std::vector<std::string> folders = {folder};
      if (p.g.QUECON == 4) {
        folders.clear();
        storage::WorkArea& list = p.tables.area(kFolderListTable);
        // An unopened folder list yields no folders, and the current folder is then used.
        // Otherwise only listed folders are printed, each given a trailing backslash (e.g.
        // "C:\DADOS" becomes "C:\DADOS\") because register file names are appended directly;
        // duplicates and folders that are not directories are dropped.
        for (storage::DbfStatus st = list.go_top(); list.used() && st && !list.eof(); st = list.skip()) {
          std::string f = ALLTRIM(list.get_text("DIRETOR"));
          if (f.empty()) continue;
          if (f.back() != '\\' && f.back() != '/') f += '\\';
          if (platform::is_dir(f) && std::find(folders.begin(), folders.end(), f) == folders.end())
            folders.push_back(f);
        }
        if (folders.empty()) folders.push_back(folder);
      }
      for (const auto& f : folders) {
        auto list = register_of(f);
        order(list, by_name);
        std::vector<std::string> cpfs;
        for (const auto& t : list) cpfs.push_back(t.cpf);
        scope.batches.push_back({f, cpfs});
      }
      return scope;
    }
    case 5: {
      auto r = p.screen.AVISOSN({"Sim = Criar um novo grupo ", "Não = Usar um Grupo criado"_cp.str(),
                                 "Ignore = Sair dessa opção "_cp.str()},
                                3);
      // Any answer that is not a string is treated as "I", which leaves.
      std::string answer = std::holds_alternative<std::string>(r) ? std::get<std::string>(r) : "I";
      if (answer != "S" && answer != "N") return std::nullopt;
      auto name = ask_text(p, "Informe nome do Grupo: ", "", 20);
      if (!name || name->empty()) return std::nullopt;
      if (!print::plain_name(*name, true)) {
        p.screen.AVISOSN("Nome de grupo inválido: use só letras, números, espaço, \"-\" e \"_\""_cp.str());
        return std::nullopt;
      }
      // The group name is appended directly to ARQDEF; e.g. "CLIENTES" gives ARQDEF +
      // "CLIENTES.grp".
      const std::string file = p.g.ARQDEF + *name + ".grp";
      if (answer == "S") {
        if (platform::exists(file) && !ask_yes(p, {"Grupo já existente! Recriar?"_cp.str()})) return std::nullopt;
        mark_taxpayers(p);
        std::string text;
        const auto cpfs = marked(folder);
        // Written one CPF per line with CRLF endings, which group_cpfs reads back.
        for (const auto& c : cpfs) text += c + "\r\n";
        if (!platform::atomic_replace(file, text)) {
          p.screen.AVISOSN("Não foi possível gravar o grupo "_cp.str() + file);
          return std::nullopt;
        }
        scope.batches.push_back({folder, cpfs});
      } else {
        auto path = platform::resolve(file);
        std::ifstream in(path ? *path : std::string());
        if (!path || !in) {
          p.screen.AVISOSN("Não foi possível ler o grupo "_cp.str() + file);
          return std::nullopt;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        const auto cpfs = group_cpfs(ss.str());
        // The register's marks are set to the group's list before printing; the batch prints the
        // group's CPFs in file order.
        if (!mark_exactly(p, cpfs)) return std::nullopt;
        scope.batches.push_back({folder, cpfs});
      }
      return scope;
    }
    default:
      return std::nullopt;
  }
}

// ---- the selection's questions (FAZIMP) -----------------------------------

bool ask_range(Program& p, const std::string& question, int& from, int& to) {
  // Esc at either question abandons. A blank or unreadable "de" becomes 0 and "até" becomes 99;
  // reversed bounds are swapped, so "12" then "3" gives 3 to 12.
  auto a = ask_text(p, question + " (de)", "", 2);
  if (!a) return false;
  auto b = ask_text(p, question + " (até)"_cp.str(), "", 2);
  if (!b) return false;
  from = static_cast<int>(Decimal::parse(*a).value_or(Decimal()).to_long());
  to = static_cast<int>(Decimal::parse(*b).value_or(Decimal(99)).to_long());
  if (to < from) std::swap(from, to);
  return true;
}

// The prints a job makes (the DARFs have a print of their own).
bool job_prints(int queimp) {
  // QUEIMP 5 is sent to the DARF selection by command 51 and office reports are handled before
  // this check, so neither reaches it.
  switch (queimp) {
    case 1: case 2: case 3: case 4: case 6: case 7: case 10: return true;
    default: return false;
  }
}

bool FAZIMP(Program& p, print::JobSelection& sel, bool single) {
  // Asks for a sale number only for one taxpayer and QUEIMP 6; the question repeats until a number
  // from 0 to 99 is typed, and Esc abandons.
  if (sel.QUEIMP == 6 && single) {
    // One sale of the taxpayer, or every sale.
    for (;;) {
      auto typed = ask_text(p, "Nro. do ganho de capital a ser impresso (0 todos)"_cp.str(), "0", 2);
      if (!typed) return false;
      auto n = Decimal::parse(*typed);
      if (n && !n->negative() && n->to_long() <= 99) {
        sel.gain_number = static_cast<int>(n->to_long());
        return true;
      }
      p.screen.AVISOSN("Informe o número do ganho de capital (0 para todos)"_cp.str());
    }
  }
  // Monthly prints skip the declaration options: one page per month is set and ESCOLHE_COMO asks
  // the rest.
  if (sel.QUEIMP == 4 || sel.QUEIMP == 10) {
    print::MonthHost host;
    month_host(p.screen, host);
    sel.months.page_per_month = true;
    return print::ESCOLHE_COMO(host, sel.QUEIMP, sel.months);
  }
  // Defaults: CSOPAG "N" with the full range 0 to 99.
  auto& d = sel.declaration;
  d.CSOPAG = "N";
  d.NDESINI = 0;
  d.NDESFIM = 99;
  // "S" sets CSOPAG; "N" asks for a code range; any other answer, or Esc inside the range,
  // abandons.
  if (sel.QUEPAG == 7) {
    auto r = p.screen.AVISOSN({" Sim - Imprime os Isentos/Trib Exclus. e Pagamentos ",
                               " Não - Imprime só Pagamentos podendo ser selecionado"_cp.str()},
                              3);
    std::string a = std::holds_alternative<std::string>(r) ? std::get<std::string>(r) : "";
    if (a == "S") d.CSOPAG = "S";
    else if (a != "N" || !ask_range(p, "Imprime os pagamentos do código"_cp.str(), d.NDESINI, d.NDESFIM))
      return false;
  } else if (sel.QUEPAG == 8) {
    auto r = p.screen.AVISOSN({" Sim - Imprime todos os bens       ", " Não - Imprime só determinados bens"_cp.str()}, 3);
    std::string a = std::holds_alternative<std::string>(r) ? std::get<std::string>(r) : "";
    if (a == "S") d.CSOPAG = "S";
    else if (a != "N" || !ask_range(p, "Imprime os Bens do código"_cp.str(), d.NDESINI, d.NDESFIM))
      return false;
  } else if (sel.QUEPAG == 6) {
    // page17 takes the answer 1 to 3; no index answer abandons.
    auto r = p.screen.AVISOSN({"(1) - Imprime só as Receitas           "_cp.str(),
                               "(2) - Imprime só as despesas do L.Caixa", "(3) - Imprime Receitas e as Despesas"},
                              7, {"1", "2", "3"});
    if (!std::holds_alternative<int>(r) || std::get<int>(r) < 1) return false;
    d.page17 = std::get<int>(r);
  }
  return true;
}

// ---- readiness and cancel ---------------------------------------------------

bool PRONTO(Program& p, const print::Route& route) {
  // "Pronto" (2) checks the port again, "Ignore" (3) goes on without it, and "Abandona" or any
  // other button stops.
  for (;;) {
    if (print::port_state(route) == print::PortState::Ready) return true;
    int b = p.screen.MSGALERT({"Impressora  desligada ou sem papel", "     Verifique e tecle:          "},
                              {"Abandona", "Pronto", "Ignore"}, "W+/R", "Aviso", true);
    if (b == 2) continue;
    return b == 3;
  }
}

bool PAREIMP(Program& p) {
  // Reads waiting keys until none are left, ignoring all but Esc. On Esc it asks, and a yes
  // returns true at once, while a no keeps reading.
  for (int k; (k = p.console.peek_key(true)) != 0;) {
    if (k != key::kEsc) continue;
    if (ask_yes(p, {"Abandona a impressão ?"_cp.str()})) return true;
  }
  return false;
}

// ---- SELECIONA ---------------------------------------------------------------

void SELECIONA(Program& p) {
  if (print::is_office_report(p.g.QUEIMP)) {
    office_print_selection(p);
    return;
  }
  if (!job_prints(p.g.QUEIMP)) {
    p.not_available();
    return;
  }
  entry::StoreSettings settings;
  settings.NOMEAG = p.g.NOMEAG;
  settings.STATRAVA = p.g.STATRAVA;
  {
    // The check store exists only in this block, so it is gone before the print job builds its own
    // store from the same settings.
    entry::DeclarationStore check(p.tables, p.clock_, settings);
    const std::string left = check.recovery_cpf();
    if (!left.empty()) {
      p.screen.AVISOSN({"A declaração do CPF "_cp.str() + left + " não terminou corretamente neste terminal."_cp.str(),
                        "Abra-a (Alt I) para recuperá-la antes de imprimir."_cp.str()});
      return;
    }
  }
  print::PrinterRecord rec = load_printer(p);
  std::string error;
  // The route is decided before anyone is chosen, so no questions are asked when there is nowhere
  // to print.
  print::Route route = print::decide_route(rec, work_folder(p), error);
  if (route.kind == print::RouteKind::None) {
    p.screen.AVISOSN(error);
    return;
  }
  auto scope = choose_scope(p);
  if (!scope || p.screen.quitting()) return;
  std::size_t total = 0;
  for (const auto& b : scope->batches) total += b.second.size();
  if (total == 0) {
    p.screen.AVISOSN("Nenhum contribuinte selecionado para imprimir"_cp.str());
    return;
  }
  print::JobSelection sel;
  sel.QUEIMP = p.g.QUEIMP;
  sel.QUEMOD = p.g.QUEMOD;
  sel.QUEPAG = p.g.QUEPAG;
  sel.NRO_VIAS = p.g.NRO_VIAS;
  if (!FAZIMP(p, sel, scope->single)) return;
  // Only parallel and serial ports are checked for readiness; files and queues go on directly.
  if ((route.kind == print::RouteKind::Parallel || route.kind == print::RouteKind::Serial) && !PRONTO(p, route))
    return;
  auto output = print::open_route(route, "TX2014", error);
  if (!output) {
    p.screen.AVISOSN(error);
    return;
  }
  print::PrintSink sink;
  sink.printer = rec.strings();
  print::PrintJob job(p.tables, p.clock_, settings, sink, sel);
  // The Selic rates are loaded only when the table exists and opens; otherwise the job keeps its
  // default rates.
  if (platform::exists(p.tables.table_path(kSelic) + ".DBF") && p.tables.ABERTURA(kSelic)) {
    job.selic = entry::taxas_selic(p.tables.area(kSelic));
    p.tables.area(kSelic).close();
  }
  job.NVALDOLAR = p.g.NVALDOLAR;
  job.cancel = [&p] { return PAREIMP(p); };
  job.status = [&p](const std::string& m) { p.screen.AVISO(PADR(m, 80)); };
  job.begin(std::move(output));
  std::vector<std::string> failed;
  // Each batch points the tables at its own folder; the original folder is put back after the
  // loop, on every way out of it.
  const std::string home = p.tables.places.LOCARQ;
  for (const auto& [folder, cpfs] : scope->batches) {
    p.tables.places.LOCARQ = folder;
    for (const auto& cpf : cpfs) {
      p.screen.AVISO(PADR("Imprimindo " + cpf, 80));
      print::TaxpayerOutcome o = job.print(cpf);
      // A failure is recorded only while the job is not cancelled; a cancel or a failed sink stops
      // both loops.
      if (!o.ok && !job.cancelled()) failed.push_back(cpf + " " + o.name + ": " + o.message);
      if (job.cancelled() || !sink.ok()) break;
    }
    if (job.cancelled() || !sink.ok()) break;
  }
  p.tables.places.LOCARQ = home;
  // finish runs even after a cancel, so the output is always closed.
  const bool finished = job.finish(error);
  p.screen.AVISO(std::string(80, ' '));
  if (!finished) {
    p.screen.AVISOSN({"A impressão não foi concluída:"_cp.str(), error});
    return;
  }
  if (!failed.empty()) {
    std::vector<std::string> lines = {"Não impressos:"_cp.str()};
    // Shows at most 12 failures, each cut to 70 characters.
    for (std::size_t i = 0; i < failed.size() && i < 12; ++i) lines.push_back(failed[i].substr(0, 70));
    p.screen.AVISOSN(lines);
  }
  // Nothing is handed to the print program after a cancel or when no taxpayer printed.
  if (job.cancelled() || job.printed() == 0) return;
  if (rec.nao_dos()) {
    print::HandOff h;
    h.file = route.path;
    h.work_folder = work_folder(p);
    h.single = scope->single;
    // A CPF is passed only for a single-taxpayer run.
    h.cpf = scope->single && !scope->batches.empty() && !scope->batches[0].second.empty()
                ? scope->batches[0].second[0]
                : std::string();
    h.MOSTEL = p.g.MOSTEL;
    h.MOSIMP = p.g.MOSIMP;
    h.MOSCPF = p.g.MOSCPF;
    print::ProgramOutcome o = print::IMP_TXT(1, h, program_host(p));
    if (o.ok && !o.message.empty()) p.screen.AVISOSN(o.message);
  } else if (route.kind == print::RouteKind::File) {
    p.screen.AVISOSN("Impressão gravada no arquivo "_cp.str() + route.name);
  }
}

// Starts from NAO-DOS.TXT in the work folder, joined with "/" when needed; a file found under
// LOCTRAB + "NAO-DOS.TXT" replaces that path.
void reprint(Program& p) {
  print::HandOff h;
  h.file = work_folder(p);
  h.file = (h.file.empty() || h.file.back() == '/' ? h.file : h.file + "/") + "NAO-DOS.TXT";
  if (auto found = platform::resolve(p.g.LOCTRAB + "NAO-DOS.TXT")) h.file = *found;
  h.work_folder = work_folder(p);
  h.MOSTEL = p.g.MOSTEL;
  h.MOSIMP = p.g.MOSIMP;
  print::ProgramOutcome o = print::IMP_TXT(2, h, program_host(p));
  if (o.ok && !o.message.empty()) p.screen.AVISOSN(o.message);
}

}  // namespace

// The folder must end with a separator because the file name is appended directly. A missing or
// unopenable file gives an empty list; records are read by number from 1, and deleted rows and
// rows with a blank CPF are skipped.
std::vector<RegisteredTaxpayer> folder_register(const std::string& folder) {
  std::vector<RegisteredTaxpayer> out;
  auto path = platform::resolve(folder + "IMP0914.DBF");
  if (!path) return out;
  storage::DbfTable t;
  if (!t.open(*path, storage::DbfTable::Mode::Shared)) return out;
  for (std::uint32_t n = 1; n <= t.record_count(); ++n) {
    if (!t.go(n) || t.deleted()) continue;
    RegisteredTaxpayer tp{TRIM(std::string(t.get_text("CPF"))), TRIM(std::string(t.get_text("NOMECONTR"))),
                          ALLTRIM(std::string(t.get_text("IMPRE"))) == "S"};
    if (!tp.cpf.empty()) out.push_back(std::move(tp));
  }
  return out;
}

// The lambdas hold the screen by reference, so the host must not outlive it.
void print_program_host(screen::Screen& scr, print::ProgramHost& h) {
  h.screen = &scr;
  h.choose = [&scr](const std::vector<std::string>& lines, const std::string& title) {
    return choice_box(scr, lines, title);
  };
  h.ask_text = [&scr](const std::string& q, const std::string& preset) { return ask_text(scr, q, preset, 60); };
  h.tell = [&scr](const std::string& m) { scr.AVISOSN(m); };
}

void month_host(screen::Screen& scr, print::MonthHost& h) {
  h.choose = [&scr](const std::vector<std::string>& lines, const std::string& title) {
    return choice_box(scr, lines, title);
  };
  // Splits the question at each newline into box lines; "A\nB" gives two lines, and a trailing
  // newline adds an empty last line.
  h.yes_no = [&scr](const std::string& q) {
    std::vector<std::string> lines;
    std::string::size_type from = 0, nl;
    while ((nl = q.find('\n', from)) != std::string::npos) {
      lines.push_back(q.substr(from, nl - from));
      from = nl + 1;
    }
    lines.push_back(q.substr(from));
    auto a = scr.AVISOSN(lines, 2);
    return std::holds_alternative<std::string>(a) ? std::get<std::string>(a) : std::string();
  };
  // Repeats until a month from 1 to 12 is typed; an unreadable entry counts as 0 and is refused;
  // Esc gives none.
  h.month = [&scr](const std::string& q, int preset) -> std::optional<int> {
    for (;;) {
      auto typed = ask_text(scr, q, std::to_string(preset), 2);
      if (!typed) return std::nullopt;
      const long m = Decimal::parse(*typed).value_or(Decimal()).to_long();
      if (m >= 1 && m <= 12) return static_cast<int>(m);
      scr.AVISOSN("Informe um mês de 1 a 12"_cp.str());
    }
  };
  h.beep = [&scr] { scr.console().tone(800, 2); };
}

// Keeps only the digits of each line, so "123.456.789-09" gives "12345678909" and a trailing "\r"
// is dropped. Lines with any other digit count are skipped, and a repeated CPF keeps only its
// first place.
std::vector<std::string> group_cpfs(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::string digits;
    for (char c : line)
      if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    if (digits.size() == 11 && std::find(out.begin(), out.end(), digits) == out.end()) out.push_back(digits);
  }
  return out;
}

std::optional<std::string> choose_taxpayer(Program& p) { return choose_one(p); }

std::optional<std::pair<std::vector<std::pair<std::string, std::vector<std::string>>>, bool>> choose_print_scope(
    Program& p) {
  auto scope = choose_scope(p);
  if (!scope) return std::nullopt;
  return std::make_pair(scope->batches, scope->single);
}

// Uses the same route steps as SELECIONA, but the caller writes through the sink. A form feed is
// sent only when the sheet was used. After the output is closed, a false from write still returns
// false and skips the hand-off. The print program's outcome is not shown here.
bool print_through_route(Program& p, const std::function<bool(print::PrintSink&)>& write, const std::string& cpf) {
  print::PrinterRecord rec = load_printer(p);
  std::string error;
  print::Route route = print::decide_route(rec, work_folder(p), error);
  if (route.kind == print::RouteKind::None) {
    p.screen.AVISOSN(error);
    return false;
  }
  if ((route.kind == print::RouteKind::Parallel || route.kind == print::RouteKind::Serial) && !PRONTO(p, route))
    return false;
  auto output = print::open_route(route, "TX2014", error);
  if (!output) {
    p.screen.AVISOSN(error);
    return false;
  }
  print::PrintSink sink(std::move(output));
  sink.printer = rec.strings();
  const bool written = write(sink);
  if (sink.sheet_used()) sink.form_feed();
  if (!sink.close()) {
    p.screen.AVISOSN({"A impressão não foi concluída:"_cp.str(), sink.error()});
    return false;
  }
  if (!written) return false;
  if (rec.nao_dos()) {
    print::HandOff h;
    h.file = route.path;
    h.work_folder = work_folder(p);
    h.single = !cpf.empty();
    h.cpf = cpf;
    h.MOSTEL = p.g.MOSTEL;
    h.MOSIMP = p.g.MOSIMP;
    h.MOSCPF = p.g.MOSCPF;
    print::IMP_TXT(1, h, program_host(p));
  } else if (route.kind == print::RouteKind::File) {
    p.screen.AVISOSN("Impressão gravada no arquivo "_cp.str() + route.name);
  }
  return true;
}

// The start-up printer step only loads the record. Command 45 option 2 opens the port form and any
// other option the type list; command 51 sends QUEIMP 5 to the DARF selection.
void install_print_commands(Program& program) {
  program.subsystems.printer_setup = [](Program& p) { load_printer(p); };
  program.set_command(45, [](Program& p, int o) {
    if (o == 2) MUDA_PORTA(p);
    else ESC_IMP(p);
  });
  program.set_command(51, [](Program& p, int) {
    if (p.g.QUEIMP == 5) run_darf_selection(p);
    else SELECIONA(p);
  });
  program.set_command(52, [](Program& p, int) { reprint(p); });
}

}  // namespace tx::shell
