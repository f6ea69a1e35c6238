// The zip of a folder made by the store, read by independent readers and
// restored byte for byte; crashes at every step of a backup and a restore;
// a restore refused while the folder is open; a damaged table refused.
#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>

#include <set>

#include "backup/backup_run.hpp"
#include "backup/restore_swap.hpp"
#include "backup_rig.hpp"
#include "base/codepage.hpp"
#include "storage/dbf_table.hpp"

using namespace tx;
using namespace tx::backup;
using namespace tx::backup::testing;

namespace {

// A fourth taxpayer saved on another terminal after the backup.
void save_later_taxpayer(const SavedOffice& o) {
  entry::testing::Terminal term(o, "02");
  save_taxpayer(term, "52998224725", "DANIEL", 4);
  term.t.FECHA_TUDO();
}

std::string archive_of(const SavedOffice& o) { return (o.backup_dir() / "IMPZIP14.zip").string(); }

std::set<std::string> names(const std::map<std::string, std::string>& m) {
  std::set<std::string> out;
  for (const auto& [k, v] : m) out.insert(k);
  return out;
}

std::string output_of(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

}  // namespace

TEST(Backup, ArchiveIsAStandardZipThatRestoresByteForByte) {
  SavedOffice o;
  const auto before = tables_of(o.data_dir());
  ASSERT_GE(before.size(), 19u);
  Outcome b = backup_folder(o.data_dir().string(), o.backup_dir().string(), Options{});
  ASSERT_TRUE(b.ok) << b.message;
  EXPECT_EQ(b.files.size(), before.size());

  // Debian's unzip tests every entry's CRC, and lists exactly the tables.
  EXPECT_EQ(run("unzip -tq '" + archive_of(o) + "' >/dev/null"), 0);
  std::set<std::string> listed;
  std::istringstream lines(output_of("unzip -Z1 '" + archive_of(o) + "'"));
  for (std::string l; std::getline(lines, l);) listed.insert(l);
  EXPECT_EQ(listed, names(before));
  // And the bytes unzip extracts are the tables'.
  const fs::path out = o.root / "UNZIP";
  fs::create_directories(out);
  ASSERT_EQ(run("unzip -q '" + archive_of(o) + "' -d '" + out.string() + "'"), 0);
  EXPECT_EQ(tables_of(out), before);

  // Restored into a new folder: the same bytes, no index carried.
  const fs::path target = o.root / "RESTAURADA";
  Outcome r = restore_folder(archive_of(o), target.string(), Options{});
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(tables_of(target), before);
  for (const auto& [name, bytes] : snapshot(target)) EXPECT_EQ(name.find(".CDX"), std::string::npos) << name;
  EXPECT_FALSE(fs::exists(target / kStaging));
}

TEST(Backup, RestoreOverAFolderReplacesEveryTableAndItsIndexes) {
  SavedOffice o;
  const auto first = tables_of(o.data_dir());
  ASSERT_TRUE(backup_folder(o.data_dir().string(), o.backup_dir().string(), Options{}).ok);
  save_later_taxpayer(o);
  ASSERT_NE(tables_of(o.data_dir()), first);
  bool had_index = false;
  for (const auto& [name, bytes] : snapshot(o.data_dir())) had_index = had_index || name.find(".CDX") != std::string::npos;
  ASSERT_TRUE(had_index);

  Outcome r = restore_folder(archive_of(o), o.data_dir().string(), Options{});
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(tables_of(o.data_dir()), first);
  // The indexes of the later tables are gone (rebuilt at the next opening):
  // the store finds the restored taxpayers and not the later one.
  entry::testing::Terminal term(o, "03");
  EXPECT_TRUE(term.store.find("98765432100").found);
  EXPECT_FALSE(term.store.find("52998224725").found);
}

TEST(Backup, ArchiveOfAnotherArchiverRestoresToo) {
  SavedOffice o;
  const auto before = tables_of(o.data_dir());
  fs::create_directories(o.backup_dir());
  const std::string zip = (o.backup_dir() / "outro.zip").string();
  ASSERT_EQ(run("cd '" + o.data_dir().string() + "' && zip -qj '" + zip + "' IMP*.DBF"), 0);
  const fs::path target = o.root / "DE_OUTRO";
  Outcome r = restore_folder(zip, target.string(), Options{});
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(tables_of(target), before);
}

TEST(Backup, RefusedOntoItsOwnFolderAndForAFolderWithoutData) {
  SavedOffice o;
  Outcome same = backup_folder(o.data_dir().string(), o.data_dir().string(), Options{});
  EXPECT_FALSE(same.ok);
  EXPECT_FALSE(fs::exists(o.data_dir() / "IMPZIP14.zip"));
  fs::create_directories(o.root / "VAZIA");
  Outcome empty = backup_folder((o.root / "VAZIA").string(), o.backup_dir().string(), Options{});
  EXPECT_FALSE(empty.ok);
  EXPECT_NE(empty.message.find("não tem dados"_cp.str()), std::string::npos) << empty.message;
  EXPECT_FALSE(fs::exists(o.backup_dir() / "IMPZIP14.zip"));
}

// Killed at every step, a backup leaves the old archive whole (or, once
// renamed, the new one) and never a temporary file that stays.
TEST(Backup, KilledAtEveryStepLeavesTheOldArchiveOrTheNewOne) {
  SavedOffice o;
  ASSERT_TRUE(backup_folder(o.data_dir().string(), o.backup_dir().string(), Options{}).ok);
  const std::string old_archive = read_bytes(archive_of(o));
  save_later_taxpayer(o);
  int steps = 0;
  for (int stop = 1;; ++stop) {
    const bool killed = killed_at_step(stop, [&](const Options& opt) {
      ::_exit(backup_folder(o.data_dir().string(), o.backup_dir().string(), opt).ok ? 0 : 1);
    });
    const std::string now = read_bytes(archive_of(o));
    if (!killed) break;
    ++steps;
    if (now != old_archive) {
      // Only a renamed archive differs, and it is whole.
      EXPECT_EQ(run("unzip -tq '" + archive_of(o) + "' >/dev/null"), 0) << "step " << stop;
    }
    // The next backup clears what the killed one left and succeeds.
    ASSERT_TRUE(backup_folder(o.data_dir().string(), o.backup_dir().string(), Options{}).ok);
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(o.backup_dir())) left.insert(e.path().filename().string());
    EXPECT_EQ(left, std::set<std::string>{"IMPZIP14.zip"}) << "step " << stop;
    // Back to the old archive for the next step.
    std::ofstream(archive_of(o), std::ios::binary | std::ios::trunc) << old_archive;
  }
  EXPECT_GT(steps, 20);  // temp, lock, every table, verify, flush, rename, done
}

// Killed at every step, a restore leaves the folder's old tables or the new
// ones - once the next user of the folder finished what it left.
TEST(Restore, KilledAtEveryStepLeavesTheOldTablesOrTheNewOnes) {
  SavedOffice o;
  const auto saved = tables_of(o.data_dir());
  ASSERT_TRUE(backup_folder(o.data_dir().string(), o.backup_dir().string(), Options{}).ok);
  save_later_taxpayer(o);
  const auto later = tables_of(o.data_dir());
  const auto later_all = snapshot(o.data_dir());
  int steps = 0, old_seen = 0, new_seen = 0;
  for (int stop = 1;; ++stop) {
    const bool killed = killed_at_step(stop, [&](const Options& opt) {
      ::_exit(restore_folder(archive_of(o), o.data_dir().string(), opt).ok ? 0 : 1);
    });
    if (!killed) break;
    ++steps;
    ASSERT_TRUE(finish_interrupted(o.data_dir().string()));
    const auto now = tables_of(o.data_dir());
    if (now == later) ++old_seen;
    else if (now == saved) ++new_seen;
    else ADD_FAILURE() << "a mix of tables after step " << stop;
    EXPECT_FALSE(fs::exists(o.data_dir() / kStaging)) << "step " << stop;
    // Back to the later folder, indexes and all.
    for (const auto& e : fs::directory_iterator(o.data_dir()))
      if (e.is_regular_file()) fs::remove(e.path());
    for (const auto& [name, bytes] : later_all) std::ofstream(o.data_dir() / name, std::ios::binary) << bytes;
  }
  EXPECT_GT(steps, 20);
  EXPECT_GT(old_seen, 0);
  EXPECT_GT(new_seen, 0);
}

TEST(Restore, RefusedWhileAnotherTerminalHasTheFolderOpen) {
  SavedOffice o;
  ASSERT_TRUE(backup_folder(o.data_dir().string(), o.backup_dir().string(), Options{}).ok);
  save_later_taxpayer(o);
  const auto before = snapshot(o.data_dir());
  // The register open shared, as the main screen of a terminal keeps it.
  storage::DbfTable reg;
  ASSERT_TRUE(reg.open((o.data_dir() / "IMP0914.DBF").string(), storage::DbfTable::Mode::Shared));
  Outcome r = restore_folder(archive_of(o), o.data_dir().string(), Options{});
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("IMP0914.DBF"), std::string::npos) << r.message;
  EXPECT_EQ(snapshot(o.data_dir()), before);
  reg.close();
  EXPECT_TRUE(restore_folder(archive_of(o), o.data_dir().string(), Options{}).ok);
}

TEST(Restore, ADamagedTableInTheArchiveRefusesTheWholeRestore) {
  SavedOffice o;
  const auto before = snapshot(o.data_dir());
  // A register cut in the middle of a record, in an otherwise good archive.
  const fs::path src = o.root / "DANIFICADA";
  fs::create_directories(src);
  for (const auto& [name, bytes] : tables_of(o.data_dir()))
    std::ofstream(src / name, std::ios::binary) << (name == "IMP0914.DBF" ? bytes.substr(0, bytes.size() - 37) : bytes);
  const std::string zip = (o.root / "danificada.zip").string();
  ASSERT_EQ(run("cd '" + src.string() + "' && zip -qj '" + zip + "' IMP*.DBF"), 0);
  Outcome r = restore_folder(zip, o.data_dir().string(), Options{});
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("IMP0914.DBF"), std::string::npos) << r.message;
  EXPECT_EQ(snapshot(o.data_dir()), before);
  EXPECT_FALSE(fs::exists(o.data_dir() / kStaging));
}
