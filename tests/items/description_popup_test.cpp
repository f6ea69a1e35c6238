// The description box of the asset and debt lists: an edit started with
// Enter shows the whole description in a box below the cell (or above it
// near the bottom of the screen) while it is typed; the box goes away when
// the edit ends and the value is stored as without it.
#include "items_fixture.hpp"

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "items/catalogue_lists.hpp"
#include "storage/layout.hpp"

using namespace tx;
using namespace tx::items;
using namespace tx::items::test;

namespace {

// 150 characters, every 64-character piece different.
std::string long_text() {
  std::string t;
  for (int i = 0; t.size() < 150; ++i) t += "BEM" + std::to_string(100 + i) + " ";
  return t.substr(0, 150);
}

struct DescriptionPopupTest : ItemsFixture {
  ListDescriptor list = catalogue_list(5);
  storage::WorkArea& wa = open(list.area, *storage::table_layout(list.area));
  const std::string text = long_text();
  const std::string top_line = "┌"_cp.str() + [] {
    std::string b;
    for (int i = 0; i < 64; ++i) b += "─"_cp.str();
    return b;
  }() + "┐"_cp.str();

  // What the description's check saw: the value, the cell's row and the
  // screen while the input was still open.
  struct Seen {
    std::string value;
    int row = 0;
    std::vector<std::string> rows;
  };
  std::vector<Seen> checked;
  // The screen after the edit, taken with Alt-Q.
  std::vector<std::string> after;

  DescriptionPopupTest() {
    ed.registry.add_check("DESC_POPUP", [this](EditContext& c) {
      checked.push_back({std::get<std::string>(c.value), c.row, screen_rows()});
      return true;
    });
    ed.registry.add_action("shot", [this](EditContext&) {
      after = screen_rows();
      return ActionResult::Stay;
    });
    list.caps.key_actions[key::Alt('Q')] = "shot";
  }

  std::vector<std::string> screen_rows() const {
    std::vector<std::string> r;
    for (int i = 0; i < 25; ++i) r.push_back(row(i));
    return r;
  }

  void add_asset(int item, const std::string& descr) {
    ASSERT_TRUE(wa.append_blank());
    wa.replace_number("I7_1", item);
    wa.replace_text("I7_2", descr);
    wa.replace_number("I7_0", item * 10);
    wa.commit();
  }

  std::string stored(int recno = 1) {
    wa.go(static_cast<std::uint32_t>(recno));
    return wa.trimmed("I7_2");
  }

  static bool has(const std::vector<std::string>& rows, const std::string& s) {
    for (const auto& r : rows)
      if (r.find(s) != std::string::npos) return true;
    return false;
  }

  // The box's lines start one column after its frame: the text of box line
  // `i` on `rows`, read from the column the frame's corner stands on.
  static std::string box_line(const std::vector<std::string>& rows, int top, int i) {
    auto at = rows[static_cast<std::size_t>(top)].find("┌"_cp.str());
    if (at == std::string::npos) return "<no box>";
    return rows[static_cast<std::size_t>(top + 1 + i)].substr(at + 1, 64);
  }
};

}  // namespace

TEST_F(DescriptionPopupTest, EnterShowsTheWholeDescriptionBelowTheCellWhileItIsTyped) {
  add_asset(1, text);
  run(list, "{Right}{Enter}{End} FIM{Enter}{Alt-Q}{Esc}");
  ASSERT_EQ(checked.size(), 1u);
  const Seen& s = checked[0];
  const std::string typed = text + " FIM";
  EXPECT_EQ(RTRIM(s.value), typed);
  // Below the cell: frame, eight lines of 64 characters, frame.
  ASSERT_LE(s.row + 10, 21);
  const auto& rows = s.rows;
  EXPECT_NE(rows[static_cast<std::size_t>(s.row + 1)].find(top_line), std::string::npos);
  EXPECT_EQ(box_line(rows, s.row + 1, 0), typed.substr(0, 64));
  EXPECT_EQ(box_line(rows, s.row + 1, 1), typed.substr(64, 64));
  EXPECT_EQ(box_line(rows, s.row + 1, 2), typed.substr(128) + std::string(64 - (typed.size() - 128), ' '));
  EXPECT_EQ(box_line(rows, s.row + 1, 7), std::string(64, ' '));
  // The edit is over: the box is gone and the typed text is stored.
  EXPECT_FALSE(has(after, top_line));
  EXPECT_FALSE(has(after, typed.substr(64, 64)));
  EXPECT_EQ(stored(), typed);
}

TEST_F(DescriptionPopupTest, TheBoxShowsTheFirst512CharactersOfAFullDescription) {
  std::string full;
  for (int i = 0; full.size() < 512; ++i) full += static_cast<char>('A' + i % 26);
  add_asset(1, full);
  run(list, "{Right}{Enter}{Enter}{Esc}");
  ASSERT_EQ(checked.size(), 1u);
  const Seen& s = checked[0];
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(box_line(s.rows, s.row + 1, i), full.substr(static_cast<std::size_t>(64 * i), 64)) << "line " << i;
  EXPECT_EQ(stored(), full);
}

TEST_F(DescriptionPopupTest, ACellNearTheBottomOpensTheBoxElevenRowsHigher) {
  list = catalogue_list(22);
  list.caps.key_actions[key::Alt('Q')] = "shot";
  // Screen 23's list: 16 rows from row 4 (under its heading), its totals
  // line below; the 16th row is its last.
  for (int i = 1; i <= 30; ++i) add_asset(i, i == 16 ? text : "BEM " + std::to_string(i));
  run(list, "{Right}{Down*15}{Enter}{Enter}{Alt-Q}{Esc}");
  ASSERT_EQ(checked.size(), 1u);
  const Seen& s = checked[0];
  ASSERT_EQ(s.row, 19);
  ASSERT_EQ(RTRIM(s.value), text);
  EXPECT_EQ(s.rows[8].find(top_line), std::string::npos);
  EXPECT_NE(s.rows[9].find(top_line), std::string::npos);  // rows 9 to 18, above the cell
  EXPECT_EQ(box_line(s.rows, 9, 1), text.substr(64, 64));
  EXPECT_FALSE(has(after, top_line));
}

TEST_F(DescriptionPopupTest, ADoubleClickOnTheDescriptionOpensTheBoxToo) {
  add_asset(1, text);
  run(list, "{Alt-Q}{Esc}");
  int r = 0;
  std::size_t c = std::string::npos;
  for (; r < 25 && c == std::string::npos; ++r) c = after[static_cast<std::size_t>(r)].find("BEM100");
  ASSERT_NE(c, std::string::npos);
  --r;
  run(list, "{DoubleClick " + std::to_string(r + platform::kScreenTop) + "," + std::to_string(c + 2) +
                "}{Enter}{Esc}");
  ASSERT_EQ(checked.size(), 1u);
  EXPECT_EQ(checked[0].row, r);
  EXPECT_EQ(box_line(checked[0].rows, r + 1, 1), text.substr(64, 64));
}

TEST_F(DescriptionPopupTest, AnEditStartedByATypedCharacterOpensNoBox) {
  add_asset(1, text);
  run(list, "{Right}X{Enter}{Esc}");
  ASSERT_EQ(checked.size(), 1u);
  EXPECT_FALSE(has(checked[0].rows, top_line));
  EXPECT_FALSE(has(checked[0].rows, text.substr(64, 64)));
}

TEST_F(DescriptionPopupTest, OnlyTheDescriptionColumnHasTheBox) {
  add_asset(1, text);
  bool boxed = false;
  ed.registry.add_check("TOT_BENS", [&](EditContext&) {
    boxed = has(screen_rows(), top_line);
    return true;
  });
  run(list, "{Right*2}{Enter}5{Enter}{Esc}");
  EXPECT_FALSE(boxed);
}

TEST_F(DescriptionPopupTest, EscClosesTheBoxAndKeepsTheOldDescription) {
  add_asset(1, text);
  run(list, "{Right}{Enter}{Ctrl-Y}NOVO TEXTO{Esc}{Alt-Q}{Esc}");
  EXPECT_TRUE(checked.empty());
  EXPECT_FALSE(has(after, top_line));
  EXPECT_FALSE(has(after, text.substr(64, 64)));
  EXPECT_EQ(stored(), text);
}

TEST_F(DescriptionPopupTest, TheBoxClosesWhenAnArrowEndsTheEdit) {
  add_asset(1, text);
  add_asset(2, "OUTRO");
  run(list, "{Right}{Enter}{End}!{Down}{Alt-Q}{Esc}");
  ASSERT_EQ(checked.size(), 1u);
  EXPECT_FALSE(has(after, top_line));
  EXPECT_EQ(stored(1), text + "!");
  EXPECT_EQ(stored(2), "OUTRO");
}

TEST(DescriptionPopupCatalogue, TheDescriptionColumnsOfAssetsAndDebtsHaveTheBox) {
  CatalogueContext rural;
  rural.rural = true;
  for (int code : {5, 6, 8, 9, 22, 23, 35, 36}) {
    ListDescriptor d = catalogue_list(code, rural);
    int boxed = 0;
    for (const auto& c : d.columns) {
      if (!c.description_popup) continue;
      ++boxed;
      EXPECT_EQ(c.valid, "DESC_POPUP") << "list " << code << " column " << c.field;
    }
    EXPECT_EQ(boxed, 1) << "list " << code;
  }
  for (int code : {1, 4, 11, 38})
    for (const auto& c : catalogue_list(code, rural).columns) EXPECT_FALSE(c.description_popup) << code << c.field;
}

// A column that shows only the first characters of its field is that wide,
// so the columns after it stay in view, and its input scrolls inside the
// cell instead of running over them.
TEST_F(DescriptionPopupTest, TheDescriptionColumnIsAsWideAsWhatItShows) {
  add_asset(1, text);
  run(list, "{Right}{Enter}{End}X{Enter}{Alt-Q}{Esc}");
  ASSERT_EQ(checked.size(), 1u);
  const std::string heading = "Discriminação, data aquisição ou venda "_cp.str();
  const std::string bar = "│"_cp.str();
  std::size_t at = std::string::npos;
  for (const auto& r : after)
    if ((at = r.find(heading + bar)) != std::string::npos) break;
  ASSERT_NE(at, std::string::npos) << "the column is not 39 wide";
  const std::size_t edge = at + heading.size();  // the separator after the column
  const Seen& s = checked[0];
  EXPECT_EQ(s.rows[static_cast<std::size_t>(s.row)].substr(edge, bar.size()), bar) << s.rows[static_cast<std::size_t>(s.row)];
  EXPECT_EQ(stored(), text + "X");
}
