// Income from abroad and the tax paid there, across the two models: the
// credit typed on the complete layout survives a trip to the simplified one.
#include <gtest/gtest.h>

#include "scenario_rig.hpp"

namespace tx::entry {
namespace {

using testing::figure;
using testing::kBox;
using testing::kLeave;
using testing::kIdentification;
using testing::Scenario;

const std::string kSalary = "{F1}{Tick}EMPRESA ALFA LTDA{Enter}50000{Enter}{Esc}{Tick}{Esc}";
// The carnê-leão sheet: January's cell of income from abroad opens its
// sources; one source with 10,000.00 in January (monthly window).
const std::string kAbroad = "{F2}{Tick}{Right}{Enter}{Tick}{Left}EMPRESA EXT{Enter}{Enter}{Tick}10000{Enter}{Tick}"
                            "{Esc}{Tick}{Esc}{Tick}{Esc}{Tick}{Esc}{Tick}";

// Company income 50,000.00 and 10,000.00 from abroad in January (carnê-leão
// 10,000.00 x 27.5 % - 790.58 = 1,959.42).
// Complete: income 60,000.00, no deductions, tax 60,000.00 x 27.5 % -
// 9,486.91 = 7,013.09; without the foreign income 50,000.00 x 22.5 % -
// 6,923.95 = 4,326.05; the credit is limited to 7,013.09 - 4,326.05 =
// 2,687.04 (3,000.00 typed); paid 1,959.42 + 2,687.04 = 4,646.46; to pay
// 2,366.63.
// Simplified: base 48,000.00, tax 3,876.05, no credit: to pay 3,876.05 -
// 1,959.42 = 1,916.63.
TEST(ScenarioAbroad, TaxPaidAbroadSurvivesAModelSwitch) {
  Scenario s;
  // Simplified layout first: "S" switches to the complete one; the first
  // field is the complementary tax, then the tax paid abroad.
  const std::string credit = "{F7}{Tick}S{Tick}{Tick}{Enter}{Tick}3000{Enter}" + kBox + "{Snap}{Esc}{Tick}{Esc}{Tick}";
  // Complete layout: through its fields to "Mudar para Simples".
  const std::string to_simplified = "{F7}{Tick}{Enter}{Tick}{Enter}{Tick}{Enter}{Tick}{Enter}{Tick}S{Tick}{Tick}{Snap}";
  const std::string back = "S{Tick}{Tick}{Snap}";
  s.sitting(kIdentification + kSalary + kAbroad + credit + to_simplified + back + kLeave);
  ASSERT_EQ(s.snaps.size(), 3u) << s.screen;
  EXPECT_EQ(figure(s.snaps[0], "Imposto pg. Exterior"), "2687.04") << s.snaps[0];
  EXPECT_EQ(figure(s.snaps[0], "IMPOSTO A PAGAR....."), "2366.63") << s.snaps[0];
  EXPECT_EQ(figure(s.snaps[1], "saldo do imposto  a  PAGAR 20"), "1916.63") << s.snaps[1];
  EXPECT_EQ(figure(s.snaps[2], "Imposto pg. Exterior"), "2687.04") << s.snaps[2];
  EXPECT_EQ(figure(s.snaps[2], "IMPOSTO A PAGAR....."), "2366.63") << s.snaps[2];
  EXPECT_EQ(s.saved({"I13_32", "I13_32D", "I13_36"}),
            (std::map<std::string, Decimal>{{"I13_32", Decimal::val("2687.04")},
                                            {"I13_32D", Decimal(3000)},
                                            {"I13_36", Decimal::val("2366.63")}}));
  // What the prints, the check and the export read of it is what the screens load.
  expect_read_equals_load(s.office, testing::kScenarioCpf);
}

}  // namespace
}  // namespace tx::entry
