// Key scripts of the headless console: names, repeats, clicks, text, errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/codepage.hpp"
#include "platform/console_headless.hpp"
#include "platform/keys.hpp"

using namespace tx;
using namespace tx::platform;

namespace {

// keys_of parses a script, requires every event to be a key and the error to stay empty, and
// returns only the key codes.
std::vector<int> keys_of(std::string_view script) {
  std::string error;
  std::vector<int> out;
  for (const Event& ev : parse_key_script(script, error)) {
    EXPECT_EQ(ev.kind, Event::Key) << script;
    out.push_back(ev.key);
  }
  EXPECT_EQ(error, "") << script;
  return out;
}

struct TokenCase {
  const char* token;
  int code;
};

// Names are matched without regard to case ({alt-i}, {ENTER}). {Key n} passes a raw code through,
// including negative ones, and {{ gives a literal brace.
TEST(KeyScript, EveryNamedKeyGivesItsClassicCode) {
  const TokenCase cases[] = {
      {"{Enter}", 13},       {"{Esc}", 27},          {"{Up}", 5},           {"{Down}", 24},
      {"{Left}", 19},        {"{Right}", 4},         {"{Home}", 1},         {"{End}", 6},
      {"{PgUp}", 18},        {"{PgDn}", 3},          {"{Ctrl-PgUp}", 31},   {"{Ctrl-PgDn}", 30},
      {"{Ctrl-Home}", 29},   {"{Ctrl-End}", 23},     {"{Ctrl-Left}", 26},   {"{Ctrl-Right}", 2},
      {"{Ctrl-Enter}", 10},  {"{Ins}", 22},          {"{Del}", 7},          {"{Backspace}", 8},
      {"{BS}", 8},           {"{Tab}", 9},           {"{Shift-Tab}", 271},  {"{F1}", 28},
      {"{F2}", -1},          {"{F10}", -9},          {"{F11}", -40},        {"{F12}", -41},
      {"{Shift-F1}", -10},   {"{Shift-F10}", -19},   {"{Ctrl-F1}", -20},    {"{Ctrl-F10}", -29},
      {"{Alt-F1}", -30},     {"{Alt-F10}", -39},     {"{Alt-F12}", -47},    {"{Alt-Q}", 272},
      {"{Alt-I}", 279},      {"{Alt-M}", 306},       {"{alt-i}", 279},      {"{Alt-1}", 376},
      {"{Ctrl-C}", 1003},    {"{Ctrl-S}", 19},       {"{Ctrl-Q}", 17},      {"{ENTER}", 13},
      {"{Space}", ' '},      {"{Key 279}", 279},     {"{Key -41}", -41},    {"{{", '{'},
  };
  for (const auto& c : cases) {
    auto keys = keys_of(c.token);
    ASSERT_EQ(keys.size(), 1u) << c.token;
    EXPECT_EQ(keys[0], c.code) << c.token;
  }
}

TEST(KeyScript, TextRepeatsAndLineBreaks) {
  // A repeat count {Name*n} produces the key n times in a row.
  EXPECT_EQ(keys_of("ab{Down*3}c"), (std::vector<int>{'a', 'b', 24, 24, 24, 'c'}));
  // Line breaks in the script, "\n" and "\r\n" alike, produce no key; Enter comes only from
  // {Enter}.
  EXPECT_EQ(keys_of("a\nb\r\n{Enter}"), (std::vector<int>{'a', 'b', 13}));
  // A closing brace that no open brace precedes is typed as a literal '}'.
  EXPECT_EQ(keys_of("x}y"), (std::vector<int>{'x', '}', 'y'}));
  // Typed UTF-8 arrives as the code page 850 byte.
  auto keys = keys_of("ção É");
  ASSERT_EQ(keys.size(), 5u);
  EXPECT_EQ(keys[0], 0x87);
  EXPECT_EQ(keys[1], 0xC6);
  EXPECT_EQ(keys[2], 'o');
  EXPECT_EQ(keys[4], 0x90);
}

TEST(KeyScript, TicksQuitAndClicks) {
  std::string error;
  // {Tick*2} expands to two Tick events. Clicks take a row and a column in that order, a space is
  // allowed after the comma, RightClick sets button 3, and DoubleClick sets the double_click flag.
  auto evs = parse_key_script("{Tick*2}{Click 5,10}{RightClick 26,79}{DoubleClick 0, 0}{Quit}", error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(evs.size(), 6u);
  EXPECT_EQ(evs[0].kind, Event::Tick);
  EXPECT_EQ(evs[1].kind, Event::Tick);
  EXPECT_EQ(evs[2].kind, Event::Mouse);
  EXPECT_EQ(evs[2].row, 5);
  EXPECT_EQ(evs[2].col, 10);
  EXPECT_EQ(evs[2].button, 1);
  EXPECT_FALSE(evs[2].double_click);
  EXPECT_EQ(evs[3].button, 3);
  EXPECT_EQ(evs[3].row, 26);
  EXPECT_TRUE(evs[4].double_click);
  EXPECT_EQ(evs[5].kind, Event::Quit);
}

TEST(KeyScript, BadScriptsAreReportedWithTheirPlace) {
  const char* bad[] = {
      "{Entr}",          "{F13}",        "{Alt-?}",       "ab{Enter",     "{Down*0}",
      "{Down*x}",        "{Key}",        "{Key abc}",     "{Click 5}",    "{Click 27,0}",
      "{Click 0,80}",    "{Tick 3}",     "€",             "a\tb",         "{Enter\n}",
  };
  for (const char* script : bad) {
    std::string error;
    parse_key_script(script, error);
    EXPECT_NE(error, "") << script;
    EXPECT_NE(error.find("offset"), std::string::npos) << error;
  }
  std::string error;
  // Offset 3 is the byte position of the '{' after "abc", and the message also quotes the
  // offending token.
  parse_key_script("abc{Nope}", error);
  EXPECT_NE(error.find("offset 3"), std::string::npos) << error;
  EXPECT_NE(error.find("{Nope}"), std::string::npos) << error;
}

TEST(KeyScript, ConsoleWithBadScriptHasNoEventsAndEndsAtOnce) {
  // A script that fails to parse leaves the console with no events, so the first next_event
  // already returns Quit.
  HeadlessConsole con("abc{Bogus}def");
  EXPECT_NE(con.script_error(), "");
  EXPECT_EQ(con.events_left(), 0u);
  EXPECT_EQ(con.next_event().kind, Event::Quit);
  EXPECT_TRUE(con.script_exhausted());
}

}  // namespace

// {Snap} is no event: the screen is kept when the program next waits, and
// a poll before that sees no key.
TEST(KeyScript, SnapKeepsTheScreenWhereTheProgramWaits) {
  HeadlessConsole con("a{Snap}b");
  EXPECT_EQ(con.next_event().key, 'a');
  // X is written at row 2, column 0 before the next wait.
  con.put(2, 0, 'X', 7);
  // A non-blocking poll returns 0 for "no key" and does not take the snap.
  EXPECT_EQ(con.peek_key(false), 0);
  EXPECT_TRUE(con.snaps().empty());
  // The blocking next_event is where the snap is taken, so it already includes the X that was just
  // put.
  EXPECT_EQ(con.next_event().key, 'b');
  ASSERT_EQ(con.snaps().size(), 1u);
  // Rows in a snap are 81 characters apart, so row 2, column 0 is at offset 162.
  EXPECT_EQ(con.snaps()[0].substr(2 * 81, 1), "X");
}

TEST(KeyScript, ASnapIsTakenFromAProgramThatOnlyPolls) {
  HeadlessConsole con("{Snap}a");
  int k = 0;
  // A program that only ever polls still reaches the snap and then the key 'a' within
  // kMaxIdlePeeks polls.
  for (int i = 0; i < HeadlessConsole::kMaxIdlePeeks && k == 0; ++i) k = con.peek_key(true);
  EXPECT_EQ(k, 'a');
  EXPECT_EQ(con.snaps().size(), 1u);
}
