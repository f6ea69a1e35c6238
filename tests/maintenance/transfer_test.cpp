// Moving and copying taxpayers between two data folders the store made:
// the parts, "Não - Salta o CPF" and "Sobrepõe" (the destination's old rows
// kept and put back), and a move or a copy stopped at every write, after
// which the next start finds the taxpayer whole in exactly one folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/codepage.hpp"
#include "entry/store/declaration_housekeeping.hpp"
#include "entry/store/declaration_transfer.hpp"
#include "housekeeping_rig.hpp"

using namespace tx;
using namespace tx::entry;
using namespace tx::maintenance::testing;

namespace {

struct TwoFolders : Folder {
  Office dest;
  Snapshot dest_other;  // a taxpayer of the destination with the same CPF as kOther
  void SetUp() override {
    Folder::SetUp();
    Terminal b(dest, "01");
    create_taxpayer(b, kOther, "BELTRANO NO DESTINO", 1, false);
    dest_other = declaration(dest, kOther);
  }
  StoreResult transfer(const std::string& cpf, TransferRequest req, TransferCode& code) {
    Terminal a(o, "01"), b(dest, "01");
    return transfer_taxpayer(a.store, b.store, cpf, req, code);
  }
};

bool registered(const Office& o, const std::string& cpf) { return !folder_rows(o, 9, cpf, {"CPF"}).empty(); }

}  // namespace

TEST_F(TwoFolders, CopyAndMoveOfTheWholeDeclaration) {
  TransferCode code;
  StoreResult r = transfer(kCpf, {TransferParts::All, false, false}, code);
  ASSERT_TRUE(r) << r.message;
  EXPECT_EQ(code, TransferCode::Done);
  EXPECT_EQ(declaration(dest, kCpf), whole) << show(declaration(dest, kCpf));
  EXPECT_EQ(declaration(o, kCpf), whole) << "a copy keeps the original";

  // The move of the other one: gone from the origin, and not among its removed.
  Terminal a(o, "01"), b(dest, "01");
  std::string third = "52998224725";
  create_taxpayer(a, third, "SICRANO", 2, false);
  const Snapshot sicrano = declaration(o, third);
  r = transfer_taxpayer(a.store, b.store, third, {TransferParts::All, true, false}, code);
  ASSERT_TRUE(r) << r.message;
  EXPECT_EQ(declaration(dest, third), sicrano);
  EXPECT_TRUE(empty(declaration(o, third))) << show(declaration(o, third));
  std::vector<RemovedTaxpayer> removed;
  ASSERT_TRUE(removed_taxpayers(a.store, removed));
  EXPECT_TRUE(removed.empty()) << "a taxpayer moved away is not recovered into the origin";
  EXPECT_FALSE(fs::exists(dest.root / "DADOS" / ("IMPM" + third + ".JNL")));
}

TEST_F(TwoFolders, ExistingCpfIsSkippedOrOverwrittenWithTheOldRowsKept) {
  TransferCode code;
  ASSERT_TRUE(transfer(kOther, {TransferParts::All, true, false}, code));
  EXPECT_EQ(code, TransferCode::Skipped);
  EXPECT_EQ(declaration(o, kOther), other);
  EXPECT_EQ(declaration(dest, kOther), dest_other);

  ASSERT_TRUE(transfer(kOther, {TransferParts::All, false, true}, code));
  EXPECT_EQ(code, TransferCode::Done);
  EXPECT_EQ(declaration(dest, kOther), other);
  EXPECT_TRUE(fs::exists(dest.root / "DADOS" / ("IMPS" + kOther + ".BAK")));

  Terminal b(dest, "01");
  bool found = false;
  ASSERT_TRUE(restore_overwritten(b.store, kOther, found));
  EXPECT_TRUE(found);
  EXPECT_EQ(declaration(dest, kOther), dest_other) << show(declaration(dest, kOther));
}

TEST_F(TwoFolders, PartsTakeOnlyTheirTables) {
  TransferCode code;
  ASSERT_TRUE(transfer(kCpf, {TransferParts::Income, false, false}, code));
  Snapshot income = declaration(dest, kCpf);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(income[k], whole[k]) << k;
  EXPECT_TRUE(income[5].empty() && income[6].empty()) << "\"Só Ir\" leaves the rural tables";

  // "Só AAR" moved: the origin keeps the rest and loses its rural activity.
  ASSERT_TRUE(transfer(kCpf, {TransferParts::Rural, true, true}, code));
  EXPECT_EQ(code, TransferCode::Done);
  Snapshot rural = declaration(dest, kCpf);
  EXPECT_EQ(rural[5], whole[5]);
  EXPECT_EQ(rural[6], whole[6]);
  Snapshot left = declaration(o, kCpf);
  EXPECT_EQ(left[0], std::vector<std::string>{"FULANO|N|"});
  EXPECT_EQ(left[3], whole[3]);
  EXPECT_TRUE(left[5].empty() && left[6].empty());
  // Nothing rural left to take.
  ASSERT_TRUE(transfer(kCpf, {TransferParts::Rural, true, true}, code));
  EXPECT_EQ(code, TransferCode::Skipped);
}

TEST_F(TwoFolders, SameFolderIsRefused) {
  Terminal a(o, "01"), a2(o, "02");
  TransferCode code;
  StoreResult r = transfer_taxpayer(a.store, a2.store, kCpf, {}, code);
  EXPECT_EQ(r.message, "ATENÇÃO! As Pastas não podem ser iguais"_cp.str());
}

// Stopped at every write in turn; the next start settles the destination:
// the taxpayer is whole in exactly one of the two folders (a copy: whole in
// the origin, and in the destination old or new).
TEST_F(TwoFolders, MoveStoppedAtAnyWriteLeavesTheTaxpayerInExactlyOneFolder) {
  for (bool move : {true, false}) {
    int saw_origin = 0, saw_dest = 0;
    for (int n = 1;; ++n) {
      pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        Terminal a(o, "01"), b(dest, "01");
        TransferCode code;
        StoreResult r = transfer_taxpayer(a.store, b.store, kCpf, {TransferParts::All, move, false}, code,
                                          [n](int k) {
                                            if (k == n) ::kill(::getpid(), SIGKILL);
                                          });
        ::_exit(r ? 0 : 3);
      }
      int status = 0;
      ::waitpid(pid, &status, 0);
      const bool finished = WIFEXITED(status);
      if (finished) {
        ASSERT_EQ(WEXITSTATUS(status), 0) << n;
      }
      // The next start on the destination.
      Terminal a(o, "02"), b(dest, "02");
      ASSERT_TRUE(settle_transfers(b.store));
      a.store.find(kCpf);
      b.store.find(kCpf);
      const bool in_origin = registered(o, kCpf), in_dest = registered(dest, kCpf);
      if (move) {
        ASSERT_NE(in_origin, in_dest) << "move stopped at write " << n;
      } else {
        ASSERT_TRUE(in_origin) << "copy stopped at write " << n;
      }
      if (in_origin) {
        EXPECT_EQ(declaration(o, kCpf), whole) << "stopped at write " << n;
      }
      if (in_dest) {
        EXPECT_EQ(declaration(dest, kCpf), whole) << "stopped at write " << n;
      }
      if (move && in_dest) {
        EXPECT_TRUE(empty(declaration(o, kCpf))) << "stopped at write " << n;
      }
      std::vector<RemovedTaxpayer> removed;
      ASSERT_TRUE(removed_taxpayers(a.store, removed));
      EXPECT_TRUE(removed.empty()) << "stopped at write " << n;
      EXPECT_EQ(declaration(dest, kOther), dest_other);
      (in_dest ? saw_dest : saw_origin)++;
      // Back to the start for the next round.
      if (in_dest) {
        TransferCode code;
        if (move) {
          ASSERT_TRUE(transfer_taxpayer(b.store, a.store, kCpf, {TransferParts::All, true, false}, code));
        } else {
          ASSERT_TRUE(remove_taxpayer(b.store, kCpf, Removal::Whole));
        }
        ASSERT_EQ(declaration(o, kCpf), whole);
        ASSERT_FALSE(registered(dest, kCpf));
      }
      if (finished) break;
      ASSERT_LT(n, 300);
    }
    EXPECT_GT(saw_origin, 0);
    EXPECT_GT(saw_dest, 0);
  }
}
