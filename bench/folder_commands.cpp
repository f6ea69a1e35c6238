// The commands an office runs over a whole folder, on a generated folder of
// 1,000 taxpayers: `tx2014 --confere` (each declaration loaded read only,
// checked, its findings written among its notes) and `tx2014 --recalcula`
// (each loaded, recomputed and saved - the journal and the tables flushed).
// The peer of the recomputation's save is SQLite in WAL mode with
// synchronous=FULL writing the same rows of each taxpayer (about 20, in the
// same tables) in one transaction per taxpayer, flushed as it commits.
//
//   build/bench/bench_folder_commands [--taxpayers N]
//
// Prints, for each, the wall time and the processor time of this process
// (on a machine shared with others the processor time is the steadier
// figure), per command and per declaration, and the ratio of the
// recomputation to its peer. Targets: --confere of 1,000 within 1 s;
// --recalcula within 5 ms a declaration.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "generated_folder.hpp"
#include "shell/commands.hpp"
#include "shell/confere_command.hpp"

using namespace tx;
using tx::bench::cpf_of;
using tx::bench::Folder;
namespace fs = std::filesystem;

namespace {

double cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Timing {
  double wall = 0, cpu = 0;
};

// `run` with its standard output thrown away.
template <class Fn>
Timing timed_quiet(Fn&& run, int& status) {
  std::fflush(stdout);
  const int keep = ::dup(1);
  const int null = ::open("/dev/null", O_WRONLY);
  ::dup2(null, 1);
  const double c0 = cpu_seconds();
  const auto t0 = std::chrono::steady_clock::now();
  status = run();
  Timing t{std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), cpu_seconds() - c0};
  std::fflush(stdout);
  ::dup2(keep, 1);
  ::close(keep);
  ::close(null);
  return t;
}

// SQLite, WAL, synchronous=FULL: per taxpayer one transaction replacing
// its rows in the tables the generated folder fills (09 updated, 01-06
// deleted and inserted again), each committed and flushed.
Timing sqlite_saves(const fs::path& dir, int taxpayers) {
  const std::vector<std::pair<int, int>> rows = {{1, 1}, {2, 5}, {3, 2}, {4, 6}, {5, 2}, {6, 4}};
  const fs::path file = dir / "peer.sqlite";
  fs::remove(file);
  fs::remove(dir / "peer.sqlite-wal");
  fs::remove(dir / "peer.sqlite-shm");
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
  auto columns = [](int table) {
    std::string s;
    for (const auto& f : *storage::table_layout(table)) s += (s.empty() ? "" : ",") + f.name;
    return s;
  };
  std::vector<sqlite3_stmt*> del(21), ins(21);
  for (int t : {1, 2, 3, 4, 5, 6, 9}) {
    const auto& layout = *storage::table_layout(t);
    std::string name = "t" + std::to_string(t);
    sqlite3_exec(db, ("CREATE TABLE " + name + "(" + columns(t) + ")").c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, ("CREATE INDEX " + name + "_cpf ON " + name + "(CPF)").c_str(), nullptr, nullptr, nullptr);
    std::string q = "INSERT INTO " + name + " VALUES(";
    for (std::size_t i = 0; i < layout.size(); ++i) q += i ? ",?" : "?";
    sqlite3_prepare_v2(db, (q + ")").c_str(), -1, &ins[t], nullptr);
    sqlite3_prepare_v2(db, ("DELETE FROM " + name + " WHERE CPF = ?").c_str(), -1, &del[t], nullptr);
  }
  auto insert = [&](int t, const std::string& cpf, int k) {
    const auto& layout = *storage::table_layout(t);
    for (std::size_t i = 0; i < layout.size(); ++i) {
      const int c = static_cast<int>(i) + 1;
      if (layout[i].name == "CPF") sqlite3_bind_text(ins[t], c, cpf.c_str(), -1, SQLITE_TRANSIENT);
      else if (layout[i].type == 'N') sqlite3_bind_int(ins[t], c, k);
      else sqlite3_bind_text(ins[t], c, "TEXTO", -1, SQLITE_STATIC);
    }
    sqlite3_step(ins[t]);
    sqlite3_reset(ins[t]);
  };
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (int i = 0; i < taxpayers; ++i) {
    insert(9, cpf_of(i), 0);
    for (auto [t, n] : rows)
      for (int k = 0; k < n; ++k) insert(t, cpf_of(i), k);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_stmt* upd = nullptr;
  sqlite3_prepare_v2(db, "UPDATE t9 SET NOMECONTR = ? WHERE CPF = ?", -1, &upd, nullptr);
  const double c0 = cpu_seconds();
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < taxpayers; ++i) {
    const std::string cpf = cpf_of(i);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_bind_text(upd, 1, "RECALCULADO", -1, SQLITE_STATIC);
    sqlite3_bind_text(upd, 2, cpf.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(upd);
    sqlite3_reset(upd);
    for (auto [t, n] : rows) {
      sqlite3_bind_text(del[t], 1, cpf.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(del[t]);
      sqlite3_reset(del[t]);
      for (int k = 0; k < n; ++k) insert(t, cpf, k + 1);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  Timing t{std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), cpu_seconds() - c0};
  sqlite3_finalize(upd);
  for (auto* s : ins) sqlite3_finalize(s);
  for (auto* s : del) sqlite3_finalize(s);
  sqlite3_close(db);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  int taxpayers = 1000;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--taxpayers") == 0) taxpayers = std::atoi(argv[i + 1]);
  Folder f(taxpayers);
  // The commands check that the folder has all its tables, 13 too.
  storage::DbfTable::create(Folder::platform_path(f.t->table_path(13)), *storage::table_layout(13));
  const std::string data = (f.root / "DADOS").string();
  ::setenv("DVE2014", (f.root / "PROG").c_str(), 1);
  std::printf("generated folder: %d taxpayers\n", taxpayers);

  int status = 0;
  Timing check = timed_quiet([&] { return shell::confere_command({"--confere", "--pasta", data}); }, status);
  std::printf("--confere    %7.3f s wall  %7.3f s processor   %6.2f ms / declaration   (target 1 s for 1,000) status %d\n",
              check.wall, check.cpu, 1000 * check.wall / taxpayers, status);

  Timing again = timed_quiet([&] { return shell::recalcula(data, {}); }, status);
  Timing peer = sqlite_saves(f.root, taxpayers);
  std::printf("--recalcula  %7.3f s wall  %7.3f s processor   %6.2f ms / declaration   (target 5 ms) status %d\n",
              again.wall, again.cpu, 1000 * again.wall / taxpayers, status);
  std::printf("SQLite WAL synchronous=FULL, the same rows saved: %7.3f s wall  %7.3f s processor   %6.2f ms / "
              "declaration\n",
              peer.wall, peer.cpu, 1000 * peer.wall / taxpayers);
  std::printf("ratio --recalcula / SQLite: wall %.2f   processor %.2f\n", again.wall / peer.wall, again.cpu / peer.cpu);
  return 0;
}
