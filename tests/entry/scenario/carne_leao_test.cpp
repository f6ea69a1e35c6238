// A self-employed person's carnê-leão keyed month by month: receipts from
// individuals and a cash book whose expenses exceed January's receipts.
#include <gtest/gtest.h>

#include "scenario_rig.hpp"

namespace tx::entry {
namespace {

using testing::figure;
using testing::kLeave;
using testing::kIdentification;
using testing::Scenario;

// On the sheet (individual mode), January's cell of a column opens its
// sources; one source with its months in the monthly window.
std::string source(const std::string& name, const std::string& months) {
  return "{Enter}{Tick}{Left}" + name + "{Enter}{Enter}{Tick}" + months + "{Esc}{Tick}{Esc}{Tick}";
}

// Receipts: January 2,000.00, February 6,000.00; cash book: January
// 5,000.00, February 1,000.00. January uses 2,000.00 of its expenses and
// carries 3,000.00: no tax. February: 6,000.00 - (1,000.00 + 3,000.00) =
// 2,000.00, tax 2,000.00 x 7.5 % - 128.31 = 21.69 (without the carry
// 5,000.00 would give 584.42). The sheet shows it as soon as the sources'
// list is closed.
TEST(ScenarioCarneLeao, CashBookAboveTheMonthsReceiptsGoesOn) {
  Scenario s;
  const std::string sheet = "{F2}{Tick}" + source("CLIENTES", "2000{Enter}{Down}{Left}6000{Enter}") + "{Right}{Right}" +
                            source("ALUGUEL DO CONSULTORIO", "5000{Enter}{Down}{Left}1000{Enter}") +
                            "{Snap}{Esc}{Tick}{Esc}{Tick}";
  s.sitting(kIdentification + sheet + kLeave);
  ASSERT_EQ(s.snaps.size(), 1u) << s.screen;
  const std::string& page = s.snaps[0];
  EXPECT_NE(testing::line_with(page, "01-Jan").find("2.000,00│           │   5.000,00"), std::string::npos) << page;
  EXPECT_NE(testing::line_with(page, "02-Fev").find("6.000,00│           │   1.000,00"), std::string::npos) << page;
  EXPECT_NE(testing::line_with(page, "02-Fev").find("21,69"), std::string::npos) << page;
  EXPECT_EQ(testing::line_with(page, "01-Jan").find(",69"), std::string::npos) << page;
  EXPECT_EQ(s.saved({"I13_29"}), (std::map<std::string, Decimal>{{"I13_29", Decimal::val("21.69")}}));
  // What the prints, the check and the export read of it is what the screens load.
  expect_read_equals_load(s.office, testing::kScenarioCpf);
}

}  // namespace
}  // namespace tx::entry
