// The status bar's clock goes on while the operator is inside an entry field
// or a box, and over the bar of whichever window is in front.
#include <gtest/gtest.h>

#include "screen/field_editor.hpp"
#include "screen_rig.hpp"

namespace tx::screen {
namespace {

using test::Rig;

std::string clock_shown(const Rig& rig) {
  return rig.phys(kStatusRow).substr(static_cast<std::size_t>(kClockCol), static_cast<std::size_t>(kClockWidth));
}

struct ClockRig : Rig {
  explicit ClockRig(std::string_view script) : Rig(script) {
    screen.clock_text = [this] { return "10:00:0" + std::to_string(++seconds); };
  }
  int seconds = 0;
};

TEST(StatusClock, TicksInAPlainEntryField) {
  // A field as the forms and the lists run it: no window of its own.
  ClockRig rig("{Tick}ab{Tick}{Tick}{Enter}");
  std::string value = "     ";
  GetField f;
  f.row = 5;
  f.col = 5;
  f.value = bind(value);
  FieldEditor ed(*rig.con, {f});
  EXPECT_TRUE(ed.read());
  EXPECT_EQ(rig.seconds, 3);
  EXPECT_EQ(clock_shown(rig), "10:00:03");
}

TEST(StatusClock, TicksInABoxAndOverADialogsOwnBar) {
  // (The box drops what was typed ahead: the first tick goes with it.)
  ClockRig rig("{Tick}{Tick}{Tick}{Enter}");
  std::vector<std::string> seen;
  rig.screen.on_wait = [&] { seen.push_back(clock_shown(rig)); };
  auto d = rig.screen.LDLGSHOW(2, 2, 20, 70, "Janela");
  rig.screen.LSBDRAW({std::string(250, ' ')});  // a bar without a clock of its own
  rig.screen.AVISOSN("Pergunta?", 0);
  d->close();
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[seen.size() - 2], "10:00:01");
  EXPECT_EQ(seen.back(), "10:00:02");
}

TEST(StatusClock, NoClockWithoutTheHook) {
  Rig rig("{Tick}{Enter}");
  rig.screen.AVISOSN("x", 0);
  EXPECT_EQ(clock_shown(rig), std::string(8, ' '));
}

}  // namespace
}  // namespace tx::screen
