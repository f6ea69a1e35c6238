/*
 * Tests AVISOSN, OKEI and alert_layout. alert_layout works out a box centred across 80 columns,
 * its wrapped text lines and the row and column of each button. The tests call it with the same
 * text and captions they pass to AVISOSN, to find where the box draws and where to click. AVISOSN
 * opens a framed box with a shadow and takes an answer by hot letter, arrows, Tab, Enter, Esc or a
 * click; it returns an AvisoResult whose alternative depends on the kind. Keys typed before the
 * box opens are dropped, so scripts put a {Tick} first, and the screen under the box comes back
 * when it closes.
 */
#include <gtest/gtest.h>

#include "base/xbase.hpp"
#include "platform/keys.hpp"
#include "screen_rig.hpp"

namespace tx::screen {
namespace {

using test::Rig;

TEST(Avisosn, EveryKindAnswersWithItsOwnType) {
  // By these cases, kind 0 returns no value, kind 1 a bool, kinds 2 to 5 a string of one letter or
  // digit (or empty), and kinds 6 and 7 a button's number.
  struct Case { int kind; const char* script; AvisoResult want; };
  // Captions for the kinds that take them: kind 6 answers 2 for d (Descartar) and 3 for v
  // (Voltar).
  const std::vector<std::string> three = {"&Gravar", "&Descartar", "Voltar"};
  const Case cases[] = {
      {0, "{Tick}{Enter}", std::monostate{}},
      {1, "{Tick}s", true},
      {1, "{Tick}N", false},
      {1, "{Tick}{Right}{Enter}", false},
      {1, "{Tick}{Enter}", true},
      {1, "{Tick}{Esc}", false},
      {2, "{Tick}s", std::string("S")},
      {2, "{Tick}{Tab}{Enter}", std::string("N")},
      {2, "{Tick}{Esc}", std::string("N")},
      {3, "{Tick}{Right}{Right}{Enter}", std::string("I")},
      {3, "{Tick}{Esc}{Right}{Enter}", std::string("N")},  // Esc does not close
      {3, "{Tick}{Esc}", std::string("N")},                // nothing pressed
      {3, "{Tick}i", std::string("I")},                    // every button's hot letter
      {3, "{Tick}n", std::string("N")},
      {3, "{Tick}S", std::string("S")},
      {4, "{Tick}f", std::string("F")},
      {4, "{Tick}{Left}{Enter}", std::string("F")},
      {4, "{Tick}{Enter}", std::string("S")},
      {5, "{Tick}2", std::string("2")},
      {5, "{Tick}{Esc}", std::string("")},
      {6, "{Tick}d", 2},
      {6, "{Tick}{Shift-Tab}{Enter}", 3},
      {6, "{Tick}v", 3},                                   // no "&": its first letter
      {7, "{Tick}5", 5},
      {7, "{Tick}{Right*6}{Enter}", 1},                    // focus wraps round
      {7, "{Tick}{Esc}", 0},
  };
  for (const auto& c : cases) {
    Rig rig(c.script);
    // The pattern is drawn before the snapshot, so a restore of the wrong cells would show.
    rig.pattern();
    auto before = rig.all();
    AvisoResult got = rig.screen.AVISOSN("Pergunta?", c.kind, three);
    EXPECT_EQ(got, c.want) << "kind " << c.kind << " " << c.script;
    // Every kind must leave the screen exactly as it was before the box.
    EXPECT_EQ(rig.all(), before) << "kind " << c.kind << " " << c.script;
  }
}

TEST(Avisosn, KeysTypedBeforeTheBoxOpensAreDropped) {
  // S comes before the box and is dropped, so Right moves the focus from S to N and Enter picks N.
  Rig rig("S{Tick}{Right}{Enter}");
  EXPECT_EQ(rig.screen.AVISOSN("Apagar?", 3), AvisoResult(std::string("N")));
  // The only key here is typed early; once it is dropped the script runs out and the answer is
  // false.
  Rig early("s");
  EXPECT_EQ(early.screen.AVISOSN("Apagar?", 1), AvisoResult(false));
  EXPECT_TRUE(early.con->script_exhausted());
}

TEST(Avisosn, ClickPressesAButton) {
  Rig rig;
  // The test lays out the kind 4 box itself; the click at the third button's row plus kScreenTop,
  // three columns past its left, presses Fim.
  AlertLayout L = alert_layout({"Pergunta?"}, {"Sim", "Não"_cp.str(), "Fim"}, "Aviso");
  std::string click = "{Tick}{Click " + std::to_string(L.buttons[2].row + platform::kScreenTop) + "," +
                      std::to_string(L.buttons[2].left + 3) + "}";
  // Added after construction, so the click's position can come from the layout.
  rig.con->append_script(click);
  EXPECT_EQ(rig.screen.AVISOSN("Pergunta?", 4), AvisoResult(std::string("F")));
}

TEST(Avisosn, ShortCaptionsAreTenWide) {
  Rig rig("{Tick}{Enter}");
  std::string buttons_row;
  std::vector<unsigned char> attrs;
  AlertLayout L = alert_layout({"Continuar?"}, {"Sim", "Não"_cp.str(), "Ignore"}, "Aviso");
  // Captures the button row and its attributes while the box waits for a key.
  rig.screen.on_wait = [&] {
    buttons_row = rig.row(L.buttons[0].row);
    attrs.clear();
    for (int c = 0; c < 80; ++c) attrs.push_back(rig.cell(L.buttons[0].row, c).attr);
  };
  rig.screen.AVISOSN("Continuar?", 3);
  ASSERT_EQ(L.buttons.size(), 3u);
  EXPECT_EQ(L.buttons[1].left - L.buttons[0].left, 12);  // 10 and 2 between
  EXPECT_EQ(buttons_row.substr(static_cast<std::size_t>(L.buttons[0].left), 10), "   Sim    ");
  EXPECT_EQ(buttons_row.substr(static_cast<std::size_t>(L.buttons[1].left), 10), "   Não    "_cp.str());
  // Counts the cells along the row that carry each of the four button attributes.
  int focused = 0, plain = 0, hot_focused = 0, hot = 0;
  for (auto a : attrs) {
    focused += a == kButtonFocus;
    plain += a == kButtonAttr;
    hot_focused += a == kButtonHotFocus;
    hot += a == kButtonHot;
  }
  EXPECT_EQ(focused + hot_focused, 10);  // the first button
  EXPECT_EQ(plain + hot, 20);            // the other two
  EXPECT_EQ(hot_focused, 1);             // each button's hot letter (S, N, I)
  EXPECT_EQ(hot, 2);
}

TEST(Msgalert, Geometry) {
  // Each case gives the number and length of the text lines, the number of buttons, and the
  // expected box height and width.
  struct Case { int lines; int line_length; int buttons; int height; int width; };
  const Case cases[] = {
      {1, 9, 3, 5, 40},      // 3 buttons of 12: 36, a margin and the frame each side
      {20, 10, 2, 20, 28},   // 16 text rows at most, the frame, a blank row, the buttons
      {16, 10, 2, 20, 28},
      {2, 100, 1, 8, 76},    // a long line is cut at the widest box (two pieces each)
      {1, 5, 8, 7, 76},      // 8 buttons of 12 take two rows of the widest box
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines(static_cast<std::size_t>(c.lines), std::string(static_cast<std::size_t>(c.line_length), 'x'));
    std::vector<std::string> caps(static_cast<std::size_t>(c.buttons), "Ok");
    AlertLayout L = alert_layout(lines, caps, "Aviso");
    EXPECT_EQ(L.box.height(), c.height) << c.lines << "x" << c.line_length << " " << c.buttons;
    EXPECT_EQ(L.box.width(), c.width) << c.lines << "x" << c.line_length << " " << c.buttons;
    // The box is centred: for width 40, left is (80 - 40) / 2 = 20.
    EXPECT_EQ(L.box.left, (80 - c.width) / 2);
    for (auto& b : L.buttons) {  // inside the frame
      EXPECT_GT(b.left, L.box.left);
      EXPECT_LE(b.left + 10, L.box.right);
      EXPECT_LT(b.row, L.box.bottom);
      EXPECT_GT(b.row, L.box.top);
    }
    // The last button row sits just inside the bottom of the frame.
    EXPECT_EQ(L.buttons.back().row, L.box.bottom - 1);
    EXPECT_LE(L.box.bottom + 1, 24);  // the shadow row too
    // The two shadow columns to the right must fit on the screen too.
    EXPECT_LE(L.box.right + 2, 79);
  }
}

// A line longer than the widest box is broken between words, never inside
// one; a word longer than a row is cut.
TEST(Msgalert, LongLinesBreakBetweenWords) {
  std::string line;
  // Twenty words of 9 or 10 bytes each, every one followed by a blank.
  for (int i = 0; i < 20; ++i) line += "palavra" + std::to_string(i) + " ";
  AlertLayout L = alert_layout({line}, {"Ok"}, "Aviso");
  ASSERT_GE(L.lines.size(), 2u);
  std::string joined;
  for (const std::string& l : L.lines) {
    EXPECT_LE(static_cast<int>(l.size()), L.text_width) << l;
    EXPECT_NE(l.front(), ' ') << l;
    // Rejoining the lines with single blanks must give the text back, so no word was split or
    // lost.
    joined += (joined.empty() ? "" : " ") + l;
  }
  EXPECT_EQ(RTRIM(joined), RTRIM(line));
  // A single 100-byte word must be cut, into two pieces that keep every byte.
  const AlertLayout one = alert_layout({std::string(100, 'x')}, {"Ok"}, "Aviso");
  ASSERT_EQ(one.lines.size(), 2u);
  EXPECT_EQ(one.lines[0].size() + one.lines[1].size(), 100u);
}

TEST(Msgalert, TwentyLinesScroll) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 20; ++i) lines.push_back("linha " + std::to_string(i));
  AlertLayout L = alert_layout(lines, {"Ok"}, "Aviso");
  // Twenty lines need the tallest box, which shows 16 text rows.
  ASSERT_EQ(L.box.height(), 20);
  Rig rig("{Tick}{Down}{End}{Down}{Home}{Enter}");
  std::vector<std::string> first_rows;
  // Reads the first text row before each wait.
  rig.screen.on_wait = [&] { first_rows.push_back(rig.row(L.text_top).substr(static_cast<std::size_t>(L.text_left), 8)); };
  // Kind 6 with a single button answers its number, 1.
  EXPECT_EQ(rig.screen.AVISOSN(lines, 6, {"Ok"}), AvisoResult(1));
  std::vector<std::string> want = {"linha 1 ", "linha 2 ", "linha 5 ", "linha 5 ", "linha 1 "};
  EXPECT_EQ(first_rows, want);
}

// A box is drawn as a box: a frame with the title in its top line, the
// text and the buttons inside it, a shadow to the right and below; what
// was under it comes back when it closes.
TEST(Msgalert, DrawnAsAFramedBoxWithShadow) {
  Rig rig("{Tick}{Enter}");
  rig.pattern();
  const auto before = rig.all();
  AlertLayout L = alert_layout({"Gravar os dados?"}, {"&Sim", "&Não"_cp.str()}, "Aviso");
  std::vector<std::string> rows;
  std::vector<platform::Cell> shadow, under;
  rig.screen.on_wait = [&] {
    rows.clear();
    // Rows from the top of the frame down to the shadow row below its bottom.
    for (int r = L.box.top; r <= L.box.bottom + 1; ++r) rows.push_back(rig.row(r));
    shadow = {rig.cell(L.box.top + 1, L.box.right + 1), rig.cell(L.box.bottom + 1, L.box.left + 2),
              rig.cell(L.box.bottom + 1, L.box.right + 2)};
  };
  // Taken before the box opens, to compare with the shadow later drawn over the same cells.
  for (auto p : {std::pair{L.box.top + 1, L.box.right + 1}, {L.box.bottom + 1, L.box.left + 2},
                 {L.box.bottom + 1, L.box.right + 2}})
    under.push_back(rig.cell(p.first, p.second));
  rig.screen.AVISOSN("Gravar os dados?", 2, {}, "Aviso");
  // One snapshot row for each box row, plus the shadow row.
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(L.box.height() + 1));
  auto span = [&](const std::string& row, int from, int to) {
    return row.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from + 1));
  };
  const std::string& top = rows.front();
  const std::string& bottom = rows[static_cast<std::size_t>(L.box.height() - 1)];
  EXPECT_EQ(top[static_cast<std::size_t>(L.box.left)], '\xC9');
  EXPECT_EQ(top[static_cast<std::size_t>(L.box.right)], '\xBB');
  // to_utf8 only makes the row readable in a failure message.
  EXPECT_NE(span(top, L.box.left, L.box.right).find("\xCD Aviso \xCD"), std::string::npos) << to_utf8(top);
  EXPECT_EQ(span(bottom, L.box.left, L.box.right),
            "\xC8" + std::string(static_cast<std::size_t>(L.box.width() - 2), '\xCD') + "\xBC");
  for (int r = 1; r + 1 < L.box.height(); ++r) {
    const std::string& row = rows[static_cast<std::size_t>(r)];
    EXPECT_EQ(row[static_cast<std::size_t>(L.box.left)], '\xBA') << r;
    EXPECT_EQ(row[static_cast<std::size_t>(L.box.right)], '\xBA') << r;
  }
  EXPECT_NE(rows[1].find("Gravar os dados?"), std::string::npos);
  const std::string& buttons = rows[static_cast<std::size_t>(L.buttons[0].row - L.box.top)];
  EXPECT_NE(span(buttons, L.box.left + 1, L.box.right - 1).find("   Sim    "), std::string::npos) << to_utf8(buttons);
  // The shadow keeps the characters under it, darkened.
  ASSERT_EQ(shadow.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(shadow[i].ch, under[i].ch) << i;
    EXPECT_EQ(shadow[i].attr, 0x08) << i;
  }
  // After close, every cell, the shadow cells included, is as before.
  EXPECT_EQ(rig.all(), before);
}

TEST(Msgalert, BindingsAreSuspendedWhileOpen) {
  Rig rig("{Tick}{F2}{Enter}{Tick}{F2}");
  int calls = 0;
  // A main window binding for F2.
  rig.screen.set_key(key::F(2), [&] { ++calls; });
  rig.screen.AVISOSN("x", 0);
  // The F2 typed while the box is open does not run the binding.
  EXPECT_EQ(calls, 0);
  while (rig.screen.wait_key() != kQuitKey) {
  }
  // The second F2, read after the box closed, runs it once.
  EXPECT_EQ(calls, 1);
}

TEST(Okei, AsksToConfirm) {
  Rig rig("{Tick}s");
  std::string seen;
  // Keeps the screen text as it was at the last wait.
  rig.screen.on_wait = [&] { seen = rig.con->screen_text(); };
  // With kind 1, OKEI asks to confirm the data, and s answers true.
  EXPECT_EQ(rig.screen.OKEI(1), AvisoResult(true));
  EXPECT_NE(seen.find("Confirma os dados ?"), std::string::npos);
}

}  // namespace
}  // namespace tx::screen
