// The entry password: its check value, the question at start (three
// attempts, Esc never skips it, every terminal asks it), switching it on
// only once one was set, and changing it.
#include "shell/entry_password.hpp"
#include "shell/entry_password_screen.hpp"

#include "startup_fixture.hpp"

namespace tx::shell::testing {
namespace {

const std::string kLeave = answer("{Esc}") + answer("S");

// A wrong attempt and the OK of "Senha inválida!".
std::string wrong(const std::string& typed, bool enter = true) {
  return answer(typed + (enter ? "{Enter}" : "")) + answer("{Enter}");
}

TEST(CheckValue, TheSumOfEachCodeTimesItsTenthsPlusOne) {
  const std::pair<const char*, int> cases[] = {
      {"", 1},
      {"A", 1 + 65 * 6},
      {"ABC", 1 + 65 * 6 + 66 * 6 + 67 * 6},
      {"abc", 1 + 65 * 6 + 66 * 6 + 67 * 6},     // lower case is the same password
      {"  abc ", 1 + 65 * 6 + 66 * 6 + 67 * 6},  // trimmed
      {"Z9", 1 + 90 * 9 + 57 * 5},
      {"SENHA1", 1 + 83 * 8 + 69 * 6 + 78 * 7 + 72 * 7 + 65 * 6 + 49 * 4},
  };
  for (const auto& [pw, want] : cases) EXPECT_EQ(check_value(pw), want) << pw;
  // Equal check values are interchangeable.
  PasswordSetting s{true, check_value("AB"), true};
  EXPECT_TRUE(accepts(s, "ba"));
  EXPECT_FALSE(accepts(s, "AC"));
  EXPECT_FALSE(accepts(PasswordSetting{}, ""));  // nothing set: nothing passes
}

class EntryPassword : public StartupTest {
 protected:
  // A program that did not start works in the test's program folder too.
  void in_program_folder(Program& p) {
    p.g.ARQDEF = folder + "\\";
    p.tables.places.ARQDEF = p.tables.places.LOCARQ = p.tables.places.LOCTRAB = p.g.ARQDEF;
  }
  void set_password(const std::string& pw, bool ask) {
    ASSERT_TRUE(save_password(folder, PasswordSetting{true, check_value(pw), ask}));
  }
};

TEST_F(EntryPassword, AskedAtStartThreeAttemptsAndEscNeverSkipsIt) {
  no_update_check();
  set_password("SEGRED", true);
  struct Case {
    const char* what;
    std::string keys;
    int status;
  };
  const Case cases[] = {
      {"right at once (lower case)", answer("segred{Enter}") + kLeave, 0},
      {"right at the third", wrong("x") + wrong("y") + answer("SEGRED{Enter}") + kLeave, 0},
      {"three wrong", wrong("x") + wrong("y") + wrong("z"), 1},
      {"Esc three times", wrong("{Esc}", false) + wrong("{Esc}", false) + wrong("{Esc}", false), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = run(c.keys);
    EXPECT_EQ(r.status, c.status) << r.where << r.screen;
    EXPECT_FALSE(r.ran_out) << r.where;
  }
}

TEST_F(EntryPassword, ANewTerminalNumberAsksItToo) {
  no_update_check();
  set_password("SEGRED", true);
  env.TERMINAL = "47";  // never seen before: a new configuration record
  auto r = run(answer("errada{Enter}") + answer("{Enter}"));
  EXPECT_TRUE(r.ran_out);
  EXPECT_NE(r.where.find("Senha"), std::string::npos) << r.where;
}

TEST_F(EntryPassword, NotAskedWhenSwitchedOffWhateverTheValue) {
  no_update_check();
  set_password("SEGRED", false);
  auto r = run(kLeave);
  EXPECT_EQ(r.status, 0) << r.where;
  // And the configuration's old switch alone (no password of the
  // installation) never locks the office out.
  std::filesystem::remove(folder + "/SENHA14.CFG");
  config("00", Date::ymd(2014, 4, 1), [](storage::WorkArea& wa) { wa.replace_logical("querSen", true); });
  r = run(kLeave);
  EXPECT_EQ(r.status, 0) << r.where;
}

TEST_F(EntryPassword, CannotBeSwitchedOnBeforeOneIsSet) {
  platform::HeadlessConsole con(answer("{Enter}"));
  Program p(con, env);
  in_program_folder(p);
  POE_TIRA_SEN(p, 1);
  EXPECT_FALSE(load_password(folder).set);
  EXPECT_FALSE(load_password(folder).ask);
  EXPECT_FALSE(p.g.QUERSEN);
}

TEST_F(EntryPassword, SetSwitchedOnAskedAtTheNextStartThenChanged) {
  no_update_check();
  {
    // The first password: typed twice; a different repetition keeps none.
    platform::HeadlessConsole con(answer("abc{Enter}") + answer("abd{Enter}") + answer("abd{Enter}") +
                                  answer("{Enter}") +                                   // kept
                                  answer("abc{Enter}") + answer("ABC{Enter}") + answer("{Enter}") +  // set
                                  answer("{Enter}"));                                   // switched on
    Program p(con, env);
    in_program_folder(p);
    POE_TIRA_SEN(p, 2);
    EXPECT_FALSE(load_password(folder).set);
    POE_TIRA_SEN(p, 2);
    ASSERT_TRUE(load_password(folder).set);
    EXPECT_EQ(load_password(folder).value, check_value("ABC"));
    POE_TIRA_SEN(p, 1);
    EXPECT_TRUE(load_password(folder).ask);
    EXPECT_FALSE(con.script_exhausted()) << con.exhausted_message();
  }
  auto r = run(answer("wrong{Enter}") + answer("{Enter}") + answer("abc{Enter}") + kLeave);
  EXPECT_EQ(r.status, 0) << r.where;
  EXPECT_EQ(config_text("00", "ult_senIR"), std::to_string(check_value("ABC")));
  {
    // Changing: the current one first (a wrong one twice abandons), never
    // the same one again.
    platform::HeadlessConsole con(answer("xyz{Enter}") + answer("{Enter}") + answer("xyw{Enter}") +
                                  answer("{Enter}") +                                      // abandoned
                                  answer("abc{Enter}") + answer("cba{Enter}") +            // same value
                                  answer("novo{Enter}") + answer("NOVO{Enter}") + answer("{Enter}"));
    Program p(con, env);
    in_program_folder(p);
    POE_TIRA_SEN(p, 2);
    EXPECT_EQ(load_password(folder).value, check_value("ABC"));
    POE_TIRA_SEN(p, 2);
    EXPECT_EQ(load_password(folder).value, check_value("NOVO"));
    EXPECT_TRUE(load_password(folder).ask);
  }
  // Switched off with the current password: no question at the next start.
  {
    platform::HeadlessConsole con(answer("novo{Enter}"));
    Program p(con, env);
    in_program_folder(p);
    POE_TIRA_SEN(p, 1);
    EXPECT_FALSE(load_password(folder).ask);
  }
  r = run(kLeave);
  EXPECT_EQ(r.status, 0) << r.where;
}

}  // namespace
}  // namespace tx::shell::testing
