// The people of the open declaration: their numbers, and a dependant
// deleted with everything that is hers, the people after her numbered again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "declaration_fixture.hpp"
#include "entry/store/declaration_people.hpp"

using namespace tx;
using namespace tx::entry;
using namespace tx::entry::testing;

namespace {

// Live rows of a working copy as "field|field" lines.
std::vector<std::string> rows(storage::Tables& t, int table, const std::vector<std::string>& fields) {
  std::vector<std::string> out;
  storage::WorkArea& wa = t.area(table + 20);
  for (std::uint32_t r = 1; r <= wa.reccount(); ++r) {
    wa.go(r);
    if (wa.deleted()) continue;
    std::string line;
    for (const auto& f : fields) line += (line.empty() ? "" : "|") + ALLTRIM(std::string(wa.table().raw(wa.table().field_index(f))));
    out.push_back(line);
  }
  return out;
}

struct People : ::testing::Test {
  Office office;
  Terminal term{office, "01"};
  OpenDeclaration d;
  void SetUp() override {
    d.cpf = "52998224725";
    ASSERT_TRUE(term.store.INIC_VAR(d, Source::New, true));
  }
  void TearDown() override { term.store.discard(d); }
};

// Rows without a number take their place in the list; a place already
// taken by an imported number gives the next number after the highest.
TEST_F(People, NumbersArePlacesInTheList) {
  add_row(term.t, 3, {{"NOMEDEPEN", "ANA"}, {"CODIDEPEN", "21"}});
  add_row(term.t, 3, {{"NOMEDEPEN", "BIA"}, {"CODIDEPEN", "21"}, {"NRODEPEN", "3"}});
  add_row(term.t, 3, {{"NOMEDEPEN", "CAIO"}, {"CODIDEPEN", "99"}});
  add_row(term.t, 3, {{"NOMEDEPEN", "DORA"}, {"CODIDEPEN", "100"}});
  number_people(term.t.area(kPeopleArea));
  EXPECT_EQ(rows(term.t, 3, {"NOMEDEPEN", "NRODEPEN"}),
            (std::vector<std::string>{"ANA|1", "BIA|3", "CAIO|4", "DORA|5"}));
}

// The dependant with income lines, a carnê-leão row, a capital gain with
// two cost lines and a variable-income row is deleted with all of them;
// her payment goes, the payment of the person after her comes down to her
// number, and another taxpayer's-like row of someone else stays.
TEST_F(People, ADependantGoesWithWhatIsHers) {
  const std::string ana = "11144477735", bruno = "22233344405";
  add_row(term.t, 3, {{"NOMEDEPEN", "ANA"}, {"CODIDEPEN", "21"}, {"CPFDEPEN", ana}});
  add_row(term.t, 3, {{"NOMEDEPEN", "BRUNO"}, {"CODIDEPEN", "21"}, {"CPFDEPEN", bruno}});
  add_row(term.t, 3, {{"NOMEDEPEN", "MARIA"}, {"CODIDEPEN", "99"}});
  number_people(term.t.area(kPeopleArea));
  add_row(term.t, 2, {{"I1_1", "D"}, {"I1_8", ana}, {"I1_4", "5000"}});
  add_row(term.t, 2, {{"I1_1", "D"}, {"I1_8", bruno}, {"I1_4", "100"}});
  add_row(term.t, 2, {{"I1_1", "J"}, {"I1_4", "60000"}});
  add_row(term.t, 12, {{"CPFdepen", ana}, {"I2_101", "10"}});
  add_row(term.t, 7, {{"CPFALIEN", ana}, {"BEM_NRO", "4"}, {"TIPO_BEM", "1"}});
  add_row(term.t, 8, {{"BEM_NRO", "4"}, {"VALOR_CUST", "100"}});
  add_row(term.t, 8, {{"BEM_NRO", "4"}, {"VALOR_CUST", "200"}});
  add_row(term.t, 8, {{"BEM_NRO", "5"}, {"VALOR_CUST", "300"}});
  add_row(term.t, 7, {{"CPF_DEPE", ana}, {"RVAR_NRO", "1"}, {"TIPO_BEM", "4"}});
  add_row(term.t, 6, {{"I6_3", "1"}, {"I6_6", "1"}, {"I6_4", "3000"}});
  add_row(term.t, 6, {{"I6_3", "1"}, {"I6_6", "2"}, {"I6_4", "2000"}});
  add_row(term.t, 6, {{"I6_3", "30"}, {"I6_6", "3"}, {"I6_4", "1200"}});
  add_row(term.t, 6, {{"I6_3", "10"}, {"I6_6", "0"}, {"I6_4", "700"}});

  const PersonData found = person_data(areas_of(term.t), ana);
  EXPECT_EQ(person_data_text(found), "Rend. P.Juridica, Rend. P.Fisica, Ganho Capital, Rend. Variavel ");
  ASSERT_TRUE(remove_person(areas_of(term.t), 1));

  EXPECT_EQ(rows(term.t, 3, {"NOMEDEPEN", "NRODEPEN"}), (std::vector<std::string>{"BRUNO|1", "MARIA|2"}));
  EXPECT_EQ(rows(term.t, 2, {"I1_1", "I1_4"}), (std::vector<std::string>{"D|100.00", "J|60000.00"}));
  EXPECT_TRUE(rows(term.t, 12, {"CPFdepen"}).empty());
  EXPECT_TRUE(rows(term.t, 7, {"CPFALIEN"}).empty());
  EXPECT_EQ(rows(term.t, 8, {"BEM_NRO", "VALOR_CUST"}), std::vector<std::string>{"5|300.00"});
  EXPECT_EQ(rows(term.t, 6, {"I6_3", "I6_6", "I6_4"}),
            (std::vector<std::string>{"1|1|2000.00", "30|2|1200.00", "10|0|700.00"}));
  // Nothing is left to find.
  EXPECT_FALSE(person_data(areas_of(term.t), ana).any());
}

// People after the one deleted take their new numbers wherever they are
// referred to by number: an heir's shares (table 20) follow her, the shares
// of the one deleted go with her.
TEST_F(People, TheHeirsSharesFollowTheirNewNumbers) {
  add_row(term.t, 3, {{"NOMEDEPEN", "ANA"}, {"CODIDEPEN", "21"}});
  add_row(term.t, 3, {{"NOMEDEPEN", "CARLOS"}, {"CODIDEPEN", "100"}});
  add_row(term.t, 3, {{"NOMEDEPEN", "DORA"}, {"CODIDEPEN", "100"}});
  number_people(term.t.area(kPeopleArea));
  add_row(term.t, 20, {{"REFEREN", "10"}, {"NRODEPEN", "2"}, {"PERCENT", "40"}});
  add_row(term.t, 20, {{"REFEREN", "10"}, {"NRODEPEN", "3"}, {"PERCENT", "60"}});
  ASSERT_TRUE(remove_person(areas_of(term.t), 2));  // Carlos
  EXPECT_EQ(rows(term.t, 3, {"NOMEDEPEN", "NRODEPEN"}), (std::vector<std::string>{"ANA|1", "DORA|2"}));
  EXPECT_EQ(rows(term.t, 20, {"NRODEPEN", "PERCENT"}), std::vector<std::string>{"2|60.00"});
}

}  // namespace
