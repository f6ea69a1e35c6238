// Index freshness of tables held alone: an index its own close stamped is
// used as it is at the next opening (no rebuild per opening), and one left
// behind by a program stopped in the middle of its changes is rebuilt even
// when the table's modification time did not move.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>


#include "dbf_test_util.hpp"
#include "storage/workarea.hpp"

using namespace tx;
using namespace tx::storage;

namespace {

const std::vector<FieldDef> kFields = {{"CPF", 'C', 11, 0}, {"NOME", 'C', 20, 0}};

ino_t inode_of(const std::string& path) {
  struct stat sb {};
  return ::stat(path.c_str(), &sb) == 0 ? sb.st_ino : 0;
}

class IndexStampTest : public ::testing::Test {
 protected:
  dbf_testing::DbfScratchDir tmp;
  std::string dbf = tmp.file("T.DBF"), cdx = tmp.file("T.CDX"), cdx2 = tmp.file("TB.CDX");

  void open(WorkArea& wa) {
    ASSERT_TRUE(wa.open(dbf, DbfTable::Mode::Exclusive, "T"));
    ASSERT_TRUE(wa.add_order(cdx, "CPF"));
    ASSERT_TRUE(wa.add_order(cdx2, "UPPER(NOME)"));
  }
  void SetUp() override {
    ASSERT_TRUE(DbfTable::create(dbf, kFields));
    WorkArea wa(1);
    open(wa);
    for (const char* c : {"3", "1", "2"}) {
      ASSERT_TRUE(wa.append_blank());
      ASSERT_TRUE(wa.replace_text("CPF", c));
      ASSERT_TRUE(wa.replace_text("NOME", std::string("n") + c));
    }
    ASSERT_TRUE(wa.close());
  }
  static std::vector<std::string> walk(WorkArea& wa) {
    std::vector<std::string> out;
    for (wa.go_top(); !wa.eof(); wa.skip()) out.push_back(wa.trimmed("CPF"));
    return out;
  }
};

}  // namespace

TEST_F(IndexStampTest, IndexesStampedByTheirOwnCloseAreUsedWithoutARebuild) {
  ino_t a = inode_of(cdx), b = inode_of(cdx2);
  // Appends, replaces in place and deletions, each closed and opened again.
  for (int round = 0; round < 3; ++round) {
    WorkArea wa(1);
    open(wa);
    EXPECT_EQ(inode_of(cdx), a) << "round " << round;
    EXPECT_EQ(inode_of(cdx2), b) << "round " << round;
    ASSERT_TRUE(wa.seek(round == 0 ? "2" : "0"));
    DbfStatus st = round == 0   ? wa.replace_text("CPF", "0")
                   : round == 1 ? wa.delete_record()
                                : wa.append_blank();
    if (st && round == 2) st = wa.replace_text("CPF", "9");
    ASSERT_TRUE(st) << st.message;
    ASSERT_TRUE(wa.close());
  }
  WorkArea wa(1);
  open(wa);
  EXPECT_EQ(inode_of(cdx), a);
  EXPECT_EQ(walk(wa), (std::vector<std::string>{"1", "3", "9"}));
}

// A child changes keys of records in place (the indexes' changes wait in its
// memory) and ends without closing; the table's modification time is then
// put back, as when everything happened within one tick of the clock.
TEST_F(IndexStampTest, AProgramStoppedBeforeItsCloseLeavesIndexesThatAreRebuilt) {
  struct stat before {};
  ASSERT_EQ(::stat(dbf.c_str(), &before), 0);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    WorkArea wa(1);
    bool ok = wa.open(dbf, DbfTable::Mode::Exclusive, "T") && wa.add_order(cdx, "CPF") &&
              wa.add_order(cdx2, "UPPER(NOME)") && wa.seek("1") && wa.replace_text("CPF", "7") &&
              wa.replace_text("NOME", "zz") && wa.go_top() && wa.table().flush();
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, dbf.c_str(), times, 0), 0);

  WorkArea wa(1);
  open(wa);
  EXPECT_EQ(walk(wa), (std::vector<std::string>{"2", "3", "7"}));
  ASSERT_TRUE(wa.seek("7"));
  EXPECT_EQ(wa.trimmed("NOME"), "zz");
  ASSERT_TRUE(wa.set_order(2));
  ASSERT_TRUE(wa.seek("ZZ"));
  EXPECT_EQ(wa.trimmed("CPF"), "7");
}
