/*
 * Exercises the screen's message routines against a scripted headless console: MENS notices and
 * one-field questions, the AVISO line, the ESC_OPCAO and ESC_ITEM choices, the help window and the
 * storage host's messages. Each test builds a Rig from a key script, often paints a pattern first,
 * and snapshots the whole screen to check that each window gives back what it covered. The on_wait
 * hook runs whenever the code under test waits for input, which is how tests read a window while
 * it is still open. Many checks also require the key script to be consumed exactly, with
 * events_left at zero.
 */
#include <gtest/gtest.h>

#include "base/xbase.hpp"
#include "platform/keys.hpp"
#include "screen/screen_storage_host.hpp"
#include "screen_rig.hpp"

namespace tx::screen {
namespace {

using test::Rig;

// Returns the frequency of each tone the console recorded, in order, so a beep sequence can be
// compared as a plain vector.
std::vector<int> freqs(const platform::HeadlessConsole& c) {
  std::vector<int> f;
  for (auto& t : c.tones()) f.push_back(t.freq);
  return f;
}

// Code 2 is answered by n because opt.allowed is "SN": x and y are skipped and the answer comes
// back upper-case. Codes 1 and 71 beep, while 5, 19 and 2 stay silent.
TEST(Mens, WaitingNoticesRestoreTheScreen) {
  struct Case { int code; const char* script; std::string answer; bool beeps; };
  const Case cases[] = {
      {1, "{Tick}x", "", true},
      {5, "{Tick}x", "", false},
      {71, "{Tick}{F5}", "", true},   // shadowed notice
      {19, "{Tick}{Enter}", "", false},
      {2, "{Tick}xyn", "N", false},   // only an allowed letter answers
  };
  for (const auto& c : cases) {
    Rig rig(c.script);
    rig.pattern();
    auto before = rig.all();
    MensOptions opt;
    opt.allowed = "SN";
    opt.item = 3;
    // MENS returns the answer typed, which is empty for notices that only wait for a key.
    EXPECT_EQ(rig.screen.MENS(c.code, "Aguarde um momento", opt), c.answer) << c.code;
    // The whole screen must match the painted pattern again, so the notice window restored what it
    // covered.
    EXPECT_EQ(rig.all(), before) << c.code;
    EXPECT_EQ(rig.con->events_left(), 0u) << c.code;
    // A beeping notice plays four tones, alternating 300 and 499.
    std::vector<int> beep = {300, 499, 300, 499};
    EXPECT_EQ(freqs(*rig.con), c.beeps ? beep : std::vector<int>{}) << c.code;
  }
}

// A left click counts as the key that ends a waiting notice.
TEST(Mens, AClickClosesAWaitingNotice) {
  Rig rig("{Tick}{Click 3,3}");
  rig.screen.MENS(5, "Aguarde");
  EXPECT_FALSE(rig.con->script_exhausted());  // it did not wait for a key
}

// Worked numbers: an 11-wide frame centred on 80 columns starts at (80 - 11) / 2 = 34 and ends at
// 44, and the 14-wide shadowed frame gives 33 to 46. "E" starts the frame at 2, a number is taken
// as the left column, and an empty column ends the frame at 70.
TEST(Mens, NoticePlacement) {
  struct Case { std::string column; int code; int left; int right; };
  // "Aguarde" is 7 wide: frame of 11 (box, blanks); the shadowed one 12 + 2.
  const Case cases[] = {
      {"", 3, 60, 70},   // ends at column 70
      {"E", 3, 2, 12},
      {"C", 3, 34, 44},
      {"15", 3, 15, 25},
      {"C", 73, 33, 46},
  };
  for (const auto& c : cases) {
    Rig rig;
    MensOptions opt;
    opt.column = c.column;
    opt.top = 5;
    rig.screen.MENS(c.code, "Aguarde", opt);
    // Panel 10 is the notice's window, and its edges are read back.
    const Panel& p = rig.screen.panel(10);
    EXPECT_TRUE(p.open);
    EXPECT_EQ(p.left, c.left) << c.column << c.code;
    EXPECT_EQ(p.right, c.right) << c.column << c.code;
    // The text sits one row below the top (row 6 for top 5) and two columns inside the left edge,
    // past the frame and a blank.
    EXPECT_EQ(rig.row(6).substr(static_cast<std::size_t>(c.left + 2), 7), "Aguarde") << c.column << c.code;
  }
}

// With two rows the ten letters split into two rows of five. Column "E" puts the left edge at 2,
// so the text starts at column 4.
TEST(Mens, TextIsCutIntoRowsOfEqualWidth) {
  Rig rig;
  MensOptions opt;
  opt.lines = 2;
  opt.top = 5;
  opt.column = "E";
  rig.screen.MENS(3, "abcdefghij", opt);
  EXPECT_EQ(rig.row(6).substr(4, 5), "abcde");
  EXPECT_EQ(rig.row(7).substr(4, 5), "fghij");
  // Closing panel 10 wipes the notice, leaving the unpainted row blank.
  rig.screen.FECHAJAN(10);
  EXPECT_EQ(rig.row(6), std::string(80, ' '));
}

TEST(Mens, RowsBreakBetweenWords) {
  Rig rig;
  MensOptions opt;
  opt.lines = 2;
  opt.top = 5;
  opt.column = "E";
  // Cut in two of equal width it would read "Aguarde, grava" / "ndo os dados".
  rig.screen.MENS(3, "Aguarde, gravando os dados", opt);
  // Rows are padded to a common width, so an 18-wide slice is read and right-trimmed. The break
  // falls at a space, giving rows of 17 and 8 characters.
  EXPECT_EQ(RTRIM(rig.row(6).substr(4, 18)), "Aguarde, gravando");
  EXPECT_EQ(RTRIM(rig.row(7).substr(4, 18)), "os dados");
  rig.screen.FECHAJAN(10);
}

// Row 20 is read from on_wait because the box is gone by the time MENS returns. Code 29 with
// opt.item 3 must carry the item's caption.
TEST(Mens, ItemNoticeIsTitledWithTheItem) {
  Rig rig("{Tick}{Enter}");
  std::string caption;
  rig.screen.on_wait = [&] { caption = rig.row(20); };  // the box's top line, in its frame
  MensOptions opt;
  opt.item = 3;
  rig.screen.MENS(29, "Valor obrigatorio", opt);
  EXPECT_NE(caption.find("Item 3 das Dividas e Onus"), std::string::npos) << caption;
}

// With opt.variable set, MENS asks for a value of the variable's type. Enter alone keeps the start
// value, and typed text keeps the string's width ("abc" padded to 5). Esc empties the value (0,
// "", false), except for a date, which Esc sets to today. A date is typed as eight digits, day
// first: 01022014 is 1 February 2014. Typing "s" answers a logical as true.
TEST(Mens, OneFieldQuestion) {
  struct Case { Variable start; const char* script; Variable want; };
  const Case cases[] = {
      {Decimal(5), "{Tick}{Esc}", Decimal(0)},
      {Decimal(5), "{Tick}42{Enter}", Decimal(42)},
      {Decimal(5), "{Tick}{Enter}", Decimal(5)},
      {std::string("     "), "{Tick}abc{Enter}", std::string("abc  ")},
      {std::string("xy"), "{Tick}{Esc}", std::string("")},
      {Date::ymd(2014, 4, 30), "{Tick}{Esc}", Date::ymd(2014, 2, 3)},  // today
      {Date{}, "{Tick}01022014{Enter}", Date::ymd(2014, 2, 1)},
      {false, "{Tick}s{Enter}", true},
      {true, "{Tick}{Esc}", false},
  };
  for (const auto& c : cases) {
    Rig rig(c.script);
    // Fixes today so the Esc-on-date case is predictable.
    rig.screen.today = [] { return Date::ymd(2014, 2, 3); };
    rig.pattern();
    auto before = rig.all();
    Variable v = c.start;
    MensOptions opt;
    opt.variable = &v;
    rig.screen.MENS(4, "Quantos?", opt);
    EXPECT_EQ(v, c.want) << c.script;
    // The question window must also be undone.
    EXPECT_EQ(rig.all(), before) << c.script;
  }
}

TEST(Mens, OneFieldQuestionKeepsAskingUntilValid) {
  // 5 Enter is refused by valid, Home and Ctrl-Y clear the field, and then 20 Enter is accepted.
  Rig rig("{Tick}5{Enter}{Home}{Ctrl-Y}20{Enter}");
  Variable v = Decimal(0);
  MensOptions opt;
  opt.variable = &v;
  // The predicate reads the value as Decimal, matching the variable's start type.
  opt.valid = [](const Variable& x) { return std::get<Decimal>(x) > Decimal(10); };
  rig.screen.MENS(4, "Minimo 10:", opt);
  EXPECT_EQ(v, Variable(Decimal(20)));
  EXPECT_EQ(rig.con->tones().size(), 4u);  // one error sound for the refusal
}

TEST(Aviso, WritesInThePickListColour) {
  Rig rig;
  // Row 3, column 10 receives the text in the colour ACHACOR gives for "N/W".
  rig.screen.AVISO("Teste", 3, 10);
  EXPECT_EQ(rig.row(3).substr(10, 5), "Teste");
  EXPECT_EQ(rig.cell(3, 10).attr, ACHACOR("N/W"));
  // With no position, the message goes to the start of row 24.
  rig.screen.AVISO("Baixo");
  EXPECT_EQ(rig.row(24).substr(0, 5), "Baixo");
}

// Fixture: panel 3 is given its colours and bounds, opened and filled with 30-character rows, the
// first blank and then items A, B and C. OPCOES maps each letter to its item, and MENSMENU gives
// the hint shown for each item.
class ChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.REDEFJAN(3, 0x1E, 0x1F, 0x3F, 5, 10, 12, 40, 1);
    s.ABREJAN(3);
    s.ESCRJAN(3, "                              A - Abrir                     B - Baixar                    C - Copiar");
    s.choice.OPCOES = "ABC";
    s.choice.MENSMENU = {"abre", "baixa", "copia"};
  }
  // Queues the keys and runs the option choice on panel 3 with three items; only the close flag
  // varies between tests. It returns the item chosen, or 0.
  int run(const char* script, int close = 0) {
    rig.con->append_script(script);
    return s.ESC_OPCAO(3, 3, 1, 10, 1, close, 1);
  }
  Rig rig;
  Screen& s = rig.screen;
};

// From POSVER 1, a letter of either case chooses at once, x is ignored and Enter takes the current
// item. Down and Up stop at the ends (five Downs from 1 reach 3), End then Up gives 2, and Home
// gives 1. Esc returns 0.
TEST_F(ChoiceTest, KeysChooseItems) {
  struct Case { const char* script; int pos; int result; };
  const Case cases[] = {
      {"b", 1, 2}, {"B", 1, 2}, {"{Esc}", 1, 0}, {"{Enter}", 2, 2},
      {"{Down*5}{Enter}", 1, 3}, {"{Up*5}{Enter}", 3, 1}, {"{End}{Up}{Enter}", 1, 2},
      {"{Home}{Enter}", 3, 1}, {"x{Enter}", 1, 1}, {"c", 1, 3},
  };
  for (const auto& c : cases) {
    s.choice.POSVER = c.pos;
    s.choice.ULTPOS = 9;
    EXPECT_EQ(run(c.script), c.result) << c.script;
    // ULTPOS takes the chosen item and keeps its prior 9 when Esc returns 0.
    EXPECT_EQ(s.choice.ULTPOS, c.result ? c.result : 9) << c.script;
  }
}

TEST_F(ChoiceTest, ClickOnAnItemChoosesIt) {
  // Item n stands on screen row 5 + n, physical row 6 + n; the panel spans
  // columns 10-40.
  struct Case { const char* script; int result; };
  // Worked example: Click 8,15 is on physical row 6 + n = 8, so n = 2.
  const Case cases[] = {
      {"{Click 8,15}", 2},                // item 2
      {"{Click 9,40}", 3},                // item 3 at the panel's right edge
      {"{Click 8,50}{Esc}", 0},           // right of the panel
      {"{Click 6,15}{Esc}", 0},           // the row above the first item
      {"{Click 10,15}{Esc}", 0},          // below the last item
      {"{RightClick 8,15}{Enter}", 1},    // only the left button chooses
  };
  for (const auto& c : cases) {
    s.choice.POSVER = 1;
    EXPECT_EQ(run(c.script), c.result) << c.script;
    // POSVER follows a chosen item and stays at 1 after Esc.
    EXPECT_EQ(s.choice.POSVER, c.result ? c.result : 1) << c.script;
  }
  // ESC_ITEM puts item n on physical row 5 + n, so a click on row 8 is item 3.
  rig.con->append_script("{Click 8,12}");
  EXPECT_EQ(s.ESC_ITEM(3, 3, 1, 0, 1), 3);  // item n on screen row 4 + n
}

TEST_F(ChoiceTest, CurrentItemIsHighlightedAndHinted) {
  s.choice.POSVER = 1;
  std::vector<int> attr_item2;
  std::vector<std::string> hint;
  // Each wait records item 2's colour at screen row 7 and the hint line at row 24: one wait
  // happens before Down and one before Enter.
  s.on_wait = [&] {
    attr_item2.push_back(rig.cell(7, 10).attr);
    hint.push_back(rig.row(24));
  };
  // Item n is panel row n + 1 (row offset 1): screen row 5 + n.
  EXPECT_EQ(run("{Down}{Enter}"), 2);
  ASSERT_EQ(attr_item2.size(), 2u);
  // Item 2 has the panel colour while item 1 is current, and the choice colour after Down. Each
  // hint is the MENSMENU text of the current item.
  EXPECT_EQ(attr_item2[0], s.colours.COR_TEL1);
  EXPECT_EQ(attr_item2[1], s.colours.COR_ESCOL);
  EXPECT_NE(hint[0].find("abre"), std::string::npos);
  EXPECT_NE(hint[1].find("baixa"), std::string::npos);
}

TEST_F(ChoiceTest, CloseFlagClosesTheChoicePanel) {
  EXPECT_TRUE(s.panel(3).open);
  // With close 0 the panel stays open after Esc; with 1 it is closed and its rows are blank again.
  run("{Esc}", 0);
  EXPECT_TRUE(s.panel(3).open);
  run("{Esc}", 1);
  EXPECT_FALSE(s.panel(3).open);
  EXPECT_EQ(rig.row(6), std::string(80, ' '));
}

TEST_F(ChoiceTest, ItemChoiceMarksWithAnAsterisk) {
  auto before = rig.all();
  std::vector<std::string> marks;
  // Each wait records column 10 of screen rows 6 and 7, which hold items 2 and 3 in ESC_ITEM's
  // layout.
  s.on_wait = [&] { marks.push_back(rig.row(6).substr(10, 1) + rig.row(7).substr(10, 1)); };
  rig.con->append_script("{Down}{Down}{Up}{Enter}");
  EXPECT_EQ(s.ESC_ITEM(3, 3, 1, 0, 1), 2);
  // Item n on panel row n: screen row 4 + n.
  std::vector<std::string> want = {"  ", "* ", " *", "* "};
  // The four waits come at the start on item 1 (no mark in these rows), then after Down, Down and
  // Up; the asterisk follows the current item.
  EXPECT_EQ(marks, want);
  // Item 1's row holds no mark once the choice ends.
  EXPECT_EQ(rig.row(5).substr(10, 1), " ");
  EXPECT_EQ(rig.all(), before);  // the asterisk is gone again
}

// Help texts are keyed by names padded to 10 characters; option 1 shows the GERAL text.
TEST(Help, ShowsTheNamedText) {
  Rig rig("{Tick}{Esc}");
  MemoryHelpSource help;
  help.texts["GERAL     "] = "Primeira linha\nSegunda linha";
  rig.screen.help_source = &help;
  rig.pattern();
  auto before = rig.all();
  std::string caption, line1, line2;
  // The window is read from on_wait while it waits for Esc: the caption is on row 0 and the text
  // starts at row 2, column 1.
  rig.screen.on_wait = [&] {
    caption = rig.row(0);
    line1 = rig.row(2).substr(1, 14);
    line2 = rig.row(3).substr(1, 13);
  };
  rig.screen.MOSTRA_HELP(1);
  EXPECT_NE(caption.find("Ajuda"), std::string::npos);
  EXPECT_EQ(line1, "Primeira linha");
  EXPECT_EQ(line2, "Segunda linha");
  EXPECT_EQ(rig.screen.panel(8).bottom, 4);  // two lines: rows 1 to 2 + 2
  EXPECT_EQ(rig.all(), before);
}

// Option 2 looks up TELA plus the two-digit screen number, and option 3 the current field with its
// M-> prefix dropped. A name absent from the table opens no window, as with option 4's text here.
TEST(Help, NamesAndMissingTexts) {
  MemoryHelpSource help;
  help.texts["TELA07    "] = "tela sete";
  help.texts["NOME      "] = "o nome";
  struct Case { int option; std::string field; bool shown; };
  const Case cases[] = {
      {2, "", true},          // TELA + the screen number
      {3, "M->NOME", true},   // the field, without M->
      {3, "CPF", false},      // not in the table: nothing happens
      {4, "", false},
  };
  for (const auto& c : cases) {
    Rig rig("{Tick}{Esc}");
    rig.screen.help_source = &help;
    rig.screen.current_screen = [] { return 7; };
    rig.screen.current_field = [&] { return c.field; };
    bool waited = false;
    rig.screen.on_wait = [&] { waited = true; };
    rig.screen.MOSTRA_HELP(c.option);
    EXPECT_EQ(waited, c.shown) << c.option << " " << c.field;
  }
}

// Without help_source, MOS_HELP shows nothing. With a source but no current_field hook, it shows a
// not-found message.
TEST(Help, NoSourceOrNoFieldCases) {
  Rig none("{Tick}{Esc}");
  bool waited = false;
  none.screen.on_wait = [&] { waited = true; };
  none.screen.MOS_HELP();
  EXPECT_FALSE(waited);  // no help table: nothing at all

  Rig nofield("{Tick}{Enter}");
  MemoryHelpSource help;
  nofield.screen.help_source = &help;
  std::string seen;
  nofield.screen.on_wait = [&] { seen = nofield.con->screen_text(); };
  nofield.screen.MOS_HELP();
  EXPECT_NE(seen.find("Ajuda não encontrada"), std::string::npos);
}

// Thirty lines overflow the window, which keeps 13 text rows, rows 2 to 14, so its bottom frame is
// row 15. PgDn then moves the top line from linha 1 to linha 14.
TEST(Help, LongTextsUseThirteenRowsAndScroll) {
  Rig rig("{PgDn}{Esc}");  // a help window keeps typed keys
  MemoryHelpSource help;
  std::string text;
  for (int i = 1; i <= 30; ++i) text += "linha " + std::to_string(i) + "\n";
  help.texts["FUNCOES   "] = text;
  rig.screen.help_source = &help;
  std::vector<std::string> top;
  // One capture is taken per wait: before PgDn and before Esc.
  rig.screen.on_wait = [&] { top.push_back(rig.row(2).substr(1, 8)); };
  rig.screen.MOSTRA_HELP(4);
  EXPECT_EQ(rig.screen.panel(8).bottom, 15);
  std::vector<std::string> want = {"linha 1 ", "linha 14"};
  EXPECT_EQ(top, want);
}

// status writes to row 24. progress opens notice panel 10, each call replacing the last text, and
// progress_close gives back the screen. alert shows its text and waits, taking the Enter.
TEST(StorageHost, MessagesReachTheScreen) {
  Rig rig("{Tick}{Enter}");
  ScreenStorageHost host(rig.screen);
  host.status("Abrindo tabelas");
  EXPECT_NE(rig.row(24).find("Abrindo tabelas"), std::string::npos);
  auto before = rig.all();
  host.progress("Criando 02");
  EXPECT_TRUE(rig.screen.panel(10).open);
  EXPECT_NE(rig.con->screen_text().find("Criando 02"), std::string::npos);
  host.progress("Criando 03");  // replaces the first
  EXPECT_EQ(rig.con->screen_text().find("Criando 02"), std::string::npos);
  host.progress_close();
  EXPECT_EQ(rig.all(), before);
  std::string seen;
  rig.screen.on_wait = [&] { seen = rig.con->screen_text(); };
  host.alert("Tabela danificada");
  EXPECT_NE(seen.find("Tabela danificada"), std::string::npos);
  EXPECT_EQ(rig.con->events_left(), 0u);
}

// esc_waiting takes only an Esc from the head of the queue. With x first it returns false and
// leaves both keys; once peek_key(true) has taken the x, it consumes the Esc and returns true.
TEST(StorageHost, EscWaitingTakesOnlyAnEsc) {
  Rig rig("x{Esc}");
  ScreenStorageHost host(rig.screen);
  EXPECT_FALSE(host.esc_waiting());
  EXPECT_EQ(rig.con->events_left(), 2u);  // the x stays queued
  rig.con->peek_key(true);
  EXPECT_TRUE(host.esc_waiting());
  EXPECT_EQ(rig.con->events_left(), 0u);
}

}  // namespace
}  // namespace tx::screen
