// Removing taxpayers and taking them back on a folder the declaration store
// made: whole and rural-only removal, the refusals, a CPF registered again,
// and what a removal or a recovery stopped at any write leaves behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "housekeeping_rig.hpp"
#include "base/codepage.hpp"
#include "entry/store/declaration_housekeeping.hpp"
#include "maintenance/removal_run.hpp"

using namespace tx;
using namespace tx::entry;
using namespace tx::entry::testing;

using namespace tx::maintenance::testing;

// The removal is made from terminal 01 and the recovery from terminal 02.
TEST_F(Folder, WholeRemovalHidesEveryRowAndRecoveryBringsThemBack) {
  Terminal a(o, "01");
  StoreResult r = remove_taxpayer(a.store, kCpf, Removal::Whole);
  ASSERT_TRUE(r) << r.message;
  EXPECT_TRUE(empty(declaration(o, kCpf))) << show(declaration(o, kCpf));
  EXPECT_EQ(declaration(o, kOther), other);
  EXPECT_FALSE(a.store.find(kCpf).found);
  EXPECT_FALSE(fs::exists(o.root / "DADOS" / ("IMPJ" + kCpf + ".JNL")));

  std::vector<RemovedTaxpayer> removed;
  ASSERT_TRUE(removed_taxpayers(a.store, removed));
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0].cpf, kCpf);
  EXPECT_EQ(removed[0].name, "FULANO");
  // The flag stays false while the CPF has not been registered again after its removal.
  EXPECT_FALSE(removed[0].recreated);

  Terminal b(o, "02");
  // The batch recovers every taxpayer on offer; `done` counts the recovered ones and `refused`
  // collects the messages of any it could not recover.
  maintenance::RemovalOutcome out = maintenance::recover_taxpayers(b.store);
  EXPECT_EQ(out.done, 1);
  EXPECT_TRUE(out.refused.empty());
  EXPECT_EQ(declaration(o, kCpf), whole) << show(declaration(o, kCpf));
  EXPECT_EQ(declaration(o, kOther), other);
  ASSERT_TRUE(removed_taxpayers(a.store, removed));
  EXPECT_TRUE(removed.empty()) << "a recovered taxpayer is not offered again";
  // The recovered declaration loads whole.
  OpenDeclaration d;
  d.cpf = kCpf;
  ASSERT_TRUE(b.store.INIC_VAR(d, Source::Existing, false));
  EXPECT_EQ(live_rows(b.t.area(24)), 3u);
  EXPECT_EQ(d.rec.trimmed("NOMECONTR"), "FULANO");
}

TEST_F(Folder, RuralRemovalKeepsTheRestAndIsNotUndoneByRecovery) {
  Terminal a(o, "01");
  // Rural removal leaves TEMRURAL "N" and ATV_BRASIL empty in the first entry and empties tables
  // 16 and 17. Because the taxpayer is not listed as removed, recovery finds nothing to bring
  // back.
  StoreResult r = remove_taxpayer(a.store, kCpf, Removal::Rural);
  ASSERT_TRUE(r) << r.message;
  Snapshot now = declaration(o, kCpf);
  EXPECT_EQ(now[0], std::vector<std::string>{"FULANO|N|"});
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(now[k], whole[k]) << k;
  EXPECT_TRUE(now[5].empty());
  EXPECT_TRUE(now[6].empty());
  std::vector<RemovedTaxpayer> removed;
  ASSERT_TRUE(removed_taxpayers(a.store, removed));
  EXPECT_TRUE(removed.empty());
  EXPECT_EQ(maintenance::recover_taxpayers(a.store).done, 0);
  EXPECT_TRUE(declaration(o, kCpf)[6].empty());
}

TEST_F(Folder, RemovalIsRefusedWhileAnotherTerminalHasTheDeclarationOpen) {
  Terminal b(o, "07");
  OpenDeclaration d;
  d.cpf = kCpf;
  // Terminal 07's open declaration makes each kind of removal fail with a message that names
  // terminal 07.
  ASSERT_TRUE(b.store.INIC_VAR(d, Source::Existing, true));
  Terminal a(o, "01");
  for (Removal kind : {Removal::Whole, Removal::Rural}) {
    StoreResult r = remove_taxpayer(a.store, kCpf, kind);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.message, "A declaração está aberta no terminal 07."_cp.str());
  }
  // The batch names it and goes on with the others.
  maintenance::RemovalOutcome out =
      maintenance::remove_taxpayers(a.store, {{kCpf, "FULANO"}, {kOther, "BELTRANO"}}, Removal::Whole);
  // In the batch kCpf is refused and kOther is removed, so `done` is 1. The refusal is prefixed
  // with the punctuated CPF and the name.
  EXPECT_EQ(out.done, 1);
  ASSERT_EQ(out.refused.size(), 1u);
  EXPECT_EQ(out.refused[0], "123.456.789-09 FULANO: A declaração está aberta no terminal 07."_cp.str());
  Snapshot now = declaration(o, kCpf);
  now[0] = whole[0];  // NUSUAT is not compared; the row is there
  EXPECT_EQ(now, whole);
  EXPECT_TRUE(empty(declaration(o, kOther)));
}

// After removal kCpf is registered again with one asset. The old declaration is still on offer,
// flagged as recreated. recover_taxpayer succeeds but reports Recreated, and the batch counts it
// under `recreated` rather than `done`, leaving the new declaration untouched.
TEST_F(Folder, RecoveryLeavesARecreatedCpfAlone) {
  Terminal a(o, "01");
  ASSERT_TRUE(remove_taxpayer(a.store, kCpf, Removal::Whole));
  create_taxpayer(a, kCpf, "FULANO DE NOVO", 1, false);
  const Snapshot recreated = declaration(o, kCpf);
  ASSERT_EQ(recreated[3], std::vector<std::string>{"10|FULANO DE NOVO BEM 1"});

  std::vector<RemovedTaxpayer> removed;
  ASSERT_TRUE(removed_taxpayers(a.store, removed));
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_TRUE(removed[0].recreated);
  RecoverCode code;
  ASSERT_TRUE(recover_taxpayer(a.store, kCpf, code));
  EXPECT_EQ(code, RecoverCode::Recreated);
  maintenance::RemovalOutcome out = maintenance::recover_taxpayers(a.store);
  EXPECT_EQ(out.done, 0);
  EXPECT_EQ(out.recreated, std::vector<std::string>{"123.456.789-09 FULANO"});
  EXPECT_EQ(declaration(o, kCpf), recreated) << show(declaration(o, kCpf));
}

// Stopped at every write in turn: the taxpayer is whole in the folder or
// whole among the removed (and whole again once recovered), never half.
TEST_F(Folder, RemovalAndRecoveryStoppedAtAnyWriteLoseNothing) {
  // The first round stops removals. The second stops recoveries, and each of its iterations first
  // removes kCpf so there is something to recover.
  for (bool recovering : {false, true}) {
    int saw_present = 0, saw_removed = 0;
    // The callback is given a running write count k. The child kills itself with SIGKILL when k
    // reaches n, so no destructor or cleanup runs. Once n is past the last write, the child exits
    // normally and the loop ends.
    for (int n = 1;; ++n) {
      if (recovering) {
        Terminal a(o, "01");
        ASSERT_TRUE(remove_taxpayer(a.store, kCpf, Removal::Whole));
      }
      // The child is forked so that the killed process leaves the files as a crash would, while
      // the test process goes on checking them.
      pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        Terminal a(o, "01");
        auto stop = [n](int k) {
          if (k == n) ::kill(::getpid(), SIGKILL);
        };
        RecoverCode code;
        StoreResult r = recovering ? recover_taxpayer(a.store, kCpf, code, stop)
                                   : remove_taxpayer(a.store, kCpf, Removal::Whole, stop);
        ::_exit(r ? 0 : 3);
      }
      int status = 0;
      ::waitpid(pid, &status, 0);
      // WIFEXITED is false when the child was killed by the signal.
      const bool finished = WIFEXITED(status);
      if (finished) {
      ASSERT_EQ(WEXITSTATUS(status), 0) << n;
    }
      // A fresh terminal opens the folder as a next start would, and find decides which of the two
      // states is being checked.
      Terminal b(o, "02");
      if (b.store.find(kCpf).found) {
        EXPECT_EQ(declaration(o, kCpf), whole) << (recovering ? "recovery" : "removal") << " stopped at write " << n
                                               << "\n" << show(declaration(o, kCpf));
        ++saw_present;
      } else {
        // Among the removed: its rows may still be live until recovered.
        EXPECT_TRUE(folder_rows(o, 9, kCpf, {"NOMECONTR"}).empty()) << "stopped at write " << n;
        ++saw_removed;
        // Recovering here means every iteration ends with kCpf present. The next removal round
        // needs that, and so does the removal the next recovery round begins with.
        EXPECT_EQ(maintenance::recover_taxpayers(b.store).done, 1);
        EXPECT_EQ(declaration(o, kCpf), whole) << "recovered after write " << n;
      }
      EXPECT_EQ(declaration(o, kOther), other);
      if (finished) break;
      ASSERT_LT(n, 200);
    }
    // Each outcome must have been seen at least once, so the stops fell both before and after the
    // write that decides the outcome.
    EXPECT_GT(saw_present, 0);
    EXPECT_GT(saw_removed, 0);
  }
}
