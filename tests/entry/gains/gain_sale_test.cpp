// The capital-gain sale form driven by keys on the headless console: a sale
// keyed on the form is computed by the gain engine and lands in the rows of
// tables 07 and 08.
#include <map>

#include "entry/forms/form_checks.hpp"

#include "entry/gains/gain_sale_form.hpp"
#include "sheet_rig.hpp"
#include "tax/gain_engine.hpp"

using namespace tx;
using namespace tx::entry;
using namespace tx::entry::testing;

namespace {

namespace gain = tax::gain;

constexpr const char* kCnpj = "11222333000181";

// The sheet rig with the declaration's form context: its boxes recorded, its
// questions answered from a list.
struct SaleRig : SheetRig {
  FormContext form{screen};
  std::vector<bool> answers;
  std::vector<std::vector<std::string>> questions;
  std::string boxed_screen;  // the screen when the last box came
  SaleRig() {
    form.today = Date::ymd(2014, 3, 10);
    form.box = [this](const std::vector<std::string>& l) {
      boxes.push_back(l);
      boxed_screen = con->screen_text();
    };
    form.ask = [this](const std::vector<std::string>& l) {
      questions.push_back(l);
      if (answers.empty()) return false;
      const bool a = answers.front();
      answers.erase(answers.begin());
      return a;
    };
    // The identifiers this test takes as having right check digits.
    form.cpf = [](std::string_view id, bool) { return known(id, {kCpf, kDependant}, "CPF"); };
    form.cnpj = [](std::string_view id, bool) { return known(id, {kCnpj}, "CNPJ"); };
    s.form = &form;
  }
  static IdVerdict known(std::string_view id, std::initializer_list<const char*> valid, const char* what) {
    const std::string d = digits_of(id);
    for (const char* v : valid)
      if (d == v) return {};
    return {false, {std::string(what) + " incorreto: " + d}};
  }
  bool sale(std::uint32_t recno, const std::string& script) {
    return drive(script, [&] { return edit_sale(s, 1, kCpf, recno); });
  }
  // A box (or question) whose lines include `line`.
  static bool shown(const std::vector<std::vector<std::string>>& all, const std::string& line) {
    for (const auto& b : all)
      for (const auto& l : b)
        if (l == line) return true;
    return false;
  }
  bool boxed(const std::string& line) const { return shown(boxes, line); }
  bool asked(const std::string& line) const { return shown(questions, line); }
  // The sale's row in area 27 (the first live one).
  storage::WorkArea& row() {
    storage::WorkArea& wa = t.area(27);
    const auto all = sales();
    EXPECT_FALSE(all.empty());
    if (!all.empty()) wa.go(all[0]);
    return wa;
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

// The head of a sale of real estate or other assets not taken from the
// assets list: item 0, the first nature ("Venda") picked in its list box, one
// acquirer.
const std::string kBuyer = "{Enter}{Enter}1{Tick}N52998224725{Enter}FULANO DE TAL{Enter}";
// The real-estate tail: no address, single cost, cash sale, no tax paid.
const std::string kCash = "{Enter*8}NN{Enter}";

// A property bought on 10/01/2010 for 100,000.00 and sold on 15/06/2013 for
// 200,000.00 with 2,000.00 brokerage; no reinvestment.
const std::string kHouse =
    kBuyer + "CASA NA PRAIA{Enter}1001201015062013200000{Enter}100000{Enter}2000{Enter}N" + kCash;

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
  r.answers = {true};  // another property sold in the last 5 years: taxed
  ASSERT_TRUE(r.sale(0, kHouse));
  const gain::Ganho want = engine_house();
  ASSERT_EQ(r.sales().size(), 1u);
  storage::WorkArea& wa = r.t.area(27);
  wa.go(r.sales()[0]);
  EXPECT_EQ(wa.get_number("BEM_NRO"), Decimal(1));
  EXPECT_EQ(wa.trimmed("CPFALIEN"), kCpf);
  EXPECT_EQ(wa.trimmed("ESPC_BEM"), "CASA NA PRAIA");
  EXPECT_EQ(wa.trimmed("NATUOPER"), "Venda");
  EXPECT_EQ(wa.trimmed("CPFADQ"), "529.982.247-25");
  EXPECT_EQ(wa.trimmed("NOME_ADQ"), "FULANO DE TAL");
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
  // Above the small-value limit: only the single-property question.
  ASSERT_EQ(r.questions.size(), 1u);
  EXPECT_EQ(r.questions[0][0], "Nos últimos 5 anos foi efetuada outra alienação"_cp.str());
  EXPECT_EQ(wa.trimmed("USU_440"), "S");
}

// A sale date after 2013 is refused with its box and the form entered again;
// a new sale left without a sale date keeps nothing.
TEST(GainSaleForm, ASaleDateOutside2013IsRefusedAndAnEmptySaleNotKept) {
  SaleRig r;
  EXPECT_FALSE(r.sale(0, kBuyer + "CASA{Enter}1001201015062014{Enter}{Tick}{Esc}"));
  EXPECT_TRUE(r.boxed("Atenção! O cálculo para o ganho de capital"_cp.str()));
  EXPECT_TRUE(r.sales().empty());
}

// A sale within the small-value limit asks whether the month's sales pass it;
// "N" leaves the whole gain exempt and no tax.
TEST(GainSaleForm, ASmallSaleIsExemptWhenTheOperatorSaysSo) {
  SaleRig r;
  r.answers = {false, true};  // not above the limit; another property sold
  // Exempt: the reinvestment flag is not offered.
  ASSERT_TRUE(r.sale(0, kBuyer + "TERRENO{Enter}100120101506201330000{Enter}20000{Enter}{Enter}" + kCash));
  ASSERT_EQ(r.questions.size(), 2u);
  EXPECT_EQ(r.questions[0][1], "alienados em 06/2013, é superior a  R$ 35.000,00?"_cp.str());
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
  r.answers = {true, true};
  ASSERT_TRUE(r.sale(0, kHouse));
  ASSERT_TRUE(r.sale(0, kBuyer + "SITIO{Enter}0101200920082013300000{Enter}150000{Enter}{Enter}N" + kCash));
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
  ASSERT_TRUE(r.drive(std::string("1N11144477735{Enter}FULANO{Enter}15062013PETRO SA{Enter}") + kCnpj +
                          "{Enter}{Enter}10012010"
                          "1000{Enter}50000{Enter}500{Enter}60000{Enter}{Enter}N3{Enter}{Enter}{Esc}",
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
  EXPECT_EQ(wa.trimmed("CGC_SOCIE"), kCnpj);
  EXPECT_TRUE(r.questions.empty());  // above the 20,000.00 shares limit
  storage::WorkArea& costs = r.t.area(28);
  std::map<int, long long> moved;
  for (costs.go_top(); !costs.eof(); costs.skip())
    if (!costs.deleted()) moved[static_cast<int>(costs.get_number("TIPO_OPER").to_long())] = costs.get_number("MOV_ACAO").to_long();
  EXPECT_EQ(moved, (std::map<int, long long>{{1, 1000}, {3, 500}}));
}

// A sale date of an earlier year asks whether its instalments are received
// this year: "N" refuses the date, "S" makes it an earlier sale on credit
// (bought for cash, not the single property, no brokerage). Only the taxable
// percentage, the deferral and the values of the year of sale are then
// keyed; the year of sale's tax is 100,000.00 x 40 % x 15 % = 6,000.00 and the
// deferred tax 60,000.00 x 40 % x 15 % = 3,600.00; nothing received yet, so the
// whole deferred value is carried to later years.
TEST(GainSaleForm, AnEarlierYearSaleIsKeyedByItsPercentageAndDeferral) {
  SaleRig r;
  r.answers = {false, true};
  ASSERT_TRUE(r.sale(0, kBuyer + "APTO CENTRO{Enter}10012005" + "15062012" + "15062012" + "40{Enter}{Enter}N" +
                            "{Enter*8}NS100000{Enter}60000{Enter}{Esc}"));
  ASSERT_EQ(r.questions.size(), 2u);
  EXPECT_EQ(r.questions[0][1], "indica que esse bem foi vendido em outro exercício e "_cp.str());
  EXPECT_EQ(r.questions[1], r.questions[0]);
  storage::WorkArea& wa = r.row();
  EXPECT_EQ(wa.get_date("DATA_ALI"), Date::ymd(2012, 6, 15));
  const std::map<std::string, std::string> flags = {{"VENDAANT", "S"}, {"VEN_PRAZO", "S"}, {"PARCOMPRA", "N"},
                                                    {"USU_440", "S"},  {"FOIDIFE", "S"}};
  for (const auto& [name, want] : flags) EXPECT_EQ(wa.trimmed(name), want) << name;
  EXPECT_EQ(wa.get_number("PER_TRI"), Decimal(40));
  EXPECT_EQ(wa.get_number("VAL_CORR"), Decimal(0));
  EXPECT_EQ(wa.get_number("VAL_ANTE"), Decimal(100000));
  EXPECT_EQ(wa.get_number("VAL_DIFE"), Decimal(60000));
  EXPECT_EQ(wa.get_number("IMP_ANTE"), Decimal(6000));
  EXPECT_EQ(wa.get_number("IMP_DIFE"), Decimal(3600));
  EXPECT_EQ(r.rec.number("VALFUTUR"), Decimal(60000));
}

// A 2013 sale of a property bought the same year for cash is turned into an
// acquisition in payments, with its box; a sale before the acquisition is
// only pointed out.
TEST(GainSaleForm, SameYearAndSaleBeforeAcquisitionAreBoxed) {
  SaleRig r;
  r.answers = {true};
  ASSERT_TRUE(r.sale(0, kBuyer + "LOTE{Enter}2006201310032013" + "90000{Enter}50000{Enter}{Enter}N" +
                            "{Enter*8}SN{Enter}{Esc}"));
  EXPECT_TRUE(r.boxed("é necessário informar como aquisição parcelada "_cp.str()));
  EXPECT_TRUE(r.boxed("Confira! A data de aquisição está posterior a da alienação!"_cp.str()));
  EXPECT_EQ(r.row().trimmed("PARCOMPRA"), "S");
}

// The acquirers: one CPF gets its punctuation; with several the list is
// checked piece by piece: each identifier needs 11 digits or more (a name with
// a digit fails too) and right check digits.
TEST(GainSaleForm, AcquirersAreCheckedOneByOneOrAsAList) {
  const std::string few = "A quantidade de digitos para o CPF esta errada";
  const struct {
    std::string list;
    std::string refusal;  // "" accepted
  } cases[] = {
      {"111.444.777-35,Fulano,529.982.247-25,Beltrano,", ""},
      {"11.222.333/0001-81,Empresa SA", ""},
      {"1234567,Fulano,", few},
      {"111.444.777-35,Fulano 2,", few},
      {"111.444.777-36,Fulano,", "CPF incorreto: 11144477736"},
  };
  for (const auto& c : cases) {
    SaleRig r;
    EXPECT_FALSE(r.sale(0, "{Enter}{Enter}1{Tick}S" + c.list + "{Enter}{Esc}")) << c.list;
    if (c.refusal.empty()) {
      EXPECT_FALSE(r.boxed(few) || r.boxed("CPF incorreto: 11144477736")) << c.list;
    } else {
      EXPECT_TRUE(r.boxed(c.refusal)) << c.list;
    }
  }
  // Several acquirers stored as typed.
  SaleRig r;
  r.answers = {true};
  ASSERT_TRUE(r.sale(0, "{Enter}{Enter}1{Tick}S111.444.777-35,Fulano,529.982.247-25,Beltrano,{Enter}"
                        "CASA{Enter}1001201015062013200000{Enter}100000{Enter}{Enter}N" + kCash));
  EXPECT_TRUE(r.boxed("111.111.111-11,Nome um,222.222.222-22,Nome dois,"));
  storage::WorkArea& wa = r.row();
  EXPECT_EQ(wa.trimmed("MAISDE1"), "S");
  EXPECT_EQ(wa.trimmed("CPFNOME"), "111.444.777-35,Fulano,529.982.247-25,Beltrano,");
  EXPECT_EQ(wa.trimmed("CPFADQ"), "");
  // One acquirer with wrong check digits or a wrong count of digits.
  SaleRig wrong, short_id;
  EXPECT_FALSE(wrong.sale(0, "{Enter}{Enter}1{Tick}N11144477736{Enter}{Esc}"));
  EXPECT_TRUE(wrong.boxed("CPF incorreto: 11144477736"));
  EXPECT_FALSE(short_id.sale(0, "{Enter}{Enter}1{Tick}N123{Enter}{Esc}"));
  EXPECT_TRUE(short_id.boxed("de dígitos, 11 para CPF e 14 para CNPJ,"_cp.str()));
}

// Leaving a sale without any acquirer asks whether to end it incomplete: "N"
// goes back to the form, where the acquirer is typed and the sale kept; "S"
// on a stored sale deletes it with its cost lines.
TEST(GainSaleForm, ASaleWithoutAcquirerIsEndedOnlyWhenConfirmed) {
  const std::string missing = "Falta o CPF adquirente! Termina esse ganho incompleto?";
  SaleRig r;
  r.answers = {true, false};  // the single-property question, then "N"
  ASSERT_TRUE(r.sale(0, "{Enter}{Enter}1{Tick}N{Enter}{Enter}CASA{Enter}1001201015062013200000{Enter}100000{Enter}"
                        "{Enter}N" + kCash + "{Enter}{Enter}1{Tick}N52998224725{Enter}FULANO{PgDn}"));
  EXPECT_TRUE(r.asked(missing));
  ASSERT_EQ(r.sales().size(), 1u);
  EXPECT_EQ(r.row().trimmed("CPFADQ"), "529.982.247-25");
  EXPECT_EQ(r.row().get_number("VAL_ALI"), Decimal(200000));

  // A stored sale whose acquirer is gone: "S" removes it and its cost line.
  storage::WorkArea& wa = r.row();
  ASSERT_TRUE(wa.replace_text("CPFADQ", ""));
  ASSERT_TRUE(wa.commit());
  r.questions.clear();
  r.answers = {true};
  EXPECT_FALSE(r.sale(r.sales()[0], "{PgDn}"));
  EXPECT_TRUE(r.asked(missing));
  EXPECT_TRUE(r.sales().empty());
  storage::WorkArea& costs = r.t.area(28);
  for (costs.go_top(); !costs.eof(); costs.skip()) EXPECT_TRUE(costs.deleted());
}

// The item of the assets list: 0 only reminds that text and cost must be the
// list's; an item not listed is refused; a listed one brings its description
// and its value at 31/12/2012 as the cost; one without that value says so.
TEST(GainSaleForm, TheItemIsLookedUpInTheAssetsList) {
  SaleRig r;
  storage::WorkArea& assets = r.t.area(24);
  const struct {
    int item;
    const char* text;
    const char* value;
  } rows[] = {{5, "APARTAMENTO NO CENTRO", "150000"}, {6, "TERRENO RURAL", "0"}};
  for (const auto& row : rows) {
    ASSERT_TRUE(assets.append_blank());
    ASSERT_TRUE(assets.replace_text("CPF", kCpf));
    ASSERT_TRUE(assets.replace_number("I7_1", Decimal(row.item)));
    ASSERT_TRUE(assets.replace_text("I7_2", row.text));
    ASSERT_TRUE(assets.replace_number("I7_3", D(row.value)));
    ASSERT_TRUE(assets.replace_number("I7_5", Decimal(11)));
  }
  ASSERT_TRUE(assets.commit());

  EXPECT_FALSE(r.sale(0, "{Enter}{Esc}"));
  EXPECT_TRUE(r.boxed("Digitando 0 o texto e o valor do custo deve ser "));
  EXPECT_FALSE(r.sale(0, "7{Enter}{Esc}"));
  EXPECT_TRUE(r.boxed("Item não localizado"_cp.str()));
  EXPECT_FALSE(r.sale(0, "6{Enter}{Esc}"));
  EXPECT_TRUE(r.boxed("ATENÇÃO! Valor de aquisiÇÃo nao localizado."_cp.str()));

  r.answers = {true};
  ASSERT_TRUE(r.sale(0, "5{Enter}{Enter}1{Tick}N52998224725{Enter}FULANO{Enter}{Enter}1001201015062013200000{Enter}"
                        "{Enter}{Enter}N" + kCash));
  storage::WorkArea& wa = r.row();
  EXPECT_EQ(wa.get_number("NRO_ITEM"), Decimal(5));
  EXPECT_EQ(wa.trimmed("ESPC_BEM"), "APARTAMENTO NO CENTRO");
  EXPECT_EQ(wa.get_number("CUS_ATUAL"), Decimal(150000));
}

// Reinvestment: the question when the flag is left blank, an amount above the
// sale value refused, the percentage of the sale value kept and the date of
// the sale recorded as the last use; a use less than 5 years before (and more
// than 180 days back) blocks the flag with its box.
TEST(GainSaleForm, ReinvestmentIsAskedLimitedToTheSaleAndRecorded) {
  const std::string head = kBuyer + "CASA{Enter}1001201015062013200000{Enter}100000{Enter}{Enter}";
  SaleRig r;
  r.answers = {true, true};  // another property sold; the proceeds are reinvested
  ASSERT_TRUE(r.sale(0, head + " 250000{Enter}50000{Enter}" + kCash));
  EXPECT_TRUE(r.asked("Art. 39 da lei 11.196. Ele será usado ?"_cp.str()));
  EXPECT_TRUE(r.boxed("O valor não pode ser maior do que o da alienação!"_cp.str()));
  storage::WorkArea& wa = r.row();
  EXPECT_EQ(wa.trimmed("USA_ART31"), "S");
  EXPECT_EQ(wa.get_number("VAL_PARTE"), Decimal(50000));
  EXPECT_EQ(wa.get_number("PERART31"), Decimal(25));
  EXPECT_EQ(r.rec.date("ULTRESI"), Date::ymd(2013, 6, 15));

  SaleRig blocked;
  blocked.rec.set_date("ULTRESI", Date::ymd(2012, 1, 10));
  blocked.answers = {true};
  ASSERT_TRUE(blocked.sale(0, head + " " + kCash));
  EXPECT_TRUE(blocked.boxed("A lei 11.119 não pode ser usada nesse imóvel."_cp.str()));
  EXPECT_FALSE(blocked.asked("Art. 39 da lei 11.196. Ele será usado ?"_cp.str()));
  EXPECT_EQ(blocked.row().trimmed("USA_ART31"), "N");
}

// The property's address is stored; the street type and the city are those
// of the reference tables (a city found by its beginning), a wrong state is
// refused.
TEST(GainSaleForm, ThePropertyAddressIsCheckedAndStored) {
  SaleRig r;
  MemoryReferences refs;
  refs.street_types = {{"", "RUA"}, {"", "AVENIDA"}};
  refs.municipalities = {{"7107", "SAO PAULO", "SP"}, {"6001", "RIO DE JANEIRO", "RJ"}};
  r.form.refs = &refs;
  r.answers = {true};
  ASSERT_TRUE(r.sale(0, kBuyer + "CASA{Enter}1001201015062013200000{Enter}100000{Enter}{Enter}N" +
                            "rua{Enter}DAS FLORES{Enter}123{Enter}AP 12{Enter}JARDINS{Enter}01310100"
                            "XXSPSAO PAU{Enter}NN{Enter}"));
  EXPECT_TRUE(r.boxed("Estado (UF) inválido: XX"_cp.str()));
  storage::WorkArea& wa = r.row();
  const std::map<std::string, std::string> address = {
      {"RUAIMO", "RUA"},     {"ENDEIMO", "DAS FLORES"}, {"NUMIMO", "123"}, {"COMPIMO", "AP 12"},
      {"BAIRIMO", "JARDINS"}, {"CEPIMO", "01310100"},   {"UFIMO", "SP"},   {"MUNICIMO", "SAO PAULO"}};
  for (const auto& [name, want] : address) EXPECT_EQ(wa.trimmed(name), want) << name;
}

// The company of a shares sale: its CNPJ must have right check digits; one
// refused is not kept when the form is left with Esc on it.
TEST(GainSaleForm, TheCompanyCnpjIsChecked) {
  SaleRig r;
  r.drive("1N52998224725{Enter}FULANO{Enter}15062013PETRO SA{Enter}11222333000182{Esc}{Esc}",
          [&] { return edit_sale(r.s, 3, kCpf, 0); });
  EXPECT_TRUE(r.boxed("CNPJ incorreto: 11222333000182"));
  // Left with Esc on the refused CNPJ: it is not kept.
  EXPECT_EQ(r.row().trimmed("CGC_SOCIE"), "");
  SaleRig good;
  good.drive("1N52998224725{Enter}FULANO{Enter}15062013PETRO SA{Enter}" + std::string(kCnpj) + "{Esc}{Esc}",
             [&] { return edit_sale(good.s, 3, kCpf, 0); });
  EXPECT_FALSE(good.boxed("CNPJ incorreto: " + std::string(kCnpj)));
  EXPECT_EQ(good.row().trimmed("CGC_SOCIE"), kCnpj);
}

// Other assets sold for cash: 50,000.00 for a cost of 20,000.00 gives a gain
// of 30,000.00 and 4,500.00 of tax; the 4,500.00 typed as paid reach the
// declaration's tax paid on gains (I13_46), leaving 25,500.00 of gain taxed
// exclusively (I4_02).
TEST(GainSaleForm, TaxPaidReachesTheDeclaration) {
  SaleRig r;
  ASSERT_TRUE(r.drive(kBuyer + "CARRO{Enter}100120101506201350000{Enter}20000{Enter}{Enter}NN4500{Enter}",
                      [&] { return edit_sale(r.s, 2, kCpf, 0); }));
  storage::WorkArea& wa = r.row();
  EXPECT_EQ(wa.get_number("VAL_IMPOSV"), Decimal(4500));
  EXPECT_EQ(wa.get_number("IMPPAGO"), Decimal(4500));
  EXPECT_EQ(wa.get_number("IMP_PAG06"), Decimal(4500));
  EXPECT_EQ(r.rec.number("I13_46"), Decimal(4500));
  EXPECT_EQ(r.rec.number("I4_02"), Decimal(25500));
}

// An exchange with a cash complement: the labels read "Valor da Torna" and
// "Custo da Torna", and leaving the form gives the cost attributed to the
// complement: 50,000.00 / (150,000.00 + 50,000.00) = 25 % of 150,000.00 =
// 37,500.00.
TEST(GainSaleForm, AnExchangeWithCashComplementShowsTheCostOfTheComplement) {
  SaleRig r;
  r.answers = {true};
  ASSERT_TRUE(r.sale(0, "{Enter}{Enter}9{Tick}N52998224725{Enter}FULANO{Enter}CASA{Enter}1001201015062013"
                        "50000{Enter}150000{Enter}{Enter}N" + kCash));
  const std::string screen = r.boxed_screen;
  EXPECT_NE(screen.find("Valor da Torna"), std::string::npos);
  EXPECT_NE(screen.find("Custo da Torna"), std::string::npos);
  EXPECT_TRUE(r.boxed("na coluna de 2013 o valor deve  ser R$ 37.500,00"));
  EXPECT_EQ(r.row().trimmed("NATUOPER"), "Permuta com recebimento torna");
}

// A dependant's property sold for up to 440,000.00: the question names the
// dependant's CPF; "N" (no other sale) leaves the whole gain exempt.
TEST(GainSaleForm, ADependantsSingleProperty) {
  SaleRig r;
  r.add_dependant(kDependant, "FILHO");
  r.answers = {false};
  ASSERT_TRUE(r.drive(kBuyer + "CASA{Enter}1001201015062013200000{Enter}100000{Enter}{Enter}" + kCash,
                      [&] { return edit_sale(r.s, 1, kDependant, 0); }));
  ASSERT_EQ(r.questions.size(), 1u);
  EXPECT_EQ(r.questions[0].back(), "no CPF desse dependente? ");
  storage::WorkArea& wa = r.row();
  EXPECT_EQ(wa.trimmed("CPFALIEN"), kDependant);
  EXPECT_EQ(wa.trimmed("USU_440"), "N");
  EXPECT_EQ(wa.get_number("VAL_IMPOSV"), Decimal(0));
  EXPECT_EQ(wa.get_number("VAL_NAOTRI"), Decimal(100000));
}

// Switching an acquisition in payments to a single cost while it has two
// cost lines asks first: "N" keeps the payments, "S" deletes the lines and
// the sale keeps one line with the total of the payments (100,000.00 +
// 20,000.00) as its cost.
TEST(GainSaleForm, SwitchingPaymentsOffDeletesTheCostLinesOnceConfirmed) {
  SaleRig r;
  r.answers = {true};
  ASSERT_TRUE(r.sale(0, kBuyer + "CASA{Enter}1001201015062013200000{Enter}100000{Enter}{Enter}N{Enter*8}SN{Enter}{Esc}"));
  storage::WorkArea& costs = r.t.area(28);
  ASSERT_TRUE(costs.append_blank());
  ASSERT_TRUE(costs.replace_text("CPF", kCpf));
  ASSERT_TRUE(costs.replace_number("BEM_NRO", Decimal(1)));
  ASSERT_TRUE(costs.replace_number("VALOR_CUST", Decimal(20000)));
  ASSERT_TRUE(costs.replace_date("DATA_CUST", Date::ymd(2011, 5, 2)));
  ASSERT_TRUE(costs.commit());
  auto lines = [&] {
    int n = 0;
    for (costs.go_top(); !costs.eof(); costs.skip()) n += !costs.deleted();
    return n;
  };
  ASSERT_EQ(lines(), 2);

  r.questions.clear();
  r.answers = {true, false, true};
  ASSERT_TRUE(r.sale(r.sales()[0], "{Enter}{Enter}1{Tick}N{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}"
                                   "{Enter}{Enter*8}NNN{Enter}"));
  EXPECT_TRUE(r.asked("Já  existem 2 lançamentos de aquisição parcelada"_cp.str()));
  EXPECT_EQ(r.questions.size(), 3u);
  EXPECT_EQ(r.row().trimmed("PARCOMPRA"), "N");
  EXPECT_EQ(lines(), 1);
  EXPECT_EQ(r.row().get_number("CUS_ATUAL"), Decimal(120000));
  costs.go_top();
  while (costs.deleted()) costs.skip();
  EXPECT_EQ(costs.get_number("VALOR_CUST"), Decimal(120000));
}

// Shares whose cost lines are not the form's two (two purchases of 100
// shares for 1,000.00 and 3,000.00, then a sale of 50): the form leaves them
// as they are, its quantities closed, and the cost of the sale is the
// weighted average of what was held: 4,000.00 / 200 x 50 = 1,000.00.
TEST(GainSaleForm, SharesWithTheirOwnCostLinesKeepThem) {
  SaleRig r;
  ASSERT_TRUE(r.drive(std::string("1N52998224725{Enter}FULANO{Enter}15062013PETRO SA{Enter}") + kCnpj +
                          "{Enter}{Enter}10012010"
                          "1000{Enter}50000{Enter}500{Enter}60000{Enter}{Enter}N{Enter}{Enter}{Esc}",
                      [&] { return edit_sale(r.s, 3, kCpf, 0); }));
  storage::WorkArea& costs = r.t.area(28);
  for (costs.go_top(); !costs.eof(); costs.skip())
    if (!costs.deleted()) ASSERT_TRUE(costs.delete_record());
  const struct {
    int oper;
    long quantity;
    const char* cost;
  } lines[] = {{2, 100, "1000"}, {2, 100, "3000"}, {3, 50, "0"}};
  for (const auto& l : lines) {
    ASSERT_TRUE(costs.append_blank());
    ASSERT_TRUE(costs.replace_text("CPF", kCpf));
    ASSERT_TRUE(costs.replace_number("BEM_NRO", Decimal(1)));
    ASSERT_TRUE(costs.replace_number("TIPO_OPER", Decimal(l.oper)));
    ASSERT_TRUE(costs.replace_number("TIPO_ACAO", Decimal(1)));
    ASSERT_TRUE(costs.replace_number("MOV_ACAO", Decimal(l.quantity)));
    ASSERT_TRUE(costs.replace_number("VALOR_CUST", D(l.cost)));
    ASSERT_TRUE(costs.replace_date("DATA_CUST", Date::ymd(2013, 6, 15)));
  }
  ASSERT_TRUE(costs.commit());

  ASSERT_TRUE(r.drive("{PgDn}{Esc}", [&] { return edit_sale(r.s, 3, kCpf, r.sales()[0]); }));
  storage::WorkArea& wa = r.row();
  EXPECT_EQ(wa.get_number("CUS_ATUAL"), Decimal(1000));
  EXPECT_EQ(wa.get_number("GAN_TRIV"), Decimal(59000));
  std::vector<long> moved;
  for (costs.go_top(); !costs.eof(); costs.skip())
    if (!costs.deleted()) moved.push_back(costs.get_number("MOV_ACAO").to_long());
  EXPECT_EQ(moved, (std::vector<long>{100, 100, 50}));
}

// A 2013 sale on credit: leaving the form opens the receipts month by month;
// the month of the sale holds nothing the form put there while it was a cash
// sale. Other assets sold for 100,000.00 that cost 60,000.00: 40 % of what is
// received is taxable; 30,000.00 received on 20/07 gives 12,000.00 taxable
// and 1,800.00 of tax that month, and 70,000.00 still to be received.
TEST(GainSaleForm, ASaleOnCreditHasItsReceiptsKeyedAfterTheForm) {
  SaleRig r;
  ASSERT_TRUE(r.drive(kBuyer + "MAQUINA{Enter}1001201015062013100000{Enter}60000{Enter}{Enter}NS" +
                          "{Down*6}20{Enter}30000{Enter}{Esc}",
                      [&] { return edit_sale(r.s, 2, kCpf, 0); }));
  storage::WorkArea& wa = r.row();
  const struct {
    const char* field;
    const char* value;
  } want[] = {{"PER_TRI", "40"},      {"DIA_REC07", "20"},    {"REC_MES07", "30000"}, {"VAL_TRI07", "12000"},
              {"IMP_DEV07", "1800"},  {"VAL_RECOL", "30000"}, {"VAL_TRIBU", "12000"}, {"VAL_IMPOSP", "1800"},
              {"REC_MES06", "0"},     {"VAL_TRI06", "0"}};
  for (const auto& w : want) EXPECT_EQ(wa.get_number(w.field), D(w.value)) << w.field;
  EXPECT_EQ(r.rec.number("VALFUTUR"), Decimal(70000));
  EXPECT_EQ(r.rec.number("ENTRADGP"), Decimal(30000));
}
