// A value refused by its check and left with Esc is never kept: the field
// or cell keeps what it had, on the screen and in the tables.
#include <gtest/gtest.h>

#include "scenario_rig.hpp"

namespace tx::entry {
namespace {

using testing::kBox;
using testing::kLeave;
using testing::Scenario;

// "Retificadora?" takes S, N or blank: "X" is refused with its box, Esc
// leaves the form; the field is blank again, on the screen and once saved.
TEST(ScenarioRefusal, AFormValueRefusedAndLeftWithEscIsNotKept) {
  Scenario s;
  s.sitting("{F6}{Tick}NJOSE DA SILVA{Enter}{Enter}{Enter}X{Tick}{Snap}{Enter}{Tick}{Esc}{Tick}{Snap}{Esc}{Tick}" + kLeave);
  ASSERT_EQ(s.snaps.size(), 2u) << s.screen;
  EXPECT_NE(s.snaps[0].find("Digite S de sim ou N de não"), std::string::npos) << s.snaps[0];
  EXPECT_NE(s.snaps[1].find("Retificadora?     Nro."), std::string::npos) << s.snaps[1];
  EXPECT_EQ(s.rows(9, {"NOMECONTR", "RETIFICA"}), std::vector<std::string>{"JOSE DA SILVA|"});
}

// A dependant's code 99 is refused (a receiver's code); Esc leaves the
// cell: the row keeps no code (and counts as no dependant).
TEST(ScenarioRefusal, AListCellRefusedAndLeftWithEscIsNotKept) {
  Scenario s;
  s.sitting("{F6}{Tick}NJOSE DA SILVA{Esc}{Tick}{Tick}{Esc}{F4}{Tick}ANA{Enter}99{Enter}" + kBox + "{Esc}{Tick}" + kLeave);
  EXPECT_EQ(s.rows(3, {"NOMEDEPEN", "CODIDEPEN"}), std::vector<std::string>{"ANA|"});
}

// The number of a payment's person ("Nro") must be a registered person's:
// Ana is dependant 1 and Maria, the alimony receiver, person 2. The
// school's 5 is refused and 1 taken; the alimony (code 30) refuses Ana's 1
// (not a receiver) and takes Maria's 2, with her name and CPF; a doctor's
// 7 refused and left with Esc keeps the row the titular's (0).
TEST(ScenarioRefusal, APaymentsPersonNumberMustBeARegisteredPersons) {
  Scenario s;
  const std::string people = "{F4}{Tick}ANA DA SILVA{Enter}21{Enter}" + kBox + "01032005{Enter}11144477735{Enter}"
                             "{Esc}{Tab}{Tick}MARIA PENSAO{Enter}99{Enter}" + kBox + "01011980{Enter}33344455508{Enter}"
                             "{Esc}{Tab}{Tick}{Tick}";
  const std::string school = "ESCOLA{Enter}1{Enter}" + kBox + "5{Enter}{Tick}{Snap}{Enter}{Tick}1{Enter}{Tick}{Right}"
                             "2000{Enter}{Tick}{Down}{Ctrl-Home}{Home}";
  const std::string alimony = "X{Enter}30{Enter}" + kBox + "1{Enter}{Tick}{Snap}{Enter}{Tick}2{Enter}{Tick}{Right}"
                              "12000{Enter}{Tick}{Down}{Ctrl-Home}{Home}";
  const std::string doctor = "DR CARLOS{Enter}10{Enter}" + kBox + "7{Enter}{Tick}{Snap}{Enter}{Tick}{Esc}{Tick}"
                             "{Right}{Right}500{Enter}{Tick}{Snap}";
  s.sitting("{F6}{Tick}NJOSE DA SILVA{Esc}{Tick}{Tick}{Esc}" + people + school + alimony + doctor +
            "{Esc}{Tick}{Esc}" + kLeave);
  ASSERT_EQ(s.snaps.size(), 4u) << s.screen;
  EXPECT_NE(s.snaps[0].find("Não existe dependente ou alimentando com esse número."), std::string::npos)
      << s.snaps[0];
  EXPECT_NE(s.snaps[1].find("Não existe alimentando no Brasil com esse número."), std::string::npos) << s.snaps[1];
  EXPECT_NE(s.snaps[1].find("ou o código 30 não está correto!"), std::string::npos) << s.snaps[1];
  EXPECT_NE(s.snaps[2].find("Não existe dependente ou alimentando com esse número."), std::string::npos)
      << s.snaps[2];
  EXPECT_NE(s.snaps[3].find("DR CARLOS                 │10 │ 0 │                  │     500,00"), std::string::npos) << s.snaps[3];
  // Saved in the order of their codes.
  EXPECT_EQ(s.rows(6, {"I6_3", "I6_6", "I6_1", "I6_2", "I6_4"}),
            (std::vector<std::string>{"1|1|ESCOLA||2000.00", "10||DR CARLOS||500.00",
                                      "30|2|MARIA PENSAO|333.444.555-08|12000.00"}));
}

}  // namespace
}  // namespace tx::entry
