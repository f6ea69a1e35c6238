// An employee's family keyed from the first screen to the calculation: the
// salary, two children in school, a doctor with a reimbursement and a
// private pension, seen in both models.
#include <gtest/gtest.h>

#include "scenario_rig.hpp"

namespace tx::entry {
namespace {

using testing::figure;
using testing::kIdentification;
using testing::Scenario;

// The salary: 60,000.00 with 6,000.00 of social security, 5,000.00 of tax
// withheld and a 13th salary of 4,000.00.
const std::string kSalary = "{F1}{Tick}EMPRESA ALFA LTDA{Enter}60000{Enter}6000{Enter}5000{Enter}4000{Enter}{Esc}{Tick}{Esc}";
// Two children (code 21), numbered 1 and 2 in the order typed; each code
// shows its description in a box (Enter closes it).
const std::string kChildren =
    "{F4}{Tick}ANA DA SILVA{Enter}21{Enter}" + testing::kBox + "01032005{Enter}11144477735{Enter}"
    "BRUNO DA SILVA{Enter}21{Enter}" + testing::kBox + "15082008{Enter}22233344405{Enter}";
// Education: 4,000.00 for Ana (person 1), 2,500.00 for Bruno (person 2);
// the doctor 5,000.00 of which 1,000.00 reimbursed; a private pension of
// 8,000.00.
const std::string kPayments = "{Esc}{Tab}{Tick}{Tab}{Tick}" + testing::payment("ESCOLA BETA", 1, 1, "4000") +
                              testing::payment("ESCOLA BETA", 1, 2, "2500") + testing::payment("DR CARLOS", 10, 0, "5000", "1000") +
                              testing::payment("PREVI SEGUROS", 36, 0, "8000") + "{Esc}{Tick}{Esc}";

// Hand-worked, complete model:
//   income 60,000.00 (I13_08)
//   social security 6,000.00; private pension 8,000.00 limited to 12 % of
//   60,000.00 = 7,200.00; dependants 2 x 2,063.64 = 4,127.28; education
//   per person: Ana min(4,000.00; 3,230.46) = 3,230.46, Bruno 2,500.00,
//   together 5,730.46; medical 5,000.00 - 1,000.00 = 4,000.00
//   deductions 6,000.00 + 7,200.00 + 4,127.28 + 5,730.46 + 4,000.00 = 27,057.74
//   base 60,000.00 - 27,057.74 = 32,942.26
//   tax 32,942.26 x 15 % - 3,847.22 = 1,094.119 -> 1,094.12
//   withheld 5,000.00: to receive 3,905.88
// Simplified model: discount 20 % of 60,000.00 = 12,000.00 (below the cap
// 15,197.02); base 48,000.00; tax 48,000.00 x 22.5 % - 6,923.95 = 3,876.05;
// to receive 5,000.00 - 3,876.05 = 1,123.95.
TEST(ScenarioFamily, TwoChildrenInSchoolMedicalAndPensionInBothModels) {
  Scenario s;
  s.sitting(kIdentification + kSalary + kChildren + kPayments + "{F7}{Tick}{Snap}" + testing::kLeave);
  ASSERT_EQ(s.snaps.size(), 1u) << s.screen;
  const std::string simplified = s.snaps[0];
  EXPECT_EQ(figure(simplified, "TOTAL DOS RENDIMENTOS ................08"), "60000.00") << simplified;
  EXPECT_EQ(figure(simplified, "Desconto Simplificado                       09"), "12000.00") << simplified;
  EXPECT_EQ(figure(simplified, "TOTAL DO IMPOSTO DEVIDO ..............12"), "3876.05") << simplified;
  EXPECT_EQ(figure(simplified, "saldo do imposto  a  RECEBER 22"), "1123.95") << simplified;

  // The people are numbered 1 and 2 in the "N." column.
  s.sitting("{F4}{Tick}{Snap}" + testing::kLeave);
  ASSERT_EQ(s.snaps.size(), 1u) << s.screen;
  EXPECT_NE(s.snaps[0].find(" 1│ANA DA SILVA"), std::string::npos) << s.snaps[0];
  EXPECT_NE(s.snaps[0].find(" 2│BRUNO DA SILVA"), std::string::npos) << s.snaps[0];

  // The complete model: "S" in the model field of the calculation.
  s.sitting("{F7}{Tick}S{Tick}{Tick}{Snap}" + testing::kLeave);
  ASSERT_EQ(s.snaps.size(), 1u) << s.screen;
  const std::string complete = s.snaps[0];
  EXPECT_EQ(figure(complete, "Prev.Privada/FAPI"), "7200.00") << complete;
  EXPECT_EQ(figure(complete, "Dependentes"), "4127.28") << complete;
  EXPECT_EQ(figure(complete, "Despesas c/ Instrução"), "5730.46") << complete;
  EXPECT_EQ(figure(complete, "Despesas médicas"), "4000.00") << complete;
  EXPECT_EQ(figure(complete, "Base de cálculo"), "32942.26") << complete;
  EXPECT_EQ(figure(complete, "Imposto devido      "), "1094.12") << complete;
  EXPECT_EQ(figure(complete, "IMPOSTO A RECEBER..."), "3905.88") << complete;
  // The payments keep the person they were typed for; the education row
  // above the limit shows its excess (4,000.00 - 3,230.46) as not deducted.
  EXPECT_EQ(s.rows(6, {"I6_3", "I6_6", "I6_4", "I6_5"}),
            (std::vector<std::string>{"1|1|4000.00|769.54", "1|2|2500.00|", "10||5000.00|1000.00",
                                      "36||8000.00|"}));
  // What the prints, the check and the export read of it is what the screens load.
  expect_read_equals_load(s.office, testing::kScenarioCpf);
}

}  // namespace
}  // namespace tx::entry
