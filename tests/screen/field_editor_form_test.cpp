// Forms of several fields: moving between them, checks, conditions,
// revalidation, abandoning, key bindings, mouse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console_headless.hpp"
#include "platform/keys.hpp"
#include "screen/field_editor.hpp"
#include "screen_rig.hpp"

namespace tx::screen {
namespace {

// Builds a text field at a program row and column, bound to v; the fixture's four-byte strings
// make fields four wide.
GetField text_field(int row, int col, std::string& v, const char* name = "") {
  GetField f;
  f.name = name;
  f.row = row;
  f.col = col;
  f.value = bind(v);
  return f;
}

// Three text fields of width 4 on rows 2, 3 and 4, column 20; field 1 is
// entered only while `second_open`; field 2 refuses the text "BAD ".
class Form : public ::testing::Test {
 protected:
  // Four blanks each: field 0 refuses its starting value, and Esc or abandoning must put these
  // back.
  std::string a = "    ", b = "    ", c = "    ";
  bool second_open = true;
  // Counts every run of field 0's check, refused ones included.
  int checks_of_first = 0;
  // Kept in the fixture so the console outlives each editor made on it; editor() replaces it.
  std::unique_ptr<platform::HeadlessConsole> con;
  std::vector<int> seen;  // active field at each {F10}

  // Builds fresh fields that capture this, so a test can change the strings and flags their checks
  // read.
  std::vector<GetField> fields() {
    GetField f0 = text_field(2, 20, a, "A");
    f0.valid = [this] {
      ++checks_of_first;
      return a != "    ";
    };
    GetField f1 = text_field(3, 20, b, "B");
    f1.when = [this] { return second_open; };
    GetField f2 = text_field(4, 20, c, "C");
    f2.valid = [this] { return c != "BAD "; };
    return {f0, f1, f2};
  }

  // The script must parse with no error. F10 is bound to record the active index and stay, so
  // scripts can probe which field has the cursor.
  FieldEditor editor(const char* script, ReadOptions o = {}) {
    con = platform::make_headless_console(script);
    EXPECT_EQ(con->script_error(), "");
    FieldEditor ed(*con, fields(), o);
    ed.bind_key(key::F(10), [this](FieldEditor& e) {
      seen.push_back(e.active());
      return KeyAction::Stay;
    });
    return ed;
  }
};

TEST_F(Form, EnterMovesOnAndEndsAfterTheLast) {
  FieldEditor ed = editor("x{Enter}y{Enter}z{Enter}");
  EXPECT_TRUE(ed.read());
  EXPECT_EQ(a, "x   ");
  EXPECT_EQ(b, "y   ");
  EXPECT_EQ(c, "z   ");
  EXPECT_EQ(ed.last_key(), key::kEnter);
  // end_field is the index of the field active when the form ended.
  EXPECT_EQ(ed.end_field(), 2);
  EXPECT_TRUE(ed.updated(0) && ed.updated(1) && ed.updated(2));
}

// Enter on blank field 0 is refused (check 1) and F10 sees 0. Down is refused too (check 2) and
// F10 sees 0. After q, Tab passes (check 3) and moves to 1, and PgDn ends with no further check of
// field 0.
TEST_F(Form, ValidRefusingKeepsTheCursor) {
  FieldEditor ed = editor("{Enter}{F10}{Down}{F10}q{Tab}{F10}{PgDn}");
  EXPECT_TRUE(ed.read());
  EXPECT_EQ(seen, (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(a, "q   ");
  EXPECT_EQ(checks_of_first, 3);
}

TEST_F(Form, WhenFalseIsSkippedBothWays) {
  second_open = false;
  // x and Enter skip field 1 to reach field 2, Up skips it back to 0, and Down skips it again to
  // 2, where k is typed.
  FieldEditor ed = editor("x{Enter}{F10}{Up}{F10}{Down}k{PgDn}");
  EXPECT_TRUE(ed.read());
  EXPECT_EQ(seen, (std::vector<int>{2, 0}));
  EXPECT_EQ(b, "    ");
  EXPECT_EQ(c, "k   ");
}

TEST_F(Form, NoEnterableFieldEndsAtOnce) {
  con = platform::make_headless_console("");
  // The only field can never be entered.
  GetField f = text_field(1, 1, a);
  f.when = [] { return false; };
  FieldEditor ed(*con, {f});
  EXPECT_TRUE(ed.read());
  EXPECT_EQ(ed.end_field(), -1);
  // read ended without asking the console for a single key.
  EXPECT_FALSE(con->script_exhausted());
}

TEST_F(Form, UpOnTheFirstFieldStays) {
  // Up on field 0 has nowhere to go, so the cursor stays on it.
  FieldEditor ed = editor("{Up}{F10}x{PgDn}");
  EXPECT_TRUE(ed.read());
  EXPECT_EQ(seen, (std::vector<int>{0}));
}

TEST_F(Form, EscPutsEveryValueBack) {
  a = "old ";
  // Typing goes into a and b, and Esc on field 2 discards both.
  FieldEditor ed = editor("new{Enter}two{Enter}{Esc}");
  EXPECT_FALSE(ed.read());
  EXPECT_EQ(a, "old ");
  EXPECT_EQ(b, "    ");
  EXPECT_FALSE(ed.any_updated());
  EXPECT_EQ(ed.last_key(), key::kEsc);
  // Esc is pressed with field 2 active, so end_field reports 2.
  EXPECT_EQ(ed.end_field(), 2);
  // The screen shows the values put back.
  EXPECT_EQ(con->row_text(2 + platform::kScreenTop).substr(20, 4), "old ");
}

TEST_F(Form, EscIgnoredWhenTheFormMayNotBeLeftSo) {
  ReadOptions o;
  o.exit_on_esc = false;
  // The ignored Esc is read, and the form goes on until PgDn.
  FieldEditor ed = editor("x{Esc}{PgDn}", o);
  EXPECT_TRUE(ed.read());
  EXPECT_EQ(ed.last_key(), key::kPgDn);
}

TEST_F(Form, TerminalGoneAbandons) {
  // The script ends before the form does. Running out of events acts as the terminal going away:
  // read fails, quit is set and a is put back.
  FieldEditor ed = editor("x{Enter}");
  EXPECT_FALSE(ed.read());
  EXPECT_TRUE(ed.quit());
  EXPECT_EQ(a, "    ");
}

TEST_F(Form, PgDnChecksTheActiveFieldFirst) {
  // PgDn on blank field 0 is refused and F10 still sees 0; the second PgDn, after x, ends the form
  // at field 0.
  FieldEditor ed = editor("{PgDn}{F10}x{PgDn}");
  EXPECT_TRUE(ed.read());
  EXPECT_EQ(seen, (std::vector<int>{0}));
  EXPECT_EQ(ed.last_key(), key::kPgDn);
  EXPECT_EQ(ed.end_field(), 0);
}

TEST_F(Form, PgUpEndsWithoutCheckAndTellsTheKey) {
  FieldEditor ed = editor("{PgUp}");
  EXPECT_TRUE(ed.read());
  EXPECT_EQ(ed.last_key(), key::kPgUp);
  // PgUp ends the form without running field 0's check.
  EXPECT_EQ(checks_of_first, 0);
}

TEST_F(Form, UpdatedOnlyWhereTheValueChanged) {
  a = "same";
  FieldEditor ed = editor("same{Enter}{Ctrl-W}");  // "same" fills field 0
  EXPECT_TRUE(ed.read());
  EXPECT_FALSE(ed.updated(0));  // typed over with the same bytes
  EXPECT_FALSE(ed.updated(1));
  // Ctrl-W is reported as kCtrlEnd.
  EXPECT_EQ(ed.last_key(), key::kCtrlEnd);
}

// The check of every field when the form ends, by validation mode.
struct RevalidateCase {
  // The value given to ReadOptions::valid_mode.
  int mode;
  // The value given to ReadOptions::mouse_or_buttons.
  bool mouse_or_buttons;
  // Whether ending the form checks every field again.
  bool revalidates;
};

class Revalidation : public Form, public ::testing::WithParamInterface<RevalidateCase> {};

TEST_P(Revalidation, RestartsAtTheFirstInvalidField) {
  c = "BAD ";  // never entered before PgDn, so only a revalidation finds it
  ReadOptions o;
  o.valid_mode = GetParam().mode;
  o.mouse_or_buttons = GetParam().mouse_or_buttons;
  // With revalidation, "ok" fills field 0 and PgDn finds field 2 invalid and puts the cursor
  // there; F10 records 2, and typing GOOD fills the last field, which ends the form. Without it,
  // PgDn ends at field 0 and the rest of the script is never read.
  FieldEditor ed = editor("ok{PgDn}{F10}{Ctrl-Y}GOOD", o);
  EXPECT_TRUE(ed.read());
  if (GetParam().revalidates) {
    EXPECT_EQ(seen, (std::vector<int>{2}));
    EXPECT_EQ(c, "GOOD");
    EXPECT_EQ(ed.end_field(), 2);
  } else {
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(c, "BAD ");
    EXPECT_EQ(ed.end_field(), 0);
  }
}

// By these cases, mode 0 revalidates only with mouse_or_buttons, mode 1 revalidates even without
// it, and mode 2 does not even with it.
INSTANTIATE_TEST_SUITE_P(Modes, Revalidation,
                         ::testing::Values(RevalidateCase{0, false, false}, RevalidateCase{0, true, true},
                                           RevalidateCase{1, false, true}, RevalidateCase{2, true, false}));

TEST_F(Form, RevalidationSkipsFieldsThatCannotBeEntered) {
  second_open = false;
  ReadOptions o;
  o.valid_mode = 1;
  con = platform::make_headless_console("x{PgDn}");
  std::vector<GetField> fs = fields();
  // Field 1's when is false, so revalidation never runs this check and the form ends after PgDn.
  fs[1].valid = [] { return false; };  // would loop forever if it were checked
  FieldEditor ed(*con, fs, o);
  EXPECT_TRUE(ed.read());
}

TEST_F(Form, MouseClickMovesToTheField) {
  // Field 2 stands on program row 4, physical row 5; column 22 is its third byte.
  FieldEditor ed = editor("{Click 5,22}{F10}z{Click 9,9}{F10}{PgDn}");
  EXPECT_TRUE(ed.read());
  EXPECT_EQ(seen, (std::vector<int>{2, 2}));
  // z lands in the third byte, where the click put the cursor.
  EXPECT_EQ(c, "  z ");
  EXPECT_EQ(checks_of_first, 0);  // a click is no forward move
}

TEST_F(Form, ClickOnAFieldThatCannotBeEnteredIsIgnored) {
  second_open = false;
  // Physical row 4 is program row 3, field B, whose when is false, so the click leaves field 0
  // active.
  FieldEditor ed = editor("{Click 4,20}{F10}x{PgDn}");
  EXPECT_TRUE(ed.read());
  EXPECT_EQ(seen, (std::vector<int>{0}));
  EXPECT_EQ(a, "x   ");
  // index_of looks a field up by name; the empty name matches none and gives -1.
  EXPECT_EQ(ed.index_of("B"), 1);
  EXPECT_EQ(ed.index_of(""), -1);
}

TEST_F(Form, UpperCaseForTextsWithoutPicture) {
  ReadOptions o;
  o.upper_plain_texts = true;
  con = platform::make_headless_console("ab{Enter}cd{Enter}{PgDn}");
  std::vector<GetField> fs = fields();
  // A picture exempts field 1 from upper_plain_texts, so it keeps cd as typed.
  fs[1].picture = "XXXX";
  FieldEditor ed(*con, fs, o);
  EXPECT_TRUE(ed.read());
  EXPECT_EQ(a, "AB  ");
  EXPECT_EQ(b, "cd  ");
}

TEST_F(Form, ActiveFieldDrawnInItsActiveColour) {
  FieldEditor ed = editor("{F10}{Enter}");
  std::string attrs_during;
  int cursor_row = -1;
  // Replaces the fixture's F10 binding, so seen stays empty and this lambda snapshots the screen
  // while field 0 is active.
  ed.bind_key(key::F(10), [&](FieldEditor&) {
    attrs_during = con->screen_attrs();
    cursor_row = con->cursor_row();
    return KeyAction::Stay;
  });
  // Set before read so that field 0's check passes on Enter.
  a = "x   ";
  ed.read();
  // Line 3 of the dump is physical row 3 = program row 2; column 20.
  auto attr_at = [](const std::string& dump, int row, int col) {
    // Each dump row holds 80 cells of two hex characters plus a line break, 161 characters: row 3,
    // column 20 starts at 3 * 161 + 40 = 523.
    return dump.substr(static_cast<std::size_t>(row * (80 * 2 + 1) + col * 2), 2);
  };
  EXPECT_EQ(attr_at(attrs_during, 3, 20), "1F");
  // Field 1, one row below, has a different attribute meanwhile.
  EXPECT_EQ(attr_at(attrs_during, 4, 20), "70");
  // The cursor is on field 0's physical row.
  EXPECT_EQ(cursor_row, 3);
}

TEST_F(Form, BindingPicksAValueAndEndsTheForm) {
  FieldEditor ed = editor("{F2}{Enter}{F3}");
  ed.bind_key(key::F(2), [](FieldEditor& e) {
    // Six bytes go into a four-wide field.
    EXPECT_TRUE(e.set_active_value(std::string("PICKED")));  // cut to the width
    EXPECT_FALSE(e.set_active_value(Decimal(1)));  // not a text
    return KeyAction::Stay;
  });
  ed.bind_key(key::F(3), [](FieldEditor&) { return KeyAction::Accept; });
  EXPECT_TRUE(ed.read());
  EXPECT_EQ(a, "PICK");
  EXPECT_TRUE(ed.updated(0));
  EXPECT_EQ(ed.last_key(), key::F(3));
  // Enter first moved on to field 1 with "PICK" accepted, so F3 ends the form there.
  EXPECT_EQ(ed.end_field(), 1);
}

TEST_F(Form, BindingWinsOverTheEditorsOwnKey) {
  FieldEditor ed = editor("x{Enter}{Esc}");
  // Enter bound this way ends the form at field 0 before Esc is read.
  ed.bind_key(key::kEnter, [](FieldEditor&) { return KeyAction::Accept; });
  EXPECT_TRUE(ed.read());
  EXPECT_EQ(ed.end_field(), 0);
  ed.unbind_key(key::kEnter);
}

TEST_F(Form, ValidSeesTheNewValueAndMayRewriteIt) {
  con = platform::make_headless_console("ab{Enter}{PgDn}");
  std::vector<GetField> fs = fields();
  // Rewrites a from inside the check.
  fs[0].valid = [this] {
    a = "AB!!";  // a check that normalises the value
    return true;
  };
  FieldEditor ed(*con, fs);
  EXPECT_TRUE(ed.read());
  EXPECT_EQ(a, "AB!!");
  // The editor redraws the rewritten value, not what was typed.
  EXPECT_EQ(con->row_text(2 + platform::kScreenTop).substr(20, 4), "AB!!");
}

// An impossible date keeps the cursor in its field and says why on the
// message line, until a real date leaves the field.
TEST(FormRefusal, ImpossibleDateSaysWhyUntilLeft) {
  // Digits are typed as day, month, year. 31021975 is refused on Enter, and F10 sees field 0 with
  // the reason on row 24. Home and 28021975 fill field 0 with a real date, which moves on to field
  // 1, and the message is gone at the second F10.
  test::Rig rig("31021975{Enter}{F10}{Home}28021975{F10}{PgDn}");
  Date birth, other;
  GetField f;
  f.row = 5;
  f.col = 10;
  f.value = bind(birth);
  f.picture = "@D";
  // g copies the column and the @D picture and differs only in its row and bound date.
  GetField g = f;
  g.row = 6;
  g.value = bind(other);
  std::vector<std::pair<int, std::string>> seen;  // active field and message line at each F10
  FieldEditor ed(*rig.con, {f, g});
  ed.bind_key(key::F(10), [&](FieldEditor& e) {
    seen.emplace_back(e.active(), rig.row(24));
    return KeyAction::Stay;
  });
  ed.read();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].first, 0);
  EXPECT_NE(seen[0].second.find("Data inv"), std::string::npos) << seen[0].second;
  EXPECT_EQ(seen[1].first, 1);
  EXPECT_EQ(seen[1].second.find("Data inv"), std::string::npos) << seen[1].second;
  EXPECT_EQ(birth, Date::ymd(1975, 2, 28));
}

}  // namespace
}  // namespace tx::screen
