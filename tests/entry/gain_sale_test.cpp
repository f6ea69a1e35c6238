// The capital-gain sale form driven by keys on the headless console: a sale
// keyed on the form is computed by the gain engine and lands in the rows of
// tables 07 and 08.
#include <map>

#include "entry/gain_sale_form.hpp"
#include "sheet_rig.hpp"
#include "tax/gain_engine.hpp"

using namespace tx;
using namespace tx::entry;
using namespace tx::entry::testing;

namespace {

namespace gain = tax::gain;

// The sheet rig with the declaration's form context: its boxes recorded, its
// questions answered from a list.
struct SaleRig : SheetRig {
  FormContext form{screen};
  std::vector<bool> answers;
  std::vector<std::vector<std::string>> questions;
  SaleRig() {
    form.today = Date::ymd(2014, 3, 10);
    form.box = [this](const std::vector<std::string>& l) { boxes.push_back(l); };
    form.ask = [this](const std::vector<std::string>& l) {
      questions.push_back(l);
      if (answers.empty()) return false;
      const bool a = answers.front();
      answers.erase(answers.begin());
      return a;
    };
    s.form = &form;
  }
  bool sale(std::uint32_t recno, const std::string& script) {
    return drive(script, [&] { return edit_sale(s, 1, kCpf, recno); });
  }
  // The live rows of area 27 with TIPO_BEM 1..3.
  std::vector<std::uint32_t> sales() {
    std::vector<std::uint32_t> out;
    storage::WorkArea& wa = t.area(27);
    for (wa.go_top(); !wa.eof(); wa.skip())
      if (!wa.deleted() && wa.get_number("TIPO_BEM") >= Decimal(1) && wa.get_number("TIPO_BEM") <= Decimal(3))
        out.push_back(wa.recno());
    return out;
  }
};

// A property bought on 10/01/2010 for 100,000.00 and sold on 15/06/2013 for
// 200,000.00 with 2,000.00 brokerage.
const std::string kHouse = "CASA NA PRAIA{Enter}1001201015062013200000{Enter}100000{Enter}2000{Enter}";

gain::Ganho engine_house() {
  gain::Ganho g;
  g.TIPO_BEM = 1;
  g.BEM_NRO = 1;
  g.DATA_ADQ = Date::ymd(2010, 1, 10);
  g.DATA_ALI = Date::ymd(2013, 6, 15);
  g.VAL_ALI = Decimal(200000);
  g.CUS_ATUAL = Decimal(100000);
  g.VAL_CORR = Decimal(2000);
  gain::FCALGAN(g, {});
  gain::FECHA_RECEBIMENTOS(g, {});
  return g;
}

}  // namespace

// The sale keyed on the form gives the engine's reductions, taxable gain,
// exempt part and tax, in the sale's table 07 row with its cost line in
// table 08, received in June as a cash sale; the declaration gets the
// taxable gain (I4_02) and, nothing paid yet, no tax paid on gains (I13_46). Acquired after 2005, 41 months to the sale: FR1 0 and
// FR2 = 1 - 1/1.0035^41, so the tax is 15 % of a bit less than the 98,000.00
// gain.
TEST(GainSaleForm, ASaleKeyedOnTheFormIsComputedAndStoredInTables07And08) {
  SaleRig r;
  ASSERT_TRUE(r.sale(0, kHouse));
  const gain::Ganho want = engine_house();
  ASSERT_EQ(r.sales().size(), 1u);
  storage::WorkArea& wa = r.t.area(27);
  wa.go(r.sales()[0]);
  EXPECT_EQ(wa.get_number("BEM_NRO"), Decimal(1));
  EXPECT_EQ(wa.trimmed("CPFALIEN"), kCpf);
  EXPECT_EQ(wa.trimmed("ESPC_BEM"), "CASA NA PRAIA");
  EXPECT_EQ(wa.get_date("DATA_ALI"), Date::ymd(2013, 6, 15));
  EXPECT_EQ(wa.get_number("GAN_TRIV"), ROUND(want.GAN_TRIV, 2));
  EXPECT_EQ(wa.get_number("VAL_IMPOSV"), ROUND(want.VAL_IMPOSV, 2));
  EXPECT_EQ(wa.get_number("FATOR2"), ROUND(want.FATOR2, 2));
  EXPECT_GT(want.VAL_IMPOSV, D("12000"));
  EXPECT_LT(want.VAL_IMPOSV, D("14700"));
  EXPECT_EQ(r.rec.number("I4_02"), ROUND(want.VAL_TRIBU, 2));
  EXPECT_EQ(r.rec.number("I13_46"), Decimal(0));  // no tax paid yet
  EXPECT_EQ(wa.get_number("REC_MES06"), Decimal(200000));
  storage::WorkArea& costs = r.t.area(28);
  int lines = 0;
  for (costs.go_top(); !costs.eof(); costs.skip())
    if (!costs.deleted() && costs.get_number("BEM_NRO") == Decimal(1)) {
      ++lines;
      EXPECT_EQ(costs.get_number("VALOR_CUST"), Decimal(100000));
    }
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(r.questions.empty());  // above the small-value limit: no question
}

// A sale date after 2013 is refused with its box and the form entered again;
// a new sale left without a sale date keeps nothing.
TEST(GainSaleForm, ASaleDateOutside2013IsRefusedAndAnEmptySaleNotKept) {
  SaleRig r;
  EXPECT_FALSE(r.sale(0, "CASA{Enter}1001201015062014{Enter}{Tick}{Esc}"));
  ASSERT_FALSE(r.boxes.empty());
  EXPECT_EQ(r.boxes[0][0], "Atenção! O cálculo para o ganho de capital"_cp.str());
  EXPECT_TRUE(r.sales().empty());
}

// A sale within the small-value limit asks whether the month's sales pass it;
// "N" leaves the whole gain exempt and no tax.
TEST(GainSaleForm, ASmallSaleIsExemptWhenTheOperatorSaysSo) {
  SaleRig r;
  r.answers = {false};
  ASSERT_TRUE(r.sale(0, "TERRENO{Enter}100120101506201330000{Enter}20000{Enter}{Enter}"));
  ASSERT_EQ(r.questions.size(), 1u);
  storage::WorkArea& wa = r.t.area(27);
  wa.go(r.sales()[0]);
  EXPECT_EQ(wa.trimmed("PEQ_VALOR"), "S");
  EXPECT_EQ(wa.get_number("VAL_IMPOSV"), Decimal(0));
  EXPECT_EQ(wa.get_number("VAL_NAOTRI"), Decimal(10000));
}

// Del on a sale asks kPerguntaExclusao: "N" keeps it; "S" removes the sale and
// its cost lines, clears the 5-year date equal to its sale date (the other one
// stays) and recomputes the declaration. A row no longer in the list is
// reported as not existing and nothing is asked.
TEST(GainSaleForm, DeletingASaleGoesThroughTheEngine) {
  SaleRig r;
  ASSERT_TRUE(r.sale(0, kHouse));
  ASSERT_TRUE(r.sale(0, "SITIO{Enter}0101200920082013300000{Enter}150000{Enter}{Enter}"));
  ASSERT_EQ(r.sales().size(), 2u);
  const std::uint32_t house = r.sales()[0];
  r.rec.set_date("ULTIMOV", Date::ymd(2013, 6, 15));
  r.rec.set_date("ULTRESI", Date::ymd(2012, 6, 15));

  r.questions.clear();
  r.answers = {false};
  EXPECT_FALSE(delete_sale(r.s, house));
  ASSERT_EQ(r.questions.size(), 1u);
  EXPECT_EQ(r.questions[0][0], gain::kPerguntaExclusao);
  EXPECT_EQ(r.sales().size(), 2u);

  const int before = r.recomputed;
  r.answers = {true};
  EXPECT_TRUE(delete_sale(r.s, house));
  ASSERT_EQ(r.sales().size(), 1u);
  EXPECT_GT(r.recomputed, before);
  EXPECT_TRUE(r.rec.date("ULTIMOV").empty());
  EXPECT_EQ(r.rec.date("ULTRESI"), Date::ymd(2012, 6, 15));
  storage::WorkArea& costs = r.t.area(28);
  int lines = 0;
  for (costs.go_top(); !costs.eof(); costs.skip())
    if (!costs.deleted()) {
      ++lines;
      EXPECT_EQ(costs.get_number("BEM_NRO"), Decimal(2));
    }
  EXPECT_EQ(lines, 1);

  r.questions.clear();
  r.boxes.clear();
  EXPECT_FALSE(delete_sale(r.s, house));
  EXPECT_TRUE(r.questions.empty());
  ASSERT_FALSE(r.boxes.empty());
  EXPECT_EQ(r.boxes.back()[0], "Ganho de Capital não existente"_cp.str());
  EXPECT_EQ(r.sales().size(), 1u);
}

// A shares sale (item 83): 1,000 shares held for 50,000.00, 500 sold on
// 15/06/2013 for 60,000.00 with 3.00 withheld. The engine's weighted cost
// (25,000.00), gain and 15 % tax land in the sale's table 07 row, with the
// balance and the sale as its two cost lines; the withheld tax is kept.
TEST(GainSaleForm, ASharesSaleUsesTheWeightedCostOfWhatWasSold) {
  SaleRig r;
  ASSERT_TRUE(r.drive("PETRO SA{Enter}11001201015062013"
                      "1000{Enter}50000{Enter}500{Enter}60000{Enter}{Enter}3{Enter}",
                      [&] { return edit_sale(r.s, 3, kCpf, 0); }));
  gain::Ganho want;
  want.TIPO_BEM = 3;
  want.TIPOPART = 1;
  want.BEM_NRO = 1;
  want.DATA_ADQ = Date::ymd(2010, 1, 10);
  want.DATA_ALI = Date::ymd(2013, 6, 15);
  want.VAL_ALI = Decimal(60000);
  want.VAL_PARTE = Decimal(3);
  gain::CustoGanho held, sold;
  held.TIPO_OPER = 1;
  held.MOV_ACAO = 1000;
  held.VALOR_CUST = Decimal(50000);
  held.DATA_CUST = want.DATA_ADQ;
  sold.TIPO_OPER = 3;
  sold.MOV_ACAO = 500;
  sold.DATA_CUST = want.DATA_ALI;
  want.custos = {held, sold};
  gain::FCALGAN(want, {});
  EXPECT_EQ(want.CUS_ATUAL, Decimal(25000));
  EXPECT_EQ(want.GAN_TRIV, Decimal(35000));
  EXPECT_EQ(want.VAL_IMPOSV, Decimal(5250));

  ASSERT_EQ(r.sales().size(), 1u);
  storage::WorkArea& wa = r.t.area(27);
  wa.go(r.sales()[0]);
  EXPECT_EQ(wa.get_number("TIPO_BEM"), Decimal(3));
  EXPECT_EQ(wa.get_number("TIPOPART"), Decimal(1));
  EXPECT_EQ(wa.trimmed("ESPC_BEM"), "PETRO SA");
  EXPECT_EQ(wa.get_number("CUS_ATUAL"), Decimal(25000));
  EXPECT_EQ(wa.get_number("GAN_TRIV"), ROUND(want.GAN_TRIV, 2));
  EXPECT_EQ(wa.get_number("VAL_IMPOSV"), ROUND(want.VAL_IMPOSV, 2));
  EXPECT_EQ(wa.get_number("VAL_PARTE"), Decimal(3));
  EXPECT_TRUE(r.questions.empty());  // above the 20,000.00 shares limit
  storage::WorkArea& costs = r.t.area(28);
  std::map<int, long long> moved;
  for (costs.go_top(); !costs.eof(); costs.skip())
    if (!costs.deleted()) moved[static_cast<int>(costs.get_number("TIPO_OPER").to_long())] = costs.get_number("MOV_ACAO").to_long();
  EXPECT_EQ(moved, (std::map<int, long long>{{1, 1000}, {3, 500}}));
}
