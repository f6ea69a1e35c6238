// The people of a declaration keyed as an operator does: an alimony
// receiver and the alimony paid to her, a dependant with company income,
// and a dependant deleted with what is hers.
#include <gtest/gtest.h>

#include "scenario_rig.hpp"

namespace tx::entry {
namespace {

using testing::figure;
using testing::kBox;
using testing::kLeave;
using testing::payment;
using testing::kIdentification;
using testing::Scenario;

std::string salary(const std::string& income, const std::string& social, const std::string& withheld) {
  return "{F1}{Tick}EMPRESA ALFA LTDA{Enter}" + income + "{Enter}" + social + "{Enter}" + withheld +
         "{Enter}{Esc}{Tick}{Esc}";
}
const std::string kChildren =
    "{F4}{Tick}ANA DA SILVA{Enter}21{Enter}" + kBox + "01032005{Enter}11144477735{Enter}"
    "BRUNO DA SILVA{Enter}21{Enter}" + kBox + "15082008{Enter}22233344405{Enter}";
// From the dependants list (its append row) to the payments: the
// receivers' list lies between.
const std::string kToPayments = "{Esc}{Tab}{Tick}{Tab}{Tick}";

// Salary 80,000.00 (social security 8,000.00, withheld 10,000.00) and
// alimony of 12,000.00 paid by court order (code 30) to Maria, the receiver
// number 1 in Brazil (code 99).
// Complete: deductions 8,000.00 + 12,000.00 = 20,000.00; no dependant
// (a receiver is not one); base 60,000.00; tax 60,000.00 x 27.5 % -
// 9,486.91 = 7,013.09; to receive 10,000.00 - 7,013.09 = 2,986.91.
// Simplified: 20 % of 80,000.00 = 16,000.00, capped at 15,197.02; base
// 64,802.98; tax 64,802.98 x 27.5 % - 9,486.91 = 8,333.9095 -> 8,333.91;
// to receive 1,666.09.
TEST(ScenarioPeople, AlimonyPaidToAReceiver) {
  Scenario s;
  // The receiver: typed in the receivers' list, she takes code 99 (the box
  // tells the two codes); her payment takes her name from her number.
  const std::string receiver = "{F4}{Tick}{Tab}{Tick}MARIA PENSAO{Enter}99{Enter}" + kBox +
                               "01011980{Enter}33344455566{Enter}{Snap}";
  const std::string alimony = "{Esc}{Tab}{Tick}{Tick}" + payment("X", 30, 1, "12000") + "{Snap}{Esc}{Tick}{Esc}";
  s.sitting(kIdentification + salary("80000", "8000", "10000") + receiver + alimony + "{F7}{Tick}{Snap}" + kLeave);
  ASSERT_EQ(s.snaps.size(), 3u) << s.screen;
  EXPECT_NE(s.snaps[0].find(" 1 │MARIA PENSAO"), std::string::npos) << s.snaps[0];
  EXPECT_NE(s.snaps[1].find("MARIA PENSAO              │30 │ 1 │333.444.555-66"), std::string::npos) << s.snaps[1];
  EXPECT_EQ(figure(s.snaps[2], "saldo do imposto  a  RECEBER 22"), "1666.09") << s.snaps[2];
  EXPECT_EQ(s.rows(3, {"NRODEPEN", "CODIDEPEN", "NOMEDEPEN"}), std::vector<std::string>{"1|99|MARIA PENSAO"});

  // She is not among the dependants, and counts as none.
  s.sitting("{F4}{Tick}{Snap}{Esc}{Tick}{Esc}{F7}{Tick}S{Tick}{Tick}{Snap}" + kLeave);
  ASSERT_EQ(s.snaps.size(), 2u) << s.screen;
  EXPECT_EQ(s.snaps[0].find("MARIA PENSAO"), std::string::npos) << s.snaps[0];
  const std::string& complete = s.snaps[1];
  EXPECT_EQ(figure(complete, "Dependentes"), "0.00") << complete;
  EXPECT_EQ(figure(complete, "Pensão Judicial      "), "12000.00") << complete;
  EXPECT_EQ(figure(complete, "Imposto devido      "), "7013.09") << complete;
  EXPECT_EQ(figure(complete, "IMPOSTO A RECEBER..."), "2986.91") << complete;
  // What the prints, the check and the export read of it is what the screens load.
  expect_read_equals_load(s.office, testing::kScenarioCpf);
}

// Ana, the only dependant, has company income (item 13, reached from the
// menu once there are dependants) and income received accumulated (item
// 14, Tab from 13) taken into the annual adjustment ("S"):
//   item 13: 12,000.00, social security 1,000.00, withheld 300.00
//   item 14: 10,000.00, social security 500.00, withheld 200.00, May
// With the holder's salary of 60,000.00 (6,000.00, 5,000.00), complete:
//   income 60,000.00 + 12,000.00 (line 02) + 10,000.00 (line 06) = 82,000.00
//   deductions: social security 6,000.00 + 1,000.00 = 7,000.00; in the
//   accumulated income 500.00; one dependant 2,063.64; total 9,563.64
//   base 72,436.36; tax 72,436.36 x 27.5 % - 9,486.91 = 10,433.089 ->
//   10,433.09
//   paid: holder 5,000.00, dependant 300.00 + 200.00 = 500.00; total
//   5,500.00; to pay 4,933.09
TEST(ScenarioPeople, ADependantsCompanyAndAccumulatedIncomeReachTheCalculation) {
  Scenario s;
  const std::string ana = "{F4}{Tick}ANA DA SILVA{Enter}21{Enter}" + kBox + "01032005{Enter}11144477735{Enter}" +
                          kToPayments + "{Esc}{Tick}{Esc}";
  const std::string item13 = "{Alt-J}{Tick}{Down}{Down}{Enter}{Tick}11144477735{Enter}{Tick}EMPRESA JR{Enter}"
                             "12000{Enter}1000{Enter}300{Enter}{Tick}{Snap}";
  const std::string item14 = "{Tab}{Tick}11144477735{Enter}{Tick}EMPRESA RRA{Enter}10000{Enter}500{Enter}200{Enter}"
                             "{Tick}{Right}{Right}{Right}{Tick}05{Enter}{Tick}S{Enter}{Tick}{Snap}{Esc}{Tick}{Esc}{Tick}"
                             "{Esc}{Tick}";
  s.sitting(kIdentification + salary("60000", "6000", "5000") + ana + item13 + item14 + "{F7}{Tick}S{Tick}{Tick}{Snap}" +
            kLeave);
  ASSERT_EQ(s.snaps.size(), 3u) << s.screen;
  EXPECT_NE(s.snaps[0].find("TODOS OS RENDIMENTOS RECEBIDOS E IMPOSTOS PAGOS PELOS DEPENDENTES"), std::string::npos)
      << s.snaps[0];
  EXPECT_NE(s.snaps[0].find("Pessoa Jurídica    60.000,00    12.000,00  Rec. Fonte   5.000,00      300,00"),
            std::string::npos)
      << s.snaps[0];
  EXPECT_NE(s.snaps[1].find("Recebido Acumul.                10.000,00"), std::string::npos) << s.snaps[1];
  EXPECT_NE(s.snaps[1].find("Prev./INSS   6.000,00    1.500,00"), std::string::npos) << s.snaps[1];
  const std::string& complete = s.snaps[2];
  EXPECT_EQ(figure(complete, "Rend. PJ Dependente"), "12000.00") << complete;
  EXPECT_EQ(figure(complete, "Acumulados do Depend."), "10000.00") << complete;
  EXPECT_EQ(figure(complete, "TOTAL..............."), "82000.00") << complete;
  EXPECT_EQ(figure(complete, "Prev.Oficial/Funpresp"), "7000.00") << complete;
  EXPECT_EQ(figure(complete, "Prev.oficial no RRA  "), "500.00") << complete;
  EXPECT_EQ(figure(complete, "Dependentes"), "2063.64") << complete;
  EXPECT_EQ(figure(complete, "Base de cálculo"), "72436.36") << complete;
  EXPECT_EQ(figure(complete, "Imposto devido      "), "10433.09") << complete;
  EXPECT_EQ(figure(complete, "Imp.Retido Dependen."), "500.00") << complete;
  EXPECT_EQ(figure(complete, "TOTAL IMPOSTO PAGO  "), "5500.00") << complete;
  EXPECT_EQ(figure(complete, "IMPOSTO A PAGAR....."), "4933.09") << complete;
  EXPECT_EQ(s.rows(2, {"I1_1", "I1_11", "I1_8", "I1_4", "TIPOCR"}),
            (std::vector<std::string>{"J|||60000.00|", "D||11144477735|12000.00|", "A|N|11144477735|10000.00|S"}));
}

// Two children with their school (Ana 3,000.00 as person 1, Bruno 2,000.00
// as person 2); Ana has 5,000.00 of company income (item 13, reached from
// the menu once there are dependants). Deleting Ana asks about her income,
// takes it and her school payment with her, and Bruno becomes person 1 with
// his payment.
// Before: income 60,000.00 + 5,000.00; dependants 2 x 2,063.64; education
// 3,000.00 + 2,000.00. After: income 60,000.00; dependants 2,063.64;
// education 2,000.00; deductions 6,000.00 + 2,063.64 + 2,000.00 =
// 10,063.64; base 49,936.36; tax 49,936.36 x 22.5 % - 6,923.95 =
// 4,311.731 -> 4,311.73.
TEST(ScenarioPeople, DeletingADependantTakesHerDataAndRenumbersTheRest) {
  Scenario s;
  const std::string company = "{Alt-J}{Tick}{Down}{Down}{Enter}{Tick}11144477735{Enter}{Tick}EMPRESA JR{Enter}"
                              "5000{Enter}{Tick}{Snap}{Esc}{Tick}{Esc}";
  s.sitting(kIdentification + salary("60000", "6000", "5000") + kChildren + kToPayments +
            payment("ESCOLA", 1, 1, "3000") + payment("ESCOLA", 1, 2, "2000") + "{Esc}{Tick}{Esc}" + company + kLeave);
  ASSERT_EQ(s.snaps.size(), 1u) << s.screen;
  EXPECT_NE(s.snaps[0].find("111.444.777-35│EMPRESA JR"), std::string::npos) << s.snaps[0];
  EXPECT_EQ(s.saved({"I13_02", "I13_12", "I13_13"}),
            (std::map<std::string, Decimal>{{"I13_02", Decimal(5000)},
                                            {"I13_12", Decimal::val("4127.28")},
                                            {"I13_13", Decimal(5000)}}));

  s.sitting("{F4}{Tick}{Del}{Tick}{Snap}S{Tick}{Snap}{Esc}{Tick}{Esc}{F7}{Tick}S{Tick}{Tick}{Snap}" + kLeave);
  ASSERT_EQ(s.snaps.size(), 3u) << s.screen;
  EXPECT_NE(s.snaps[0].find("Esse dependente tem Rend. P.Juridica,"), std::string::npos) << s.snaps[0];
  EXPECT_NE(s.snaps[1].find(" 1│BRUNO DA SILVA"), std::string::npos) << s.snaps[1];
  EXPECT_EQ(s.snaps[1].find("ANA DA SILVA"), std::string::npos) << s.snaps[1];
  EXPECT_EQ(s.rows(3, {"NRODEPEN", "NOMEDEPEN"}), std::vector<std::string>{"1|BRUNO DA SILVA"});
  EXPECT_EQ(s.rows(6, {"I6_6", "I6_4"}), std::vector<std::string>{"1|2000.00"});
  EXPECT_EQ(s.rows(2, {"I1_1", "I1_8"}), std::vector<std::string>{"J|"});
  const std::string& complete = s.snaps[2];
  EXPECT_EQ(figure(complete, "Rend. PJ Dependente"), "0.00") << complete;
  EXPECT_EQ(figure(complete, "Dependentes"), "2063.64") << complete;
  EXPECT_EQ(figure(complete, "Despesas c/ Instrução"), "2000.00") << complete;
  EXPECT_EQ(figure(complete, "Imposto devido      "), "4311.73") << complete;
}

// Ana (person 1) has all a dependant can have: company income (item 13), a
// house sold (her capital gain, with its cost line), a gain on shares
// (variable income) and receipts from individuals on her carnê-leão sheet;
// Bruno (2) has his school and Maria (3), the alimony receiver, the alimony.
// The "Ganhos" menu shows the dependants' items as soon as Ana is typed.
// Deleting Ana names what goes with her and takes it all; Bruno becomes 1
// and Maria 2, and their payments follow.
// After: income 60,000.00; deductions: social security 6,000.00, one
// dependant 2,063.64, education 2,000.00, alimony 12,000.00, together
// 22,063.64; base 37,936.36; tax 37,936.36 x 15 % - 3,847.22 = 1,843.234
// -> 1,843.23; withheld 5,000.00: to receive 3,156.77. Nothing of Ana's
// gains, variable income or carnê-leão is left in the totals.
TEST(ScenarioPeople, DeletingADependantTakesHerGainsVariableIncomeAndCarneLeao) {
  Scenario s;
  const std::string people =
      kChildren + "{Esc}{Tab}{Tick}MARIA PENSAO{Enter}99{Enter}" + kBox + "01011980{Enter}33344455508{Enter}" +
      "{Esc}{Tab}{Tick}{Tick}" + payment("ESCOLA", 1, 2, "2000") + payment("X", 30, 3, "12000") + "{Esc}{Tick}{Esc}";
  const std::string company = "{Alt-J}{Tick}{Down}{Down}{Enter}{Tick}11144477735{Enter}{Tick}EMPRESA JR{Enter}"
                              "5000{Enter}{Tick}{Esc}{Tick}{Esc}";
  // Her house, chosen by her CPF (the first in the box).
  const std::string gain = "{Alt-G}{Tick}{Snap}D{Tick}{Enter}{Tick}{Ins}{Tick}{Enter}" + kBox +
                           "{Enter}{Tick}1{Tick}N12345678909{Enter}FULANO DE TAL{Enter}CASA NA PRAIA{Enter}"
                           "1001201015062013200000{Enter}{Tick}S{Tick}100000{Enter}2000{Enter}{Tick}N{Tick}{Enter*8}"
                           "{Tick}NN{Tick}12693,67{Enter}{Tick}{Snap}{Enter}{Tick}{Snap}{Esc}{Tick}{Esc}{Tick}";
  const std::string variable = "{Alt-G}{Tick}C{Tick}{Enter}{Tick}10000{Enter}{Tick}{Esc}{Tick}{Esc}{Tick}";
  const std::string carne_leao = "{Alt-J}{Tick}{Right}{Tick}{Down}{Enter}{Tick}{Enter}{Tick}"
                                 "{Enter}{Tick}{Left}CLIENTES{Enter}{Enter}{Tick}2000{Enter}{Esc}{Tick}{Esc}{Tick}"
                                 "{Snap}{Esc}{Tick}{Esc}{Tick}";
  s.sitting(kIdentification + salary("60000", "6000", "5000") + people + company + gain + variable + carne_leao +
            kLeave);
  ASSERT_EQ(s.snaps.size(), 4u) << s.screen;
  EXPECT_NE(s.snaps[0].find("G.Cap.Bens Imoveis Dependente"), std::string::npos) << s.snaps[0];
  EXPECT_NE(s.snaps[2].find("CASA NA PRAIA       │    84.624,53│    13.375,47│    12.693,67"), std::string::npos)
      << s.snaps[2];
  EXPECT_NE(testing::line_with(s.snaps[3], "01-Jan").find("2.000,00"), std::string::npos) << s.snaps[3];
  const auto before = s.saved({"I13_02", "I4_02", "I13_46", "I4_03", "I13_04"});
  EXPECT_EQ(before.at("I13_02"), Decimal(5000));
  EXPECT_EQ(before.at("I4_02"), Decimal::val("71930.86"));
  EXPECT_EQ(before.at("I13_46"), Decimal::val("12693.67"));
  EXPECT_GT(before.at("I4_03"), Decimal());
  EXPECT_EQ(before.at("I13_04"), Decimal(2000));

  s.sitting("{F4}{Tick}{Del}{Tick}{Snap}S{Tick}{Snap}{Tab}{Tick}{Snap}{Tab}{Tick}{Snap}{Esc}{Tick}{Esc}"
            "{F7}{Tick}S{Tick}{Tick}{Snap}" + kLeave);
  ASSERT_EQ(s.snaps.size(), 5u) << s.screen;
  // Too long for one line of the box, the kinds go on at a comma, whole.
  EXPECT_NE(s.snaps[0].find("Esse dependente tem Rend. P.Juridica, Rend. P.Fisica, Ganho Capital,"),
            std::string::npos)
      << s.snaps[0];
  EXPECT_NE(s.snaps[0].find("║ Rend. Variavel"), std::string::npos) << s.snaps[0];
  EXPECT_NE(s.snaps[0].find("║ que também serão retirados. Exclui mesmo assim?"), std::string::npos) << s.snaps[0];
  EXPECT_NE(s.snaps[1].find(" 1│BRUNO DA SILVA"), std::string::npos) << s.snaps[1];
  EXPECT_NE(s.snaps[2].find(" 2 │MARIA PENSAO"), std::string::npos) << s.snaps[2];
  EXPECT_NE(s.snaps[3].find("ESCOLA                    │ 1 │ 1 │"), std::string::npos) << s.snaps[3];
  EXPECT_NE(s.snaps[3].find("MARIA PENSAO              │30 │ 2 │"), std::string::npos) << s.snaps[3];
  const std::string& complete = s.snaps[4];
  EXPECT_EQ(figure(complete, "Rend. PJ Dependente"), "0.00") << complete;
  EXPECT_EQ(figure(complete, "Rend. PF/Ext.Depend."), "0.00") << complete;
  EXPECT_EQ(figure(complete, "Dependentes"), "2063.64") << complete;
  EXPECT_EQ(figure(complete, "Despesas c/ Instrução"), "2000.00") << complete;
  EXPECT_EQ(figure(complete, "Pensão Judicial      "), "12000.00") << complete;
  EXPECT_EQ(figure(complete, "Imposto devido      "), "1843.23") << complete;
  EXPECT_EQ(figure(complete, "IMPOSTO A RECEBER..."), "3156.77") << complete;
  EXPECT_EQ(s.rows(3, {"NRODEPEN", "NOMEDEPEN"}), (std::vector<std::string>{"1|BRUNO DA SILVA", "2|MARIA PENSAO"}));
  EXPECT_EQ(s.rows(6, {"I6_3", "I6_6", "I6_4"}), (std::vector<std::string>{"1|1|2000.00", "30|2|12000.00"}));
  EXPECT_TRUE(s.rows(7, {"CPFALIEN", "CPF_DEPE"}).empty());
  EXPECT_TRUE(s.rows(8, {"BEM_NRO"}).empty());
  EXPECT_TRUE(s.rows(12, {"CPFdepen"}).empty());
  EXPECT_EQ(s.rows(2, {"I1_1", "I1_8"}), std::vector<std::string>{"J|"});
  EXPECT_EQ(s.saved({"I13_02", "I4_02", "I13_46", "I4_03", "I13_04", "I13_30"}),
            (std::map<std::string, Decimal>{{"I13_02", Decimal()},
                                            {"I4_02", Decimal()},
                                            {"I13_46", Decimal()},
                                            {"I4_03", Decimal()},
                                            {"I13_04", Decimal()},
                                            {"I13_30", Decimal()}}));
}

}  // namespace
}  // namespace tx::entry
