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

}  // namespace
}  // namespace tx::entry
