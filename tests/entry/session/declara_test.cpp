// The open declaration driven by keys on the headless console: Alt-I, the
// chooser, the menu bar, the screens, the saves and the leaving, checked in
// the data folder's tables.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/codepage.hpp"
#include "entry/session/declara.hpp"
#include "platform/console_headless.hpp"
#include "platform/keys.hpp"
#include "declara_sitting.hpp"
#include "declaration_fixture.hpp"

namespace tx::entry {
namespace {

using testing::folder_rows;
using testing::Office;
using testing::Terminal;
using testing::Sitting;

constexpr const char* kCpf = "52998224725";

// The chooser with a new CPF, the inclusion accepted: the bar highlights
// "&Identif."; Enter pulls its menu down, Enter opens the identification,
// whose first field is the rural flag.
const std::string kNew = std::string("{Alt-I}") + kCpf + "{Tick}S{Tick}{Tick}{Tick}{Enter}{Tick}{Enter}{Tick}{Enter}";
// The chooser with a registered CPF: the bar highlights "p.&Jur " with no
// menu pulled down (Esc there does nothing).
const std::string kOpen = std::string("{Alt-I}") + kCpf + "{Tick}{Tick}{Tick}{Tick}{Esc}";
// From the bar: the identification, a new name, back to the bar.
std::string rename(const std::string& name) { return "{F6}{Tick}{Enter}" + name + "{Enter}{Esc}{Tick}{Tick}{Esc}"; }

// A data folder and terminal 01.
struct World {
  Office office;
  Terminal term{office, "01"};

  std::vector<std::string> master() { return folder_rows(office, 9, kCpf, {"NOMECONTR", "NUSUAT"}); }
  void register_jose() {
    Sitting s(term, kNew + "JOSE DA SILVA{Alt-T}{Tick}{Tick}{Tick}");
    s.run();
    ASSERT_EQ(master(), std::vector<std::string>{"JOSE DA SILVA|"});
  }
};

class DeclaraTest : public ::testing::Test, public World {};

TEST_F(DeclaraTest, NewTaxpayerKeyedAndSavedWithSai) {
  Sitting s(term, kNew + "JOSE DA SILVA{Alt-T}{Tick}{Tick}{Tick}");
  s.screen.set_key(key::Alt('T'), [] {});
  s.run();
  EXPECT_TRUE(s.opened);
  EXPECT_EQ(master(), std::vector<std::string>{"JOSE DA SILVA|"});
  EXPECT_EQ(folder_rows(office, 1, kCpf, {"CPF"}), std::vector<std::string>{kCpf});
  EXPECT_EQ(s.ctx.ULT_CPF, kCpf);
  // The main menu's keys are back.
  EXPECT_NE(s.screen.key_binding(key::Alt('I')), nullptr);
  EXPECT_NE(s.screen.key_binding(key::Alt('T')), nullptr);
}

TEST_F(DeclaraTest, UnfinishedSessionIsOfferedForRecovery) {
  {
    // The name is typed, the screen left, then the terminal goes away.
    Sitting s(term, kNew + "MARIA RECUPERADA{Enter}{Esc}{Tick}{Tick}");
    s.run();
    EXPECT_TRUE(master().empty());
  }
  {
    Sitting s(term, std::string("{Alt-I}") + kCpf);
    s.run();
    EXPECT_NE(s.last_screen().find("Deseja recuperar as "), std::string::npos) << s.last_screen();
  }
  {
    Sitting s(term, std::string("{Alt-I}") + kCpf + "{Tick}S{Tick}{Tick}{Tick}{Esc}{Alt-T}{Tick}{Tick}");
    s.run();
    EXPECT_EQ(master(), std::vector<std::string>{"MARIA RECUPERADA|"});
  }
  {
    // Saved and closed: no question any more, the declaration opens at once.
    Sitting s(term, std::string("{Alt-I}") + kCpf + "{Tick}{Tick}{Tick}{Tick}");
    s.run();
    EXPECT_EQ(s.last_screen().find("Deseja recuperar as "), std::string::npos) << s.last_screen();
    EXPECT_NE(s.last_screen().find("CPF:529.982.247-25 - MARIA RECUPERADA"), std::string::npos) << s.last_screen();
  }
}

TEST(Declara, EndOfDeclarationAnswers) {
  struct Case {
    const char* answer;
    const char* name_after;
  };
  for (const Case c : {Case{"I", "JOSE DA SILVA"}, Case{"S", "OUTRO NOME DE TESTE"}}) {
    World w;
    w.register_jose();
    const auto main_before = folder_rows(w.office, 1, kCpf, {"CPF", "ESTATUS", "USAPADRAO"});
    Sitting s(w.term, kOpen + rename("OUTRO NOME DE TESTE") + "{Alt-F}{Tick}" + c.answer + "{Tick}{Tick}{Tick}");
    s.run();
    // Either way the declaration is closed (no open marker).
    EXPECT_EQ(w.master(), std::vector<std::string>{std::string(c.name_after) + "|"}) << c.answer;
    EXPECT_EQ(folder_rows(w.office, 1, kCpf, {"CPF", "ESTATUS", "USAPADRAO"}), main_before) << c.answer;
  }
}

TEST(Declara, AltWSavesOnlyWhenTheSettingAllowsIt) {
  struct Case {
    int temp_sal;
    const char* after;  // the keys run out with the declaration open on terminal 01
  };
  for (const Case c : {Case{99, "JOSE DA SILVA|01"}, Case{98, "JOSE DA SILVA|01"}, Case{0, "NOVO NOME COMPLETO|01"}}) {
    World w;
    w.register_jose();
    Sitting s(w.term, kOpen + rename("NOVO NOME COMPLETO") + "{Alt-W}{Tick}{Tick}", c.temp_sal);
    s.run();
    EXPECT_EQ(w.master(), std::vector<std::string>{c.after}) << c.temp_sal;
  }
}

// Alt-W says so on the message line for a moment, then the screen's hint is
// back there.
TEST(Declara, AltWSaysTheDeclarationWasSavedThenTheHintComesBack) {
  World w;
  w.register_jose();
  Sitting s(w.term, kOpen + "{F6}{Tick}{Snap}{Alt-W}{Tick}{Snap}{Tick}{Tick}{Tick}{Tick}{Snap}", 0);
  s.run();
  const auto& snaps = s.con->snaps();
  ASSERT_EQ(snaps.size(), 3u);
  // The message line: the snap's last line with text.
  auto status = [](const std::string& page) {
    std::string last;
    std::size_t from = 0;
    while (from < page.size()) {
      std::size_t end = page.find('\n', from);
      if (end == std::string::npos) end = page.size();
      const std::string line = page.substr(from, end - from);
      if (line.find_first_not_of(' ') != std::string::npos) last = line;
      from = end + 1;
    }
    return last;
  };
  EXPECT_NE(status(snaps[1]).find("Declaração salva."), std::string::npos) << snaps[1];
  EXPECT_EQ(status(snaps[2]), status(snaps[0])) << snaps[2];
  EXPECT_EQ(w.master(), std::vector<std::string>{"JOSE DA SILVA|01"});
}

TEST(Declara, AutomaticSaveOnceTheSettingsMinutesPassed) {
  struct Case {
    int temp_sal;
    bool clock_runs;  // every reading of the clock five minutes later
    const char* after;
  };
  for (const Case c : {Case{5, true, "NOVO NOME COMPLETO|01"}, Case{5, false, "JOSE DA SILVA|01"},
                       Case{99, true, "JOSE DA SILVA|01"}}) {
    World w;
    w.register_jose();
    if (c.clock_runs) {
      w.term.clock.release();
      w.term.clock.set_source([n = 0L]() mutable {
        return platform::Moment{Date::ymd(2014, 3, 10), 36000 + 300 * n++};
      });
    }
    Sitting s(w.term, kOpen + rename("NOVO NOME COMPLETO") + "{Tick}", c.temp_sal);
    s.run();  // the keys run out with the declaration open
    EXPECT_EQ(w.master(), std::vector<std::string>{c.after}) << c.temp_sal << " " << c.clock_runs;
  }
}

TEST(Declara, MenuBarKeysThatOpenNoScreen) {
  struct Case {
    const char* keys;
    const char* shown;
  };
  for (const Case c : {Case{"{F12}", "Esse contribuinte n"}, Case{"{Alt-G}{Tick}S{Tick}", "Nome da Sociedade"}, Case{"{Alt-G}{Tick}O{Tick}", "Mercado/Ativo em Operacao Comum"}}) {
    World w;
    w.register_jose();
    Sitting s(w.term, kOpen + c.keys);
    s.run();
    EXPECT_NE(s.last_screen().find(c.shown), std::string::npos) << c.keys << "\n" << s.last_screen();
  }
}

// A screen opens on a clean page: nothing of the identification form is left
// around the assets list that follows it.
TEST_F(DeclaraTest, TheNextScreenDoesNotShowThePreviousOne) {
  register_jose();
  Sitting s(term, kOpen + "{F6}{Tick}{F5}{Tick}");
  s.run();
  EXPECT_NE(s.last_screen().find("Discrimina"), std::string::npos) << s.last_screen();
  EXPECT_EQ(s.last_screen().find("Embaixada"), std::string::npos) << s.last_screen();
  // The debts are shown under the assets while the assets run: two
  // description headings.
  const std::string& page = s.last_screen();
  const std::size_t first = page.find("Discrimina");
  EXPECT_NE(page.find("Discrimina", first + 1), std::string::npos) << page;
}

// Every screen shows its title and headings, once, on a page cleared of the
// previous screen (the identification, whose hint and labels must be gone).
TEST(Declara, ScreensShowTheirTitlesOnAClearedPage) {
  struct Case { const char* keys; std::vector<const char*> shown; };
  const Case cases[] = {
      {"{F1}{Tick}", {"RENDIMENTOS TRIBUTÁVEIS E ISENTOS RECEBIDOS DE PESSOAS JURÍDICAS", "RENDIMENTOS     Titular",
                      "Fonte pagadora"}},
      {"{F4}{Tick}", {"RELAÇÃO DOS DEPENDENTES", "Nome Completo do Dependente"}},
      {"{F5}{Tick}", {"DECLARAÇÃO DE BENS", "DÍVIDAS E ONUS REAIS"}},
      {"{F10}{Tick}", {"R E C E I T A S", "D E S P E S A S"}},
  };
  for (const Case& c : cases) {
    World w;
    w.register_jose();
    Sitting s(w.term, kOpen + "{F6}{Tick}" + c.keys);
    s.run();
    const std::string& page = s.last_screen();
    for (const char* text : c.shown) {
      const std::size_t at = page.find(text);
      EXPECT_NE(at, std::string::npos) << c.keys << " " << text << "\n" << page;
      EXPECT_EQ(page.find(text, at + 1), std::string::npos) << c.keys << " twice: " << text << "\n" << page;
    }
    for (const char* gone : {"Tit.Eleitor", "Retificadora?"})
      EXPECT_EQ(page.find(gone), std::string::npos) << c.keys << " " << gone << "\n" << page;
  }
}

// Esc on a screen reached by a function key brings the bar back on the menu
// of that screen, not on the menu the first screen was chosen from: Enter
// pulls that one down.
TEST(Declara, EscAfterAJumpOpensTheMenuOfTheScreenLeft) {
  struct Case { const char* keys; const char* menu_entry; const char* other_menu_entry; };
  for (const Case c : {Case{"{F6}{Tick}{F4}{Tick}{Esc}{Tick}{Tick}{Enter}{Tick}", "Alimentandos", "Notas e Obsv."},
                       Case{"{F4}{Tick}{F6}{Tick}{Esc}{Tick}{Tick}{Enter}{Tick}", "Notas e Obsv.", "Alimentandos"},
                       Case{"{F6}{Tick}{Esc}{Tick}{Tick}{Enter}{Tick}", "Notas e Obsv.", "Alimentandos"}}) {
    World w;
    w.register_jose();
    Sitting s(w.term, kOpen + c.keys);
    s.run();
    EXPECT_NE(s.last_screen().find(c.menu_entry), std::string::npos) << c.keys << "\n" << s.last_screen();
    EXPECT_EQ(s.last_screen().find(c.other_menu_entry), std::string::npos) << c.keys << "\n" << s.last_screen();
  }
}

// No menu is pulled down unasked: not when the declaration opens, not after
// a screen is left with Esc. With one pulled down (Enter on the bar), a
// screen key closes it and opens its screen, and Alt-T closes it and leaves
// the declaration saved.
TEST(Declara, NoMenuPulledDownUnaskedAndScreenKeysWorkInAnOpenOne) {
  const std::string first_entry = "rendimento do Titular";
  {
    World w;
    w.register_jose();
    Sitting opened(w.term, std::string("{Alt-I}") + kCpf + "{Tick}{Tick}{Tick}{Tick}");
    opened.run();
    EXPECT_EQ(opened.last_screen().find(first_entry), std::string::npos) << opened.last_screen();
    Sitting left(w.term, std::string("{Alt-I}") + kCpf + "{Tick}{Tick}{Tick}{Tick}{F6}{Tick}{Esc}{Tick}{Tick}");
    left.run();
    EXPECT_EQ(left.last_screen().find("Notas e Obsv."), std::string::npos) << left.last_screen();
  }
  for (const char* open_menu : {"{Enter}{Tick}", "{Alt-B}{Tick}"}) {
    {
      World w;
      w.register_jose();
      Sitting f6(w.term, kOpen + open_menu + "{F6}{Tick}");
      f6.run();
      EXPECT_NE(f6.last_screen().find("Tit.Eleitor"), std::string::npos) << open_menu << "\n" << f6.last_screen();
    }
    World w;
    w.register_jose();
    Sitting t(w.term, kOpen + rename("NOME COM MENU ABERTO") + open_menu + "{Alt-T}{Tick}{Tick}{Tick}");
    t.run();
    EXPECT_EQ(w.master(), std::vector<std::string>{"NOME COM MENU ABERTO|"}) << open_menu << "\n" << t.last_screen();
  }
}

// F2 opens the titular's carnê-leão sheet in its fill mode.
TEST_F(DeclaraTest, F2OpensTheTitularsCarneLeaoSheet) {
  register_jose();
  Sitting s(term, kOpen + "{F2}{Tick}");
  s.run();
  EXPECT_NE(s.last_screen().find("Rendimento do Titular"), std::string::npos) << s.last_screen();
  EXPECT_NE(s.last_screen().find("PREENCHIMENTO ATUAL:1)INDIVIDUAL"), std::string::npos) << s.last_screen();
}

// Alt-A on the carnê-leão sheet is the sheet's (the next fill mode with its
// explanation), not the bar's "sAi" menu; the bar's letters are back after.
TEST_F(DeclaraTest, AltAOnTheCarneLeaoSheetMovesTheFillModeOn) {
  register_jose();
  Sitting s(term, kOpen + "{F2}{Tick}{Alt-A}{Tick}");
  s.run();
  EXPECT_NE(s.last_screen().find("Esse modo deve ser usado APENAS"), std::string::npos) << s.last_screen();
  EXPECT_EQ(s.last_screen().find("Sai da declara"), std::string::npos) << s.last_screen();
}

TEST_F(DeclaraTest, AltAAfterTheSheetOpensTheBarsMenuAgain) {
  register_jose();
  Sitting s(term, kOpen + "{F2}{Tick}{Esc}{Tick}{Esc}{Tick}{Alt-A}{Tick}");
  s.run();
  EXPECT_NE(s.last_screen().find("Sai da declara"), std::string::npos) << s.last_screen();
}

// A new declaration with the rural activity in Brazil, at the bar.
const std::string kRuralNew = std::string("{Alt-I}") + kCpf +
                              "{Tick}S{Tick}{Tick}{Tick}{Enter}{Tick}{Enter}{Tick}SSJOSE DA SILVA{Enter}{Esc}{Tick}{Tick}{Esc}";

// F12 (item 101) opens the properties list; a property typed there is in
// the working copy of table 16 of the Brazil activity. Shift+Tab opens the
// list again.
TEST_F(DeclaraTest, RuralItemOpensThePropertiesList) {
  Sitting s(term, kRuralNew + "{F12}{Tick}{Tick}17{Enter}{Tick}{Shift-Tab}{Tick}{Tick}");
  s.run();
  EXPECT_NE(s.last_screen().find("Nome do Im"), std::string::npos) << s.last_screen();
  EXPECT_EQ(s.last_screen().find("Situação da Declaração"), std::string::npos) << s.last_screen();
  ASSERT_TRUE(term.t.ABERTURA(36));
  storage::WorkArea& wa = term.t.area(36);
  std::vector<std::string> rows;
  for (wa.go_top(); !wa.eof(); wa.skip())
    if (!wa.deleted())
      rows.push_back(wa.trimmed("CPF") + "|" + wa.trimmed("ATV_BRASIL") + "|" + std::to_string(wa.get_number("I2R_07").to_long()));
  EXPECT_EQ(rows, std::vector<std::string>{std::string(kCpf) + "|S|17"});
}

// Tab from the properties to the rural months; Alt-A there switches the fill
// mode cell between the cash book and the totals, the bar's menu stays shut.
TEST_F(DeclaraTest, AltAOnTheRuralMonthsSwitchesTheFillMode) {
  struct Case {
    const char* keys;
    const char* mode;
  };
  for (const Case c : {Case{"", " L. Caixa"}, Case{"{Alt-A}{Tick}", "Só Totais"}}) {
    World w;
    Sitting s(w.term, kRuralNew + "{F12}{Tick}{Tick}{Tab}{Tick}" + c.keys);
    s.run();
    EXPECT_NE(s.last_screen().find(" (3) RECEITAS E DESPESAS"), std::string::npos) << s.last_screen();
    EXPECT_NE(s.last_screen().find(c.mode), std::string::npos) << c.keys << "\n" << s.last_screen();
    EXPECT_EQ(s.last_screen().find("Sai da declara"), std::string::npos) << s.last_screen();
  }
}

// Tab from the rural months opens the result of the year.
TEST_F(DeclaraTest, TabFromTheRuralMonthsOpensTheRuralResult) {
  Sitting s(term, kRuralNew + "{F12}{Tick}{Tick}{Tab}{Tick}{Tab}{Tick}");
  s.run();
  EXPECT_NE(s.last_screen().find("APURAÇÃO DO RESULTADO TRIBUTÁVEL"), std::string::npos) << s.last_screen();
  EXPECT_NE(s.last_screen().find("Receita Bruta Total"), std::string::npos) << s.last_screen();
}

// The real-estate gains item opens the list of the sales of that kind.
TEST_F(DeclaraTest, TheRealEstateGainsItemOpensItsSales) {
  register_jose();
  Sitting s(term, kOpen + "{Alt-G}{Tick}I{Tick}");
  s.run();
  EXPECT_NE(s.last_screen().find("Descrição do Bem"), std::string::npos) << s.last_screen();
}

TEST_F(DeclaraTest, DependantAddedIsThereAfterReopening) {
  register_jose();
  {
    Sitting s(term, kOpen + "{F4}{Tick}{Tick}MARIA{Enter}{Tick}{Alt-T}{Tick}{Tick}{Tick}");
    s.run();
  }
  EXPECT_EQ(folder_rows(office, 3, kCpf, {"NOMEDEPEN"}), std::vector<std::string>{"MARIA"});
  Sitting s(term, kOpen + "{F4}{Tick}{Tick}");
  s.run();
  EXPECT_NE(s.last_screen().find("MARIA"), std::string::npos) << s.last_screen();
}

// The guards of the menu items, each on a new declaration with the flags
// that refuse it.
TEST_F(DeclaraTest, GuardsRefuseWithTheirBox) {
  struct Case {
    int item;
    std::vector<std::pair<const char*, const char*>> flags;
    const char* shown;
  };
  const Case cases[] = {
      {101, {{"TEMRURAL", "N"}}, "Esse contribuinte n"},
      {13, {}, "Sem dependentes para usar essa op"},
      {44, {{"USAPADRAO", "S"}}, "Para fazer doa"},
      {45, {{"DECFINAL", "N"}}, "Herdeiros s"},
      {57, {{"DECSAIDA", "S"}}, "ser uma de Esp"},
      {58, {{"DECFINAL", "S"}}, "ser uma de Sa"},
      {102, {{"TEMRURAL", "S"}, {"ATV_BRASIL", "N"}}, "junto ao im"},
      {56, {{"DECFINAL", "S"}, {"I9_4", "S"}}, "ter mais os rendimentos do conjugue"},
  };
  for (const Case& c : cases) {
    auto con = platform::make_headless_console("");
    screen::Screen sc(*con);
    DeclaraContext ctx(sc, term.t, term.clock);
    ctx.NUSU = "01";
    DeclarationStore store(term.t, term.clock);
    DeclaraSession s(ctx, store);
    s.decl.cpf = kCpf;
    ASSERT_TRUE(store.INIC_VAR(s.decl, Source::New, false));
    for (const auto& [name, value] : c.flags) s.decl.rec.set_text(name, value);
    s.decl.rec.set_number("I13_1C", Decimal(100));
    EXPECT_FALSE(MENU2SELECT(s, c.item)) << c.item;
    EXPECT_NE(con->exhausted_message().find(c.shown), std::string::npos) << c.item << "\n"
                                                                          << con->exhausted_message();
    EXPECT_EQ(s.nav.screen, 0) << c.item;
    if (c.item == 56) {
      EXPECT_EQ(s.decl.rec.trimmed("I9_4"), "N");
      EXPECT_EQ(s.decl.rec.number("I13_1C"), Decimal());
    }
    store.discard(s.decl);
  }
}

TEST(DeclaraMenu, TableAndShortcuts) {
  // Every item of the bar belongs to exactly one menu; the first menu of a
  // new declaration is "&Identif.".
  const auto& with = declaration_menu(true);
  const auto& without = declaration_menu(false);
  ASSERT_EQ(with.size(), 10u);
  EXPECT_EQ(with[static_cast<std::size_t>(menu_of_item(61))].caption, "&Identif.");
  EXPECT_EQ(with[static_cast<std::size_t>(menu_of_item(11))].caption, "p.&Jur ");
  auto items_of = [](const DeclMenuTitle& t) {
    std::vector<int> v;
    for (const auto& e : t.entries)
      if (e.item) v.push_back(e.item);
    return v;
  };
  EXPECT_EQ(items_of(with[7]), (std::vector<int>{81, 82, 83, 84, 85, 86, 91, 92, 93, 94, 95, 96}));
  EXPECT_EQ(items_of(without[7]), (std::vector<int>{81, 82, 83, 91, 92, 93}));
  struct Case {
    int key, item;
  };
  for (const Case c : {Case{key::F(1), 11}, Case{key::F(6), 61}, Case{key::F(10), 72}, Case{key::F(11), 62},
                       Case{key::F(12), 101}, Case{key::Alt('F'), 17}, Case{key::Alt('T'), 111}, Case{'x', 0}})
    EXPECT_EQ(item_of_shortcut(c.key), c.item) << c.key;
}

}  // namespace
}  // namespace tx::entry
