// Giving a taxpayer a new CPF: the refusals, every row and the register row
// following it, and what a change stopped at any write leaves behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/codepage.hpp"
#include "entry/store/declaration_housekeeping.hpp"
#include "housekeeping_rig.hpp"

using namespace tx;
using namespace tx::entry;
using namespace tx::maintenance::testing;

namespace {
const std::string kNew = "11144477735";
}

TEST_F(Folder, CpfChangeRefusals) {
  Terminal a(o, "01");
  struct Case {
    std::string from, to, message;
  };
  const Case cases[] = {
      {kCpf, kOther, "CPF novo já  existente. Não é possível a troca"_cp.str()},
      {kCpf, kCpf, "CPF novo já  existente. Não é possível a troca"_cp.str()},
      {kNew, "52998224725", "CPF original não encontrado. Confira o número digitado"_cp.str()},
  };
  for (const Case& c : cases) {
    StoreResult r = change_cpf(a.store, c.from, c.to);
    EXPECT_FALSE(r) << c.from << " -> " << c.to;
    EXPECT_EQ(r.message, c.message);
  }
  // Open on another terminal.
  Terminal b(o, "05");
  OpenDeclaration d;
  d.cpf = kCpf;
  ASSERT_TRUE(b.store.INIC_VAR(d, Source::Existing, true));
  StoreResult r = change_cpf(a.store, kCpf, kNew);
  EXPECT_EQ(r.message, "A declaração está aberta no terminal 05."_cp.str());
  EXPECT_EQ(declaration(o, kCpf)[3], whole[3]);
  EXPECT_TRUE(empty(declaration(o, kNew)));
}

TEST_F(Folder, CpfChangeCarriesEveryRowAndTheRegisterRow) {
  Terminal a(o, "01");
  StoreResult r = change_cpf(a.store, kCpf, kNew);
  ASSERT_TRUE(r) << r.message;
  EXPECT_EQ(declaration(o, kNew), whole) << show(declaration(o, kNew));
  EXPECT_TRUE(empty(declaration(o, kCpf))) << show(declaration(o, kCpf));
  EXPECT_EQ(declaration(o, kOther), other);
  EXPECT_FALSE(a.store.find(kCpf).found);
  MasterInfo m = a.store.find(kNew);
  ASSERT_TRUE(m.found);
  EXPECT_EQ(m.NOMECONTR, "FULANO");
  // Nothing to recover under the old CPF: it was not removed, it moved.
  std::vector<RemovedTaxpayer> removed;
  ASSERT_TRUE(removed_taxpayers(a.store, removed));
  EXPECT_TRUE(removed.empty());
  OpenDeclaration d;
  d.cpf = kNew;
  ASSERT_TRUE(a.store.INIC_VAR(d, Source::Existing, false));
  EXPECT_EQ(live_rows(a.t.area(24)), 3u);
}

// Stopped at every write in turn: the taxpayer is whole under exactly one
// of the two CPFs once the folder is touched again.
TEST_F(Folder, CpfChangeStoppedAtAnyWriteLeavesOneWholeTaxpayer) {
  int saw_old = 0, saw_new = 0;
  for (int n = 1;; ++n) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Terminal a(o, "01");
      StoreResult r = change_cpf(a.store, kCpf, kNew, [n](int k) {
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
    Terminal b(o, "02");
    const bool at_old = b.store.find(kCpf).found, at_new = b.store.find(kNew).found;
    ASSERT_NE(at_old, at_new) << "stopped at write " << n;
    const std::string& here = at_old ? kCpf : kNew;
    EXPECT_EQ(declaration(o, here), whole) << "stopped at write " << n << "\n" << show(declaration(o, here));
    EXPECT_TRUE(folder_rows(o, 9, at_old ? kNew : kCpf, {"NOMECONTR"}).empty());
    EXPECT_EQ(declaration(o, kOther), other);
    (at_old ? saw_old : saw_new)++;
    // Back under the old CPF for the next round.
    if (at_new) {
      ASSERT_TRUE(change_cpf(b.store, kNew, kCpf));
    }
    ASSERT_EQ(declaration(o, kCpf), whole);
    if (finished) break;
    ASSERT_LT(n, 300);
  }
  EXPECT_GT(saw_old, 0);
  EXPECT_GT(saw_new, 0);
}
