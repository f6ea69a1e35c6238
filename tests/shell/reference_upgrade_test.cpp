// A program folder made by an older program (its delivered tables held
// only their headers, and the office had typed rows of its own) gets the
// new lists at the next start: the tables the office edits keep its rows and
// gain the missing ones, the others are replaced, and nothing is refreshed
// twice or while another terminal holds the table.
#include <fstream>

#include "base/xbase.hpp"
#include "reference_rows.hpp"
#include "shell/reference_data.hpp"
#include "startup_fixture.hpp"

namespace tx::shell::testing {
namespace {

class ReferenceUpgradeTest : public StartupTest {
 protected:
  std::string old_lists;
  std::string arqdef() const { return folder + "\\"; }

  void SetUp() override {
    StartupTest::SetUp();
    // The older program's lists: the headers of today's lists, no edition,
    // and the banks without their automatic-debit mark.
    old_lists = folder + "-old";
    std::filesystem::create_directories(old_lists);
    for (const auto& name : kReferenceTables) {
      std::ifstream in(reference_folder() + "/" + name + ".csv");
      std::string line, header;
      while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') {
          header = line;
          break;
        }
      if (name == "BANCOS") header = "NUMBAN C 3;NOMEBAN C 40";
      if (name == "STATUS") header = "COD N 2;DESCRICAO C 13";
      std::ofstream(old_lists + "/" + name + ".csv") << "# old\n" << header << "\n";
    }
    ASSERT_EQ(install_reference_tables(arqdef(), old_lists), kReferenceTables);
    std::filesystem::remove(folder + "/TABREF.EDI");
  }
  void TearDown() override {
    std::filesystem::remove_all(old_lists);
    StartupTest::TearDown();
  }

  void add(storage::Tables& t, int n, const std::vector<std::pair<const char*, const char*>>& values) {
    ASSERT_TRUE(t.ABERTURA(n));
    auto& wa = t.area(n);
    ASSERT_TRUE(wa.append_blank());
    for (const auto& [field, value] : values) {
      const char type = wa.table().field(wa.table().field_index(field)).type;
      if (type == 'N') ASSERT_TRUE(wa.replace_number(field, Decimal::val(value)));
      else ASSERT_TRUE(wa.replace_text(field, from_utf8(value)));
    }
    ASSERT_TRUE(wa.commit());
    wa.close();
  }

  // code -> the other field's text, of every row (the UTF-8 text).
  std::map<std::string, std::string> rows(storage::Tables& t, int n, const char* code, const char* other) {
    std::map<std::string, std::string> out;
    for (const auto& [c, text] : table_rows(t, n, code, other)) out[c] = to_utf8(text);
    return out;
  }
};

TEST_F(ReferenceUpgradeTest, OfficeRowsStayAndTheNewListsComeIn) {
  with_tables("00", [&](storage::Tables& t) {
    add(t, 66, {{"COD", "2"}, {"DESCRICAO", "Digitando"}});   // the office's name for a delivered code
    add(t, 66, {{"COD", "20"}, {"DESCRICAO", "Só p/ 2015"}});  // a status of its own
    add(t, 51, {{"ANOMES", "201501"}, {"TJM", "0.94"}});       // a month the list does not have yet
    add(t, 51, {{"ANOMES", "201301"}, {"TJM", "0.61"}});       // its own value for a month the list has
    add(t, 55, {{"NUMBAN", "001"}, {"NOMEBAN", "BB"}});
    add(t, 55, {{"NUMBAN", "999"}, {"NOMEBAN", "Banco do escritório"}});
    add(t, 49, {{"CODDES", "5"}, {"DESCDOA", "código antigo"}});
    ASSERT_TRUE(t.ABERTURA(64));  // the old municipalities, with an index of the old rows
  });
  auto made = install_reference_tables(arqdef(), reference_folder());
  // The list without an edition (help texts) is left alone; the chart of
  // accounts, delivered filled now, comes into the office's (keeping its
  // own accounts).
  EXPECT_EQ(std::count(made.begin(), made.end(), "HELPTXT"), 0);
  EXPECT_EQ(std::count(made.begin(), made.end(), "CONTAS"), 1);
  EXPECT_EQ(made.size(), kReferenceTables.size() - 1);

  with_tables("00", [&](storage::Tables& t) {
    auto statuses = rows(t, 66, "COD", "DESCRICAO");
    EXPECT_EQ(statuses["2"], "Digitando");
    EXPECT_EQ(statuses["20"], "Só p/ 2015");
    EXPECT_EQ(statuses["7"], "Transmitida");
    EXPECT_EQ(statuses.size(), 10u);
    auto selic = rows(t, 51, "ANOMES", "TJM");
    EXPECT_EQ(selic.size(), 25u);
    EXPECT_EQ(selic["201501"], "0.94");
    EXPECT_EQ(selic["201301"], "0.61");
    EXPECT_EQ(selic["201412"], "0.96");
    // The banks keep the office's rows; the mark the old table lacked comes
    // from the list.
    auto banks = rows(t, 55, "NUMBAN", "NOMEBAN");
    EXPECT_EQ(banks["001"], "BB");
    EXPECT_EQ(banks["999"], "Banco do escritório");
    EXPECT_EQ(banks.size(), 119u);
    auto marks = rows(t, 55, "NUMBAN", "OK");
    EXPECT_EQ(marks["001"], "S");
    EXPECT_EQ(marks["999"], "");
    EXPECT_EQ(marks["014"], "N");
    // A list the office does not edit is the new list.
    auto payments = rows(t, 49, "CODDES", "DESCDOA");
    EXPECT_EQ(payments.count("5"), 0u);
    EXPECT_EQ(payments.size(), 54u);
    // The municipalities are found through an index of the new rows.
    ASSERT_TRUE(t.ABERTURA(64));
    auto& wa = t.area(64);
    EXPECT_EQ(wa.reccount(), 5598u);
    ASSERT_TRUE(wa.seek("SP" + from_utf8("SÃO PAULO")));
    EXPECT_EQ(wa.trimmed("NROMUNI"), "7107");
  });
  // Once up to date, a start changes nothing; the office's later rows stay.
  with_tables("00", [&](storage::Tables& t) { add(t, 66, {{"COD", "21"}, {"DESCRICAO", "Outro"}}); });
  EXPECT_TRUE(install_reference_tables(arqdef(), reference_folder()).empty());
  with_tables("00", [&](storage::Tables& t) { EXPECT_EQ(rows(t, 66, "COD", "DESCRICAO").size(), 11u); });
}

TEST_F(ReferenceUpgradeTest, ATableHeldByAnotherTerminalWaitsForALaterStart) {
  storage::WorkArea held;
  ASSERT_TRUE(held.open(folder + "/TABPAIS.DBF", storage::DbfTable::Mode::Shared, "TABPAIS"));
  auto made = install_reference_tables(arqdef(), reference_folder());
  EXPECT_EQ(std::count(made.begin(), made.end(), "TABPAIS"), 0);
  EXPECT_EQ(std::count(made.begin(), made.end(), "TABMUNI"), 1);
  EXPECT_EQ(held.reccount(), 0u);
  held.close();
  EXPECT_EQ(install_reference_tables(arqdef(), reference_folder()), std::vector<std::string>{"TABPAIS"});
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    EXPECT_EQ(entry.path().filename().string().find("~"), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace tx::shell::testing
