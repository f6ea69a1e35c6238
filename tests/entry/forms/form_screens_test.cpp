// The screens built of more than one form: the direct donation (its limit
// and the payment row it adds) and the company-income screen (its lists in
// order, the dependants' lists passed over, the totals block).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <random>

#include "base/codepage.hpp"
#include "entry/forms/form_recompute.hpp"
#include "form_rig.hpp"
#include "items/item_editor.hpp"
#include "platform/keys.hpp"
#include "storage/layout.hpp"
#include "storage/tables.hpp"

namespace tx::entry::testing {
namespace {

namespace fs = std::filesystem;
using V = std::vector<std::string>;

struct ScreensFixture : FormTablesFixture {
  ScreensFixture() : FormTablesFixture({2, 6}) {}
};

TEST_F(ScreensFixture, DonationAboveTheAvailableAmountIsRefusedAndAnAcceptedOneIsAPayment) {
  r.rec.set_number("DOACAO_DIRETA", Decimal(300));
  const int k = r.run(4, 44, "1500{Enter}200{Enter}{Tab}");
  EXPECT_EQ(k, key::kTab);
  EXPECT_EQ(r.boxes, (std::vector<V>{{"Valor acima do limite da doação! Confira."_cp}}));
  storage::WorkArea& pay = tables.area(26);
  pay.go_top();
  ASSERT_FALSE(pay.eof());
  EXPECT_EQ(TRIM(std::string(pay.get_text("I6_1"))), "Nacional");
  EXPECT_EQ(TRIM(std::string(pay.get_text("I6_2"))), "99.999.999/9999-99");
  EXPECT_EQ(pay.get_number("I6_3"), Decimal(39));
  EXPECT_EQ(pay.get_number("I6_4"), Decimal(200));
  pay.skip(1);
  EXPECT_TRUE(pay.eof());
}

TEST_F(ScreensFixture, DonationLeftWithEscAddsNothing) {
  r.rec.set_number("DOACAO_DIRETA", Decimal(300));
  EXPECT_EQ(r.run(4, 44, "1100{Esc}"), key::kEsc);
  tables.area(26).go_top();
  EXPECT_TRUE(tables.area(26).eof());
}

TEST_F(ScreensFixture, NoAmountAvailableForADonation) {
  EXPECT_EQ(r.run(4, 44, ""), key::kEsc);
  EXPECT_EQ(r.boxes, (std::vector<V>{{"Não ha valor disponível para a doação direta na declaração"_cp}}));
}

TEST_F(ScreensFixture, CompanyIncomeWithoutDependantsLeavesAfterTheTitularsLists) {
  r.rec.set_number("NISENTIT", Decimal::val("1234.56"));
  r.rec.set_number("I13_01", Decimal(50000));
  // Tab on item 11 runs item 12; Tab there passes over 13 and 14 and leaves.
  EXPECT_EQ(r.run(1, 11, "{Tab}{Tab}"), key::kTab);
  EXPECT_EQ(r.row(21).substr(2, 16), "Isentos         ");
  EXPECT_EQ(r.row(21).substr(19, 11), "   1.234,56");
  EXPECT_EQ(r.row(17).substr(19, 11), "  50.000,00");
  // Shift+Tab on the first list leaves the screen at once.
  EXPECT_EQ(r.run(1, 11, "{Shift-Tab}"), key::kShiftTab);
  // Esc on the second list leaves too.
  EXPECT_EQ(r.run(1, 12, "{Esc}"), key::kEsc);
}

// In an exit declaration the titular's company income has a last column,
// the date the departure was told to the payer (DT_LC); in another there is
// none after "Outros Tributado".
TEST_F(ScreensFixture, CompanyIncomeOfAnExitDeclarationHasTheDepartureColumn) {
  for (const char* exit : {"S", "N"}) {
    r.rec.set_text("DECSAIDA", exit);
    EXPECT_EQ(r.run(1, 11, "{Ctrl-End}{Esc}"), key::kEsc);
    std::string headings;
    for (int row = 0; row < 25; ++row) headings += r.row(row);
    EXPECT_EQ(headings.find("Comun. Saida") != std::string::npos, exit[0] == 'S') << exit;
    EXPECT_NE(headings.find("Outros Tributado"), std::string::npos) << exit;
  }
}

TEST_F(ScreensFixture, CompanyIncomeWithDependantsRunsTheirLists) {
  r.rec.set_number("N_DEPEN", Decimal(1));  // the dependants counted by the last recompute
  EXPECT_EQ(r.run(1, 11, "{Tab}{Tab}{Tab}{Shift-Tab}{Esc}"), key::kEsc);
}

TEST_F(ScreensFixture, MaintenanceCostsOfTheAssetsAreAYearOfTheMonthlyOnes) {
  open_copy(10);
  storage::WorkArea& costs = tables.area(30);
  for (int v : {100, 50}) {
    ASSERT_TRUE(costs.append_blank());
    costs.replace_text("CPF", "52998224725");
    costs.replace_number("VALODESP", Decimal(v));
    ASSERT_TRUE(costs.commit());
  }
  // Ctrl+Enter means nothing on another field; on DESPNAO it opens the list.
  r.run(10, 72, "{Ctrl-Enter}{Enter}{Enter}{Enter}{Ctrl-Enter}{Esc}{Esc}");
  EXPECT_EQ(r.rec.number("DESPNAO"), Decimal(1800));
  EXPECT_EQ(r.rec.number("DESPESA"), Decimal(1800));
  EXPECT_EQ(r.row(6).substr(64, 14), "      1.800,00");
  EXPECT_EQ(r.row(15).substr(43, 12), "Déficit de  "_cp.str());
}

TEST_F(ScreensFixture, FiguresComeFromTheTaxEngine) {
  storage::WorkArea& income = tables.area(22);
  ASSERT_TRUE(income.append_blank());
  income.replace_text("CPF", "52998224725");
  income.replace_text("I1_1", "J");
  income.replace_number("I1_4", Decimal(50000));
  income.replace_number("I1_5", Decimal(1200));
  ASSERT_TRUE(income.commit());
  std::vector<std::string> errors;
  r.ctx.recompute = form_recompute(
      tables, [] { return Date::ymd(2014, 3, 10); }, {}, [&](const std::string& e) { errors.push_back(e); });
  r.run(1, 11, "{Esc}");
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(r.rec.number("I13_01"), Decimal(50000));
  EXPECT_EQ(r.rec.number("I13_27"), Decimal(1200));
  EXPECT_EQ(r.row(17).substr(19, 11), "  50.000,00");
  EXPECT_EQ(r.row(17).substr(56, 10), "  1.200,00");
}

}  // namespace
}  // namespace tx::entry::testing
