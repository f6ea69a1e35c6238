// The taxpayer selection lists of the catalogue (51 to 55) on the register's
// real layout: the order keys and marking or unmarking every row; and the
// function keys that end the catalogue's lists for their caller.
#include "items_fixture.hpp"

#include "items/catalogue_lists.hpp"
#include "items/list_selection.hpp"
#include "platform/keys.hpp"
#include "storage/layout.hpp"

using namespace tx;
using namespace tx::items;
using namespace tx::items::test;

namespace {

using Rows = std::vector<std::string>;

struct SelectionTest : ItemsFixture {
  storage::WorkArea& wa = open(kTaxpayerTable, *storage::table_layout(kTaxpayerTable));
  SelectionTest() {
    add_selection_actions(ed.registry);
    // CPF, name, status, DARF counts (quota, carnê-leão, gains, variable).
    struct P { const char* cpf; const char* name; int status, quota, leao, gain, rvar; };
    for (const P& p : {P{"33333333333", "BRUNO", 2, 0, 0, 0, 0}, P{"11111111111", "CARLA", 3, 1, 0, 0, 0},
                       P{"22222222222", "ANA", 1, 0, 0, 0, 2}, P{"44444444444", "DAVI", 4, 3, 1, 0, 0}}) {
      wa.append_blank();
      wa.replace_text("CPF", p.cpf);
      wa.replace_text("NOMECONTR", p.name);
      wa.replace_number("ESTATUS", p.status);
      wa.replace_number("NRQUOTA", p.quota);
      wa.replace_number("NRCLEAO", p.leao);
      wa.replace_number("NRGCAPIT", p.gain);
      wa.replace_number("NRRVARIV", p.rvar);
      wa.replace_text("IMPRE", "N");
    }
    wa.commit();
    const std::string d = dir.string() + "/";
    EXPECT_TRUE(wa.add_order(d + "REG_CPF.CDX", "CPF", true));
    EXPECT_TRUE(wa.add_order(d + "REG_NOME.CDX", "UPPER(NOMECONTR)", true));
    EXPECT_TRUE(wa.add_order(d + "REG_ST.CDX", "ESTATUS", true));
    wa.set_order(0);
  }
  // The marks in record order.
  Rows marks() {
    Rows out;
    const int keep = wa.order();
    wa.set_order(0);
    out = column(wa, "IMPRE");
    wa.set_order(keep);
    return out;
  }
};

}  // namespace

TEST_F(SelectionTest, FunctionKeysOrderTheListAndTheOrderComesBack) {
  // Alt-Q records the name under the cursor: the top after each new order.
  ListDescriptor list = catalogue_list(51);
  add_probe(list, "NOMECONTR");
  run(list, "{F1}{Alt-Q}{F2}{Alt-Q}{F3}{Alt-Q}{Esc}");
  ASSERT_EQ(probes.size(), 3u);
  EXPECT_EQ(probes[0].current, "ANA");    // by name
  EXPECT_EQ(probes[1].current, "CARLA");  // by CPF
  EXPECT_EQ(probes[2].current, "ANA");    // by status
  EXPECT_EQ(ed.ULTTECLA, key::kEsc);
  EXPECT_EQ(wa.order(), 0);  // the area's order as the caller had it
}

TEST_F(SelectionTest, AltPlusMarksEveryRowAndMinusUnmarks) {
  struct Case { int list; const char* script; Rows marks; };
  const Case cases[] = {
      {51, "{Alt-=}{Esc}", {"S", "S", "S", "S"}},
      {53, "{Alt-=}{Esc}", {"S", "S", "S", "S"}},
      {55, "{Alt-=}{Esc}", {"S", "S", "S", "S"}},
      {51, "{Alt-=}-{Esc}", {"N", "N", "N", "N"}},
      {53, "{Alt-=}{Alt--}{Esc}", {"N", "N", "N", "N"}},
      // The DARF list marks every taxpayer with a DARF, a single quota too.
      {54, "{Alt-=}{Esc}", {"N", "S", "S", "S"}},
      // The status list has no marking.
      {52, "{Alt-=}{Esc}", {"N", "N", "N", "N"}},
  };
  for (const auto& c : cases) {
    for (wa.go_top(); !wa.eof(); wa.skip()) wa.replace_text("IMPRE", "N");
    wa.commit();
    run(catalogue_list(c.list), c.script);
    EXPECT_EQ(marks(), c.marks) << c.list << " " << c.script;
  }
}

TEST(CatalogueLeavingKeys, FunctionKeysEndTheListsThatHaveNoUseForThem) {
  auto leaves = [](const ListDescriptor& d, int k) {
    return std::find(d.caps.leave_keys.begin(), d.caps.leave_keys.end(), k) != d.caps.leave_keys.end();
  };
  CatalogueContext plain, rural;
  rural.rural = true;
  for (int code : catalogue_codes()) {
    const ListDescriptor d = catalogue_list(code, plain);
    const ListDescriptor r = catalogue_list(code, rural);
    SCOPED_TRACE(code);
    for (int f = 4; f <= 11; ++f) EXPECT_EQ(leaves(d, key::F(f)), code < 40) << "F" << f;
    EXPECT_FALSE(leaves(d, key::F(12)));
    EXPECT_EQ(leaves(r, key::F(12)), code < 40);
    EXPECT_EQ(leaves(r, key::AltF(2)), code < 40);
    const bool selection = code >= 51 && code <= 55, agenda = code >= 48 && code <= 50;
    EXPECT_EQ(leaves(d, key::F(1)), !selection && !agenda && code != 40 && code != 45);
    EXPECT_EQ(leaves(d, key::F(2)), !selection && !agenda && code != 40);
    EXPECT_EQ(leaves(d, key::F(3)), code != 40 && code != 51 && code != 52);
  }
}
