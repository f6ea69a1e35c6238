// Loading and saving a declaration without a screen: the working copies,
// the register row, recovery, discarding, protection, waiting, and what a
// save leaves behind when it is stopped half-way or runs beside another.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "declaration_fixture.hpp"
#include "entry/store/declaration_journal.hpp"
#include "platform/paths.hpp"

using namespace tx;
using namespace tx::entry;
using namespace tx::entry::testing;

namespace {

// Two taxpayers in one folder, so that a save of one can be checked to leave the other's rows
// alone.
const std::string kCpf = "12345678909";
const std::string kOther = "98765432100";

// A taxpayer with a few rows in several tables, saved finally.
void create_taxpayer(Terminal& term, const std::string& cpf, const std::string& name, int assets) {
  // The load is Source::New and the save is final (true), so the register row is left with no open
  // marker. The asset numbers typed here (1, 2, 3 …) are not what the folder keeps: the save
  // renumbers them, as the tests below show. A failed ASSERT ends only this helper, and the
  // calling test goes on.
  OpenDeclaration d;
  d.cpf = cpf;
  ASSERT_TRUE(term.store.INIC_VAR(d, Source::New, true));
  d.rec.set_text("NOMECONTR", name);
  add_row(term.t, 2, {{"I1_1", "J"}, {"I1_2", "EMPRESA " + name}, {"I1_4", "1000.50"}});
  add_row(term.t, 3, {{"NOMEDEPEN", "FILHO " + name}, {"CODIDEPEN", "21"}});
  for (int k = 1; k <= assets; ++k) add_row(term.t, 4, {{"I7_0", std::to_string(k)}, {"I7_2", "BEM " + std::to_string(k)}});
  add_row(term.t, 5, {{"I8_0", "1"}, {"I8_2", "DIVIDA"}});
  StoreResult r = term.store.SALVATUDO(d, true);
  ASSERT_TRUE(r) << r.message;
}

// The taxpayer's rows of table 4 in the data folder, each as "I7_0|I7_2".
std::vector<std::string> assets(const Office& o, const std::string& cpf) {
  return folder_rows(o, 4, cpf, {"I7_0", "I7_2"});
}

}  // namespace

// The payment date a new sitting offers is the month's last weekday.
TEST(DeclarationRecordDefaults, PaymentDateIsTheLastWeekdayOfTheMonth) {
  const std::pair<Date, Date> cases[] = {
      {Date::ymd(2014, 5, 15), Date::ymd(2014, 5, 30)},  // 31/05 is a Saturday
      {Date::ymd(2014, 8, 1), Date::ymd(2014, 8, 29)},   // 31/08 is a Sunday
      {Date::ymd(2014, 1, 10), Date::ymd(2014, 1, 31)},  // a Friday stays
      {Date::ymd(2014, 4, 15), Date::ymd(2014, 4, 30)},
  };
  // Each case starts from a fresh record, so DEFAULTS alone sets DF_PAGTO.
  for (const auto& [today, want] : cases) {
    DeclarationRecord r;
    r.DEFAULTS(today);
    EXPECT_EQ(DTOC(r.date("DF_PAGTO")), DTOC(want)) << DTOC(today);
  }
}

TEST(DeclarationStore, NewTaxpayerIsSavedAndFoundAgainOnAnotherTerminal) {
  Office o;
  Terminal a(o, "01");
  create_taxpayer(a, kCpf, "FULANO", 3);
  // Assets typed as 1, 2, 3 come back as 10, 20, 30: the save numbers rows in steps of ten.
  EXPECT_EQ(assets(o, kCpf), (std::vector<std::string>{"10|BEM 1", "20|BEM 2", "30|BEM 3"}));
  // An empty NUSUAT after a final save means no terminal is marked as having the taxpayer open.
  EXPECT_EQ(folder_rows(o, 9, kCpf, {"NOMECONTR", "NUSUAT"}), std::vector<std::string>{"FULANO|"});
  EXPECT_EQ(folder_rows(o, 5, kCpf, {"I8_0"}), std::vector<std::string>{"10"});
  // The journal IMPJ<cpf>.JNL exists only while a save is under way, so a finished save leaves
  // none.
  EXPECT_FALSE(fs::exists(o.root / "DADOS" / ("IMPJ" + kCpf + ".JNL")));
  EXPECT_EQ(a.store.recovery_cpf(), "") << "a final save leaves nothing to recover";

  Terminal b(o, "02");
  MasterInfo m = b.store.find(kCpf);
  ASSERT_TRUE(m.found);
  EXPECT_EQ(m.NOMECONTR, "FULANO");
  OpenDeclaration d;
  d.cpf = kCpf;
  // Loading with `true` marks the register row as open on this terminal, as the next check shows
  // with "02".
  ASSERT_TRUE(b.store.INIC_VAR(d, Source::Existing, true));
  EXPECT_EQ(d.rec.trimmed("NOMECONTR"), "FULANO");
  // The working copy of table n sits in area n + 20, so area 24 holds the assets and area 22 the
  // income rows.
  EXPECT_EQ(live_rows(b.t.area(24)), 3u);
  EXPECT_EQ(live_rows(b.t.area(22)), 1u);
  EXPECT_EQ(folder_rows(o, 9, kCpf, {"NUSUAT"}), std::vector<std::string>{"02"});
  // Changes on terminal 02 reach the folder; the asset numbers stay apart.
  add_row(b.t, 4, {{"I7_0", "15"}, {"I7_2", "BEM NOVO"}});
  // The new asset typed as 15 falls between 10 and 20, so the renumbering gives 10 BEM 1, 20 BEM
  // NOVO, 30 BEM 2, 40 BEM 3.
  ASSERT_TRUE(b.store.SALVATUDO(d, true));
  EXPECT_EQ(assets(o, kCpf), (std::vector<std::string>{"10|BEM 1", "20|BEM NOVO", "30|BEM 2", "40|BEM 3"}));
  // The final save clears the marker and writes this terminal's operator name into NOMEAG.
  EXPECT_EQ(folder_rows(o, 9, kCpf, {"NUSUAT", "NOMEAG"}), std::vector<std::string>{"|OPERADOR 02"});
}

TEST(DeclarationStore, WorkingCopiesAreEmptiedBeforeALoad) {
  Office o;
  Terminal a(o, "01");
  create_taxpayer(a, kCpf, "FULANO", 2);
  create_taxpayer(a, kOther, "BELTRANO", 4);
  OpenDeclaration d;
  d.cpf = kCpf;
  ASSERT_TRUE(a.store.INIC_VAR(d, Source::Existing, true));
  // Only kCpf's two assets are in the copy, even though the same terminal saved kOther's four just
  // before.
  EXPECT_EQ(live_rows(a.t.area(24)), 2u);
  ASSERT_TRUE(a.store.discard(d));
  d.cpf = kOther;
  ASSERT_TRUE(a.store.INIC_VAR(d, Source::Existing, true));
  EXPECT_EQ(live_rows(a.t.area(24)), 4u);
  // The loop starts from wherever the load left the copy, with no go_top, and checks that no row
  // of the taxpayer discarded before is still there.
  for (auto& wa = a.t.area(24); !wa.eof(); wa.skip()) EXPECT_EQ(std::string(wa.get_text("CPF")), kOther);
}

// The register row (table 9) keeps combined values, while table 1 keeps the values exactly as they
// were set.
TEST(DeclarationStore, RegisterRowHoldsWithholdingTogetherWhileMainValuesKeepTheComputedOnes) {
  Office o;
  Terminal a(o, "01");
  OpenDeclaration d;
  d.cpf = kCpf;
  ASSERT_TRUE(a.store.INIC_VAR(d, Source::New, true));
  d.rec.set_number("I13_27", Decimal::val("100.10"));
  d.rec.set_number("I13_28", Decimal::val("20.20"));
  d.rec.set_number("I13_35", Decimal::val("500.00"));
  d.rec.set_number("I13_34", Decimal::val("50.00"));
  d.rec.set_number("I13_37", Decimal::val("77.00"));
  d.rec.set_number("QTD_QUOTA", Decimal(3));
  ASSERT_TRUE(a.store.SALVATUDO(d, true));
  // I13_27 holds 100.10 + 20.20 = 120.30, I13_35 holds 500.00 − 50.00 = 450.00, NRQUOTA takes
  // QTD_QUOTA's 3, and DFQUOTA takes I13_37's 77.00.
  EXPECT_EQ(folder_rows(o, 9, kCpf, {"I13_27", "I13_35", "NRQUOTA", "DFQUOTA"}),
            std::vector<std::string>{"120.30|450.00|3|77.00"});
  EXPECT_EQ(folder_rows(o, 1, kCpf, {"I13_27", "I13_28", "I13_34", "I13_35"}),
            std::vector<std::string>{"100.10|20.20|50.00|500.00"});
}

TEST(DeclarationStore, UnfinishedSessionIsRecoveredOnTheSameTerminal) {
  Office o;
  {
    Terminal a(o, "01");
    create_taxpayer(a, kCpf, "FULANO", 1);
    OpenDeclaration d;
    d.cpf = kCpf;
    ASSERT_TRUE(a.store.INIC_VAR(d, Source::Existing, true));
    d.rec.set_text("NOMECONTR", "FULANO ALTERADO");
    add_row(a.t, 4, {{"I7_0", "99"}, {"I7_2", "BEM NAO SALVO"}});
    // The record is written into area 29 and committed, and nothing else is done: the terminal
    // then ends with no save and no discard.
    ASSERT_TRUE(a.t.area(29).go_top());
    ASSERT_TRUE(d.rec.store_into(a.t.area(29)));
    a.t.area(29).commit();
  }  // the terminal goes away without saving
  Terminal again(o, "01");
  MasterInfo m = again.store.find(kCpf);
  // The register still shows terminal 01 as holding the taxpayer, because the sitting never
  // closed.
  EXPECT_EQ(m.NUSUAT, "01");
  // The terminal that starts next finds the unfinished taxpayer through recovery_cpf.
  EXPECT_EQ(again.store.recovery_cpf(), kCpf);
  OpenDeclaration d;
  d.cpf = kCpf;
  // Source::Recovery takes the data from the working copies left behind, not from the folder, so
  // the unsaved name and the second asset come back.
  ASSERT_TRUE(again.store.INIC_VAR(d, Source::Recovery, true));
  EXPECT_EQ(d.rec.trimmed("NOMECONTR"), "FULANO ALTERADO");
  EXPECT_EQ(live_rows(again.t.area(24)), 2u);
  EXPECT_EQ(assets(o, kCpf), std::vector<std::string>{"10|BEM 1"}) << "nothing reached the folder yet";
  // Only this save sends the recovered work to the folder, and BEM NAO SALVO is numbered 20 after
  // the 10 already stored.
  ASSERT_TRUE(again.store.SALVATUDO(d, true));
  EXPECT_EQ(assets(o, kCpf), (std::vector<std::string>{"10|BEM 1", "20|BEM NAO SALVO"}));
}

TEST(DeclarationStore, IgnoreLeavesTheFolderUnchangedAndClearsTheMarker) {
  Office o;
  Terminal a(o, "01");
  create_taxpayer(a, kCpf, "FULANO", 2);
  auto before = assets(o, kCpf);
  OpenDeclaration d;
  d.cpf = kCpf;
  ASSERT_TRUE(a.store.INIC_VAR(d, Source::Existing, true));
  // While the taxpayer is open, the register row names this terminal.
  EXPECT_EQ(folder_rows(o, 9, kCpf, {"NUSUAT"}), std::vector<std::string>{"01"});
  add_row(a.t, 4, {{"I7_0", "5"}, {"I7_2", "DESCARTADO"}});
  d.rec.set_text("NOMECONTR", "OUTRO NOME");
  // discard throws away the added asset and the new name, clears the marker and leaves nothing for
  // recovery.
  ASSERT_TRUE(a.store.discard(d));
  EXPECT_EQ(assets(o, kCpf), before);
  EXPECT_EQ(folder_rows(o, 9, kCpf, {"NOMECONTR", "NUSUAT"}), std::vector<std::string>{"FULANO|"});
  EXPECT_EQ(a.store.recovery_cpf(), "");
}

TEST(DeclarationStore, OpenMarkerIsClearedOnlyWhileItIsStillThisTerminals) {
  Office o;
  Terminal a(o, "01"), b(o, "02");
  create_taxpayer(a, kCpf, "FULANO", 1);
  OpenDeclaration da, db;
  da.cpf = db.cpf = kCpf;
  ASSERT_TRUE(a.store.INIC_VAR(da, Source::Existing, true));
  // An intermediate save (false) writes the data but keeps the open marker.
  ASSERT_TRUE(a.store.SALVATUDO(da, false));
  EXPECT_EQ(folder_rows(o, 9, kCpf, {"NUSUAT"}), std::vector<std::string>{"01"}) << "intermediate save";
  ASSERT_TRUE(b.store.INIC_VAR(db, Source::Existing, true));  // the operator chose to go on
  // By now the marker names terminal 02, so terminal 01's final save leaves it in place.
  ASSERT_TRUE(a.store.SALVATUDO(da, true));
  EXPECT_EQ(folder_rows(o, 9, kCpf, {"NUSUAT"}), std::vector<std::string>{"02"});
  // The marker is this terminal's own, so the final save clears it.
  ASSERT_TRUE(b.store.SALVATUDO(db, true));
  EXPECT_EQ(folder_rows(o, 9, kCpf, {"NUSUAT"}), std::vector<std::string>{""});
}

TEST(DeclarationStore, ProtectedStatusRefusesSavingUnlessSwitchedInThisSitting) {
  Office o;
  Terminal a(o, "01");
  // STATRAVA gives the status number that counts as protected, and this test uses 7.
  a.store.settings().STATRAVA = 7;
  create_taxpayer(a, kCpf, "FULANO", 1);
  OpenDeclaration d;
  d.cpf = kCpf;
  ASSERT_TRUE(a.store.INIC_VAR(d, Source::Existing, true));
  add_row(a.t, 4, {{"I7_0", "2"}, {"I7_2", "GUARDADO"}});
  // The status changed to the protected one during this sitting, so this sitting may still save
  // its work.
  d.rec.set_number("ESTATUS", Decimal(7));  // protected now, with this sitting's work
  ASSERT_TRUE(a.store.SALVATUDO(d, true));
  EXPECT_EQ(assets(o, kCpf).size(), 2u);
  EXPECT_EQ(folder_rows(o, 9, kCpf, {"ESTATUS"}), std::vector<std::string>{"7"});

  // A new sitting loads a declaration that was already protected, so its save is refused with
  // Protected and the folder keeps two assets.
  ASSERT_TRUE(a.store.INIC_VAR(d, Source::Existing, true));
  add_row(a.t, 4, {{"I7_0", "3"}, {"I7_2", "RECUSADO"}});
  StoreResult r = a.store.SALVATUDO(d, true);
  EXPECT_EQ(r.code, StoreCode::Protected);
  EXPECT_EQ(assets(o, kCpf).size(), 2u);
}

TEST(DeclarationStore, RenumberingNeverCollidesOrOverflows) {
  struct Case {
    int rows;
    int first, last;
  };
  // With 3 rows the numbers run 10 to 30, with 999 rows 10 to 9990, and with 1000 rows a step of
  // ten would reach 10000, so numbering falls back to steps of one, 1 to 1000.
  for (Case c : {Case{3, 10, 30}, Case{999, 10, 9990}, Case{1000, 1, 1000}}) {
    Office o;
    Terminal a(o, "01");
    OpenDeclaration d;
    d.cpf = kCpf;
    ASSERT_TRUE(a.store.INIC_VAR(d, Source::New, true));
    for (int k = 1; k <= c.rows; ++k) add_row(a.t, 5, {{"I8_0", std::to_string(k)}, {"I8_2", std::to_string(k)}});
    ASSERT_TRUE(a.store.SALVATUDO(d, true));
    auto rows = folder_rows(o, 5, kCpf, {"I8_0", "I8_2"});
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.rows));
    std::set<std::string> numbers;
    // Collecting the numbers in a set shows that no two rows share one, and I8_2 on the first and
    // last rows shows that the typed order is kept.
    for (auto& r : rows) numbers.insert(r.substr(0, r.find('|')));
    EXPECT_EQ(numbers.size(), rows.size()) << c.rows << " rows";
    EXPECT_EQ(rows.front(), std::to_string(c.first) + "|1");
    EXPECT_EQ(rows.back(), std::to_string(c.last) + "|" + std::to_string(c.rows));
  }
}

TEST(DeclarationStore, SaveRewritesOnlyThisTaxpayerAndReusesItsSpace) {
  Office o;
  Terminal a(o, "01");
  create_taxpayer(a, kOther, "BELTRANO", 3);
  create_taxpayer(a, kCpf, "FULANO", 5);
  auto other = assets(o, kOther);
  storage::DbfTable t;
  // Opens the folder file IMP0414.DBF shared on its own and gives its record count, the physical
  // size that must not grow.
  auto count = [&] {
    storage::DbfTable f;
    f.open((o.root / "DADOS" / "IMP0414.DBF").string(), storage::DbfTable::Mode::Shared);
    return f.record_count();
  };
  std::uint32_t before = count();
  OpenDeclaration d;
  d.cpf = kCpf;
  // Each round deletes one of kCpf's assets and saves, then adds one and saves again, so the count
  // stays between 4 and 5.
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(a.store.INIC_VAR(d, Source::Existing, true));
    // Fewer rows, then as many again: the file does not grow.
    storage::WorkArea& wa = a.t.area(24);
    wa.go_top();
    wa.delete_record();
    ASSERT_TRUE(a.store.SALVATUDO(d, true));
    EXPECT_EQ(assets(o, kCpf).size(), 4u);
    ASSERT_TRUE(a.store.INIC_VAR(d, Source::Existing, true));
    add_row(a.t, 4, {{"I7_0", "99"}, {"I7_2", "DE VOLTA"}});
    ASSERT_TRUE(a.store.SALVATUDO(d, true));
    EXPECT_EQ(assets(o, kCpf).size(), 5u);
  }
  // An unchanged record count means the records freed in each round were used again rather than
  // appended.
  EXPECT_EQ(count(), before);
  // kOther's rows, written in the same file before, come through every rewrite of kCpf unchanged.
  EXPECT_EQ(assets(o, kOther), other);
}

TEST(DeclarationStore, BusyTaxpayerIsWaitedForAndEscCancels) {
  Office o;
  Terminal a(o, "01"), b(o, "02");
  create_taxpayer(a, kCpf, "FULANO", 1);
  // This process holds kCpf's lock itself, so terminal b finds it busy.
  TaxpayerLock held(o.data(), kCpf);
  ASSERT_EQ(held.try_lock(), platform::LockResult::Acquired);
  OpenDeclaration d;
  d.cpf = kCpf;
  // The fake host presses Esc after three pauses, so the load stops with Cancelled after showing
  // the waiting status.
  b.host.esc_after = 3;
  StoreResult r = b.store.INIC_VAR(d, Source::Existing, true);
  EXPECT_EQ(r.code, StoreCode::Cancelled);
  EXPECT_EQ(b.host.pauses, 3);
  ASSERT_FALSE(b.host.statuses.empty());
  EXPECT_EQ(b.host.statuses.front(), "Aguardando outro Terminal carregar dados...");
  b.host.esc_after = -1;
  b.store.settings().wait_seconds = 1;
  // With no Esc, the load waits for wait_seconds (1) and then gives Busy.
  EXPECT_EQ(b.store.INIC_VAR(d, Source::Existing, true).code, StoreCode::Busy);
  // Another taxpayer is not held up.
  OpenDeclaration other;
  other.cpf = kOther;
  // The lock belongs to one taxpayer, so a load of another taxpayer goes ahead.
  EXPECT_TRUE(b.store.INIC_VAR(other, Source::New, true));
}

TEST(DeclarationStore, MissingFolderIsAnErrorAndTheWorkingCopiesAreKept) {
  Office o;
  Terminal a(o, "01");
  create_taxpayer(a, kCpf, "FULANO", 1);
  OpenDeclaration d;
  d.cpf = kCpf;
  ASSERT_TRUE(a.store.INIC_VAR(d, Source::Existing, true));
  add_row(a.t, 4, {{"I7_0", "2"}, {"I7_2", "TRABALHO"}});
  // The data folder is moved away so that the save cannot find it.
  fs::rename(o.root / "DADOS", o.root / "FORA");
  StoreResult r = a.store.SALVATUDO(d, false);
  EXPECT_EQ(r.code, StoreCode::Error);
  EXPECT_NE(r.message.find("Pasta"), std::string::npos) << r.message;
  // The failed save leaves the working copies as they were, so moving the folder back and saving
  // again writes both assets.
  EXPECT_EQ(live_rows(a.t.area(24)), 2u);
  fs::rename(o.root / "FORA", o.root / "DADOS");
  ASSERT_TRUE(a.store.SALVATUDO(d, true));
  EXPECT_EQ(assets(o, kCpf).size(), 2u);
}

// A save stopped after its n-th write, for every n: the next load finds the
// old or the new declaration whole, in every table.
TEST(DeclarationStore, SaveStoppedAtAnyWriteLeavesOldOrNewDeclaration) {
  Office o;
  {
    Terminal a(o, "01");
    create_taxpayer(a, kOther, "BELTRANO", 2);
    create_taxpayer(a, kCpf, "FULANO", 3);
  }
  // The taxpayer's rows in five folder tables, plus kOther's assets, so a broken save that touches
  // another taxpayer also shows.
  auto snapshot = [&] {
    return std::vector<std::vector<std::string>>{
        folder_rows(o, 4, kCpf, {"I7_0", "I7_2"}), folder_rows(o, 2, kCpf, {"I1_2", "I1_4"}),
        folder_rows(o, 3, kCpf, {"NOMEDEPEN"}), folder_rows(o, 5, kCpf, {"I8_0", "I8_2"}),
        folder_rows(o, 9, kCpf, {"NOMECONTR"}), folder_rows(o, 4, kOther, {"I7_0", "I7_2"})};
  };
  auto old_state = snapshot();
  // The change: one asset less, two new ones, a new name, a second income row.
  auto change = [](Terminal& t, OpenDeclaration& d) {
    t.t.area(24).go_top();
    t.t.area(24).delete_record();
    add_row(t.t, 4, {{"I7_0", "50"}, {"I7_2", "NOVO A"}});
    add_row(t.t, 4, {{"I7_0", "60"}, {"I7_2", "NOVO B"}});
    add_row(t.t, 2, {{"I1_1", "J"}, {"I1_2", "SEGUNDA"}, {"I1_4", "5"}});
    d.rec.set_text("NOMECONTR", "FULANO NOVO");
  };
  // The new state, from a complete save in a copy of the folder.
  std::vector<std::vector<std::string>> new_state;
  {
    // The new state comes from a complete save made in a copy of the folder, so the real folder
    // still holds the old one.
    Office copy;
    fs::copy(o.root / "DADOS", copy.root / "DADOS", fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    Terminal a(copy, "01");
    OpenDeclaration d;
    d.cpf = kCpf;
    ASSERT_TRUE(a.store.INIC_VAR(d, Source::Existing, true));
    change(a, d);
    ASSERT_TRUE(a.store.SALVATUDO(d, true));
    // snapshot reads through `o` by reference, so swapping the roots points it at the copy for one
    // call.
    std::swap(o.root, copy.root);
    new_state = snapshot();
    std::swap(o.root, copy.root);
  }
  ASSERT_NE(old_state, new_state);
  int saw_old = 0, saw_new = 0;
  // Round n kills the child at its n-th write through on_write, and stops once a save runs to the
  // end with no n-th write left.
  for (int n = 1;; ++n) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Terminal a(o, "01");
      OpenDeclaration d;
      d.cpf = kCpf;
      if (!a.store.INIC_VAR(d, Source::Existing, true)) ::_exit(2);
      change(a, d);
      a.store.on_write = [n](int k) {
        if (k == n) ::kill(::getpid(), SIGKILL);
      };
      ::_exit(a.store.SALVATUDO(d, true) ? 0 : 3);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child that exited normally finished its save, and the exit code must then say the save
    // succeeded.
    bool finished = WIFEXITED(status);
    if (finished) ASSERT_EQ(WEXITSTATUS(status), 0);
    // Whatever the child left, a load from another terminal settles it.
    Terminal b(o, "02");
    OpenDeclaration d;
    d.cpf = kCpf;
    // The load from terminal 02 completes or undoes whatever the killed save left, and only then
    // is the folder compared.
    ASSERT_TRUE(b.store.INIC_VAR(d, Source::Existing, false));
    auto now = snapshot();
    auto show = [](const std::vector<std::vector<std::string>>& s) {
      std::string out;
      for (auto& t : s) {
        for (auto& r : t) out += r + "; ";
        out += "\n";
      }
      return out;
    };
    EXPECT_TRUE(now == old_state || now == new_state)
        << "stopped at write " << n << "\n" << show(now) << "old:\n" << show(old_state) << "new:\n" << show(new_state);
    (now == old_state ? saw_old : saw_new)++;
    // Back to the old declaration for the next round.
    if (now == new_state) {
      // Restores the old declaration: every asset is deleted and the old rows are added back with
      // their saved numbers, for example "10|BEM 1".
      Terminal c(o, "03");
      OpenDeclaration back;
      back.cpf = kCpf;
      ASSERT_TRUE(c.store.INIC_VAR(back, Source::Existing, true));
      storage::WorkArea& wa = c.t.area(24);
      for (wa.go_top(); !wa.eof(); wa.skip()) wa.delete_record();
      for (auto& row : old_state[0]) {
        auto bar = row.find('|');
        add_row(c.t, 4, {{"I7_0", row.substr(0, bar)}, {"I7_2", row.substr(bar + 1)}});
      }
      // The income row added by change is the last one in the copy, so go_bottom finds it.
      storage::WorkArea& inc = c.t.area(22);
      inc.go_bottom();
      inc.delete_record();
      back.rec.set_text("NOMECONTR", "FULANO");
      ASSERT_TRUE(c.store.SALVATUDO(back, true));
      ASSERT_EQ(snapshot(), old_state);
    }
    if (finished) break;
    // Bounds the loop in case the save never reports its end.
    ASSERT_LT(n, 500);
  }
  // The last, unkilled round always gives the new state, so more than one new means some killed
  // saves had already gone far enough to be completed.
  EXPECT_GT(saw_old, 0);
  EXPECT_GT(saw_new, 1);
}

// Two processes saving different taxpayers of one folder, many times each.
TEST(DeclarationStore, TwoTerminalsSavingDifferentTaxpayersLoseNoRow) {
  Office o;
  {
    Terminal a(o, "01");
    create_taxpayer(a, kCpf, "FULANO", 1);
    create_taxpayer(a, kOther, "BELTRANO", 1);
  }
  const int rounds = 15;
  // Each worker is a separate process: it makes 15 sittings of load, add one asset and one table-6
  // row, and final save. Its exit code tells where it failed.
  auto worker = [&](const std::string& nusu, const std::string& cpf) {
    Terminal t(o, nusu);
    // Real pauses and a 60-second wait let each worker wait out the other's hold on the shared
    // tables instead of giving up.
    t.host.real_pauses = true;
    t.store.settings().wait_seconds = 60;
    for (int r = 1; r <= rounds; ++r) {
      OpenDeclaration d;
      d.cpf = cpf;
      if (!t.store.INIC_VAR(d, Source::Existing, true)) return 2;
      add_row(t.t, 4, {{"I7_0", "9000"}, {"I7_2", nusu + " " + std::to_string(r)}});
      add_row(t.t, 6, {{"I6_3", "10"}, {"I6_1", nusu + " " + std::to_string(r)}});
      if (!t.store.SALVATUDO(d, true)) return 3;
    }
    return 0;
  };
  pid_t p1 = ::fork();
  if (p1 == 0) ::_exit(worker("01", kCpf));
  pid_t p2 = ::fork();
  if (p2 == 0) ::_exit(worker("02", kOther));
  int s1 = 0, s2 = 0;
  ::waitpid(p1, &s1, 0);
  ::waitpid(p2, &s2, 0);
  ASSERT_TRUE(WIFEXITED(s1) && WEXITSTATUS(s1) == 0) << s1;
  ASSERT_TRUE(WIFEXITED(s2) && WEXITSTATUS(s2) == 0) << s2;
  // Each taxpayer has its original asset plus one per round, 16 in all, and one table-6 row per
  // round, 15 in all.
  EXPECT_EQ(assets(o, kCpf).size(), static_cast<std::size_t>(rounds + 1));
  EXPECT_EQ(assets(o, kOther).size(), static_cast<std::size_t>(rounds + 1));
  EXPECT_EQ(folder_rows(o, 6, kCpf, {"I6_1"}).size(), static_cast<std::size_t>(rounds));
  EXPECT_EQ(folder_rows(o, 6, kOther, {"I6_1"}).size(), static_cast<std::size_t>(rounds));
  // Every row readable through the index as well.
  Terminal c(o, "03");
  OpenDeclaration d;
  d.cpf = kOther;
  ASSERT_TRUE(c.store.INIC_VAR(d, Source::Existing, false));
  EXPECT_EQ(live_rows(c.t.area(24)), static_cast<std::uint32_t>(rounds + 1));
  EXPECT_EQ(live_rows(c.t.area(26)), static_cast<std::uint32_t>(rounds));
}

// An intermediate save (Alt-W) while a list runs over a working copy leaves
// the copy as the list had it: its filter and the row it stood on.
TEST(DeclarationStore, IntermediateSaveKeepsTheListsFilterAndPlace) {
  Office o;
  Terminal a(o, "01");
  OpenDeclaration d;
  d.cpf = kCpf;
  ASSERT_TRUE(a.store.INIC_VAR(d, Source::New, true));
  add_row(a.t, 3, {{"NOMEDEPEN", "ANA"}, {"CODIDEPEN", "21"}});
  add_row(a.t, 3, {{"NOMEDEPEN", "MARIA"}, {"CODIDEPEN", "99"}});
  add_row(a.t, 3, {{"NOMEDEPEN", "BRUNO"}, {"CODIDEPEN", "21"}});
  // Area 23 is the working copy of the people table (table 3).
  storage::WorkArea& people = a.t.area(23);
  // The filter hides MARIA, whose code 99 is not below 98.
  ASSERT_TRUE(people.set_filter("CODIDEPEN < 98"));
  ASSERT_TRUE(people.go(3));
  // The intermediate save runs with the copy filtered and standing on record 3 (BRUNO).
  ASSERT_TRUE(a.store.SALVATUDO(d, false));
  EXPECT_EQ(people.filter_text(), "CODIDEPEN < 98");
  EXPECT_EQ(people.recno(), 3u);
  std::vector<std::string> shown;
  // The filter still limits the list after the save: ANA and BRUNO, with MARIA hidden.
  for (storage::DbfStatus st = people.go_top(); st && !people.eof(); st = people.skip())
    shown.push_back(TRIM(std::string(people.get_text("NOMEDEPEN"))));
  EXPECT_EQ(shown, (std::vector<std::string>{"ANA", "BRUNO"}));
  // The filter only limits what the list shows: the save still wrote all three people to the
  // folder.
  EXPECT_EQ(folder_rows(o, 3, kCpf, {"NOMEDEPEN"}), (std::vector<std::string>{"ANA", "MARIA", "BRUNO"}));
  // Discarding ends the sitting and clears the open marker the load set.
  a.store.discard(d);
}
