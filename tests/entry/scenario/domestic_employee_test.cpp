// A domestic employee's social security (payment code 50) keyed month by
// month in the payments list: the monthly window shows the GPS paid and the
// employer's part, and the payment keeps the employer's part.
#include <gtest/gtest.h>

#include "scenario_rig.hpp"

namespace tx::entry {
namespace {

using testing::figure;
using testing::Scenario;

// GPS of 300.00 paid in each of the twelve months (20 % of a salary of
// 1,500.00); the employer's part of each is 300.00 / 0.20 x 0.12 = 180.00,
// in the year 12 x 180.00 = 2,160.00, the payment's total. The deduction
// is limited to 1,078.08: the payment's check puts 2,160.00 - 1,078.08 =
// 1,081.92 in its non-deductible part, and the complete model's
// "INSS empr.Domestico" is 1,078.08 (below the tax due on the salary).
TEST(ScenarioDomesticEmployee, MonthlyWindowShowsGpsAndKeepsTheEmployersPart) {
  Scenario s;
  std::string months;
  for (int m = 1; m <= 12; ++m) months += "300{Enter}{Down}{Left}";
  s.sitting("{F6}{Tick}NJOSE DA SILVA{Esc}{Tick}{Tick}{Esc}"
            "{F1}{Tick}EMPRESA ALFA LTDA{Enter}60000{Enter}{Esc}{Tick}{Esc}"
            "{F4}{Tick}{Esc}{Tick}{Enter}{Tick}{Down}{Down}{Enter}{Tick}MARIA DOMESTICA{Enter}50{Enter}" + testing::kBox +
            "{Home}{Right*4}{Alt-U}{Tick}" + months + "{Tick}{Snap}{Esc}{Tick}{Snap}{Esc}{Tick}{Esc}"
            "{F7}{Tick}S{Tick}{Tick}{Snap}" + testing::kLeave);
  ASSERT_EQ(s.snaps.size(), 3u) << s.screen;
  const std::string& window = s.snaps[0];
  EXPECT_NE(window.find("GPS"), std::string::npos) << window;
  EXPECT_NE(window.find("Patronal"), std::string::npos) << window;
  EXPECT_EQ(figure(window, "Dezembro", 30), "300.00") << window;
  EXPECT_EQ(figure(window, "Total     ", 14), "3600.00") << window;
  EXPECT_NE(testing::line_with(window, "Total     ").find("2.160,00"), std::string::npos) << window;
  EXPECT_NE(testing::line_with(s.snaps[1], "MARIA DOMESTICA").find("2.160,00"), std::string::npos) << s.snaps[1];
  EXPECT_EQ(figure(s.snaps[2], "INSS empr.Domestico"), "1078.08") << s.snaps[2];
  EXPECT_EQ(s.rows(6, {"I6_3", "I6_4", "I6_5", "I6_401", "I6_412"}),
            (std::vector<std::string>{"50|2160.00|1081.92|300.00|300.00"}));
  // What the prints, the check and the export read of it is what the screens load.
  expect_read_equals_load(s.office, testing::kScenarioCpf);
}

}  // namespace
}  // namespace tx::entry
