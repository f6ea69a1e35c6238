// The capital-gain pick lists: the sales of the kind typed with their
// totals (opened, added and removed from the list), and the look-only list
// of exempt line 04.
#include <gtest/gtest.h>

#include "base/codepage.hpp"
#include "picklist_fixture.hpp"
#include "platform/keys.hpp"

namespace tx::screen {
namespace {

using test::PickOffice;

// One sale as stored: its number, kind and description, plus the taxed gain, exempt value and tax
// as text, parsed with Decimal::val.
struct Gain {
  int number, kind;
  const char* description;
  const char* taxed;
  const char* exempt;
  const char* tax;
};

// The working copy of the capital gains (area 27) with these sales.
struct GainsOffice : PickOffice {
  // Holds the screen text of every wait, appended, so saw() can find text shown at any point.
  std::string seen;
  // Creates GANHO.DBF under the office root with the seven sale fields, opens it exclusively in
  // area 27, and appends and commits one record per sale. Deleted records are hidden, so a sale
  // deleted by a hook drops out of the list.
  explicit GainsOffice(std::string_view script, const std::vector<Gain>& gains) : PickOffice(script) {
    const std::string path = (root / "GANHO.DBF").string();
    EXPECT_TRUE(storage::DbfTable::create(path, {{"BEM_NRO", 'N', 3, 0},
                                                 {"TIPO_BEM", 'N', 1, 0},
                                                 {"NRO_ITEM", 'N', 3, 0},
                                                 {"ESPC_BEM", 'C', 152, 0},
                                                 {"GAN_TRIV", 'N', 14, 2},
                                                 {"VAL_NAOTRI", 'N', 14, 2},
                                                 {"VAL_IMPOSV", 'N', 14, 2}}));
    storage::WorkArea& wa = tables->area(27);
    EXPECT_TRUE(wa.open(path, storage::DbfTable::Mode::Exclusive, "GANHO"));
    wa.set_hide_deleted(true);
    for (const auto& g : gains) {
      wa.append_blank();
      wa.replace_number("BEM_NRO", g.number);
      wa.replace_number("TIPO_BEM", g.kind);
      wa.replace_text("ESPC_BEM", g.description);
      wa.replace_number("GAN_TRIV", Decimal::val(g.taxed));
      wa.replace_number("VAL_NAOTRI", Decimal::val(g.exempt));
      wa.replace_number("VAL_IMPOSV", Decimal::val(g.tax));
      wa.commit();
    }
    rig.screen.on_wait = [this] { seen += rig.con->screen_text(); };
  }
  bool saw(std::string_view text) const { return seen.find(text) != std::string::npos; }
  // The list of the field, for the value typed in it.
  PickResult open_for(const char* field, GetValue typed = std::string()) {
    // GERAL reads the typed value through hooks.value, and that value chooses the list for
    // TIPO_BEM.
    pick->hooks.value = [typed] { return typed; };
    pick->QUALHLP = field;
    pick->TEMHLP = true;
    return pick->GERAL();
  }
};

// Two real-estate sales of kind 1, one share sale of kind 3, and one sale of kind 4, which none of
// these lists shows.
const std::vector<Gain> kGains = {
    {1, 1, "CASA NA PRAIA", "1000", "200", "150"},
    {2, 3, "EMPRESA X LTDA", "300", "0", "45"},
    {3, 1, "TERRENO", "500", "0", "75"},
    {4, 4, "RENDA VARIAVEL", "900", "0", "0"},
};

// The kind typed picks the definition: blanks and case are ignored, kinds 1 and 3 get their own
// third-column heading, and kind 4 or an empty value gives no list.
TEST(PickListGains, ListFollowsTheKindTyped) {
  EXPECT_EQ(find_pick_list("M->TIPO_BEM", 0, "2")->value, "2");
  EXPECT_EQ(find_pick_list("m->tipo_bem", 0, " 3 ")->columns[2].heading, "Nome da Sociedade");
  EXPECT_EQ(find_pick_list("M->TIPO_BEM", 0, "1")->columns[2].heading, "Descrição do Bem"_cp.str());
  EXPECT_EQ(find_pick_list("M->TIPO_BEM", 0, "4"), nullptr);  // variable income has its own sheets
  EXPECT_EQ(find_pick_list("M->TIPO_BEM", 0, ""), nullptr);
  EXPECT_TRUE(find_pick_list("M->I3_04")->look_only);
}

TEST(PickListGains, SalesOfTheKindAreOpenedAddedAndRemovedUntilEsc) {
  // Down moves to the second kind-1 sale, number 3. Enter, Ins and Del go to hooks.operation with
  // that sale under the cursor, and only Esc leaves.
  GainsOffice o("{Tick}{Down}{Enter}{Tick}{Ins}{Tick}{Del}{Tick}{Esc}", kGains);
  std::vector<std::pair<int, int>> ops;  // key, sale number under the cursor
  o.pick->hooks.operation = [&](int k, storage::WorkArea& wa) {
    ops.emplace_back(k, static_cast<int>(wa.get_number("BEM_NRO").to_long()));
    // Only Del changes the table here; the deleted record is hidden and leaves the list.
    if (k == key::kDel) {
      wa.delete_record();
      wa.commit();
    }
  };
  PickResult r = o.open_for("M->TIPO_BEM", Decimal(1));
  EXPECT_FALSE(r.chosen);
  EXPECT_TRUE(o.puts.empty());
  EXPECT_EQ(o.rig.con->events_left(), 0u);
  const std::vector<std::pair<int, int>> want = {{key::kEnter, 3}, {key::kIns, 3}, {key::kDel, 3}};
  EXPECT_EQ(ops, want);
  EXPECT_TRUE(o.saw("Descrição do Bem"));
  // Totals for kind 1: taxed 1000 + 500 = 1500 and tax 150 + 75 = 225. After sale 3 is deleted,
  // the tax total is 150.
  EXPECT_TRUE(o.saw("Totais........"));
  EXPECT_TRUE(o.saw("1.500,00"));  // both real-estate sales ...
  EXPECT_TRUE(o.saw("225,00"));
  EXPECT_TRUE(o.saw("150,00"));    // ... and after the deletion
  EXPECT_FALSE(o.saw("EMPRESA X"));
  EXPECT_FALSE(o.saw("RENDA VARIAVEL"));
  // The shares: their own heading.
  GainsOffice shares("{Tick}{Esc}", kGains);
  shares.open_for("M->TIPO_BEM", std::string("3"));
  EXPECT_TRUE(shares.saw("Nome da Sociedade"));
  EXPECT_TRUE(shares.saw("EMPRESA X"));
  EXPECT_FALSE(shares.saw("TERRENO"));
}

// The look-only list shows the sales of kinds 1 and 3, and Enter chooses nothing and writes
// nothing. The taxed total, 1000 + 300 + 500 = 1800, leaves out the kind-4 sale.
TEST(PickListGains, ExemptLineListOnlyShowsTheSales) {
  GainsOffice o("{Tick}{Down}{Enter}", kGains);
  // The painted pattern makes it visible that the closed panel restored the screen.
  o.rig.pattern();
  const auto before = o.rig.all();
  PickResult r = o.open_for("M->I3_04");
  EXPECT_TRUE(o.rig.all() == before);  // its panel closed, the screen as it was
  EXPECT_FALSE(r.chosen);
  EXPECT_TRUE(o.puts.empty());
  EXPECT_EQ(o.rig.con->events_left(), 0u);
  EXPECT_TRUE(o.saw("EMPRESA X"));
  EXPECT_TRUE(o.saw("TERRENO"));
  EXPECT_FALSE(o.saw("RENDA VARIAVEL"));
  EXPECT_TRUE(o.saw("1.800,00"));
}

}  // namespace
}  // namespace tx::screen
