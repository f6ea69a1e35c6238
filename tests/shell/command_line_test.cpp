// What the program does with its command line before any screen: the list
// of commands, and an option it does not know.
#include <gtest/gtest.h>

#include "program_run.hpp"

namespace tx::shell::testing {
namespace {

TEST(CommandLine, AjudaListsTheCommands) {
  auto r = run_program("", "--ajuda 2>&1");
  EXPECT_EQ(r.status, 0) << r.out;
  for (const char* cmd : {"--verifica-tabelas", "--recalcula", "--imprime", "--ajuda", "TERMINAL"})
    EXPECT_NE(r.out.find(cmd), std::string::npos) << cmd << "\n" << r.out;
}

// An unknown option is refused with the list and status 2, without the
// program trying the screen (stdin and stdout are no terminal here, so a
// start on the screen would fail with another status and another text).
TEST(CommandLine, UnknownOptionIsRefusedWithTheList) {
  for (const char* args : {"--versao", "-x", "07 --ajudar", "--headless-script /dev/null --cores"}) {
    SCOPED_TRACE(args);
    auto r = run_program("", std::string(args) + " </dev/null 2>&1");
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("opção desconhecida"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--recalcula"), std::string::npos) << r.out;
  }
}

}  // namespace
}  // namespace tx::shell::testing
