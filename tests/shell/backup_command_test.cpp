// `tx2014 --backup` and `tx2014 --restaura` run as the real program: a
// backup taken while another process saves declarations in a loop restores
// to a folder `--verifica-tabelas` finds sound; a restore is refused while a
// terminal has the folder open; bad usage is told.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "folder_rig.hpp"
#include "program_run.hpp"
#include "base/xbase.hpp"
#include "storage/dbf_table.hpp"

namespace fs = std::filesystem;
using namespace tx;
using tx::shell::testing::run_program;

namespace {

// A data folder (program folder too) of a few taxpayers the recalculation
// saves again and again.
struct Folder : tx::shell::testing::FolderRig {
  Folder() : FolderRig("tx_backup_cli_") {
    for (int n = 1; n <= 20; ++n) t.ABERTURA(n);
    for (const char* cpf : {"11144477735", "52998224725", "12345678909", "39053344705", "98765432100"}) {
      add(9, [&](storage::WorkArea& wa) {
        wa.replace_text("CPF", cpf);
        wa.replace_text("NOMECONTR", std::string("CONTRIBUINTE ") + cpf);
        wa.replace_text("USAPADRAO", "S");
      });
      add(1, [&](storage::WorkArea& wa) {
        wa.replace_text("CPF", cpf);
        wa.replace_number("CAL_AUTO", Decimal(1));
      });
      for (int k = 1; k <= 3; ++k)
        add(2, [&](storage::WorkArea& wa) {
          wa.replace_text("CPF", cpf);
          wa.replace_text("I1_1", "J");
          wa.replace_number("I1_4", Decimal(10000 * k));
        });
    }
    t.FECHA_TUDO();
  }
  std::string env() const { return "TX2014_HOJE=20/03/2014 DVE2014='" + dir.string() + "' "; }
};

}  // namespace

TEST(BackupCommand, BackupWhileAnotherProcessSavesRestoresToASoundFolder) {
  Folder f;
  const fs::path copies = f.dir / "COPIAS";
  const fs::path saved = f.dir / "gravacoes.txt";  // one closing line per pass of the saver
  auto passes = [&] {
    std::ifstream in(saved);
    int n = 0;
    for (std::string l; std::getline(in, l);) n += l.find("recalculado(s)") != std::string::npos;
    return n;
  };
  // Another process saves every declaration of the folder, again and again.
  const char* bin = std::getenv("TX2014_BIN");
  const std::string program = bin ? bin : TX_BINARY_DIR "/tx2014";
  pid_t saver = ::fork();
  if (saver == 0) {
    ::setpgid(0, 0);
    const std::string loop = "cd '" + f.dir.string() + "' && while true; do " + f.env() + "'" + program +
                             "' --recalcula >>'" + saved.string() + "' 2>&1; done";
    ::execl("/bin/sh", "sh", "-c", loop.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::setpgid(saver, saver);
  // Backups and restores go on until the saver went through the folder
  // three times while they ran.
  int round = 0;
  for (; round < 4 || (passes() < 3 && round < 60); ++round) {
    SCOPED_TRACE(round);
    auto b = run_program(f.env(), "--backup --pasta '" + f.dir.string() + "' --destino '" + copies.string() + "' 2>&1");
    ASSERT_EQ(b.status, 0) << b.out;
    const fs::path restored = f.dir / ("RESTAURADA" + std::to_string(round));
    auto r = run_program(f.env(), "--restaura '" + (copies / "IMPZIP14.zip").string() + "' --pasta '" +
                                      restored.string() + "' 2>&1");
    ASSERT_EQ(r.status, 0) << r.out;
    auto v = run_program("", "--verifica-tabelas '" + restored.string() + "' 2>&1");
    EXPECT_EQ(v.status, 0) << v.out;
  }
  ::kill(-saver, SIGKILL);
  ::waitpid(saver, nullptr, 0);
  EXPECT_GE(passes(), 3) << round << " rounds";
}

TEST(BackupCommand, RestoreIsRefusedWhileATerminalHasTheFolderOpen) {
  Folder f;
  const fs::path copies = f.dir / "COPIAS";
  ASSERT_EQ(run_program(f.env(), "--backup --destino '" + copies.string() + "' 2>&1").status, 0);
  storage::DbfTable reg;
  ASSERT_TRUE(reg.open((f.dir / "IMP0914.DBF").string(), storage::DbfTable::Mode::Shared));
  auto r = run_program(f.env(), "--restaura '" + copies.string() + "' 2>&1");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("aberta em algum terminal"), std::string::npos) << r.out;
  reg.close();
  r = run_program(f.env(), "--restaura '" + copies.string() + "' 2>&1");
  EXPECT_EQ(r.status, 0) << r.out;
}

TEST(BackupCommand, UsageAndHelp) {
  Folder f;
  EXPECT_EQ(run_program(f.env(), "--backup 2>&1").status, 2);
  EXPECT_EQ(run_program(f.env(), "--backup --pasta a --todas --destino b 2>&1").status, 2);
  EXPECT_EQ(run_program(f.env(), "--restaura 2>&1").status, 2);
  // Onto its own folder: refused, nothing written there.
  auto same = run_program(f.env(), "--backup --destino '" + f.dir.string() + "' 2>&1");
  EXPECT_EQ(same.status, 1) << same.out;
  EXPECT_FALSE(fs::exists(f.dir / "IMPZIP14.zip"));
  auto help = run_program("", "--ajuda");
  EXPECT_NE(help.out.find("--backup"), std::string::npos);
  EXPECT_NE(help.out.find("--restaura"), std::string::npos);
}

TEST(BackupCommand, ASuccessfulBackupMovesEveryTerminalsReminderForward) {
  Folder f;
  ASSERT_TRUE(f.t.ABERTURA(42));
  for (const char* t : {"01", "02"})
    f.add(42, [&](storage::WorkArea& wa) {
      wa.replace_text("NRO_TERM", t);
      wa.replace_date("ULTBACK", std::string(t) == "01" ? Date::ymd(2014, 3, 1) : Date::ymd(2014, 3, 24));
    });
  f.t.FECHA_TUDO();
  ASSERT_EQ(run_program(f.env(), "--backup --destino '" + (f.dir / "COPIAS").string() + "' 2>&1").status, 0);
  std::map<std::string, std::string> ultback;
  storage::DbfTable cfg;
  ASSERT_TRUE(cfg.open((f.dir / "CONFIG.DBF").string(), storage::DbfTable::Mode::Shared));
  for (std::uint32_t r = 1; r <= cfg.record_count(); ++r)
    if (cfg.go(r)) ultback[std::string(cfg.get_text("NRO_TERM"))] = DTOC(cfg.get_date("ULTBACK"));
  // Today (20/03/2014) for the older date; a later one is never moved back.
  EXPECT_EQ(ultback, (std::map<std::string, std::string>{{"01", "20/03/2014"}, {"02", "24/03/2014"}}));
}
