// Leaving the program: confirmation, the configuration record written back,
// and the second copy on the same terminal.
#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>

#include "startup_fixture.hpp"

namespace tx::shell::testing {
namespace {

TEST_F(StartupTest, AltTAsksAndTheRecordIsWrittenBackOnYes) {
  no_update_check();
  // "Janela na declaração" (36), second button: full-screen declarations.
  auto r = run(answer("{Alt-O}") + "J" + answer("{Right}{Enter}") + answer("{Alt-T}") + answer("N") +
               answer("{Alt-T}") + answer("S"));
  EXPECT_EQ(r.status, 0) << r.where;
  EXPECT_FALSE(r.ran_out) << r.where;
  const std::vector<std::pair<int, int>> want = {{36, 0}, {91, 0}, {91, 0}};
  EXPECT_EQ(r.commands, want);
  EXPECT_EQ(r.g.OPCIRPF, "N");
  EXPECT_EQ(config_text("00", "OPCIRPF"), "N");
  EXPECT_EQ(r.g.last_command, 91);
}

TEST_F(StartupTest, LeavingFromInsideACommandEndsTheCommandToo) {
  no_update_check();
  // Alt-T while the colour editor (Opções > Mudar as cores > Texto) waits:
  // once the exit is confirmed nothing waits for another key.
  auto r = run(answer("{Alt-O}") + "m{Enter}" + answer("{Alt-T}") + answer("S"));
  EXPECT_EQ(r.status, 0) << r.where;
  EXPECT_FALSE(r.ran_out) << r.where;
  const std::vector<std::pair<int, int>> want = {{24, 1}, {91, 0}};
  EXPECT_EQ(r.commands, want);
  EXPECT_EQ(r.screen.find("USUARIO DO TERMINAL"), std::string::npos) << r.screen;  // left cleared
}

// Alt-I while a command's window waits does not open a declaration inside
// it: it is refused, and the command goes on as before.
TEST_F(StartupTest, AltIInsideACommandIsRefused) {
  no_update_check();
  auto r = run(answer("{Alt-O}") + "m{Enter}" + answer("{Alt-I}") + "{Tick}");
  EXPECT_TRUE(r.ran_out);
  const std::vector<std::pair<int, int>> want = {{24, 1}};
  EXPECT_EQ(r.commands, want);
  EXPECT_EQ(r.where.find("C P F"), std::string::npos) << r.where;
  EXPECT_NE(r.where.find("Termine antes a tarefa em andamento"), std::string::npos) << r.where;
  // From the main window it opens the chooser.
  r = run(answer("{Alt-I}") + "{Tick}");
  EXPECT_NE(r.where.find("C P F"), std::string::npos) << r.where;
}

TEST_F(StartupTest, ExitWritesTheGlobalsIntoTheRecord) {
  no_update_check();
  auto prepare = [](Program& p) {
    // What other parts change while the program runs.
    p.set_command(14, [](Program& q, int) {
      q.g.NOMEAG = "ANA";
      q.g.ULT_CPF = "12345678909";
      q.g.OPTTRAN = 2;
      q.g.SOESTE = 12;
      q.g.XDRIVE = "E";
      q.g.OPCIRPF = "N";
    });
  };
  auto r = run(answer("{Alt-D}") + "A" + answer("{Esc}") + answer("N") + answer("{Esc}") + answer("S"),
               Date::ymd(2014, 4, 10), prepare);
  ASSERT_EQ(r.status, 0) << r.where;
  EXPECT_FALSE(r.ran_out) << r.where;
  struct Case { const char* field; const char* want; };
  const Case cases[] = {{"NOMEAG", "ANA"}, {"ult_cpf", "12345678909"}, {"OPTTRAN", "2"},
                        {"SOESTE", "12"},  {"XDRIVE", "E"},            {"OPCIRPF", "N"}};
  for (const auto& c : cases) EXPECT_EQ(config_text("00", c.field), c.want) << c.field;
}

TEST_F(StartupTest, TerminarLeavesAtOnceAndAConsoleThatGoesAwayStillSaves) {
  no_update_check();
  auto r = run(answer("{Alt-D}") + "T");
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.ran_out) << r.where;
  EXPECT_EQ(r.g.last_command, 18);
  auto set_name = [](Program& p) { p.set_command(14, [](Program& q, int) { q.g.NOMEAG = "BETO"; }); };
  r = run(answer("{Alt-D}") + "A", Date::ymd(2014, 4, 10), set_name);  // then the script runs out
  EXPECT_TRUE(r.ran_out);
  EXPECT_EQ(config_text("00", "NOMEAG"), "BETO");
}

// A second copy started on a terminal whose folder list another running
// copy holds stops at the shared-table step; another terminal starts.
TEST_F(StartupTest, SecondCopyOnTheSameTerminalIsRefused) {
  const char* bin = std::getenv("TX2014_BIN");
  std::string program = bin && *bin ? bin : TX_BINARY_DIR "/tx2014";
  no_update_check();
  // The first copy, on terminal 05.
  OtherCopy first(folder, "05");
  ASSERT_TRUE(first.running);
  std::string keys = folder + "/keys";
  std::ofstream(keys) << answer("{Esc}") + answer("S");
  std::string no_keys = folder + "/none";
  std::ofstream(no_keys) << "";
  auto start = [&](const std::string& terminal, int& status, const std::string& script) {
    std::string cmd = "cd '" + folder + "' && DVE2014='" + folder + "' TERMINAL=" + terminal +
                      " TX2014_HOJE=10/04/2014 '" + program + "' --headless-script '" + script + "' 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int rc = pclose(p);
    status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
  };
  int status = -1;
  // The notice waits for a key: where the script ran out shows it.
  std::string out = start("05", status, no_keys);
  EXPECT_NE(out.find("O programa TX2014 no terminal 05 está em uso"), std::string::npos) << out;
  EXPECT_EQ(status, 3);
  out = start("05", status, keys);
  EXPECT_EQ(status, 1) << out;
  out = start("06", status, keys);
  EXPECT_EQ(status, 0) << out;
  first.release();
  out = start("05", status, keys);
  EXPECT_EQ(status, 0) << out;
}

}  // namespace
}  // namespace tx::shell::testing
