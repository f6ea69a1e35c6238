// The office's registers of repeated data (payees AUXPAG, payers AUXFON,
// asset descriptions AUXBENS) as the terminals share them: opened with the
// declaration (created in the program folder where an installation has none
// yet), written by Ctrl-Enter and read by Alt-F4 while other terminals write
// them too; nothing one terminal writes is lost by another.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "scenario/scenario_rig.hpp"
#include "entry/session/declara.hpp"
#include "items/catalogue_lists.hpp"
#include "items/item_editor.hpp"
#include "items/list_payees.hpp"
#include "platform/console_headless.hpp"
#include "platform/keys.hpp"
#include "storage/layout.hpp"

namespace tx::entry {
namespace {

using testing::kLeave;
using testing::Scenario;
using testing::Sitting;
using testing::Terminal;

constexpr const char* kOtherCpf = "11144477735";

// A registered or new taxpayer's declaration opened at the menu bar.
std::string open_new(const std::string& cpf) { return "{Alt-I}" + cpf + "{Tick}S{Tick}{Tick}{Tick}{Esc}"; }
// From the bar to the payments list: back at the bar after the dependants,
// Enter pulls their menu down.
const std::string kToPayments = "{F4}{Tick}{Esc}{Tick}{Enter}{Tick}{Down}{Down}{Enter}{Tick}";
const std::string kOutOfPayments = "{Esc}{Tick}{Esc}";
// A payment's payee and code (its box closed); the cursor goes on to the
// first column of a new row.
std::string payee(const std::string& name, int code) {
  return name + "{Enter}" + std::to_string(code) + "{Enter}" + testing::kBox + "{Down}{Home}";
}

// The rows of a program-folder table, trimmed fields joined by "|", sorted.
std::vector<std::string> office_rows(const Scenario& s, const char* file, const std::vector<std::string>& fields) {
  storage::DbfTable t;
  std::vector<std::string> out;
  if (!t.open((s.office.root / "PROG" / file).string(), storage::DbfTable::Mode::Shared)) return out;
  for (std::uint32_t n = 1; n <= t.record_count(); ++n) {
    if (!t.go(n) || t.deleted()) continue;
    std::string line;
    for (const auto& f : fields) {
      const int i = t.field_index(f);
      line += (line.empty() ? "" : "|") + (i < 0 ? std::string("?") : ALLTRIM(std::string(t.raw(i))));
    }
    out.push_back(line);
  }
  std::sort(out.begin(), out.end());
  return out;
}

bool office_file(const Scenario& s, const char* file) {
  return std::filesystem::exists(s.office.root / "PROG" / file);
}

// An installation without the registers gets them in the program folder when
// a declaration opens; Ctrl-Enter on a payment sends its payee, once.
TEST(Registers, OpenedWithTheDeclarationAndCreatedWhereMissing) {
  Scenario s;
  ASSERT_FALSE(office_file(s, "AUXPAG.DBF"));
  s.sitting(kToPayments + payee("CLINICA BETA", 10) + "{Up}{Ctrl-Enter}{Ctrl-Enter}" +
            kOutOfPayments + kLeave);
  for (const char* f : {"AUXPAG.DBF", "AUXBENS.DBF", "AUXFON.DBF"}) EXPECT_TRUE(office_file(s, f)) << f;
  EXPECT_EQ(office_rows(s, "AUXPAG.DBF", {"NOME", "CODIGO"}), std::vector<std::string>{"CLINICA BETA|10"});
  // Closed with the declaration.
  for (int n : {items::kAssetDescTable, items::kPayeesTable, items::kPayersTable})
    EXPECT_FALSE(s.term.t.area(n).used()) << n;
}

// Two terminals with declarations open at once: terminal 02 sends two
// payees while terminal 01's declaration (its register open since its first
// screen) is in the payments list; then terminal 01 sends its own - one of
// them a name 02 sent already, which is not added twice - and takes 02's
// other payee from the register into its payments with Alt-F4.
TEST(Registers, TwoTerminalsWritingThePayeesRegisterLoseNothing) {
  Scenario s;
  Terminal second(s.office, "02");
  Sitting b(second,
            open_new(kOtherCpf) + kToPayments + payee("CLINICA BETA", 10) + payee("ESCOLA COMUM", 1) + "{Up}{Ctrl-Enter}{Up}{Ctrl-Enter}" + kOutOfPayments +
                kLeave);
  Sitting a(s.term, open_new(testing::kScenarioCpf) + kToPayments + payee("ESCOLA COMUM", 1) + payee("LABORATORIO ALFA", 10) + "{Ctrl-F9}{Tick}" +
                        "{Up}{Ctrl-Enter}{Up}{Ctrl-Enter}{Alt-F4}{Tick}{Ctrl-Enter}{Esc}{Tick}" + kOutOfPayments +
                        kLeave);
  bool b_ran = false;
  a.screen.set_key(key::CtrlF(9), [&] {
    b.run();
    b_ran = true;
  });
  a.run();
  ASSERT_TRUE(b_ran);
  EXPECT_TRUE(b.opened);
  EXPECT_EQ(office_rows(s, "AUXPAG.DBF", {"NOME", "CODIGO"}),
            (std::vector<std::string>{"CLINICA BETA|10", "ESCOLA COMUM|1", "LABORATORIO ALFA|10"}));
  // The payments as saved (by code): 01's own two and the one it took.
  EXPECT_EQ(s.rows(6, {"I6_1", "I6_3"}),
            (std::vector<std::string>{"ESCOLA COMUM|1", "LABORATORIO ALFA|10", "CLINICA BETA|10"}));
  EXPECT_EQ(testing::folder_rows(s.office, 6, kOtherCpf, {"I6_1", "I6_3"}),
            (std::vector<std::string>{"ESCOLA COMUM|1", "CLINICA BETA|10"}));
}

// Two processes (two terminals) send payees to the same register as fast as
// the keys go, half of the names the same: every name is there once.
TEST(Registers, TwoProcessesSendingAtOnceLoseNoRowAndAddNoNameTwice) {
  constexpr int kEach = 200;
  Scenario s;
  // The register exists before the terminals start (each one's opening
  // would otherwise create it).
  {
    Terminal t(s.office, "09");
    ASSERT_TRUE(t.t.ABERTURA(items::kPayeesTable));
    t.t.area(items::kPayeesTable).close();
  }
  // Both terminals start sending at the same moment.
  int ready[2], go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);
  auto terminal = [&](const std::string& nusu, const std::string& own, bool child) -> bool {
    Terminal t(s.office, nusu);
    t.host.real_pauses = true;
    if (!t.t.ABERTURA(items::kPayeesTable)) return false;
    // This terminal's payments: the common names and its own.
    storage::WorkArea& pay = t.t.area(items::working(6));
    const std::string path = (s.office.root / "TRAB" / ("PAY" + nusu + ".DBF")).string();
    if (!storage::DbfTable::create(path, *storage::table_layout(6))) return false;
    if (!pay.open(path, storage::DbfTable::Mode::Exclusive, "PAY")) return false;
    for (int i = 0; i < 2 * kEach; ++i) {
      pay.append_blank();
      pay.replace_text("CPF", testing::kScenarioCpf);
      pay.replace_text("I6_1", (i % 2 ? own : std::string("COMUM ")) + std::to_string(i / 2));
      pay.replace_number("I6_3", Decimal(10));
    }
    pay.commit();
    std::string keys;
    for (int i = 0; i < 2 * kEach; ++i) keys += "{Ctrl-Enter}{Down}";
    auto con = platform::make_headless_console(keys + "{Esc}");
    screen::Screen sc(*con);
    items::ItemEditor ed(sc, [&t](int n) { return &t.t.area(n); });
    ed.CPF = testing::kScenarioCpf;
    bind_table_waits(ed, t.t);
    items::ListDescriptor list = items::catalogue_list("payments");
    char byte = 0;
    if (child) {
      if (::write(ready[1], "r", 1) != 1 || ::read(go[0], &byte, 1) != 1) return false;
    } else {
      if (::read(ready[0], &byte, 1) != 1 || ::write(go[1], "g", 1) != 1) return false;
    }
    ed.EDITA(list);
    return t.host.alerts.empty() && con->events_left() == 0;
  };
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(terminal("02", "FILHO ", true) ? 0 : 1);
  const bool parent_ok = terminal("01", "PAI ", false);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(parent_ok);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::vector<std::string> expected;
  for (int i = 0; i < kEach; ++i)
    for (const char* who : {"COMUM ", "FILHO ", "PAI "}) expected.push_back(who + std::to_string(i));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(office_rows(s, "AUXPAG.DBF", {"NOME"}), expected);
}

}  // namespace
}  // namespace tx::entry
