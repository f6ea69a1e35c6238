// The office's housekeeping as the operator keys it in the real program on
// the headless console: a taxpayer removed from the list and taken back,
// and the whole folder moved to another one.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/xbase.hpp"
#include "entry/store/declaration_store.hpp"
#include "platform/paths.hpp"
#include "storage/dbf_table.hpp"
#include "startup_fixture.hpp"

namespace tx::shell::testing {

namespace {

constexpr const char* kA = "12345678909";
constexpr const char* kB = "52998224725";

// The folder's register rows as (CPF, deleted), in record order.
std::vector<std::pair<std::string, bool>> register_rows(const std::string& folder) {
  std::vector<std::pair<std::string, bool>> out;
  storage::DbfTable t;
  auto path = platform::resolve(folder + "/IMP0914.DBF");
  if (!path || !t.open(*path, storage::DbfTable::Mode::Shared)) return out;
  for (std::uint32_t n = 1; n <= t.record_count(); ++n)
    if (t.go(n)) out.emplace_back(TRIM(std::string(t.get_text("CPF"))), t.deleted());
  return out;
}

int live_rows(const std::string& folder, const std::string& table, const std::string& cpf) {
  storage::DbfTable t;
  auto path = platform::resolve(folder + "/" + table + ".DBF");
  if (!path || !t.open(*path, storage::DbfTable::Mode::Shared)) return -1;
  int n = 0;
  for (std::uint32_t r = 1; r <= t.record_count(); ++r)
    if (t.go(r) && !t.deleted() && std::string(t.get_text("CPF")) == cpf) ++n;
  return n;
}

}  // namespace

class HousekeepingProgramTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    no_update_check();
    // The program's first start makes the folder's tables.
    auto r = run(answer("{Esc}") + answer("S"));
    ASSERT_EQ(r.status, 0) << r.where << r.screen;
    with_tables("01", [](storage::Tables& t) {
      platform::Clock clock;
      entry::DeclarationStore store(t, clock);
      for (const char* cpf : {kA, kB}) {
        entry::OpenDeclaration d;
        d.cpf = cpf;
        ASSERT_TRUE(store.INIC_VAR(d, entry::Source::New, true));
        d.rec.set_text("NOMECONTR", std::string("CONTRIBUINTE ") + cpf);
        storage::WorkArea& notes = t.area(31);
        ASSERT_TRUE(notes.append_blank());
        notes.replace_text("OBSERV", "UMA NOTA");
        notes.commit();
        entry::StoreResult s = store.SALVATUDO(d, true);
        ASSERT_TRUE(s) << s.message;
      }
    });
  }
  std::string leave() { return answer("{Esc}") + answer("S"); }
};

TEST_F(HousekeepingProgramTest, RemovedFromTheListAndTakenBack) {
  // Declaração > Exclusão > Exclui IR e AAR; the second row marked "S";
  // Esc leaves the list and "S" confirms.
  auto r = run("{Tick*2}{Alt-D}{Tick}e{Tick}i{Tick*3}{Down}S{Tick}{Esc}" + answer("S") + leave());
  EXPECT_EQ(r.status, 0) << r.where << r.screen;
  EXPECT_FALSE(r.ran_out) << r.where;
  EXPECT_EQ(register_rows(folder), (std::vector<std::pair<std::string, bool>>{{kA, false}, {kB, true}}));
  EXPECT_EQ(live_rows(folder, "IMP1114", kB), 0);
  EXPECT_EQ(live_rows(folder, "IMP1114", kA), 1);

  // Declaração > Exclusão > Recupera: "Recupera   1 contribuinte" answered "S".
  r = run("{Tick*2}{Alt-D}{Tick}e{Tick}r" + answer("S") + leave());
  EXPECT_EQ(r.status, 0) << r.where << r.screen;
  EXPECT_FALSE(r.ran_out) << r.where;
  EXPECT_EQ(register_rows(folder), (std::vector<std::pair<std::string, bool>>{{kA, false}, {kB, false}}));
  EXPECT_EQ(live_rows(folder, "IMP1114", kB), 1);
}

TEST_F(HousekeepingProgramTest, TheWholeFolderMovedToAnother) {
  const std::string other = folder + "/Destino";
  // Opções > Transfere declaração: the warning; the origin as proposed; the
  // destination typed; "Total", "Mover", "Tudo"; "Não" for equal CPFs; the
  // summary (each taxpayer's progress box drops a key typed ahead); "Não" to
  // staying in this folder.
  auto r = run("{Tick*2}{Alt-O}{Tick}t" + answer("{Enter}") + answer("{Enter}") + answer(other + "{Enter}") +
               answer("{Right}{Enter}") + answer("{Right}{Enter}") + answer("{Enter}") + answer("N") +
               answer("{Tick*4}{Enter}") + answer("N") + leave());
  EXPECT_EQ(r.status, 0) << r.where << r.screen;
  EXPECT_FALSE(r.ran_out) << r.where;
  EXPECT_EQ(register_rows(other), (std::vector<std::pair<std::string, bool>>{{kA, false}, {kB, false}}));
  for (const char* cpf : {kA, kB}) {
    EXPECT_EQ(live_rows(other, "IMP1114", cpf), 1) << cpf;
    EXPECT_EQ(live_rows(folder, "IMP1114", cpf), 0) << cpf;
    EXPECT_EQ(live_rows(folder, "IMP0914", cpf), 0) << cpf;
  }
}

}  // namespace tx::shell::testing
