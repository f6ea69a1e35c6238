// A data folder made by the declaration store (a few taxpayers in every
// table), the folder's files read back byte for byte, and a killed child
// for the crash tests.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "../entry/declaration_fixture.hpp"
#include "backup/backup_options.hpp"

namespace tx::backup::testing {

namespace fs = std::filesystem;

inline std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Every file of a folder (not sub-folders), name -> bytes.
inline std::map<std::string, std::string> snapshot(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file()) out[e.path().filename().string()] = read_bytes(e.path());
  return out;
}

// Only the tables and memo files (what a backup carries).
inline std::map<std::string, std::string> tables_of(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (auto& [name, bytes] : snapshot(dir)) {
    const std::string ext = name.size() > 4 ? name.substr(name.size() - 4) : "";
    if (ext == ".DBF" || ext == ".FPT") out[name] = bytes;
  }
  return out;
}

// A taxpayer with rows in several tables, saved finally by the store.
inline void save_taxpayer(entry::testing::Terminal& term, const std::string& cpf, const std::string& name, int assets) {
  entry::OpenDeclaration d;
  d.cpf = cpf;
  ASSERT_TRUE(term.store.INIC_VAR(d, entry::Source::New, true));
  d.rec.set_text("NOMECONTR", name);
  entry::testing::add_row(term.t, 2, {{"I1_1", "J"}, {"I1_2", "EMPRESA " + name}, {"I1_4", "1000.50"}});
  entry::testing::add_row(term.t, 3, {{"NOMEDEPEN", "FILHO " + name}, {"CODIDEPEN", "21"}});
  for (int k = 1; k <= assets; ++k)
    entry::testing::add_row(term.t, 4, {{"I7_0", std::to_string(k)}, {"I7_2", "BEM " + std::to_string(k)}});
  entry::StoreResult r = term.store.SALVATUDO(d, true);
  ASSERT_TRUE(r) << r.message;
}

// An office whose data folder holds three taxpayers saved by the store.
struct SavedOffice : entry::testing::Office {
  fs::path data_dir() const { return root / "DADOS"; }
  fs::path backup_dir() const { return root / "COPIA"; }
  explicit SavedOffice(int extra_assets = 0) {
    entry::testing::Terminal term(*this, "01");
    save_taxpayer(term, "12345678909", "ANA", 2 + extra_assets);
    save_taxpayer(term, "98765432100", "BRUNO", 3);
    save_taxpayer(term, "11144477735", "CARLA", 1);
    term.t.FECHA_TUDO();
  }
};

// Runs `work` in a child that is killed (SIGKILL) when it reaches step
// number `stop` (counted from 1); true when the child was killed there,
// false when it ended before reaching it.
inline bool killed_at_step(int stop, const std::function<void(const Options&)>& work) {
  pid_t pid = ::fork();
  if (pid == 0) {
    Options o;
    o.wait_seconds = 2;
    int n = 0;
    o.on_step = [&](std::string_view) {
      if (++n == stop) ::raise(SIGKILL);
    };
    work(o);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

inline int run(const std::string& command) { return std::system(command.c_str()); }

}  // namespace tx::backup::testing
