// The main menu built from its data, every entry reaching its command, and
// the commands the dispatcher serves itself.
#include <set>

#include "shell/main_menu.hpp"
#include "shell/print_selection.hpp"
#include "startup_fixture.hpp"

namespace tx::shell::testing {
namespace {

using screen::MenuItem;

// Searches only the direct children, comparing each label with the UTF-8 text converted to the
// menu's own encoding; it returns the first match, or nullptr when none matches, so the callers
// ASSERT on it before dereferencing.
const MenuItem* child(const std::vector<std::unique_ptr<MenuItem>>& items, const std::string& label) {
  for (auto& i : items)
    if (i->label() == from_utf8(label)) return i.get();
  return nullptr;
}

// Each test gets its own Program on a headless console with an empty key script, so nothing done
// to the menu or the globals carries over between tests.
class MainMenu : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    con = std::make_unique<platform::HeadlessConsole>("");
    program = std::make_unique<Program>(*con, env);
    program->tables.places.ARQDEF = program->tables.places.LOCARQ = folder + "\\";
  }
  // Valid only after a menu has been built by build_main_menu or build_menu; before that oMenu is
  // not set up by this fixture.
  screen::Menu& menu() { return *program->screen.LWindowMain().oMenu; }
  std::unique_ptr<platform::HeadlessConsole> con;
  std::unique_ptr<Program> program;
};

TEST_F(MainMenu, NumberedFrom1001InBuildingOrder) {
  std::vector<std::pair<int, int>> ran;
  // The callback only records (command, option) instead of dispatching, so running an entry has no
  // side effects; the returned map is ordered by sequence number, which begin() and rbegin() rely
  // on.
  auto codes = build_main_menu(program->screen.LMENU(&program->screen.LWindowMain()), program->g,
                               [&](int c, int o) { ran.emplace_back(c, o); });
  auto& m = menu();
  ASSERT_EQ(m.aItem.size(), 7u);
  const char* titles[] = {"Declaração", "Opções", "Seleção", "Impressão", "Envia p/ Receita", "Backup", "Fim"};
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(to_utf8(m.aItem[i]->label()), titles[i]);
  EXPECT_EQ(m.aItem[0]->nSequence, 1001);
  EXPECT_EQ(m.find(1002)->label(), from_utf8("Declaração (Alt I)"));
  EXPECT_EQ(codes.at(1002), (std::pair<int, int>{11, 0}));
  EXPECT_EQ(codes.begin()->first, 1001);
  EXPECT_EQ(codes.rbegin()->first, m.aItem[6]->nSequence);
  // Together with the first number being 1001 and the last belonging to the seventh top entry,
  // this size shows the numbers run without gaps or repeats.
  EXPECT_EQ(static_cast<int>(codes.size()), m.nCount - 1000);  // every number given once
  // Every entry runs exactly its command and option.
  std::set<int> seen;
  for (auto [n, co] : codes) {
    ran.clear();
    bool runs = m.event(n);
    // Command 0 marks entries that run nothing: the menu event reports false and the callback must
    // not fire.
    if (co.first == 0) {
      EXPECT_FALSE(runs) << n;  // titles, submenus, headings
      EXPECT_TRUE(ran.empty()) << n;
    } else {
      EXPECT_TRUE(runs) << n;
      ASSERT_EQ(ran.size(), 1u) << n;
      EXPECT_EQ(ran[0], co) << n;
      seen.insert(co.first);
    }
  }
  // 52 commands in all; a command missing from the menu, or an extra one, makes the sets differ.
  std::set<int> want;
  for (int c : {11, 12, 13, 14, 15, 16, 17, 18, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36,
                41, 42, 43, 44, 45, 46, 47, 48, 51, 52, 53, 61, 62, 63, 64, 65, 66, 67, 68, 71, 72, 73, 74, 75,
                76, 77, 78, 91})
    want.insert(c);
  EXPECT_EQ(seen, want);
}

TEST_F(MainMenu, EveryCodeReachesItsTableEntry) {
  std::vector<std::pair<int, int>> handled;
  // A stub is registered for every code from 10 to 99 before the menu is built, so MENUSELECT
  // reaches a recorder instead of a real command; c is captured by value so each stub reports its
  // own code.
  for (int c = 10; c < 100; ++c)
    program->set_command(c, [c, &handled](Program&, int o) { handled.emplace_back(c, o); });
  program->build_menu();
  auto codes = build_main_menu(program->screen.LMENU(&program->screen.LWindowMain()), program->g,
                               [&](int c, int o) { program->MENUSELECT(c, o); });
  for (auto [n, co] : codes) {
    if (co.first == 0) continue;
    handled.clear();
    ASSERT_TRUE(menu().event(n)) << n;
    ASSERT_EQ(handled.size(), 1u) << n;
    EXPECT_EQ(handled[0], co) << n;
    // Dispatch through MENUSELECT also records the command in OPCAO_1 and last_command.
    EXPECT_EQ(program->g.OPCAO_1, co.first);
    EXPECT_EQ(program->g.last_command, co.first);
  }
}

TEST_F(MainMenu, TextsFollowTheSettingsWhenBuilt) {
  // The settings are read when the menu is built. TEMP_SAL 5 appears padded to two characters ("a
  // cada  5"); QUERSEN true offers removal of the password; NOMEIMP "NAO DOS" leaves one printer
  // choice.
  program->g.TEMP_SAL = 5;
  program->g.XDRIVE = "E";
  program->g.QUERSEN = true;
  program->g.NOMEIMP = "NAO DOS";
  // apply_selection derives the selection texts, such as the copy count shown as "7- Nro de Vias
  // 1".
  apply_selection(program->g);
  program->build_menu();
  auto& m = menu();
  const auto& opc = m.aItem[1]->items;
  ASSERT_TRUE(child(opc, "Senha"));
  EXPECT_EQ(child(opc, "Senha")->items[0]->label(), "Retira a senha na entrada");
  ASSERT_TRUE(child(opc, "Gravar os dados"));
  EXPECT_EQ(child(opc, "Gravar os dados")->items[0]->label(), from_utf8("Automático a cada  5 minutos"));
  const auto& sel = m.aItem[2]->items;
  ASSERT_TRUE(child(sel, "5 - Qual Impressora"));
  EXPECT_EQ(child(sel, "5 - Qual Impressora")->items.size(), 1u);
  EXPECT_TRUE(child(sel, "7- Nro de Vias 1"));
  EXPECT_TRUE(child(m.aItem[5]->items, "Compacta todos no E:"));
  program->g.NOMEIMP = "EPSON";
  program->g.QUERSEN = false;
  // The menu is rebuilt because its texts are fixed when it is built; with "EPSON" the printer
  // entry has two children.
  program->build_menu();
  EXPECT_EQ(child(menu().aItem[2]->items, "5 - Qual Impressora")->items.size(), 2u);
  EXPECT_EQ(child(menu().aItem[1]->items, "Senha")->items[0]->label(), "Coloca a senha na entrada");
  // Headings are shown but never run.
  const MenuItem* sheet = child(menu().aItem[2]->items, "2 - Tipo de Folha");
  ASSERT_TRUE(sheet);
  EXPECT_FALSE(sheet->items[0]->lEnable);
}

TEST_F(MainMenu, CommandWithoutItsPartSaysSoHonestly) {
  for (int c : {51, 53, 17}) {
    SCOPED_TRACE(c);
    platform::HeadlessConsole box("");
    Program p(box, env);
    // With QUEIMP 8, command 51 gets past the declaration prints to the letter.
    if (c == 51) p.g.QUEIMP = 8;  // the declaration's prints run; the letter is not built yet
    p.MENUSELECT(c);
    EXPECT_NE(box.exhausted_message().find("Função ainda não disponível nesta versão"), std::string::npos)
        << box.exhausted_message();
  }
}

TEST(PrintSelection, LimitsOfEachKind) {
  struct Step { int command, option; int queimp, quemod, quepag; };
  struct Case { const char* name; std::vector<Step> steps; };
  const Case cases[] = {
      {"darf sheet 3 kept, register cuts to 2", {{41, 5, 5, 1, 1}, {42, 3, 5, 3, 1}, {41, 12, 12, 2, 1}}},
      {"rural pages cut to 3", {{41, 3, 3, 1, 1}, {43, 11, 3, 1, 3}}},
      {"declaration pages up to 11", {{41, 1, 1, 1, 1}, {43, 11, 1, 1, 11}, {41, 3, 3, 1, 3}}},
      {"CD labels 4 sheets, 1 page", {{41, 14, 14, 1, 1}, {42, 4, 14, 4, 1}, {43, 2, 14, 4, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Globals g;
    apply_selection(g);
    // The steps of a case share one Globals, so each step sees the limits left by the one before.
    // For example, after 42,3 QUEMOD is 3, and choosing kind 12 with 41 cuts it to 2.
    for (const auto& s : c.steps) {
      EXPECT_TRUE(choose_selection(g, s.command, s.option));
      EXPECT_EQ(g.QUEIMP, s.queimp);
      EXPECT_EQ(g.QUEMOD, s.quemod);
      EXPECT_EQ(g.QUEPAG, s.quepag);
    }
  }
  Globals g;
  // An option beyond the kinds (16) and option 0 of command 44 are both refused.
  EXPECT_FALSE(choose_selection(g, 41, 16));
  EXPECT_FALSE(choose_selection(g, 44, 0));
  choose_selection(g, 41, 5);
  choose_selection(g, 42, 2);
  choose_selection(g, 44, 4);
  // The item texts are padded to one width: "1-Darfes" plus 13 spaces makes 21 characters, the
  // length of "2-Formulário Contínuo".
  EXPECT_EQ(g.ITEM1, "1-Darfes             ");
  EXPECT_EQ(g.ITEM2, from_utf8("2-Formulário Contínuo"));
  EXPECT_EQ(g.ITEM3, from_utf8("3-Folha única"));
  EXPECT_EQ(g.ITEM4, "4-todas Pastas");
  EXPECT_EQ(g.ITEM7, "7- Nro de Vias 1");
}

TEST_F(StartupTest, SelectionReachesTheRecordAtOnce) {
  no_update_check();
  // Seleção > 1 > Darfes; Seleção > 2 > third Darf sheet (hot letters are not
  // unique there, so arrows); then the script runs out.
  auto r = run(answer("{Alt-S}") + "1" + "{Down*4}{Enter}");
  EXPECT_EQ(r.g.QUEIMP, 5) << r.where;
  // The choice is also saved in the terminal's configuration at once, not only when the program is
  // left.
  EXPECT_EQ(config_text("00", "queimp"), "5");
}

TEST_F(MainMenu, NoInTheEndOptionKeepsSendingByStatus) {
  program->g.OPTTRAN = 2;
  program->MENUSELECT(65, 2);
  EXPECT_EQ(program->g.OPTTRAN, 2);
  EXPECT_NE(con->exhausted_message().find("A partir de agora somente as declarações com o Status"),
            std::string::npos)
      << con->exhausted_message();
}

TEST_F(MainMenu, TransferOptionsSetTheMode) {
  struct Case { int from, command, option, want; };
  // Each case is {from, command, option, want}: option 2 of 64, or of 65 from mode 1, sets mode 0,
  // while option 1 of 65 sets mode 1. The console script answers the question the command asks.
  const Case cases[] = {{0, 65, 1, 1}, {1, 64, 2, 0}, {1, 65, 2, 0}, {2, 64, 2, 0}};
  for (const auto& c : cases) {
    platform::HeadlessConsole box("{Tick*2}{Enter}");
    Program p(box, env);
    p.g.OPTTRAN = c.from;
    p.MENUSELECT(c.command, c.option);
    EXPECT_EQ(p.g.OPTTRAN, c.want) << c.command << "," << c.option;
  }
}

}  // namespace
}  // namespace tx::shell::testing

namespace tx::shell::testing {
namespace {

// Only a backup that succeeded moves the reminder: the plain copy left at
// its first question changes nothing; a copy or a "compress all" that did
// not complete does not count.
TEST_F(StartupTest, BackupCommandsMoveTheReminderOnlyWhenTheyRan) {
  no_update_check();
  const Date d = Date::ymd(2014, 4, 10);
  auto r = run(answer("{Alt-B}") + "{Enter}" + answer("N") + answer("{Esc}") + answer("S"), d);
  ASSERT_EQ(r.status, 0) << r.where;
  EXPECT_EQ(config_date("00", "ULTBACK"), d);
  struct Case { int command; bool completes; Date want; };
  // A stubbed command that completes moves ULTBACK four days past the run date; one that does not
  // complete leaves it at d.
  const Case cases[] = {{73, false, d}, {73, true, d + 4}, {71, false, d}, {71, true, d + 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // ULTBACK is reset to d before each case, so one case's result cannot satisfy the next.
    config("00", d, [&](storage::WorkArea& wa) { wa.replace_date("ULTBACK", d); });
    auto prepare = [&](Program& p) {
      // The stub stands in for the real backup: it sets the drive and reports completion through
      // completed, which decides whether the reminder moves.
      p.set_command(c.command, [&](Program& q, int) {
        q.g.XDRIVE = "F";
        q.completed = c.completes;
      });
    };
    // Command 73 is the second Backup entry, reached with Down; command 71 is the first.
    std::string keys = c.command == 73 ? "{Down}{Enter}" : "{Enter}";
    r = run(answer("{Alt-B}") + keys + answer("{Esc}") + answer("S"), d, prepare);
    ASSERT_EQ(r.status, 0) << r.where;
    EXPECT_EQ(config_date("00", "ULTBACK"), c.want);
  }
}

}  // namespace
}  // namespace tx::shell::testing
