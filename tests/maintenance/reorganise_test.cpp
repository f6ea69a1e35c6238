// Reorganising a data folder the store made: damaged index files come out
// sound, removed rows go for good, another terminal's use stops it before
// anything changes, and only this terminal's working files are erased.
#include <gtest/gtest.h>

#include <fstream>

#include "entry/store/declaration_housekeeping.hpp"
#include "housekeeping_rig.hpp"
#include "maintenance/reorganise.hpp"
#include "storage/verify.hpp"

using namespace tx;
using namespace tx::entry;
using namespace tx::maintenance::testing;

namespace {

// The count includes rows of removed taxpayers, as the before and after counts in the first test
// show. It is 0 when the table cannot be opened.
std::uint32_t record_count(const Office& o, const std::string& file) {
  storage::DbfTable t;
  if (!t.open((o.root / "DADOS" / file).string(), storage::DbfTable::Mode::Shared)) return 0;
  return t.record_count();
}

// Overwrites the first 1024 bytes with a fixed byte, and extends any file that is shorter than
// that.
void scribble(const fs::path& p) {
  std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
  ASSERT_TRUE(f.good()) << p;
  f.seekp(0);
  const std::string junk(1024, '\x5A');
  f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

// All unsound results are gathered into `why`, one line each, rather than stopping at the first.
bool all_sound(const Office& o, std::string& why) {
  bool ok = true;
  for (const auto& c : storage::verify_folder(o.data())) {
    if (!c.sound) {
      ok = false;
      why += c.name + ": " + c.detail + "\n";
    }
  }
  return ok;
}

}  // namespace

TEST_F(Folder, ReorganisingRebuildsDamagedIndexesAndDropsRemovedRows) {
  {
    Terminal a(o, "01");
    ASSERT_TRUE(remove_taxpayer(a.store, kOther, Removal::Whole));
  }
  // Five is kOther's two assets plus kCpf's three; the removal alone does not reduce the count.
  const std::uint32_t assets_before = record_count(o, "IMP0414.DBF");
  ASSERT_EQ(assets_before, 5u);
  for (const char* idx : {"IMP0414.CDX", "IMP0914.CDX", "IMP0914B.CDX", "IMP0214.CDX"}) scribble(o.root / "DADOS" / idx);
  std::string why;
  ASSERT_FALSE(all_sound(o, why)) << "the scribbled indexes are found damaged first";

  Terminal a(o, "01");
  maintenance::ReorganiseOutcome out = maintenance::reorganise_folder(a.t);
  EXPECT_FALSE(out.refused) << out.refusal;
  EXPECT_EQ(out.done, 20);
  // The message is streamed only when the expectation fails, so front() is called only when
  // `failed` has an entry.
  EXPECT_TRUE(out.failed.empty()) << out.failed.front();
  why.clear();
  EXPECT_TRUE(all_sound(o, why)) << why;
  // Three is kCpf's assets alone, so reorganising dropped the removed rows.
  EXPECT_EQ(record_count(o, "IMP0414.DBF"), 3u) << "the removed taxpayer's two assets are gone";
  EXPECT_EQ(declaration(o, kCpf), whole);
  std::vector<RemovedTaxpayer> removed;
  ASSERT_TRUE(removed_taxpayers(a.store, removed));
  EXPECT_TRUE(removed.empty());
}

TEST_F(Folder, ReorganisingIsRefusedWhileAnotherTerminalUsesTheFolder) {
  Terminal other_terminal(o, "02");
  // Terminal 02 keeps IMP0914 open, which must stop the reorganisation before any change: `done`
  // stays 0, the count is unchanged and the taxpayer is still recoverable.
  ASSERT_TRUE(other_terminal.t.ABERTURA(9));  // the main menu holds the register
  {
    Terminal a(o, "01");
    ASSERT_TRUE(remove_taxpayer(a.store, kOther, Removal::Whole));
  }
  const std::uint32_t before = record_count(o, "IMP0414.DBF");
  Terminal a(o, "01");
  maintenance::ReorganiseOutcome out = maintenance::reorganise_folder(a.t);
  EXPECT_TRUE(out.refused);
  EXPECT_NE(out.refusal.find("IMP0914"), std::string::npos) << out.refusal;
  EXPECT_EQ(out.done, 0);
  EXPECT_EQ(record_count(o, "IMP0414.DBF"), before);
  std::vector<RemovedTaxpayer> removed;
  ASSERT_TRUE(removed_taxpayers(a.store, removed));
  EXPECT_EQ(removed.size(), 1u) << "still recoverable";
}

// Working files carry the terminal number as the last two digits of their name. Only terminal 05's
// two files are erased, and the returned count is checked.
TEST_F(Folder, OnlyThisTerminalsWorkingFilesAreErased) {
  // Terminal 05 has only two working files; terminal 03 is in the middle
  // of a declaration, and then has an unfinished session of its own.
  Terminal mine(o, "05");
  Terminal busy(o, "03");
  OpenDeclaration d;
  d.cpf = kCpf;
  ASSERT_TRUE(busy.store.INIC_VAR(d, Source::Existing, true));
  mine.store.close_working();
  const fs::path work = o.root / "TRAB";
  // Terminal 03's INIC_VAR created this file, which is why it exists before the erase.
  ASSERT_TRUE(fs::exists(work / "TMP_0403.DBF"));
  std::ofstream(work / "TMP_0405.DBF") << "x";
  std::ofstream(work / "TMP_0405.CDX") << "x";
  std::ofstream(work / "OUTRO.TXT") << "x";
  EXPECT_EQ(maintenance::erase_working_files(mine.t), 2);
  EXPECT_FALSE(fs::exists(work / "TMP_0405.DBF"));
  EXPECT_TRUE(fs::exists(work / "TMP_0401.DBF")) << "terminal 01's copies stay";
  EXPECT_TRUE(fs::exists(work / "TMP_0403.DBF"));
  EXPECT_TRUE(fs::exists(work / "TMP_0903.DBF"));
  EXPECT_TRUE(fs::exists(work / "OUTRO.TXT"));

  // The unfinished session of this terminal keeps its rows.
  busy.store.close_working();
  EXPECT_EQ(busy.store.recovery_cpf(), kCpf);
  // The count is not checked here; what matters is that the files of 03's unfinished session
  // survive and recovery_cpf still names kCpf.
  maintenance::erase_working_files(busy.t);
  EXPECT_TRUE(fs::exists(work / "TMP_0903.DBF"));
  EXPECT_TRUE(fs::exists(work / "TMP_0403.DBF"));
  EXPECT_EQ(busy.store.recovery_cpf(), kCpf);
}
