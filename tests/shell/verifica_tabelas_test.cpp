// The table check command, run as the real program on a real folder.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <map>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "program_run.hpp"
#include "storage/tables.hpp"

namespace fs = std::filesystem;
using namespace tx::storage;

namespace {

using CheckRun = tx::shell::testing::ProgramRun;

CheckRun run_check(const fs::path& folder) {
  return tx::shell::testing::run_program("", "--verifica-tabelas '" + folder.string() + "'");
}

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

struct Folder {
  fs::path dir = fs::temp_directory_path() /
                 ("tx_verif_" + std::to_string(::getpid()) + "_" + std::to_string(std::random_device{}()));
  Folder() {
    fs::create_directories(dir);
    RecordingHost host;
    Tables t(host);
    t.places.ARQDEF = t.places.LOCARQ = t.places.LOCTRAB = dir.string() + "/";
    t.places.NUSU = "03";
    EXPECT_TRUE(t.ABERTURA(9));
    EXPECT_TRUE(t.ABERTURA(4));
    EXPECT_TRUE(t.ABERTURA(50, true));
    for (int i = 0; i < 40; ++i) {
      t.SELECT(4);
      EXPECT_TRUE(t.ADD_REC(1));
      char cpf[16];
      std::snprintf(cpf, sizeof cpf, "%011d", i % 7);
      t.area(4).replace_text("CPF", cpf);
      t.area(4).replace_number("I7_0", i);
    }
    t.FECHA_TUDO();
  }
  ~Folder() { fs::remove_all(dir); }
};

}  // namespace

TEST(VerificaTabelas, SoundFolderPassesAndNothingChanges) {
  Folder f;
  std::map<std::string, std::string> before;
  for (auto& e : fs::directory_iterator(f.dir)) before[e.path().filename()] = slurp(e.path());
  CheckRun r = run_check(f.dir);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("IMP0414.DBF: íntegro (40 registros"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("IMP0914B.CDX: íntegro"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("DIRET03.CDX: íntegro"), std::string::npos) << r.out;
  // The register came with every declaration table: 20 tables, the folder
  // list, and the indexes of the three tables opened.
  EXPECT_NE(r.out.find("26 arquivo(s) íntegro(s), 0 danificado(s)"), std::string::npos) << r.out;
  for (auto& e : fs::directory_iterator(f.dir)) EXPECT_EQ(slurp(e.path()), before[e.path().filename()]);
}

TEST(VerificaTabelas, DamagedTableAndIndexAreNamedAndFailTheRun) {
  Folder f;
  // A record count larger than the file holds.
  {
    std::fstream t(f.dir / "IMP0914.DBF", std::ios::in | std::ios::out | std::ios::binary);
    t.seekp(4);
    const char big[4] = {'\x10', '\x27', 0, 0};
    t.write(big, 4);
  }
  // An index entry pointing at the wrong record: swap two records' keys by
  // rewriting the table's key field behind the index's back.
  {
    DbfTable t;
    ASSERT_TRUE(t.open((f.dir / "IMP0414.DBF").string(), DbfTable::Mode::Exclusive));
    ASSERT_TRUE(t.go(1));
    ASSERT_TRUE(t.set_text("CPF", "99999999999"));
    ASSERT_TRUE(t.close());
  }
  CheckRun r = run_check(f.dir);
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("IMP0914.DBF: DANIFICADO"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("IMP0414.CDX: DANIFICADO"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("IMP0414.DBF: íntegro"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("danificado(s)"), std::string::npos);
  EXPECT_EQ(r.out.find(" 0 danificado(s)"), std::string::npos) << r.out;
}

// A table a running terminal holds alone cannot be read: it is told as in
// use, not as damaged, and the run does not call the folder sound.
TEST(VerificaTabelas, ATableHeldByARunningTerminalIsToldAsInUse) {
  Folder f;
  DbfTable held;
  ASSERT_TRUE(held.open((f.dir / "DIRET03.DBF").string(), DbfTable::Mode::Exclusive));
  CheckRun r = run_check(f.dir);
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("DIRET03.DBF: EM USO (em uso por outro terminal: não verificado)"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("DIRET03.DBF: DANIFICADO"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(", 0 danificado(s), 2 em uso por outro terminal (não verificados)"), std::string::npos)
      << r.out;
}

namespace {

// Index builds stopped by kill -9 leave their file beside the index: the
// check names those of processes that are gone, and the next build of that
// index removes them - never the file of a build that still runs.
TEST(VerificaTabelas, LeftoversOfStoppedIndexBuildsAreNamedThenRemoved) {
  Folder f;
  pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ::waitpid(dead, nullptr, 0);
  pid_t alive = ::fork();
  if (alive == 0) {
    ::pause();
    ::_exit(0);
  }
  const std::string stopped = "IMP0414.CDX.~tx" + std::to_string(dead) + "-0";
  const std::string running = "IMP0414.CDX.~tx" + std::to_string(alive) + "-0";
  const std::string older = "IMP0414.CDX.Ab3xYz";  // an older version's build, without its writer's id
  for (const auto& name : {stopped, running, older}) std::ofstream(f.dir / name) << "half an index";
  fs::last_write_time(f.dir / older, fs::file_time_type::clock::now() - std::chrono::hours(3));

  CheckRun r = run_check(f.dir);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find(stopped + ": arquivo temporário de um processo interrompido"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(older + ": arquivo temporário"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find(running), std::string::npos) << r.out;

  // The index built again.
  fs::remove(f.dir / "IMP0414.CDX");
  {
    RecordingHost host;
    Tables t(host);
    t.places.ARQDEF = t.places.LOCARQ = t.places.LOCTRAB = f.dir.string() + "/";
    t.places.NUSU = "03";
    ASSERT_TRUE(t.ABERTURA(4));
    t.FECHA_TUDO();
  }
  EXPECT_TRUE(fs::exists(f.dir / "IMP0414.CDX"));
  EXPECT_FALSE(fs::exists(f.dir / stopped));
  EXPECT_FALSE(fs::exists(f.dir / older));
  EXPECT_TRUE(fs::exists(f.dir / running));
  ::kill(alive, SIGKILL);
  ::waitpid(alive, nullptr, 0);
  r = run_check(f.dir);
  EXPECT_NE(r.out.find(running), std::string::npos) << r.out;
}

}  // namespace
