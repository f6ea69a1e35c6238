// Screen 1 as an operator keys a salary: the totals block under the list
// follows each cell typed, exempt and exclusively taxed lines included.
#include <gtest/gtest.h>

#include "scenario_rig.hpp"

namespace tx::entry {
namespace {

using testing::figure;
using testing::kLeave;
using testing::Scenario;

// Income 60,000.00, social security 6,000.00, withheld 5,000.00, 13th
// salary 4,000.00, profits 3,000.00 (exempt) and interest on own capital
// 2,000.00 (column 24, exclusively taxed). The block, read while the list
// still runs: company income 60,000.00; 13th 4,000.00; exempt 3,000.00;
// taxed at source 4,000.00 + 2,000.00 less the 13th = 2,000.00; withheld
// 5,000.00; social security 6,000.00.
TEST(ScenarioCompanyIncome, TheTotalsBlockFollowsEachCell) {
  Scenario s;
  s.sitting("{F6}{Tick}NJOSE DA SILVA{Esc}{Tick}{Tick}{Esc}"
            "{F1}{Tick}EMPRESA ALFA LTDA{Enter}60000{Enter}{Tick}{Snap}6000{Enter}5000{Enter}4000{Enter}3000{Enter}"
            "{Right*17}2000{Enter}{Tick}{Snap}{Esc}{Tick}{Esc}" + kLeave);
  ASSERT_EQ(s.snaps.size(), 2u) << s.screen;
  EXPECT_EQ(figure(s.snaps[0], "Pessoa Jurídica", 16), "60000.00") << s.snaps[0];
  const std::string& page = s.snaps[1];
  EXPECT_EQ(figure(page, "Pessoa Jurídica", 16), "60000.00") << page;
  EXPECT_EQ(figure(page, "13ro Salário", 16), "4000.00") << page;
  EXPECT_EQ(figure(page, "Isentos", 26), "3000.00") << page;
  EXPECT_EQ(figure(page, "Tributado Fonte", 18), "2000.00") << page;
  EXPECT_EQ(figure(page, "Rec. Fonte", 14), "5000.00") << page;
  EXPECT_EQ(figure(page, "Prev./INSS", 14), "6000.00") << page;
}

// The calculation screen's hint names the key that switches the model, and
// the key does it: Alt-M to the complete layout and back.
TEST(ScenarioCompanyIncome, TheModelKeyTheHintNamesSwitchesTheModel) {
  Scenario s;
  s.sitting("{F6}{Tick}NJOSE DA SILVA{Esc}{Tick}{Tick}{Esc}{F1}{Tick}EMPRESA ALFA LTDA{Enter}60000{Enter}{Esc}{Tick}{Esc}"
            "{F7}{Tick}{Snap}{Alt-M}{Tick}{Tick}{Snap}{Alt-M}{Tick}{Tick}{Snap}" + kLeave);
  ASSERT_EQ(s.snaps.size(), 3u) << s.screen;
  EXPECT_NE(s.snaps[0].find("Declaração Simplificada"), std::string::npos) << s.snaps[0];
  EXPECT_NE(s.snaps[0].find("Alt M=Muda para completo"), std::string::npos) << s.snaps[0];
  EXPECT_NE(s.snaps[1].find("Base de cálculo"), std::string::npos) << s.snaps[1];
  EXPECT_NE(s.snaps[1].find("Alt M=Muda p/simplificado"), std::string::npos) << s.snaps[1];
  EXPECT_NE(s.snaps[2].find("Declaração Simplificada"), std::string::npos) << s.snaps[2];
  EXPECT_EQ(s.rows(9, {"USAPADRAO"}), std::vector<std::string>{"S"});
}

// F10 is the balance from inside a list or a form, as from the bar (not the
// key that opens the menu bar), like the other screens' function keys.
TEST(ScenarioCompanyIncome, F10FromAListOrAFormOpensTheBalance) {
  Scenario s;
  s.sitting("{F6}{Tick}NJOSE DA SILVA{Esc}{Tick}{Tick}{Esc}{F1}{Tick}EMPRESA ALFA LTDA{Enter}{F10}{Tick}{Snap}"
            "{F6}{Tick}{F10}{Tick}{Snap}{Esc}{Tick}{Esc}" + kLeave);
  ASSERT_EQ(s.snaps.size(), 2u) << s.screen;
  for (const std::string& page : s.snaps) EXPECT_NE(page.find("R E C E I T A S"), std::string::npos) << page;
}

// Ins on a company's line asks to insert before it; the lines from there on
// move one down and the freed line keeps its kind ("J").
TEST(ScenarioCompanyIncome, InsertsALineBeforeTheCurrentOne) {
  Scenario s;
  s.sitting("{F6}{Tick}NJOSE DA SILVA{Esc}{Tick}{Tick}{Esc}{F1}{Tick}EMPRESA A{Enter}1000{Enter}{Down}{Ctrl-Home}{Home}"
            "EMPRESA B{Enter}2000{Enter}{Ins}{Tick}{Snap}S{Tick}{Tick}{Esc}{Tick}{Esc}" + kLeave);
  ASSERT_EQ(s.snaps.size(), 1u) << s.screen;
  EXPECT_NE(s.snaps[0].find("Insere uma linha ANTES desse Item?"), std::string::npos) << s.snaps[0];
  EXPECT_EQ(s.rows(2, {"I1_1", "I1_2", "I1_4"}),
            (std::vector<std::string>{"J|EMPRESA A|1000.00", "J||0.00", "J|EMPRESA B|2000.00"}));
}

}  // namespace
}  // namespace tx::entry
