// The open declaration: its window and menu bar, the screens one after
// another, the intermediate saves and the leaving.
#include <map>
#include <utility>

#include "base/codepage.hpp"
#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "entry/session/declara.hpp"
#include "entry/gains/gain_sale_form.hpp"
#include "entry/checks/item_checks.hpp"
#include "entry/session/item_checks_tables.hpp"
#include "entry/checks/item_checks_totals.hpp"
#include "entry/forms/form_balance.hpp"
#include "entry/forms/form_recompute.hpp"
#include "entry/forms/form_tools.hpp"
#include "entry/forms/item_checks_columns.hpp"
#include "entry/sheets/sheet_screens.hpp"
#include "entry/checks/validators_items.hpp"
#include "items/catalogue_lists.hpp"
#include "items/item_editor.hpp"
#include "items/list_payees.hpp"
#include "platform/keys.hpp"
#include "platform/paths.hpp"
#include "screen/colour.hpp"
#include "screen/menu.hpp"

namespace tx::entry {

DeclaraSession::DeclaraSession(DeclaraContext& c, DeclarationStore& s) : ctx(c), store(s) {}
DeclaraSession::~DeclaraSession() = default;

namespace {

constexpr int kSelicTable = 51;
// The office's registers of repeated data: asset and debt descriptions,
// payees and payers.
constexpr int kRegisters[] = {items::kAssetDescTable, items::kPayeesTable, items::kPayersTable};

void box(DeclaraSession& s, const std::vector<std::string>& lines) { s.ctx.screen.AVISOSN(lines); }

std::vector<std::string> protection_box() {
  return {"Declaração com Status de proteção contra alteração."_cp.str(),
          "Logo não é permitido salvar qualquer modificação!"_cp.str()};
}

// The declaration was loaded with the protected status: nothing of it is
// saved (a status switched to it in this sitting still saves the sitting).
bool is_protected(const DeclaraSession& s) {
  return s.ctx.STATRAVA != 0 && s.decl.loaded_status == s.ctx.STATRAVA;
}

// Keys bound for a while and given back as they were.
class KeysAside {
 public:
  KeysAside(screen::Screen& sc, const std::vector<std::pair<int, std::optional<screen::KeyBinding>>>& keys)
      : sc_(sc) {
    for (const auto& [k, action] : keys) {
      const screen::KeyBinding* old = sc.key_binding(k);
      saved_.emplace_back(k, old ? std::optional<screen::KeyBinding>(*old) : std::nullopt);
      sc.set_key(k, action);
    }
  }
  ~KeysAside() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) sc_.set_key(it->first, it->second);
  }
  KeysAside(const KeysAside&) = delete;
  KeysAside& operator=(const KeysAside&) = delete;

 private:
  screen::Screen& sc_;
  std::vector<std::pair<int, std::optional<screen::KeyBinding>>> saved_;
};

// The hot letters of the window's menu bar, set aside while a sheet runs:
// a sheet's own Alt + letter keys (Alt-A the fill mode) are the sheet's, not
// the bar's. F10 still opens the bar.
class MenuLettersAside {
 public:
  explicit MenuLettersAside(screen::Screen& sc) {
    screen::Dialog& d = sc.LWindowActive();
    if (!d.oMenu) return;
    for (auto& title : d.oMenu->aItem) {
      saved_.emplace_back(title.get(), title->cPrompt);
      std::erase(title->cPrompt, '&');
    }
  }
  ~MenuLettersAside() {
    for (auto& [title, prompt] : saved_) title->cPrompt = prompt;
  }
  MenuLettersAside(const MenuLettersAside&) = delete;
  MenuLettersAside& operator=(const MenuLettersAside&) = delete;

 private:
  std::vector<std::pair<screen::MenuItem*, std::string>> saved_;
};

int count_dependants(storage::Tables& t) {
  storage::WorkArea& wa = t.area(23);
  if (!wa.used()) return 0;
  int n = 0;
  for (storage::DbfStatus st = wa.go_top(); st && !wa.eof(); st = wa.skip())
    if (!wa.deleted() && wa.get_number("CODIDEPEN") >= Decimal(1) && wa.get_number("CODIDEPEN") < Decimal(98)) ++n;
  wa.go_top();
  return n;
}

items::CatalogueContext catalogue_context(DeclaraSession& s) {
  const DeclarationRecord& r = s.decl.rec;
  items::CatalogueContext c;
  c.exit_declaration = r.yes("DECSAIDA");
  c.final_estate = r.yes("DECFINAL");
  c.abroad = TRIM(r.text("ATV_BRASIL")) == "N";
  c.rural = r.yes("TEMRURAL");
  c.dependants = r.trimmed("I1_11") == "N";
  c.operator_name = s.ctx.NOMEAG;
  return c;
}

void recompute(DeclaraSession& s) {
  std::string erro;
  const auto calc = RECALCULA(s.decl.rec, s.ctx.tables, s.ctx.clock.DATE(), s.selic, erro);
  // The titular's and dependants' shares of the exempt and exclusive totals
  // that the company-income screen shows.
  if (calc) keep_shares(calc->totais, s.decl.rec);
  else if (!erro.empty() && erro != s.last_error) {
    s.last_error = erro;
    box(s, {erro});
  }
}

// Everything the screens need from this declaration.
void prepare(DeclaraSession& s) {
  DeclaraContext& c = s.ctx;
  storage::Tables& t = c.tables;
  if (platform::exists(t.table_path(kSelicTable) + ".DBF") && t.ABERTURA(kSelicTable)) {
    s.selic = taxas_selic(t.area(kSelicTable));
    t.area(kSelicTable).close();
  }
  // The registers are opened with the declaration and closed with it; the
  // terminals share them (a missing one is created in the program folder).
  for (int n : kRegisters) t.ABERTURA(n);
  s.items = std::make_unique<items::ItemEditor>(c.screen, [&t](int n) { return &t.area(n); });
  items::ItemEditor& ed = *s.items;
  bind_table_waits(ed, t);
  ed.terminal = c.NUSU;
  ed.work_folder = t.places.LOCTRAB;
  ed.CPF = s.decl.cpf;
  ed.TEMRURAL = s.decl.rec.yes("TEMRURAL");
  ed.declaration = items::ItemEditor::Declaration{[&s] {
                                                    if (s.ctx.TEMP_SAL < 98) SAL_DEC(s);
                                                  },
                                                  [&s] { toggle_usage_clock(s); }};
  ed.dollar_rate = dollar_rate;
  items::register_catalogue(ed, catalogue_context(s));
  ItemCheckSetup checks;
  checks.cpf = c.cpf;
  checks.show = [&s](const std::vector<std::string>& l) { box(s, l); };
  checks.today = [&c] { return c.clock.DATE(); };

  s.form = std::make_unique<FormContext>(c.screen);
  FormContext& f = *s.form;
  f.cpf = c.cpf;
  f.cnpj = c.cnpj;
  f.today = c.clock.DATE();
  f.recompute = [&s](DeclarationRecord&) { recompute(s); };
  f.folder = t.places.LOCARQ;
  f.terminal = c.NUSU;
  f.items = &ed;
  f.tables = &t;
  f.seconds_spent = [&s] { return s.store.VETEMPO(s.decl, 1); };
  f.data_size = [&s] { return s.store.VETAMHO(); };
  f.VAL_SEG = c.VAL_SEG;
  f.VAL_BYTE = c.VAL_BYTE;
  f.VAL_MIN = c.VAL_MIN;
  if (c.TEMP_SAL < 98) f.declaration_keys.emplace_back(key::Alt('W'), [&s] { SAL_DEC(s); });
  f.declaration_keys.emplace_back(key::Alt('H'), [&s] { toggle_usage_clock(s); });
  install_form_hooks(s, f);
  if (c.prepare_form) c.prepare_form(f);
  checks.refs = f.refs;
  install_item_checks(ed.registry, checks);
  // Ctrl-Enter on a note of the notes list: the declaration moves to where
  // its finding is corrected.
  ed.registry.add_action("NOTA_TELA", [&s](items::EditContext& e) {
    if (!s.ctx.note_target || !e.area.used() || e.area.eof()) return items::ActionResult::Stay;
    auto target = s.ctx.note_target(static_cast<int>(e.area.get_number("CODERR").to_long()),
                                    static_cast<int>(e.area.get_number("PAGINA").to_long()),
                                    std::string(e.area.get_text("OBSERV")));
    if (!target || target->screen <= 0) return items::ActionResult::Stay;
    s.jump = target;
    return items::ActionResult::Leave;
  });
  // Alt-F6 in the assets lists: the investments list, whose totals then
  // replace the values of the income screens they feed (a value the list
  // would zero is confirmed first).
  ed.registry.add_action("AUX_RENDIMENTO", [&s](items::EditContext& e) {
    e.editor.EDITA(items::catalogue_list(13, catalogue_context(s)));
    e.editor.ULTTECLA = 0;
    e.editor.TECLAMUDA = false;
    auto confirm = [&s](const std::string& question) { return s.form->ask_yes({question}); };
    if (FCALPOUPA(s.ctx.tables.area(34), s.decl.rec, 0, confirm)) recompute(s);
    return items::ActionResult::Refresh;
  });
  // Alt-B in the maintenance expenses: the list made again from the assets.
  ed.registry.add_action("BUSCA_DESP", [&s](items::EditContext& e) {
    rebuild_maintenance_expenses(s.ctx.tables, s.decl.cpf);
    e.area.go_top();
    return items::ActionResult::Refresh;
  });
  install_list_checks(ed.registry, checks, list_lookups(t, c.screen, checks.refs, &s.decl.rec, s.form.get()));
  install_column_checks(ed.registry, checks, declaration_column_lookups(s));
}

// The item list of a list screen; "" when the screen has none here.
std::string list_name(const NavState& n) {
  switch (n.screen) {
    case 4:
      switch (n.item) {
        case 41: return "dependants";
        case 42: return "alimony_receivers";
        case 43: return "payments";
        case 45: return "heirs";
        default: return "";
      }
    case 5: return n.item == 51 ? "assets" : "";
    case 22: return n.zoom22 == Zoom::kDebts ? "debts_zoom" : "assets_zoom";
    case 23: return n.zoom23 == Zoom::kDebts ? "debts_full" : "assets_full";
    case 16: return "rural_assets";
    case 17: return "rural_debts";
    default: return "";
  }
}

// The heading of a list drawn on the page, centred on the row above it:
// screen 5 has one for the assets and one for the debts, screen 12 two lines
// over its properties, the others their first heading.
void draw_list_heading(DeclaraSession& s, const items::ListDescriptor& d, const ScreenPage& page,
                       const std::vector<std::string>& hs, const std::string& name) {
  std::vector<std::string> lines;
  if (page.screen == 5) lines.push_back(hs[name == "debts" && hs.size() > 1 ? 1 : 0]);
  else if (page.screen == 12) lines = hs;
  else lines.push_back(hs.front());
  auto& con = s.ctx.screen.console();
  const auto attr = static_cast<unsigned char>(s.ctx.screen.colours.COR_TEL2);
  const int width = d.window.right - d.window.left + 1;
  int row = d.window.top - static_cast<int>(lines.size());
  for (const std::string& l : lines) {
    if (row >= 1) con.put_text(row + platform::kScreenTop, d.window.left, PADC(from_utf8(ALLTRIM(l)), width), attr);
    ++row;
  }
}

int run_list(DeclaraSession& s, const std::string& name) {
  items::ItemEditor& ed = *s.items;
  items::ListDescriptor d = items::catalogue_list(name, catalogue_context(s));
  if (d.code == 0 && d.name.empty()) return 0;
  // A list in a window of its own carries the screen's heading as its
  // title; one drawn on the page has it on the row(s) above it.
  if (const ScreenPage* page = find_page(s.nav.screen, s.nav.item)) {
    const Zoom zoom = s.nav.screen == 23 ? s.nav.zoom23 : s.nav.zoom22;
    const auto hs = headings(*page, s.nav.item, declaration_flags(s), zoom);
    if (!hs.empty() && d.frame != 0 && d.title.empty()) d.title = from_utf8(ALLTRIM(hs.front()));
    if (!hs.empty() && d.frame == 0) draw_list_heading(s, d, *page, hs, name);
  }
  ed.CPF = s.decl.cpf;
  ed.TEMRURAL = s.decl.rec.yes("TEMRURAL");
  ed.EDITA(d);
  return ed.ULTTECLA ? ed.ULTTECLA : key::kEsc;
}

// Draws a list without running it (the debts under the assets).
void show_list(DeclaraSession& s, const std::string& name) {
  items::ItemEditor& ed = *s.items;
  ed.SO_MOS = false;
  run_list(s, name);
  ed.SO_MOS = true;
}

// Screen 12: the properties of the shown activity. Shift+Tab leaves the
// list upwards, where this screen has nothing else: the list opens again.
// Any other key ends the screen.
int rural_properties_screen(DeclaraSession& s) {
  for (;;) {
    const int k = run_list(s, "rural_properties");
    if (k != key::kShiftTab || s.ctx.screen.quitting()) return k;
  }
}

// A list screen's footer on the last row of its page: the payments screen's
// total of the medical reimbursements (I13_14D) after its text.
void draw_footer(DeclaraSession& s, const ScreenPage& page) {
  auto& con = s.ctx.screen.console();
  const auto attr = static_cast<unsigned char>(s.ctx.screen.colours.COR_TEL1);
  const int row = page.window.bottom + platform::kScreenTop;
  const std::string text = from_utf8(page.footer);
  con.put_text(row, page.window.left, PADR(text, page.window.right - page.window.left + 1), attr);
  if (page.screen == 4)
    con.put_text(row, page.window.left + static_cast<int>(text.size()) + 1,
                 TRANSFORM(s.decl.rec.number("I13_14D"), "@E 9,999,999.99"), attr);
}

// Runs the current screen; the key that ended it, 0 when this version has
// no contents for it.
int run_screen(DeclaraSession& s) {
  const ScreenPage* page = find_page(s.nav.screen, s.nav.item);
  if (!page) return 0;
  switch (page->editor) {
    case Editor::kForm:
    case Editor::kFormAndList:
    case Editor::kIncomeLists:
      return GTELA(*s.form, s.decl.rec, s.nav.screen, s.nav.item);
    case Editor::kList: {
      if (s.nav.screen == 4 && s.nav.item == 44) return GTELA(*s.form, s.decl.rec, 4, 44);
      std::string name = list_name(s.nav);
      if (name.empty()) return 0;
      if (!page->footer.empty()) draw_footer(s, *page);
      if (s.nav.screen == 23) {
        // The one list's totals line (A and B, or C and D) from the start;
        // each changed value draws it again.
        const bool debts = s.nav.zoom23 == Zoom::kDebts;
        storage::WorkArea& wa = s.ctx.tables.area(debts ? 25 : 24);
        draw_list_totals(s.ctx.screen, debts ? 23 : 22, column_sum(wa, debts ? "I8_3" : "I7_3"),
                         column_sum(wa, debts ? "I8_4" : "I7_4"));
      }
      if (name != "assets") return run_list(s, name);
      for (const PropertyTotals& p : property_totals())
        draw_property_totals(s.ctx.screen, p.list, column_sum(s.ctx.tables.area(p.area), p.previous_field),
                             s.decl.rec.number(p.first_field), s.decl.rec.number(p.second_field),
                             s.decl.rec.yes("RETIFICA"));
      // Screen 5: the assets over the debts, which are shown while the
      // assets run; Tab goes down to the debts, Shift+Tab on the debts back up.
      // Alt-Z or Alt-X zooms the list that was running.
      for (;;) {
        show_list(s, "debts");
        int k = run_list(s, "assets");
        s.nav.zoom22 = s.nav.zoom23 = Zoom::kAssets;
        if (k != key::kTab || s.ctx.screen.quitting()) return k;
        k = run_list(s, "debts");
        s.nav.zoom22 = s.nav.zoom23 = Zoom::kDebts;
        if (k != key::kShiftTab || s.ctx.screen.quitting()) return k;
      }
    }
    case Editor::kMonthlySheet: {
      MenuLettersAside aside(s.ctx.screen);
      SheetScreen sheet{s.ctx.screen, s.ctx.tables, *s.items, s.decl.rec, [&s] { recompute(s); }, {}};
      sheet.selic = &s.selic;
      return carne_leao_screen(sheet, s.nav.item);
    }
    case Editor::kVariableIncome: {
      MenuLettersAside aside(s.ctx.screen);
      SheetScreen sheet{s.ctx.screen, s.ctx.tables, *s.items, s.decl.rec, [&s] { recompute(s); }, {}};
      return rvar_screen(sheet, s.nav.item);
    }
    case Editor::kCapitalGain: {
      SheetScreen sheet{s.ctx.screen, s.ctx.tables, *s.items, s.decl.rec, [&s] { recompute(s); }, {}, s.form.get()};
      return gain_sales_screen(sheet, s.nav.item);
    }
    case Editor::kRural: {
      if (s.nav.screen == 12) return rural_properties_screen(s);
      if (s.nav.screen == 14) {
        const FormDef* def = find_form(103);
        if (!def) return 0;
        FormRun result(*s.form, s.decl.rec, *def, 14);
        return result.run();
      }
      if (s.nav.screen != 13 && s.nav.screen != 15) return 0;
      MenuLettersAside aside(s.ctx.screen);
      SheetScreen sheet{s.ctx.screen, s.ctx.tables, *s.items, s.decl.rec, [&s] { recompute(s); }, {}};
      return s.nav.screen == 13 ? rural_months_screen(sheet) : rural_herd_screen(sheet);
    }
    default:
      return 0;
  }
}

// The record into the working copies of the main values (01) and the
// register (09), so that a session stopped by a crash is recovered with
// what was typed up to the last screen left.
void flush_record(DeclaraSession& s) {
  for (int area : {21, 29}) {
    storage::WorkArea& wa = s.ctx.tables.area(area);
    if (!wa.used()) continue;
    wa.go_top();
    storage::DbfStatus st;
    if (wa.eof()) {
      st = wa.append_blank();
      if (st) st = wa.replace_text("CPF", s.decl.cpf);
    }
    if (st) st = s.decl.rec.store_into(wa, {"CPF"});
    if (st) st = wa.commit();
    if (!st && st.message != s.last_error) {
      s.last_error = st.message;
      box(s, {st.message});
    }
  }
}

void draw_index_bar(DeclaraSession& s) {
  const auto& c = s.ctx.screen.colours;
  s.ctx.screen.console().put_text(platform::kScreenTop, 0, PADR(std::string(kIndexBarText), 80),
                                  static_cast<unsigned char>(c.COR_TEL1));
}

// The page under the index bar (rows 1-24) is cleared whole before a screen
// is drawn on it, so nothing of the previous screen shows around a smaller
// one.
void clear_page(DeclaraSession& s) {
  s.ctx.screen.console().fill(platform::kScreenTop + 1, 0, platform::kScreenTop + 24, platform::kCols - 1, ' ',
                              static_cast<unsigned char>(screen::ACHACOR(s.ctx.screen.colours.COR_SAY)));
}

// The clock in seconds, over midnight by the date.
std::int64_t clock_seconds(const platform::Clock& c) {
  const platform::Moment m = c.now();
  return static_cast<std::int64_t>(m.date.days()) * 86400 + m.seconds;
}

platform::Moment moment_at(std::int64_t seconds) {
  return platform::Moment{Date::from_days(static_cast<long>(seconds / 86400)), static_cast<long>(seconds % 86400)};
}

void autosave(DeclaraSession& s) {
  const int every = s.ctx.TEMP_SAL;
  if (every <= 0 || every >= 98) return;
  if ((clock_seconds(s.ctx.clock) - s.SEM_SALV) / 60 >= every) SAL_DEC(s);
}

// The menu bar from the table; each entry's action records its item.
std::map<int, int> build_menu(DeclaraSession& s, screen::Dialog& window, int& chosen) {
  std::map<int, int> by_command;
  screen::Menu& m = s.ctx.screen.LMENU(&window);
  for (const auto& title : declaration_menu(declaration_flags(s).dependants > 0)) {
    m.subMenu(from_utf8(title.caption));
    for (const auto& e : title.entries) {
      if (e.item == 0) {
        m.separator();
        continue;
      }
      const int item = e.item;
      screen::MenuItem& it =
          m.menuItem(from_utf8(e.caption), [&chosen, item](screen::MenuItem&, screen::Dialog&) { chosen = item; },
                     true, from_utf8(e.hint));
      by_command[it.nSequence] = item;
    }
    m.endMenu();
  }
  m.create();
  return by_command;
}

// The window's caption sits on the menu bar's row, under the bar: at the
// bar it is shown on the index bar's row, which no screen is using then.
void draw_title(DeclaraSession& s, const std::string& title) {
  const std::string caption = title.substr(0, 80);
  s.ctx.screen.console().put_text(platform::kScreenTop, 0, PADR(SPACE((80 - caption.size()) / 2) + caption, 80),
                                  screen::kCaptionAttr);
}

std::string punctuated(const std::string& cpf) {
  if (cpf.size() != 11) return cpf;
  return cpf.substr(0, 3) + "." + cpf.substr(3, 3) + "." + cpf.substr(6, 3) + "-" + cpf.substr(9, 2);
}

}  // namespace

void bind_table_waits(items::ItemEditor& ed, storage::Tables& t) {
  auto waiting = [&t](bool (storage::Tables::*wait)(double)) {
    return [&t, wait](storage::WorkArea& wa) {
      if (wa.exclusive() && wait != &storage::Tables::ADD_REC) return true;
      const int was = t.selected();
      t.SELECT(wa.number());
      const bool ok = (t.*wait)(5);
      t.SELECT(was);
      return ok;
    };
  };
  ed.lock_record = waiting(&storage::Tables::REC_LOCK);
  ed.lock_file = waiting(&storage::Tables::FIL_LOCK);
  ed.append_record = waiting(&storage::Tables::ADD_REC);
}

DeclFlags declaration_flags(DeclaraSession& s) {
  const DeclarationRecord& r = s.decl.rec;
  DeclFlags f;
  f.rural = r.yes("TEMRURAL");
  f.rural_abroad = r.trimmed("ATV_BRASIL") == "N";
  f.simplified = r.yes("USAPADRAO");
  f.final_estate = r.yes("DECFINAL");
  f.departure = r.yes("DECSAIDA");
  f.lives_abroad = r.yes("EXTERIOR");
  f.dependants = count_dependants(s.ctx.tables);
  return f;
}

bool SAL_DEC(DeclaraSession& s) {
  if (is_protected(s)) {
    box(s, protection_box());
    return false;
  }
  if (s.ctx.TEMP_SAL >= 98) return false;
  recompute(s);
  // The screen's hint comes back after the message below.
  const std::string hint = s.ctx.screen.message_line();
  StoreResult r = s.store.SALVATUDO(s.decl, false);
  s.SEM_SALV = clock_seconds(s.ctx.clock);
  if (!r) {
    if (r.code == StoreCode::Protected) box(s, protection_box());
    else if (r.code != StoreCode::Cancelled) box(s, {r.message});
    return false;
  }
  s.ctx.screen.MENS(0, hint);
  s.ctx.screen.MENS_MOMENT("Declaração salva."_cp.str());
  return true;
}

void toggle_usage_clock(DeclaraSession& s) {
  if (s.clock_paused) {
    s.store.start_clock(s.decl);
    s.clock_paused = false;
    s.ctx.screen.MENS(0, PADR("Relógio de uso ligado: o tempo gasto na declaração volta a contar."_cp.str(), 80));
  } else {
    s.store.stop_clock(s.decl, s.ctx.clock.now());
    s.clock_paused = true;
    s.ctx.screen.MENS(0, PADR("Relógio de uso parado: Alt-H o liga de novo."_cp.str(), 80));
  }
}

void usage_key(DeclaraSession& s) {
  const std::int64_t now = clock_seconds(s.ctx.clock);
  const std::int64_t idle = static_cast<std::int64_t>(s.ctx.TEMP_DES) * 60;
  if (!s.clock_paused && idle > 0 && s.last_key > 0 && now - s.last_key > idle) {
    s.store.stop_clock(s.decl, moment_at(s.last_key + idle));
    s.store.start_clock(s.decl);
  }
  s.last_key = now;
}

bool SAI_DA_DEC(DeclaraSession& s, int code) {
  if (is_protected(s)) {
    box(s, protection_box());
    s.answer = 'I';
    return true;
  }
  if (code == 17) {
    auto a = s.ctx.screen.AVISOSN(std::vector<std::string>{"Termina a Declaração?"_cp.str()}, 6,
                                  {"&Sim...  Salva tudo e sai.       "_cp.str(),
                                   "&Não...  Volte para a declaração."_cp.str(),
                                   "&Ignore. Sai sem salvar as alterações."_cp.str()});
    int pressed = std::holds_alternative<int>(a) ? std::get<int>(a) : 0;
    if (pressed == 1) s.answer = 'S';
    else if (pressed == 3) s.answer = 'I';
    else return false;
    return true;
  }
  s.answer = 'S';
  return true;
}

void GIRO(DeclaraSession& s) {
  screen::Screen& sc = s.ctx.screen;
  while (s.nav.screen != 0 && !s.closing && !s.abandoned) {
    s.nav.flags = declaration_flags(s);
    const int screen = settle_screen(s.nav.screen, s.nav.flags.rural);
    if (screen == 0) break;
    if (screen != s.nav.screen) s.nav.item = default_item(screen);
    s.nav.screen = screen;
    draw_index_bar(s);
    clear_page(s);
    const int key = run_screen(s);
    if (sc.quitting()) {
      s.abandoned = true;
      break;
    }
    if (key == 0) {
      box(s, {from_utf8(kScreenNotReady)});
      break;
    }
    recompute(s);
    flush_record(s);
    autosave(s);
    if (key == key::Alt('T')) {
      s.closing = SAI_DA_DEC(s, 111);
      break;
    }
    if (s.jump) {
      // Asked from inside the screen (Ctrl-Enter on a note).
      s.nav.screen = s.jump->screen;
      s.nav.item = s.jump->item ? s.jump->item : default_item(s.jump->screen);
      s.jump.reset();
      continue;
    }
    s.nav.flags = declaration_flags(s);
    NavResult r = navigate(s.nav, key);
    if (r.kind == NavKind::kCloseDeclaration) {
      s.closing = SAI_DA_DEC(s, 111);
      break;
    }
    s.nav.first_time = r.first_time;
    s.nav.zoom22 = r.zoom22;
    s.nav.zoom23 = r.zoom23;
    if (r.kind != NavKind::kGo) break;
    s.nav.screen = r.screen;
    s.nav.item = r.item;
  }
  s.nav.screen = 0;
}

bool MENU2SELECT(DeclaraSession& s, int item) {
  DeclarationRecord& r = s.decl.rec;
  s.nav.flags = declaration_flags(s);
  if (int t = menu_of_item(item); t >= 0) s.menu_title = t;
  Refusal why = Refusal::kNone;
  NavResult go = open_item(s.nav, item, &why);
  if (go.kind != NavKind::kGo) {
    auto msg = guard_message(item, why);
    if (!msg.empty()) box(s, msg);
    if (item == 56 && why == Refusal::kFinalEstate) {
      // A final estate declaration keeps no spouse values.
      r.set_text("I9_4", "N");
      r.set_text("I9_5", "N");
      for (int n = 1; n <= 5; ++n) r.set_number("I13_" + std::to_string(n) + "C", Decimal());
    }
    return false;
  }
  s.nav.item = item;
  if (item >= 11 && item <= 14) {
    r.set_text("I1_1", item == 11 || item == 13 ? "J" : "A");
    r.set_text("I1_11", item <= 12 ? "S" : "N");
  } else if (item >= 81 && item <= 86) {
    r.set_number("TIPO_BEM", Decimal((item - 81) % 3 + 1));
  } else if (item >= 91 && item <= 96) {
    r.set_text("DAY_TRADE", std::to_string((item - 91) % 3 + 1));
    r.set_number("TIPO_BEM", Decimal(4));
  }
  s.nav.screen = go.screen;
  s.nav.item = go.item;
  s.nav.zoom22 = go.zoom22;
  s.nav.zoom23 = go.zoom23;
  GIRO(s);
  // Back at the bar, the menu of the screen that was left opens (after a
  // function key it is not the one the first screen came from).
  if (int t = menu_of_item(s.nav.item); t >= 0) s.menu_title = t;
  return true;
}

void run_declaration(DeclaraSession& s) {
  DeclaraContext& c = s.ctx;
  screen::Screen& sc = c.screen;
  prepare(s);
  s.SEM_SALV = clock_seconds(c.clock);
  s.nav = NavState{};
  s.nav.first_time = s.is_new;
  s.nav.item = s.is_new ? 61 : 11;
  s.menu_title = menu_of_item(s.nav.item);
  recompute(s);

  std::string title;
  if (c.OPCIRPF == "J")
    title = "CPF:" + punctuated(s.decl.cpf) + " - " + s.decl.rec.trimmed("NOMECONTR");
  auto window = sc.LDLGSHOW(0, 0, 24, 79, title, sc.colours.COR_SAY);
  // The window's own status bar: the screens' hints and messages go there,
  // under the picture, with the clock.
  if (window) sc.LSBDRAW({std::string(250, ' ')});
  int chosen = 0;
  // The "Ganhos" menu shows the dependants' items while there are
  // dependants: the bar is built again when a screen added the first one or
  // deleted the last.
  bool with_dependants = declaration_flags(s).dependants > 0;
  std::map<int, int> by_command = build_menu(s, *window, chosen);
  // The bar opens with no menu pulled down: every key works at once.
  bool pull_down = false;
  struct HandBack {
    screen::Screen& sc;
    bool was;
    ~HandBack() { sc.menu_hands_back_keys = was; }
  } hand_back{sc, std::exchange(sc.menu_hands_back_keys, true)};
  std::optional<KeysAside> save_key;
  if (c.TEMP_SAL < 98)
    save_key.emplace(sc, std::vector<std::pair<int, std::optional<screen::KeyBinding>>>{
                             {key::Alt('W'), screen::KeyBinding([&s] { SAL_DEC(s); })}});
  KeysAside clock_key(sc, {{key::Alt('H'), screen::KeyBinding([&s] { toggle_usage_clock(s); })}});
  // Every key the operator types goes by the usage clock first.
  struct KeyWatch {
    platform::Console& con;
    std::function<void(int)> before;
    ~KeyWatch() { con.on_key = before; }
  } watch{sc.console(), sc.console().on_key};
  s.last_key = clock_seconds(c.clock);
  sc.console().on_key = [&s, chained = watch.before](int k) {
    usage_key(s);
    if (chained) chained(k);
  };

  while (!s.closing && !s.abandoned) {
    if (sc.quitting()) {
      s.abandoned = true;
      break;
    }
    chosen = 0;
    int item = 0;
    if (const bool now = declaration_flags(s).dependants > 0; now != with_dependants) {
      with_dependants = now;
      by_command = build_menu(s, *window, chosen);
    }
    if (!title.empty()) draw_title(s, title);
    if (pull_down) {
      // Asked for (Enter or an arrow on the bar): the highlighted menu opens.
      // A screen key or Alt-T typed in it closes it and is taken below.
      pull_down = false;
      if (int cmd = sc.run_menu(s.menu_title)) {
        auto it = by_command.find(cmd);
        if (it != by_command.end()) item = it->second;
      }
    } else {
      // The bar without an open menu, the menu of the last screen
      // highlighted: the shortcut keys, Alt + a menu's letter, F10 the
      // balance; Enter or an arrow opens the highlighted menu.
      if (sc.quitting()) continue;
      sc.draw_menu_bar(*window->oMenu, s.menu_title);
      std::vector<std::pair<int, std::optional<screen::KeyBinding>>> shortcuts;
      for (const auto& t : declaration_menu(true))
        for (const auto& e : t.entries)
          if (e.key) shortcuts.emplace_back(e.key, screen::KeyBinding([&chosen, i = e.item] { chosen = i; }));
      KeysAside bound(sc, shortcuts);
      // A key its binding took (Alt-W, Alt-H) leaves the bar as it is.
      int k = 0;
      while (k == 0 && !chosen && !sc.quitting()) k = sc.wait_key();
      if (k == screen::kQuitKey) continue;
      item = chosen ? chosen : item_of_shortcut(k);
      const int titles = static_cast<int>(window->oMenu->aItem.size());
      if (item == 0 && (k == key::kLeft || k == key::kRight))
        s.menu_title = (s.menu_title + (k == key::kRight ? 1 : titles - 1)) % titles;
      pull_down = item == 0 && (k == key::kEnter || k == key::kDown || k == key::kUp);
      // The highlight stays only while the bar waits.
      if (!pull_down) sc.draw_menu_bar(*window->oMenu);
    }
    if (item == 0) continue;
    if (item == 17 || item == 111) {
      s.closing = SAI_DA_DEC(s, item);
      continue;
    }
    // Inside the screens F10 is the balance, as on the bar, not the key that
    // opens the menu: the list or form that runs hands it back like F7.
    sc.claim_key(key::F(10));
    MENU2SELECT(s, item);
    sc.release_key(key::F(10));
  }
  save_key.reset();
  sc.close_dialog(*window);
  close_declaration(s);
  for (int n : kRegisters) c.tables.area(n).close();
}

void close_declaration(DeclaraSession& s) {
  if (s.abandoned) {
    // As a crash: the working copies stay for the recovery question.
    s.store.close_working();
    return;
  }
  if (s.answer == 'I') {
    StoreResult r = s.store.discard(s.decl);
    if (!r && r.code != StoreCode::Cancelled) box(s, {r.message});
    return;
  }
  recompute(s);
  s.decl.rec.set_number("ORDEM", Decimal());
  StoreResult r = s.store.SALVATUDO(s.decl, true);
  if (!r) {
    if (r.code == StoreCode::Protected) box(s, protection_box());
    else if (r.code != StoreCode::Cancelled)
      box(s, {r.message, "Os dados ficam guardados neste terminal para recuperação."_cp.str()});
    s.store.close_working();
    return;
  }
  if (s.ctx.after_final_save) s.ctx.after_final_save(s.decl.cpf, s.decl.rec.integer("ESTATUS"));
}

bool DECLARA(DeclaraContext& ctx) {
  StoreSettings settings;
  settings.NOMEAG = ctx.NOMEAG;
  settings.STATRAVA = ctx.STATRAVA;
  settings.wait_seconds = ctx.wait_seconds;
  DeclarationStore store(ctx.tables, ctx.clock, settings);
  DeclaraSession s(ctx, store);
  // The main menu's Alt-I and Alt-T are the declaration's own keys meanwhile.
  KeysAside main_keys(ctx.screen, {{key::Alt('I'), std::nullopt}, {key::Alt('T'), std::nullopt}});
  if (!GET_CODIGO(s)) return false;
  if (ctx.OPCAO_1 == 13) {
    // The check of the chosen taxpayer; the declaration is not opened.
    if (ctx.check) ctx.check(s, 1);
    s.store.close_working();
    return true;
  }
  run_declaration(s);
  return true;
}

}  // namespace tx::entry
