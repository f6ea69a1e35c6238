// Capital gains keyed as an operator does, from the "Ganhos" menu: a
// property and shares sold in 2013 for cash, and a property sold in 2012
// on credit with an instalment received in 2013. The gain taxed apart
// reaches the exclusive income (line 02 of screen 3's second page, I4_02)
// less the tax paid, and the tax paid reaches the taxes of the year
// (I13_46) that the balance screen counts.
#include <gtest/gtest.h>

#include "scenario_rig.hpp"

namespace tx::entry {
namespace {

using testing::figure;
using testing::kBox;
using testing::kLeave;
using testing::kIdentification;
using testing::Scenario;

// A new real-estate sale from the sales list: item 0 (its notice closed),
// the nature "Venda", one buyer.
const std::string kNewProperty = "{Alt-G}{Tick}I{Tick}{Ins}{Tick}{Enter}" + kBox + "{Enter}{Tick}1{Tick}"
                                 "N11144477735{Enter}FULANO DE TAL{Enter}";
// From the sales list to the exclusive income (screen 3, second page).
// Both pages are kept.
const std::string kToExclusive = "{Esc}{Tick}{Esc}{Tick}{F3}{Tick}{Snap}{Tab}{Tick}{Snap}{Esc}{Tick}{Esc}{Tick}";
const std::string kExclusiveGain = "02.Ganhos de capital na alienação de bens e ou direitos";

// A house bought on 10/01/2010 for 100,000.00, sold on 15/06/2013 for
// 200,000.00 with 2,000.00 of brokerage, another property sold in the last
// five years (so not the single-property exemption), the tax paid.
//   gain 200,000.00 - 100,000.00 - 2,000.00 = 98,000.00
//   months from January 2010 to June 2013, both counted: 42;
//   FR2 = 1 - 1/1.0035^42 = 0.13648443; reduction 98,000.00 x FR2 =
//   13,375.47414 -> 13,375.47 (exempt, line 04 of screen 3)
//   taxable 98,000.00 - 13,375.47 = 84,624.53; tax 15 % = 12,693.6795 ->
//   12,693.67 (cut), paid in full
//   exclusive income 84,624.53 - 12,693.67 = 71,930.86 (I4_02)
//   taxes of the year on gains 12,693.67 (I13_46)
TEST(ScenarioGains, ARealEstateSaleReachesTheExclusiveIncomeAndTheTaxesOfTheYear) {
  Scenario s;
  const std::string sale = kNewProperty + "CASA NA PRAIA{Enter}1001201015062013200000{Enter}{Tick}S{Tick}"
                           "100000{Enter}2000{Enter}{Tick}N{Tick}{Enter*8}{Tick}NN{Tick}{Snap}12693,67{Enter}{Tick}"
                           "{Snap}{Enter}{Tick}{Snap}";
  s.sitting(kIdentification + sale + kToExclusive + "{F10}{Tick}{Snap}" + kLeave);
  ASSERT_EQ(s.snaps.size(), 6u) << s.screen;
  const std::string& form = s.snaps[0];
  EXPECT_NE(form.find("Fat.FR2   13.375,47"), std::string::npos) << form;
  EXPECT_NE(form.find("Tribut.   84.624,53 Imposto   12.693,67 Isento    13.375,47"), std::string::npos) << form;
  EXPECT_NE(s.snaps[1].find("Imposto Devido          12.693,67"), std::string::npos) << s.snaps[1];
  EXPECT_NE(s.snaps[2].find("CASA NA PRAIA       │    84.624,53│    13.375,47│    12.693,67"), std::string::npos)
      << s.snaps[2];
  EXPECT_EQ(figure(s.snaps[3], "04.Lucro venda bens peq.valor, único imóvel, redução ganho", 20), "13375.47")
      << s.snaps[3];
  EXPECT_EQ(figure(s.snaps[4], kExclusiveGain), "71930.86") << s.snaps[4];
  EXPECT_EQ(figure(s.snaps[5], "Impostos pagos no ano(8)"), "12693.67") << s.snaps[5];
  EXPECT_EQ(s.saved({"I4_02", "I13_46", "I3_04"}),
            (std::map<std::string, Decimal>{{"I4_02", Decimal::val("71930.86")},
                                            {"I13_46", Decimal::val("12693.67")},
                                            {"I3_04", Decimal::val("13375.47")}}));
  // What the prints, the check and the export read of it is what the screens load.
  expect_read_equals_load(s.office, testing::kScenarioCpf);
}

// 1,000 shares of a company bought on 10/01/2010 for 50,000.00; 500 sold on
// 15/06/2013 for 60,000.00 (the month's sales above 20,000.00, so taxed);
// tax withheld 3.00 and paid 5,247.00.
//   cost 500 x 50.00 = 25,000.00; gain and taxable 35,000.00; tax 15 % =
//   5,250.00 = 3.00 withheld + 5,247.00 paid
//   exclusive income 35,000.00 - 5,250.00 = 29,750.00 (I4_02)
//   taxes of the year on gains 5,250.00 (I13_46)
TEST(ScenarioGains, ASharesSaleReachesTheExclusiveIncomeAndTheTaxesOfTheYear) {
  Scenario s;
  const std::string sale = "{Alt-G}{Tick}S{Tick}{Ins}{Tick}1{Tick}N11144477735{Enter}FULANO{Enter}{Tick}"
                           "15062013PETRO SA{Enter}11222333000181{Enter}{Tick}{Enter}{Tick}10012010{Tick}"
                           "1000{Enter}50000{Enter}500{Enter}60000{Enter}{Tick}S{Tick}{Enter}{Tick}N3{Enter}{Tick}"
                           "5247{Enter}{Tick}{Snap}{Esc}{Tick}{Snap}{Enter}{Tick}{Tick}{Snap}";
  s.sitting(kIdentification + sale + kToExclusive + "{F10}{Tick}{Snap}" + kLeave);
  ASSERT_EQ(s.snaps.size(), 6u) << s.screen;
  // The cost lines: the 1,000 held and the 500 sold at the average 50.00.
  EXPECT_NE(s.snaps[0].find("1.000│     50,0000│10/01/2010│1  │1  │    1.000 │   50.000,00"), std::string::npos)
      << s.snaps[0];
  EXPECT_NE(s.snaps[0].find("500│     50,0000│15/06/2013│3  │1  │      500 │"), std::string::npos) << s.snaps[0];
  EXPECT_NE(s.snaps[1].find("Imposto Devido           5.250,00"), std::string::npos) << s.snaps[1];
  EXPECT_NE(s.snaps[2].find("PETRO SA            │    35.000,00│         0,00│     5.250,00"), std::string::npos)
      << s.snaps[2];
  EXPECT_EQ(figure(s.snaps[4], kExclusiveGain), "29750.00") << s.snaps[4];
  EXPECT_EQ(figure(s.snaps[5], "Impostos pagos no ano(8)"), "5250.00") << s.snaps[5];
  EXPECT_EQ(s.saved({"I4_02", "I13_46"}), (std::map<std::string, Decimal>{{"I4_02", Decimal(29750)},
                                                                          {"I13_46", Decimal(5250)}}));
}

// An apartment bought on 10/01/2005 and sold on 15/06/2012 on credit, 40 %
// of what is received taxable: 100,000.00 received in 2012, 60,000.00
// deferred. In 2013 an instalment of 10,000.00 came on 15 March, with
// 500.00 of tax paid.
//   taxable 10,000.00 x 40 % = 4,000.00; tax due 15 % = 600.00
//   exclusive income 4,000.00 - 500.00 (paid) = 3,500.00 (I4_02)
//   taxes of the year on gains 500.00 (I13_46)
TEST(ScenarioGains, AnInstalmentOfAnEarlierSaleReachesTheExclusiveIncome) {
  Scenario s;
  // The sale date of 2012 asks whether it is an earlier sale received now.
  const std::string sale = kNewProperty + "APTO CENTRO{Enter}10012005{Tick}15062012{Tick}S{Tick}40{Enter}{Enter}{Tick}"
                           "N{Tick}{Enter*8}{Tick}NS{Tick}100000{Enter}60000{Enter}{Tick}"
                           "{Down*2}15{Enter}10000{Enter}500{Enter}{Tick}{Snap}{Esc}{Tick}{Snap}{Enter}{Tick}{Snap}";
  s.sitting(kIdentification + sale + kToExclusive + "{F10}{Tick}{Snap}" + kLeave);
  ASSERT_EQ(s.snaps.size(), 6u) << s.screen;
  EXPECT_NE(testing::line_with(s.snaps[0], "03-Marco").find("4.000,00│        600,00│03-Marco    │15 │     10.000,00│"
                                                            "        500,00"),
            std::string::npos)
      << s.snaps[0];
  EXPECT_NE(s.snaps[1].find("Imposto Devido             600,00"), std::string::npos) << s.snaps[1];
  EXPECT_NE(s.snaps[2].find("APTO CENTRO         │     4.000,00│         0,00│       600,00"), std::string::npos)
      << s.snaps[2];
  EXPECT_EQ(figure(s.snaps[4], kExclusiveGain), "3500.00") << s.snaps[4];
  EXPECT_EQ(figure(s.snaps[5], "Impostos pagos no ano(8)"), "500.00") << s.snaps[5];
  EXPECT_EQ(s.saved({"I4_02", "I13_46"}), (std::map<std::string, Decimal>{{"I4_02", Decimal(3500)},
                                                                          {"I13_46", Decimal(500)}}));
}

}  // namespace
}  // namespace tx::entry
