// The real program run as a command from the tests: its exit status and what
// it printed.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tx::shell::testing {

struct ProgramRun {
  int status = -1;
  std::string out;
};

// Runs `env` (VAR=value words, may be empty), the program, then `args` (shell
// words, redirections included); the program is TX2014_BIN when set (ctest
// sets it), else the one in the build folder.
inline ProgramRun run_program(const std::string& env, const std::string& args) {
  const char* bin = std::getenv("TX2014_BIN");
  const std::string cmd = env + std::string(bin ? bin : TX_BINARY_DIR "/tx2014") + " " + args;
  ProgramRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  std::size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

}  // namespace tx::shell::testing
