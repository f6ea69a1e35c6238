// The assets and debts screen keyed as an operator does: the lists' own
// Alt keys (renumbering, the copy added to a description, the row
// clipboard pasted into the notes, the zoomed screens, the investments list
// and the maintenance expenses made again) reach the lists, not the hot
// letters of the declaration's menu bar (Alt-R is also "Rural", Alt-J
// "p.Jur", Alt-B "Bens", Alt-C "Cálculo").
#include <gtest/gtest.h>

#include "scenario_rig.hpp"

namespace tx::entry {
namespace {

using testing::kBox;
using testing::kLeave;
using testing::Scenario;

// A new taxpayer; screen 5 with two assets: item 1 "CASA A" worth 1,000.00
// at the end of 2012 and item 5 "CARRO B". The cursor ends on the second
// row's value column.
const std::string kTwoAssets =
    "{F6}{Tick}NJOSE DA SILVA{Esc}{Tick}{Tick}{Esc}{F5}{Tick}"
    "1{Enter}CASA A{Enter}1000{Enter}{Down}{Home}5{Enter}CARRO B{Enter}";

// Alt-R on the item column renumbers the items after the row; Alt-M on the
// first description and Alt-J on the second add the copy to its end.
TEST(ScenarioAssets, RenumberAndTheCopyAddedToADescription) {
  Scenario s;
  s.sitting(kTwoAssets + "{Up}{Home}{Alt-R}{Tick}{Snap}S{Tick}{Right}{Alt-M}{Down}{Alt-J}{Tick}{Snap}S{Tick}{Esc}{Tick}{Esc}{Tick}" +
            kLeave);
  ASSERT_EQ(s.snaps.size(), 2u) << s.screen;
  EXPECT_NE(s.snaps[0].find("Reorganiza os nros dos Bens/dividas após esse Item?"), std::string::npos) << s.snaps[0];
  EXPECT_NE(s.snaps[1].find("Essa opção acrescenta os dados copiados com ALT M"), std::string::npos) << s.snaps[1];
  EXPECT_EQ(s.rows(4, {"I7_1", "I7_2", "I7_3"}),
            (std::vector<std::string>{"1|CASA A|1000.00", "2|CARRO B CASA A|"}));
  // What the prints, the check and the export read of it is what the screens load.
  expect_read_equals_load(s.office, testing::kScenarioCpf);
}

// Alt-Up gathers the first description and its value, Alt-End hands them
// to the clipboard; Alt-Down in the notes pastes one note per line.
TEST(ScenarioAssets, TheRowClipboardPastedIntoTheNotes) {
  Scenario s;
  s.sitting(kTwoAssets + "{Up}{Home}{Right}{Alt-Up}{Right}{Alt-Up}{Alt-End}{F11}{Tick}{Esc}{Tick}"
                         "{Alt-Down}{Tick}{Esc}{Tick}{Esc}{Tick}" + kLeave);
  EXPECT_EQ(s.rows(11, {"OBSERV", "CODERR"}), (std::vector<std::string>{"CASA A|0", "1000.00|0"}));
}

// Alt-Z on the assets opens screen 22 with the assets at full height (the
// description first); there Alt-X goes to screen 23 with the same list and
// its own key back to screen 5. Alt-X on the debts zooms the debts.
TEST(ScenarioAssets, AltZAndAltXZoomTheListThatRuns) {
  Scenario s;
  s.sitting(kTwoAssets + "{Alt-Z}{Tick}{Snap}{Alt-X}{Tick}{Snap}{Alt-X}{Tick}{Snap}{Tab}{Alt-X}{Tick}{Snap}{Esc}{Tick}" +
            kLeave);
  ASSERT_EQ(s.snaps.size(), 4u) << s.screen;
  struct Seen {
    std::size_t snap;
    const char* text;
    bool shown;
  };
  const Seen seen[] = {
      // Screen 22: the assets alone, at full height, the description first.
      {0, "(8)DECLARAÇÃO DE BENS", true},
      {0, "Discriminação, data da aquis. e venda", true},
      {0, "DÍVIDAS E ONUS REAIS", false},
      // Screen 23: the assets alone, in the columns of screen 5.
      {1, "(8)DECLARAÇÃO DE BENS", true},
      {1, "CARRO B", true},
      {1, "Discriminação, data da aquis. e venda", false},
      // Back on screen 5: both lists.
      {2, "DECLARAÇÃO DE BENS", true},
      {2, "DÍVIDAS E ONUS REAIS", true},
      // From the debts: screen 23 with the debts.
      {3, "(9)DÍVIDAS E ÔNUS REAIS", true},
      {3, "CARRO B", false},
  };
  for (const Seen& x : seen)
    EXPECT_EQ(s.snaps[x.snap].find(x.text) != std::string::npos, x.shown) << x.text << "\n" << s.snaps[x.snap];
}

// Alt-F6 on the assets opens the investments list; what is typed there
// reaches the exempt savings income (I3_08) when it closes.
TEST(ScenarioAssets, AltF6OpensTheInvestmentsList) {
  Scenario s;
  s.sitting(kTwoAssets + "{Alt-F6}{Tick}{Snap}BANCO X{Enter}250{Enter}{Tick}{Snap}{Esc}{Tick}{Esc}{Tick}{Esc}{Tick}" +
            kLeave);
  ASSERT_EQ(s.snaps.size(), 2u) << s.screen;
  EXPECT_NE(s.snaps[0].find("Fonte do Rendimento"), std::string::npos) << s.snaps[0];
  // The totals under the list follow what is typed.
  EXPECT_EQ(testing::figure(s.snaps[1], "Totais", 40), "250.00") << s.snaps[1];
  EXPECT_EQ(s.rows(14, {"DESCRICAO", "POUPANCA"}), std::vector<std::string>{"BANCO X|250.00"});
  EXPECT_EQ(s.saved({"I3_08"})["I3_08"], Decimal(250));
}


// The maintenance expenses of the balance screen are made from the assets
// the first time (a tenth a year of an apartment's value, by month); after
// the value changed, Alt-B in the list makes them again: 12,000.00 gives
// 100.00 a month, 24,000.00 gives 200.00, a year of them 2,400.00.
TEST(ScenarioAssets, AltBMakesTheMaintenanceExpensesAgainFromTheAssets) {
  Scenario s;
  {
    storage::WorkArea codes;
    ASSERT_TRUE(codes.open((s.office.root / "PROG" / "CODBENS.DBF").string(), storage::DbfTable::Mode::Exclusive, "C"));
    for (codes.go_top(); !codes.eof(); codes.skip(1))
      if (codes.get_number("CODBEM") == Decimal(11)) codes.replace_text("DESPBEM", "Condominio e IPTU");
    ASSERT_TRUE(codes.commit());
    codes.close();
  }
  const std::string balance_list = "{F7}{Tick}{Tab}{Tick}{Tick}{Enter}{Tick}{Enter}{Tick}{Enter}{Tick}{Ctrl-Enter}{Tick}";
  s.sitting("{F6}{Tick}NJOSE DA SILVA{Esc}{Tick}{Tick}{Esc}{F5}{Tick}1{Enter}APARTAMENTO{Enter}{Right}12000{Enter}"
            "11{Enter}" + kBox + balance_list + "{Snap}{Esc}{Tick}{Esc}{Tick}{Esc}{Tick}" + kLeave);
  ASSERT_EQ(s.snaps.size(), 1u) << s.screen;
  EXPECT_NE(s.snaps[0].find("Tecle ALT B"), std::string::npos) << s.snaps[0];
  EXPECT_EQ(s.rows(10, {"DESCDESP", "VALODESP"}), std::vector<std::string>{"Condominio e IPTU|100.00"});
  s.sitting("{F5}{Tick}{Right*3}24000{Enter}{Tick}" + balance_list + "{Alt-B}{Tick}{Esc}{Tick}{Esc}{Tick}{Esc}{Tick}" + kLeave);
  EXPECT_EQ(s.rows(10, {"DESCDESP", "VALODESP"}), std::vector<std::string>{"Condominio e IPTU|200.00"});
  EXPECT_EQ(s.saved({"DESPNAO"})["DESPNAO"], Decimal(2400));
}

}  // namespace
}  // namespace tx::entry
