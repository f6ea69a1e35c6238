/*
 * Exercises the dialog layer of Screen through a headless Rig: its script feeds keys, clicks and
 * {Tick}s, and all, row, cell and phys read the screen back. LDLGSHOW stacks boxes over the main
 * window and makes the newest one active. LDLGCLOSE or close takes down only the active box and
 * puts back the cells it covered, so boxes must close in reverse order. LACTIVATE runs the active
 * dialog's key loop until end, cancel or an allowed Esc. Buttons, status bars, key bindings and
 * readmodal forms attach to the active dialog, and misuse is recorded in last_diagnostic while the
 * stack stays as it was.
 */
#include <gtest/gtest.h>

#include "base/xbase.hpp"
#include "platform/keys.hpp"
#include "screen_rig.hpp"

namespace tx::screen {
namespace {

using test::Rig;

TEST(Dialog, ClosingRestoresTheScreenInReverseOrder) {
  Rig rig;
  Screen& s = rig.screen;
  rig.pattern();
  auto before = rig.all();
  // The caption is centred over columns 5 to 60 of the box: 56 columns less 8 letters, halved, is
  // 24, so it starts at column 5 + 24 = 29 on row 2.
  auto a = s.LDLGSHOW(3, 5, 15, 60, "Primeira");
  ASSERT_TRUE(a);
  EXPECT_EQ(rig.row(2).substr(29, 8), "Primeira");  // caption centred on the row above
  EXPECT_EQ(rig.cell(3, 5).attr, 0x70);              // body in the window colour N/W
  // This snapshot has only a open; closing b must give it back cell for cell.
  auto after_a = rig.all();
  auto b = s.LDLGSHOW(0, 0, 5, 20, "Segunda");       // caption on the menu bar row
  ASSERT_TRUE(b);
  EXPECT_EQ(&s.LWindowActive(), b.get());
  // The main window plus the two boxes.
  EXPECT_EQ(s.window_count(), 3u);
  // LDLGCLOSE acts on the active window, which is b here.
  EXPECT_TRUE(s.LDLGCLOSE());
  EXPECT_EQ(rig.all(), after_a);
  EXPECT_EQ(&s.LWindowActive(), a.get());
  // With b gone a is active again, so its own close is now allowed and brings back the screen from
  // before either box.
  EXPECT_TRUE(a->close());
  EXPECT_EQ(rig.all(), before);
  EXPECT_EQ(&s.LWindowActive(), &s.LWindowMain());
}

TEST(Dialog, MisuseIsReportedAndIgnored) {
  // Every box, and every close, drops the keys typed before it: each answer
  // comes after a {Tick}, and each close spends one.
  Rig rig("{Tick}{Enter}{Tick}{Tick}{Tick}{Enter}{Tick}{Tick}{Enter}");
  Screen& s = rig.screen;
  auto a = s.LDLGSHOW(3, 5, 15, 60, "A");
  auto b = s.LDLGSHOW(5, 10, 12, 40, "B");
  auto under_b = rig.all();
  EXPECT_FALSE(a->close());  // not the active one
  // A refused close reports through last_diagnostic and leaves a open and still under b.
  EXPECT_EQ(s.last_diagnostic, "LDLGCLOSE: window is not the active one");
  EXPECT_TRUE(a->is_open());
  EXPECT_EQ(rig.all(), under_b);  // the box went away again
  EXPECT_TRUE(b->close());
  // Cleared so that the check below sees only the diagnostic of the second close.
  s.last_diagnostic.clear();
  EXPECT_FALSE(b->close());  // already closed
  EXPECT_EQ(s.last_diagnostic, "LDLGCLOSE: window already closed");
  // The main window is never closed, so the count stays at main plus a.
  EXPECT_FALSE(s.LWindowMain().close());
  EXPECT_EQ(s.window_count(), 2u);
  // Events are still left for the final close of a, which spends a tick of its own.
  EXPECT_FALSE(rig.con->script_exhausted());
  EXPECT_TRUE(a->close());
}

TEST(Dialog, ActiveEntryFormsPreventClosing) {
  Rig rig("{Tick}{Enter}");
  Screen& s = rig.screen;
  auto d = s.LDLGSHOW(3, 5, 15, 60, "Form");
  // readmodal raises active_forms while a form runs; here it is set by hand to show that a nonzero
  // count makes LDLGCLOSE refuse.
  d->active_forms = 1;
  EXPECT_FALSE(s.LDLGCLOSE());
  EXPECT_TRUE(d->is_open());
  d->active_forms = 0;
  EXPECT_TRUE(s.LDLGCLOSE());
}

TEST(Dialog, ARectangleOffTheScreenIsRefused) {
  Rig rig("{Tick}{Enter}");
  Screen& s = rig.screen;
  // Rows 30 to 40 lie beyond the screen, so no window is made and the count stays at the main
  // window alone.
  EXPECT_EQ(s.LDLGSHOW(30, 0, 40, 10, "Fora"), nullptr);
  EXPECT_EQ(s.last_diagnostic, "Erro ao criar a janela Fora (30,0,40,10)");
  EXPECT_EQ(s.window_count(), 1u);
}

TEST(Dialog, KeyBindingsAreUndoneAtClose) {
  Rig rig("{F2}{F2}{Esc}{Tick}{F2}");
  Screen& s = rig.screen;
  std::string log;
  // The main window's F2 binding; the dialog's setKey calls shadow it until close.
  s.set_key(key::F(2), [&] { log += "main;"; });
  auto d = s.LDLGSHOW(3, 5, 15, 60, "Teclas");
  d->setKey(key::F(2), [&] { log += "dialog;"; });
  d->setKey(key::F(2), [&] { log += "again;"; });  // the first earlier binding is what comes back
  // F3 had no binding before the dialog, so close leaves it unbound.
  d->setKey(key::F(3), [&] { log += "f3;"; });
  // Both F2s run the latest dialog binding, and Esc then ends LACTIVATE with false.
  EXPECT_FALSE(s.LACTIVATE());  // Esc
  EXPECT_EQ(log, "again;again;");
  d->close();
  EXPECT_EQ(s.key_binding(key::F(3)), nullptr);
  // The last F2 reaches the restored main binding; the loop runs until wait_key returns kQuitKey
  // after the last event.
  while (s.wait_key() != kQuitKey) {
  }
  EXPECT_EQ(log, "again;again;main;");
}

TEST(Dialog, ActivationEndsWithTheExitCode) {
  // Each case pairs a script and whether Esc may end the loop with the expected result, exit_code
  // and end_value: 2 and the LDLGEND value, 1 for cancel, 0 for Esc.
  struct Case { const char* script; bool exit_on_esc; bool result; int code; int value; };
  const Case cases[] = {
      {"{F2}", true, true, 2, 7},           // end(7) from a binding
      {"{F3}", true, false, 1, 0},          // cancel()
      {"{Esc}", true, false, 0, 0},         // Esc allowed
      {"{Esc}{F2}", false, true, 2, 7},     // Esc not allowed: goes on
  };
  for (const auto& c : cases) {
    Rig rig(c.script);
    Screen& s = rig.screen;
    auto d = s.LDLGSHOW(3, 5, 15, 60, "Loop");
    // LDLGEND works on the active dialog, so it ends d without naming it.
    d->setKey(key::F(2), [&] { s.LDLGEND(7); });
    d->setKey(key::F(3), [&] { d->cancel(); });
    EXPECT_EQ(s.LACTIVATE(c.exit_on_esc), c.result) << c.script;
    EXPECT_EQ(d->exit_code, c.code) << c.script;
    EXPECT_EQ(d->end_value, c.value) << c.script;
    // Every event must be consumed: in the last case the ignored Esc is read and the loop goes on
    // to F2.
    EXPECT_EQ(rig.con->events_left(), 0u) << c.script;
  }
}

TEST(Dialog, StatusBarPartsRefreshOnEveryTick) {
  Rig rig("{Tick}{Tick}{Tick}{Esc}");
  Screen& s = rig.screen;
  rig.pattern();
  auto status_before = rig.phys(26);
  auto d = s.LDLGSHOW(3, 5, 15, 60, "Barra");
  // The bar belongs to the active dialog and replaces the status row while d is open; its parts
  // are joined with one blank.
  StatusBar& bar = s.LSBDRAW({"Pronto", "fixo"});
  EXPECT_EQ(rig.phys(26).substr(0, 12), "Pronto fixo ");
  int ticks = 0;
  bar.parts[1].expr = [&] { return "t" + std::to_string(ticks++); };
  // Width 4 pads each value. After three ticks expr has returned t0, t1 and t2, so the row reads
  // "Pronto", a blank, "t2  ", then a blank.
  bar.parts[1].width = 4;
  s.LACTIVATE();
  EXPECT_EQ(rig.phys(26).substr(0, 12), "Pronto t2   ");
  // Index 1 of setText lands on the first part here, while parts[1] is the second.
  bar.setText(1, "Outro", &s.console());
  EXPECT_EQ(rig.phys(26).substr(0, 6), "Outro ");
  d->close();
  // Closing d gives back the status row as it was drawn before the box.
  EXPECT_EQ(rig.phys(26), status_before);
}

TEST(Dialog, MainBarKeepsRunningUnderABoxWithoutABar) {
  // The box drops keys typed ahead, which spends the first tick.
  Rig rig("{Tick}{Tick}{Tick}{Enter}");
  int ticks = 0;
  // Drawn while the main window is active, so this bar is the main window's.
  StatusBar& bar = rig.screen.LSBDRAW({"x"});  // the main window's
  bar.parts[0].expr = [&] { return "t" + std::to_string(ticks++); };
  std::vector<std::string> seen;
  // on_wait runs before each wait, so the first snapshot still shows the text as drawn and each
  // later tick adds one evaluation of expr.
  rig.screen.on_wait = [&] { seen.push_back(RTRIM(rig.phys(26))); };
  rig.screen.AVISOSN("Pergunta");
  EXPECT_EQ(seen, (std::vector<std::string>{"x", "t0", "t1"}));
}

TEST(Dialog, StatusLineGoesToTheBarOrToRow24) {
  Rig rig;
  Screen& s = rig.screen;
  // Without a bar the message is centred on row 24 across 80 columns: 35 blanks, 9 letters, then
  // 36 blanks.
  s.MENS(0, "sem barra");
  EXPECT_EQ(rig.row(24), std::string(35, ' ') + "sem barra" + std::string(36, ' '));
  EXPECT_EQ(rig.cell(24, 0).attr, ACHACOR("N/W+"));
  auto d = s.LDLGSHOW(3, 5, 15, 60, "Com barra");
  // A single part of 250 blanks; only 80 columns of it are shown on the row.
  s.LSBDRAW({std::string(250, ' ')});
  // With a bar, MENS writes at the left of the bar row and pads the rest with blanks.
  s.MENS(0, "na barra");
  EXPECT_EQ(rig.phys(26), "na barra" + std::string(72, ' '));
  // An empty message blanks the whole bar row.
  s.MENS(0, "");
  EXPECT_EQ(rig.phys(26), std::string(80, ' '));
  d->close();
}

TEST(Button, CaptionsShorterThanTenAreCentred) {
  // Each case gives a caption, the text shown, its hot letter and that letter's index in the shown
  // text, or 0 and -1 when there is none.
  struct Case { std::string caption; std::string shown; char hot; int hot_pos; };
  const Case cases[] = {
      {"Ok", "    Ok    ", 0, -1},
      {"&Sim", "   Sim    ", 'S', 3},
      {"N&ão"_cp.str(), "   Não    "_cp.str(), static_cast<char>(0xC7), 4},  // upper case of ã
      {" Ok ", " Ok ", 0, -1},                     // blanks around: as given
      {"Confirmar saída"_cp.str(), "Confirmar saída"_cp.str(), 0, -1},
  };
  for (const auto& c : cases) {
    // These start at the values that a caption without "&" must end with.
    char hot = 0;
    int pos = -1;
    EXPECT_EQ(button_caption(c.caption, &hot, &pos), c.shown) << c.caption;
    EXPECT_EQ(hot, c.hot) << c.caption;
    EXPECT_EQ(pos, c.hot_pos) << c.caption;
  }
}

TEST(Button, ClickShortcutAndFocusedEnterPressIt) {
  // Physical row of program row 10 is 11.
  Rig rig("{Click 11,25}{Alt-G}{Click 11,45}{Enter}{Esc}");
  Screen& s = rig.screen;
  auto d = s.LDLGSHOW(5, 10, 15, 70, "Botoes");
  std::string log;
  // Buttons are numbered from 1 in the order LBUTTON adds them to the active dialog.
  Button& ok = s.LBUTTON(10, 20, 10, 30, "Ok", [&] { log += "ok;"; });
  Button& save = s.LBUTTON(10, 32, 10, 42, "&Gravar", [&] { log += "gravar;"; });
  // The trailing false leaves this button disabled, so the click at column 45 runs nothing.
  Button& off = s.LBUTTON(10, 44, 10, 54, "Off", [&] { log += "off;"; }, nullptr, {}, false);
  EXPECT_EQ(ok.number, 1);
  EXPECT_EQ(save.number, 2);
  EXPECT_EQ(off.number, 3);
  // Columns 20 to 30 give a span of 10, and "Ok" is centred in ten cells from column 20.
  EXPECT_EQ(ok.right - ok.left, 10);
  EXPECT_EQ(rig.row(10).substr(20, 10), "    Ok    ");
  EXPECT_EQ(rig.cell(10, 20).attr, kButtonAttr);
  d->focus = 1;
  // Esc is bound to end, so LACTIVATE stops after the Enter.
  d->setKey(key::kEsc, [&] { d->end(); });
  s.LACTIVATE();
  EXPECT_EQ(log, "ok;gravar;gravar;");  // the disabled one never runs
  // nLastButton holds the number of the last button pressed: Gravar, by Enter.
  EXPECT_EQ(d->nLastButton, 2);
  d->close();
}

}  // namespace
}  // namespace tx::screen

namespace tx::screen {
namespace {

TEST(Dialog, FormsUseTheDialogsSettings) {
  // Each case says whether the dialog upper-cases typed text, whether readmodal accepts, and the
  // value left in the bound five-byte string.
  struct Case { const char* script; bool upper; bool accepted; std::string value; };
  const Case cases[] = {
      {"abc{Enter}", true, true, "ABC  "},
      {"abc{Enter}", false, true, "abc  "},
      {"abc{Esc}", true, false, "     "},
  };
  for (const auto& c : cases) {
    test::Rig rig(c.script);
    auto d = rig.screen.LDLGSHOW(3, 5, 15, 60, "Form");
    d->lGetUpperCase = c.upper;
    // Five blanks make a five-wide field, and Esc puts them back.
    std::string name = "     ";
    int forms_seen = -1;
    std::vector<GetField> fields(1);
    fields[0].row = 5;
    fields[0].col = 10;
    fields[0].value = bind(name);
    // Records active_forms from inside the form's check, while readmodal holds it raised.
    fields[0].valid = [&] {
      forms_seen = d->active_forms;
      return true;
    };
    EXPECT_EQ(d->readmodal(std::move(fields)), c.accepted) << c.script;
    // Read before close: the field still has the entry colour after readmodal returns.
    unsigned char colour = rig.cell(5, 10).attr;
    EXPECT_EQ(name, c.value) << c.script;
    EXPECT_EQ(d->active_forms, 0);
    // The check runs only when the form is accepted; Esc ends the form without it.
    if (c.accepted) {
      EXPECT_EQ(forms_seen, 1) << c.script;  // closing is refused meanwhile
    }
    EXPECT_EQ(colour, ACHACOR(kEntryColour)) << c.script;
    d->close();
  }
}

}  // namespace
}  // namespace tx::screen

namespace tx::screen {
namespace {

TEST(Dialog, ButtonsEndAFormAndTheClockRunsMeanwhile) {
  // The field is on program row 5 (physical 6) from column 10; "Ok" and
  // "Cancela" are on program row 10 (physical 11) from columns 20 and 32.
  struct Case { const char* script; bool accepted; std::string name; int button; int ticks; };
  const Case cases[] = {
      {"ab{Click 11,25}", true, "ab   ", 1, 0},
      {"ab{Alt-O}", true, "ab   ", 1, 0},                 // the shortcut
      {"ab{Click 11,35}", false, "     ", 2, 0},           // cancel(): as Esc
      {"{Click 11,25}xy{Click 11,25}", true, "xy   ", 1, 0},  // the field's check runs first
      {"ab{Click 11,60}{Enter}", true, "ab   ", 0, 0},     // a click on no button
      {"{Tick}{Tick}ab{Alt-O}", true, "ab   ", 1, 2},      // the main window's clock
  };
  for (const auto& c : cases) {
    test::Rig rig(c.script);
    int ticks = 0;
    // This clock bar is the main window's, because it is drawn before the dialog opens.
    rig.screen.LSBDRAW({"relogio"}).parts[0].expr = [&] { return std::to_string(ticks++); };
    auto d = rig.screen.LDLGSHOW(3, 5, 15, 60, "Form");
    // Buttons made after LDLGSHOW belong to the dialog: Ok ends with 7, and Cancela ends the form
    // as Esc does.
    rig.screen.LBUTTON(10, 20, 10, 30, "&Ok", [&] { d->end(7); });
    rig.screen.LBUTTON(10, 32, 10, 42, "&Cancela", [&] { d->cancel(); });
    std::string name = "     ";
    std::vector<GetField> fields(1);
    fields[0].row = 5;
    fields[0].col = 10;
    fields[0].value = bind(name);
    // Refuses an all-blank name, so a click on a button is held back while the field is empty.
    fields[0].valid = [&] { return !ALLTRIM(name).empty(); };
    EXPECT_EQ(d->readmodal(std::move(fields)), c.accepted) << c.script;
    EXPECT_EQ(name, c.name) << c.script;
    EXPECT_EQ(d->nLastButton, c.button) << c.script;
    // end_value is set only when Ok ran end(7).
    if (c.button == 1) {
      EXPECT_EQ(d->end_value, 7) << c.script;
    }
    EXPECT_EQ(ticks, c.ticks) << c.script;
    // Every event must be used; the fourth case needs its second click because the first is
    // refused.
    EXPECT_EQ(rig.con->events_left(), 0u) << c.script;
    d->close();
  }
}

}  // namespace
}  // namespace tx::screen
