// Today's alarms read from a real agenda table: announced once when due,
// also when no key was pressed in their minute; only the operator's, of
// today, with the alarm on; and the agenda's messages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "agenda/agenda_screen.hpp"
#include "agenda/alarms.hpp"
#include "agenda/birthdays.hpp"
#include "base/codepage.hpp"
#include "platform/paths.hpp"
#include "storage/tables.hpp"

using namespace tx;
using namespace tx::agenda;
namespace fs = std::filesystem;

namespace {

// Each rig works in its own temporary folder, named with the process id, where the agenda table is
// created and then removed with the rig.
struct AgendaRig {
  fs::path dir = fs::temp_directory_path() / ("tx_agenda_" + std::to_string(::getpid()));
  storage::RecordingHost host;
  storage::Tables t{host};
  const Date today = Date::ymd(2014, 3, 10);
  AgendaRig() {
    fs::create_directories(dir);
    // All three places point at that folder, so ABERTURA creates the agenda table there and
    // nothing outside it is read.
    t.places.ARQDEF = t.places.LOCARQ = t.places.LOCTRAB = dir.string() + "/";
    EXPECT_TRUE(t.ABERTURA(kAgendaTable));  // created by the program
  }
  ~AgendaRig() {
    t.FECHA_TUDO();
    fs::remove_all(dir);
  }
  void add(const std::string& who, const std::string& hhmm, Date day, bool ring, const std::string& text) {
    t.SELECT(kAgendaTable);
    ASSERT_TRUE(t.ADD_REC(1));
    auto& a = t.area(kAgendaTable);
    a.replace_text("NOMEAG", who);
    a.replace_text("HORAG", hhmm);
    a.replace_date("DATAG", day);
    a.replace_logical("AVISAG", ring);
    a.replace_text("ANOTAG", text);
    // The record is committed and unlocked here because `load` reads the file through a second
    // table opened in shared mode, not through this work area.
    a.commit();
    a.unlock();
  }
  int load(Alarms& al, const std::string& who, int minute) {
    storage::DbfTable table;
    EXPECT_TRUE(table.open(*platform::resolve(t.table_path(kAgendaTable) + ".DBF"), storage::DbfTable::Mode::Shared));
    return al.load(table, who, today, minute);
  }
};

// Minutes since midnight, the unit that `load` and `due` take: hm(14, 30) = 14 * 60 + 30 = 870.
int hm(int h, int m) { return h * 60 + m; }

}  // namespace

TEST(Alarms, EachAlarmOfTheOperatorTodayRingsOnceWhenDue) {
  AgendaRig r;
  r.add("ANA", "1430", r.today, true, "LIGAR PARA O CLIENTE");
  r.add("ANA", "1430", r.today, false, "SEM ALARME");
  r.add("BRUNO", "1430", r.today, true, "DE OUTRO OPERADOR");
  r.add("ANA", "1430", r.today + 1, true, "AMANHA");
  r.add("ANA", "1200", r.today, true, "JA PASSOU");
  r.add("ANA", "1431", r.today, true, "REUNIAO");
  // Positioned anywhere, in any order: the whole table is read.
  r.t.area(kAgendaTable).set_order(1);
  r.t.area(kAgendaTable).go_bottom();
  Alarms al;
  // Of the six, only the 14:30 alarm that is on and REUNIAO at 14:31 count. The others belong to
  // another operator, are for tomorrow, have the alarm off, or are already past 14:00.
  EXPECT_EQ(r.load(al, "ANA", hm(14, 0)), 2);
  // A minute early, nothing is due.
  EXPECT_TRUE(al.due(hm(14, 29)).empty());
  auto at = al.due(hm(14, 30));
  ASSERT_EQ(at.size(), 1u);
  EXPECT_EQ(announcement(at[0], hm(14, 30)), "ATENÇÃO - 14:30 LIGAR PARA O CLIENTE"_cp.str());
  EXPECT_TRUE(al.due(hm(14, 30)).empty());  // never twice
  // Reloaded after the agenda was edited: the one that rang stays quiet.
  EXPECT_EQ(r.load(al, "ANA", hm(14, 30)), 1);
  // No key pressed at 14:31: it rings at the next look, 14:33.
  auto late = al.due(hm(14, 33));
  // A look after its minute still hands out a missed alarm, and once it has rung nothing is left
  // pending.
  ASSERT_EQ(late.size(), 1u);
  EXPECT_EQ(late[0].text, "REUNIAO");
  EXPECT_TRUE(al.pending().empty());
}

TEST(Alarms, TimesThatAreNotTimesNeverRing) {
  // Four digits, hours then minutes: 14 * 60 + 30 = 870, and "0000" is a valid time of 0.
  EXPECT_EQ(minutes_of("1430"), 870);
  EXPECT_EQ(minutes_of("0000"), 0);
  // Each bad time yields no value: minute 60, hour 25, a separator, an empty text, letters, or too
  // few digits.
  for (const char* bad : {"2460", "2500", "14:3", "", "abcd", "143"}) EXPECT_FALSE(minutes_of(bad)) << bad;
}

TEST(AgendaMessages, DeletionAndBirthdayCounts) {
  // Zero has its own sentence, and plurals carry the capital S the expected strings show.
  EXPECT_EQ(deletion_message(0), "Sem compromissos anteriores a essa data");
  EXPECT_EQ(deletion_message(1), "Excluido   1 compromisso");
  EXPECT_EQ(deletion_message(2), "ExcluidoS   2 compromissoS");
  // The birthday texts carry an accented letter, so they are compared through the code page
  // literal. The count is right-aligned in three columns.
  EXPECT_EQ(birthday_message(0), "Nenhum contribuinte faz aniversário nesse mês"_cp.str());
  EXPECT_EQ(birthday_message(1), "  1 contribuinte faz aniversário nesse mês"_cp.str());
  EXPECT_EQ(birthday_message(12), " 12 contribuintes fazem aniversário nesse mês"_cp.str());
}

TEST(Birthdays, EveryFolderOfTheListIntoTheAgendaAndTwiceWhenRunTwice) {
  AgendaRig r;
  // Two data folders made by the table engine, each with its register.
  std::vector<std::string> folders;
  // ANA LEAP is born on 29 February, so in 2014 her note is expected on the 28th. CARLA's birthday
  // falls in March and must not be added for February.
  const std::pair<const char*, Date> people[] = {{"ANA LEAP", Date::ymd(1980, 2, 29)},
                                                 {"BRUNO", Date::ymd(1975, 2, 3)},
                                                 {"CARLA", Date::ymd(1990, 3, 1)}};
  for (int f = 0; f < 2; ++f) {
    const fs::path d = r.dir / ("PASTA" + std::to_string(f));
    fs::create_directories(d);
    storage::RecordingHost h;
    storage::Tables t(h);
    t.places.ARQDEF = r.t.places.ARQDEF;
    t.places.LOCARQ = t.places.LOCTRAB = d.string() + "/";
    ASSERT_TRUE(t.ABERTURA(9));
    // `i` starts at `f` and steps by 2, so folder 0 holds ANA LEAP and CARLA and folder 1 holds
    // BRUNO.
    for (int i = f; i < 3; i += 2) {
      t.SELECT(9);
      ASSERT_TRUE(t.ADD_REC(1));
      auto& a = t.area(9);
      // Distinct CPFs built from one repeated digit: 11111111111, 22222222222, 33333333333.
      a.replace_text("CPF", std::to_string(11111111111LL * (i + 1)));
      a.replace_text("NOMECONTR", people[i].first);
      a.replace_date("NASCIMENTO", people[i].second);
      a.commit();
      a.unlock();
    }
    t.FECHA_TUDO();
    folders.push_back(d.string());
  }
  // A folder that does not exist is on the list too; the count stays 2, so it is passed over.
  folders.push_back((r.dir / "NAO_EXISTE").string());
  EXPECT_EQ(NIVER_MES(r.t, kAgendaTable, folders, "ANA", 2, 2014), 2);
  // A second run returns 2 again and adds the same two notes once more, which the count of 2 for
  // each note in `seen` checks.
  EXPECT_EQ(NIVER_MES(r.t, kAgendaTable, folders, "ANA", 2, 2014), 2);
  std::map<std::string, int> seen;
  auto& a = r.t.area(kAgendaTable);
  // Order 0 walks every record. Each birthday note is written at time 0000 with its alarm off.
  a.set_order(0);
  for (a.go_top(); !a.eof(); a.skip()) {
    EXPECT_EQ(a.trimmed("HORAG"), "0000");
    EXPECT_FALSE(a.get_logical("AVISAG"));
    ++seen[DTOC(a.get_date("DATAG")) + " " + a.trimmed("ANOTAG")];
  }
  EXPECT_EQ(seen, (std::map<std::string, int>{{"28/02/2014 Aniversario de ANA LEAP", 2},
                                              {"03/02/2014 Aniversario de BRUNO", 2}}));
}
