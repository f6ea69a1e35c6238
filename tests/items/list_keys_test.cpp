// The calculator's result and the declaration's keys in the item list editor.
#include "items_fixture.hpp"

#include "platform/keys.hpp"

using namespace tx;
using namespace tx::items;
using namespace tx::items::test;

namespace {

struct ListKeysTest : ShownFixture {
  std::vector<Decimal> results;
  std::size_t next = 0;
  ListKeysTest() {
    ed.calculator = [this](Decimal& r) {
      if (next >= results.size()) return false;  // cancelled
      r = results[next++];
      return true;
    };
  }
};

}  // namespace

TEST_F(ListKeysTest, AltSPutsTheResultIntoTheCellAsItsTypeAndPictureAllow) {
  storage::WorkArea& wa = open(5, numbered_fields());
  ListDescriptor list = numbered_list();
  list.caps.calculator = true;
  // The values column refuses more than 100.000 (a check of the list).
  list.columns[2].valid = "limit";
  ed.registry.add_check("limit", [](EditContext& c) { return std::get<Decimal>(c.value) <= Decimal(100000); });
  // Empty list: the result creates the row (with its CPF); then a result too
  // large for the picture, one the check refuses, a cancelled calculator,
  // and a text cell that gets the result appended.
  results = {Decimal::val("12.345"), Decimal(1234567), Decimal(200000), Decimal::val("1234.5")};
  run(list, "{Right*2}{Alt-S}{Tick}{Alt-S}{Tick}{Enter}{Tick}{Alt-S}{Tick}{Left}{Alt-S}{Tick}{Alt-S}{Tick}{Esc}");
  EXPECT_EQ(next, 4u);
  ASSERT_EQ(wa.reccount(), 1u);
  wa.go(1);
  EXPECT_EQ(wa.get_number("VALOR"), Decimal::val("12.35"));
  EXPECT_EQ(wa.trimmed("CPF"), kCpf);
  EXPECT_EQ(wa.trimmed("DESCR"), "1.234,50");
  EXPECT_TRUE(saw("Valor grande demais para a célula: o máximo é 999.999,99."));

  // Appended after a space and cut to the field's width.
  wa.replace_text("DESCR", "APARTAMENTO NO");
  wa.commit();
  results = {Decimal(987654)};
  next = 0;
  run(list, "{Right}{Alt-S}{Tick}{Esc}");
  wa.go(1);
  EXPECT_EQ(wa.trimmed("DESCR"), "APARTAMENTO NO 987.6");
  // Without the capability Alt-S does nothing.
  list.caps.calculator = false;
  run(list, "{Right*2}{Alt-S}{Esc}");
  EXPECT_EQ(next, 1u);
}

TEST_F(ListKeysTest, DeclarationKeysWorkOnlyWhileADeclarationIsOpen) {
  open(5, numbered_fields());
  ListDescriptor list = numbered_list();
  int saves = 0, clocks = 0, bound = 0;
  screen.set_key(key::Alt('W'), [&] { ++bound; });
  run(list, "{Alt-W}{Alt-H}{Alt-T}{Esc}");
  EXPECT_EQ(bound, 1);
  EXPECT_EQ(ed.ULTTECLA, key::kEsc);

  ed.declaration = ItemEditor::Declaration{[&] { ++saves; }, [&] { ++clocks; }};
  run(list, "{Alt-W}{Alt-H}{Alt-T}");
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(clocks, 1);
  EXPECT_EQ(bound, 1);
  EXPECT_EQ(ed.ULTTECLA, key::Alt('T'));
  EXPECT_TRUE(ed.TECLAMUDA);
  ASSERT_NE(screen.key_binding(key::Alt('W')), nullptr);
  // A list that does not offer them leaves the keys to the screen.
  list.caps.declaration_keys = false;
  run(list, "{Alt-W}{Alt-T}{Esc}");
  EXPECT_EQ(bound, 2);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(ed.ULTTECLA, key::kEsc);
}

// A screen key or Alt-T typed while a cell is edited, as in a form's field:
// the cell's value is checked and kept when valid, then the key ends the
// list; a value the check refuses keeps the cursor in the cell.
TEST_F(ListKeysTest, ScreenKeysEndACellEditKeepingTheValue) {
  storage::WorkArea& wa = open(5, numbered_fields());
  ListDescriptor list = numbered_list();
  list.caps.leave_keys = {key::F(4), key::F(7)};
  list.columns[2].valid = "limit";
  ed.registry.add_check("limit", [](EditContext& c) { return std::get<Decimal>(c.value) <= Decimal(100000); });
  run(list, "{Right}CASA{F4}");
  EXPECT_EQ(ed.ULTTECLA, key::F(4));
  ASSERT_EQ(wa.reccount(), 1u);
  wa.go(1);
  EXPECT_EQ(wa.trimmed("DESCR"), "CASA");

  // Refused: the cell stays; corrected, F7 then ends the list with it.
  run(list, "{Right*2}{Enter}200000{F7}{Ctrl-Y}1500{F7}");
  EXPECT_EQ(ed.ULTTECLA, key::F(7));
  wa.go(1);
  EXPECT_EQ(wa.get_number("VALOR"), Decimal(1500));

  ed.declaration = ItemEditor::Declaration{[] {}, [] {}};
  run(list, "{Right}APTO{Alt-T}");
  EXPECT_EQ(ed.ULTTECLA, key::Alt('T'));
  wa.go(1);
  EXPECT_EQ(wa.trimmed("DESCR"), "APTO");
}
