// The notes and status screen: the notes are shown under the status form as
// it opens, with the status's description, and edited after the form.
#include <gtest/gtest.h>

#include "scenario_rig.hpp"

namespace tx::entry {
namespace {

using testing::kLeave;
using testing::Scenario;

TEST(ScenarioNotes, TheNotesAndTheStatusAreShownAsTheScreenOpens) {
  Scenario s;
  // Esc in the form moves into the notes list: one note typed.
  s.sitting("{F6}{Tick}NJOSE DA SILVA{Esc}{Tick}{Tick}{Esc}{F11}{Tick}{Esc}{Tick}CONFERIR RECIBO{Enter}{Esc}{Tick}"
            "{Esc}{Tick}" + kLeave);
  s.sitting("{F11}{Tick}{Snap}{Esc}{Tick}{Esc}{Tick}" + kLeave);
  ASSERT_EQ(s.snaps.size(), 1u) << s.screen;
  const std::string status = testing::line_with(s.snaps[0], "Situação da Declaração  ");
  EXPECT_NE(status.find(" 2  EM DIGITACAO"), std::string::npos) << s.snaps[0];
  EXPECT_NE(s.snaps[0].find("CONFERIR RECIBO"), std::string::npos) << s.snaps[0];
  EXPECT_EQ(s.rows(11, {"OBSERV"}), std::vector<std::string>{"CONFERIR RECIBO"});
  // What the prints, the check and the export read of it is what the screens load.
  expect_read_equals_load(s.office, testing::kScenarioCpf);
}

}  // namespace
}  // namespace tx::entry
