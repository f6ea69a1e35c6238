// The real program in a real terminal: tmux runs tx2014 in a private server,
// send-keys types, capture-pane reads the screen. Each case polls the pane
// with a bounded number of tries instead of sleeping.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "shell/config_record.hpp"
#include "storage/host.hpp"
#include "storage/tables.hpp"
#include "tmux_session.hpp"

namespace {

using tx::shell::testing::binary;
using tx::shell::testing::has_tmux;
using tx::shell::testing::make_program_folder;
using tx::shell::testing::run;
using tx::shell::testing::shell_quote;
using tx::shell::testing::TmuxSession;

// ASCII parts of the texts, whatever the terminal does with accents.
const char* const kMenuBar = "Envia p/ Receita  Backup  Fim";
const char* const kConfirm = "Confirma sa";

class TerminalRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!binary()) GTEST_SKIP() << "TX2014_BIN is not set (run under ctest)";
    if (!has_tmux()) GTEST_SKIP() << "tmux is not installed";
    folder_ = "/tmp/tx2014-e2e-folder-" + std::to_string(getpid());
    make_program_folder(folder_);
  }
  void TearDown() override {
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  // The command line that starts the program on the test's folders.
  std::string program(const std::string& extra = "") const {
    return "cd " + shell_quote(folder_) + " && DVE2014=" + shell_quote(folder_) + " TX2014_HOJE=10/04/2014 " + extra +
           shell_quote(binary());
  }
  // After the program: the shell is back, in a sane terminal (the status
  // line only appears if Enter reaches the shell as a line end again).
  void expect_shell_back(TmuxSession& t, int status) {
    ASSERT_TRUE(t.wait_for([](const std::string& p) { return p.find(kMenuBar) == std::string::npos; }))
        << t.last();
    t.type_line("echo status=$?");
    EXPECT_TRUE(t.wait_for_text("status=" + std::to_string(status) + "\n")) << t.last();
  }
  std::string folder_;
};

TEST_F(TerminalRun, StartsAndLeavesOnEscWithConfirmation) {
  TmuxSession t(100, 30);
  ASSERT_TRUE(t.wait_for_text("e2e$")) << t.last();
  t.type_line(program());
  ASSERT_TRUE(t.wait_for_text(kMenuBar)) << t.last();
  ASSERT_TRUE(t.wait_for_text("USUARIO DO TERMINAL 00")) << t.last();
  // Centred: 100 x 30 leaves 10 columns and 1 line of margin before the grid.
  EXPECT_NE(t.last().find("\n" + std::string(11, ' ') + "Declara"), std::string::npos) << t.last();
  EXPECT_EQ(t.last().rfind("\n", t.last().find(kMenuBar)), t.last().find('\n'));
  t.key("Escape");
  ASSERT_TRUE(t.wait_for_text(kConfirm)) << t.last();
  t.key("n");  // "Não": back to the main screen
  ASSERT_TRUE(t.wait_for([](const std::string& p) { return p.find(kConfirm) == std::string::npos; }))
      << t.last();
  EXPECT_NE(t.last().find(kMenuBar), std::string::npos);
  t.key("Escape");
  ASSERT_TRUE(t.wait_for_text(kConfirm)) << t.last();
  t.key("s");
  expect_shell_back(t, 0);
  EXPECT_TRUE(std::filesystem::exists(folder_ + "/DIRET00.DBF"));
}

TEST_F(TerminalRun, WholeMainMenuWithKeysAndMouse) {
  TmuxSession t(100, 30);
  ASSERT_TRUE(t.wait_for_text("e2e$")) << t.last();
  t.type_line(program());
  ASSERT_TRUE(t.wait_for_text(kMenuBar)) << t.last();
  // F10 and Right walk the titles; each popup shows its entries (ASCII
  // parts); Right on an entry that opens a submenu opens it, and Right in
  // it goes on to the next title; "Fim" has none, and Right from it comes
  // back to the first.
  const char* const shown[] = {"(Alt I)", "Local de trabalho", "O que imprimir", "IRenda modo Receita",
                               "Imprime os itens selecionados", "Somente um contribuinte selecionado",
                               "Informa o processador"};
  t.key("F10");
  for (const char* first : shown) {
    EXPECT_TRUE(t.wait_for_text(first)) << first << "\n" << t.last();
    t.key("Right");
  }
  ASSERT_TRUE(t.wait_for([](const std::string& p) { return p.find("Informa o processador") == std::string::npos; }))
      << t.last();
  t.key("Right");
  EXPECT_TRUE(t.wait_for_text("Terminar (Alt T)")) << t.last();
  t.key("Escape");
  // Alt and hot letters reach a submenu; Esc closes one level at a time.
  t.key("M-o");
  ASSERT_TRUE(t.wait_for_text("Mudar as cores")) << t.last();
  t.key("m");
  ASSERT_TRUE(t.wait_for_text("Fundo Geral")) << t.last();
  t.key("Escape");
  ASSERT_TRUE(t.wait_for([](const std::string& p) { return p.find("Fundo Geral") == std::string::npos; }))
      << t.last();
  EXPECT_NE(t.last().find("Mudar as cores"), std::string::npos) << t.last();
  t.key("Escape");
  // The mouse: a title, an entry, the button of the box it opens.
  ASSERT_TRUE(t.click_on("Seleção")) << t.pane();
  ASSERT_TRUE(t.wait_for_text("Mostra a Seleção")) << t.last();
  ASSERT_TRUE(t.click_on("Mostra a Seleção"));
  ASSERT_TRUE(t.wait_for_text("Seleção para impressão")) << t.last();
  EXPECT_NE(t.last().find("1-IRenda modo Receita"), std::string::npos) << t.last();
  ASSERT_TRUE(t.click_on(" OK "));
  ASSERT_TRUE(t.wait_for([](const std::string& p) { return p.find("Seleção para impressão") == std::string::npos; }))
      << t.last();
  // A command whose part is not built says so.
  t.key("M-d");
  ASSERT_TRUE(t.wait_for_text("Importa")) << t.last();
  t.key("i");
  ASSERT_TRUE(t.wait_for_text("ainda n")) << t.last();
  t.key("Enter");
  ASSERT_TRUE(t.wait_for([](const std::string& p) { return p.find("ainda n") == std::string::npos; })) << t.last();
  // "Fim" asks first; "Terminar" leaves at once.
  ASSERT_TRUE(t.click_on("Fim"));
  ASSERT_TRUE(t.wait_for_text(kConfirm)) << t.last();
  t.key("n");
  ASSERT_TRUE(t.wait_for([](const std::string& p) { return p.find(kConfirm) == std::string::npos; })) << t.last();
  t.key("M-d");
  ASSERT_TRUE(t.wait_for_text("Terminar (Alt T)")) << t.last();
  t.key("t");
  expect_shell_back(t, 0);
}

TEST_F(TerminalRun, SecondCopyOnTheSameTerminalIsRefused) {
  TmuxSession t(100, 30);
  ASSERT_TRUE(t.wait_for_text("e2e$")) << t.last();
  t.type_line(program("TERMINAL=3 "));
  ASSERT_TRUE(t.wait_for_text(kMenuBar)) << t.last();
  TmuxSession second(100, 30);
  ASSERT_TRUE(second.wait_for_text("e2e$")) << second.last();
  second.type_line(program("TERMINAL=3 "));
  ASSERT_TRUE(second.wait_for_text("O programa TX2014 no terminal 03 est")) << second.last();
  second.key("Enter");
  ASSERT_TRUE(second.wait_for([](const std::string& p) { return p.find("no terminal 03 est") == std::string::npos; }))
      << second.last();
  second.type_line("echo status=$?");
  EXPECT_TRUE(second.wait_for_text("status=1\n")) << second.last();
  t.key("Escape");
  ASSERT_TRUE(t.wait_for_text(kConfirm)) << t.last();
  t.key("s");
  expect_shell_back(t, 0);
}

TEST_F(TerminalRun, SmallWindowIsToldAndTheFrameComesWhenItGrows) {
  TmuxSession t(70, 20);
  ASSERT_TRUE(t.wait_for_text("e2e$")) << t.last();
  t.type_line(program());
  ASSERT_TRUE(t.wait_for_text("O terminal precisa de pelo menos 80 colunas e 27 linhas (tem 70x20)"))
      << t.last();
  EXPECT_EQ(t.last().find(kMenuBar), std::string::npos);
  t.resize(100, 30);
  ASSERT_TRUE(t.wait_for_text(kMenuBar)) << t.last();
  t.key("Escape");
  ASSERT_TRUE(t.wait_for_text(kConfirm)) << t.last();
  t.key("s");
  expect_shell_back(t, 0);
}

TEST_F(TerminalRun, EscOnTheSmallWindowMessageGivesUp) {
  TmuxSession t(70, 20);
  ASSERT_TRUE(t.wait_for_text("e2e$")) << t.last();
  t.type_line(program() + " 2>/dev/null");
  ASSERT_TRUE(t.wait_for_text("O terminal precisa")) << t.last();
  t.key("Escape");
  ASSERT_TRUE(t.wait_for([](const std::string& p) { return p.find("Aumente a janela") == std::string::npos; }))
      << t.last();
  t.type_line("echo status=$?");
  EXPECT_TRUE(t.wait_for_text("status=1\n")) << t.last();
}

TEST_F(TerminalRun, SignalsRestoreTheTerminal) {
  // Terminate, hang-up and interrupt end the program cleanly; a crash still
  // gives the terminal back before the default action.
  struct Case {
    int sig;
    const char* name;
    int status;
  };
  const Case cases[] = {{SIGTERM, "SIGTERM", 0}, {SIGHUP, "SIGHUP", 0}, {SIGINT, "SIGINT", 0},
                        {SIGSEGV, "SIGSEGV", 128 + SIGSEGV}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int sig = c.sig;
    TmuxSession t(100, 30);
    ASSERT_TRUE(t.wait_for_text("e2e$")) << t.last();
    std::string pidfile = "/tmp/tx2014-e2e-pid-" + std::to_string(getpid());
    t.type_line("cd " + shell_quote(folder_) + " && ulimit -c 0; DVE2014=" + shell_quote(folder_) + " sh -c 'echo $$ > " +
                pidfile + "; exec \"$0\"' " + shell_quote(binary()));
    ASSERT_TRUE(t.wait_for_text(kMenuBar)) << t.last();
    long pid = 0;
    std::ifstream(pidfile) >> pid;
    std::remove(pidfile.c_str());
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(static_cast<pid_t>(pid), sig), 0);
    expect_shell_back(t, c.status);
  }
}

// Alt-I, a new taxpayer included, his name typed on the identification
// screen, Alt-T: the register of the folder holds him, not open anywhere.
TEST_F(TerminalRun, NewTaxpayerKeyedAndSavedWithAltT) {
  TmuxSession t(100, 30);
  ASSERT_TRUE(t.wait_for_text("e2e$")) << t.last();
  t.type_line(program());
  ASSERT_TRUE(t.wait_for_text(kMenuBar)) << t.last();
  t.key("M-i");
  ASSERT_TRUE(t.wait_for_text("Pasta atual")) << t.last();
  t.key("52998224725");
  ASSERT_TRUE(t.wait_for_text("Inclui?")) << t.last();
  t.key("s");
  // The bar highlights "Identif." with no menu pulled down: Enter pulls it.
  ASSERT_TRUE(t.wait_for_text("Identif.")) << t.last();
  t.key("Enter");
  ASSERT_TRUE(t.wait_for_text("Notas e Obsv.")) << t.last();
  t.key("Enter");
  ASSERT_TRUE(t.wait_for_text("Tem Atividade Rural")) << t.last();
  t.key("Enter");
  run(t.tmux() + " send-keys -l " + shell_quote("JOSE DA SILVA"));
  ASSERT_TRUE(t.wait_for_text("JOSE DA SILVA")) << t.last();
  t.key("M-t");
  ASSERT_TRUE(t.wait_for([](const std::string& p) {
    return p.find(kMenuBar) != std::string::npos && p.find("Tem Atividade Rural") == std::string::npos;
  })) << t.last();
  t.key("Escape");
  ASSERT_TRUE(t.wait_for_text(kConfirm)) << t.last();
  t.key("s");
  expect_shell_back(t, 0);

  tx::storage::DbfTable reg;
  ASSERT_TRUE(reg.open(folder_ + "/IMP0914.DBF", tx::storage::DbfTable::Mode::Shared));
  int found = 0;
  for (std::uint32_t n = 1; n <= reg.record_count(); ++n) {
    if (!reg.go(n) || reg.deleted() || std::string(reg.get_text("CPF")) != "52998224725") continue;
    ++found;
    EXPECT_EQ(std::string(reg.get_text("NOMECONTR")).substr(0, 13), "JOSE DA SILVA");
    EXPECT_EQ(std::string(reg.get_text("NUSUAT")), "  ");
  }
  EXPECT_EQ(found, 1);
}

}  // namespace
