// A rural activity in Brazil keyed, saved, reopened and changed: its
// property, months, asset and debt stay in their lists after a save and
// after reopening, as they stay in the tax.
#include <gtest/gtest.h>

#include "scenario_rig.hpp"

namespace tx::entry {
namespace {

using testing::figure;
using testing::kBox;
using testing::kLeave;
using testing::Scenario;

// Rural activity "S" in Brazil "S".
const std::string kRuralIdentification = "{F6}{Tick}SSJOSE DA SILVA{Enter}10051980{Esc}{Tick}{Tick}{Esc}";
// The property: exploration 17, 100 %, condition 1, its name, place, area.
const std::string kProperty =
    "{F12}{Tick}{Tick}17{Enter}{Tick}100{Enter}{Tick}1{Enter}{Tick}FAZENDA BOA VISTA{Enter}MINAS{Enter}100{Enter}"
    "{Esc}{Tick}{Esc}{Tick}";
// The months as totals (Alt-A): January 50,000.00 / 20,000.00, February
// 30,000.00 / 10,000.00; Tab to the result.
const std::string kMonths = "{Alt-R}{Tick}R{Tick}{Alt-A}{Tick}50000{Enter}{Tick}20000{Enter}{Tick}30000{Enter}{Tick}"
                            "10000{Enter}{Tick}{Tab}{Tick}{Snap}{Esc}{Tick}{Esc}{Tick}";
// A tractor (code 11) worth 50,000.00 and a loan of 40,000.00 at the start
// of the year and 30,000.00 at its end.
const std::string kAssetAndDebt = "{Alt-R}{Tick}B{Tick}1{Enter}TRATOR{Enter}{Tick}11{Enter}" + kBox +
                                  "50000{Enter}{Tick}{Esc}{Tick}{Esc}{Tick}{Alt-R}{Tick}D{Tick}1{Enter}"
                                  "FINANCIAMENTO{Enter}{Tick}40000{Enter}{Tick}30000{Enter}{Tick}{Esc}{Tick}{Esc}{Tick}";

// Receipts 80,000.00, expenses 30,000.00: result I 50,000.00, no option for
// 20 % and no earlier loss, so the taxable result is 50,000.00 (I13_07);
// debts down by 10,000.00 is an amortisation (AMORUR) of 10,000.00, by
// 15,000.00 once the end-of-year balance is changed to 25,000.00.
TEST(ScenarioRural, KeyedSavedReopenedAndChanged) {
  Scenario s;
  s.sitting(kRuralIdentification + kProperty + kMonths + kAssetAndDebt + kLeave);
  ASSERT_EQ(s.snaps.size(), 1u) << s.screen;
  EXPECT_EQ(figure(s.snaps[0], "Resultado I", 70), "50000.00") << s.snaps[0];
  EXPECT_EQ(figure(s.snaps[0], "RESULTADO TRIBUTAVEL", 40), "50000.00") << s.snaps[0];
  EXPECT_EQ(s.rows(16, {"ATV_BRASIL", "I2R_01"}), std::vector<std::string>{"S|FAZENDA BOA VISTA"});
  EXPECT_EQ(s.rows(17, {"ATV_BRASIL", "I8R_1", "I8R_2"}), std::vector<std::string>{"S|TRATOR|50000.00"});
  EXPECT_EQ(s.rows(18, {"ATV_BRASIL", "I9R_1", "I9R_3"}), std::vector<std::string>{"S|FINANCIAMENTO|30000.00"});
  EXPECT_EQ(s.saved({"I13_07", "AMORUR"}),
            (std::map<std::string, Decimal>{{"I13_07", Decimal(50000)}, {"AMORUR", Decimal(10000)}}));

  // Reopened: every list shows its row, also after Alt-W inside the list;
  // the debt's end-of-year balance is changed.
  s.sitting("{F12}{Tick}{Tick}{Snap}{Alt-W}{Tick}{Tick}{Snap}{Esc}{Tick}{Esc}{Tick}"
            "{Alt-R}{Tick}B{Tick}{Snap}{Esc}{Tick}{Esc}{Tick}"
            "{Alt-R}{Tick}D{Tick}{Snap}{Right}{Right}{Right}25000{Enter}{Tick}{Snap}" + kLeave);
  ASSERT_EQ(s.snaps.size(), 5u) << s.screen;
  EXPECT_NE(s.snaps[0].find("FAZENDA BOA VISTA"), std::string::npos) << s.snaps[0];
  EXPECT_NE(s.snaps[1].find("FAZENDA BOA VISTA"), std::string::npos) << s.snaps[1];
  EXPECT_NE(s.snaps[2].find("TRATOR"), std::string::npos) << s.snaps[2];
  EXPECT_NE(s.snaps[3].find("FINANCIAMENTO"), std::string::npos) << s.snaps[3];
  EXPECT_NE(s.snaps[4].find("25.000,00"), std::string::npos) << s.snaps[4];
  EXPECT_EQ(s.rows(16, {"ATV_BRASIL", "I2R_01"}), std::vector<std::string>{"S|FAZENDA BOA VISTA"});
  EXPECT_EQ(s.rows(18, {"ATV_BRASIL", "I9R_1", "I9R_3"}), std::vector<std::string>{"S|FINANCIAMENTO|25000.00"});
  EXPECT_EQ(s.saved({"I13_07", "AMORUR"}),
            (std::map<std::string, Decimal>{{"I13_07", Decimal(50000)}, {"AMORUR", Decimal(15000)}}));
  // What the prints, the check and the export read of it is what the screens load.
  expect_read_equals_load(s.office, testing::kScenarioCpf);
}

}  // namespace
}  // namespace tx::entry
