// The rural activity, the variable-income sheets and the capital gains of an
// open declaration: working copies filled here by hand, the totals they give
// the declaration record worked out by hand in the comments.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "entry/store/declaration_record.hpp"
#include "entry/store/declaration_tables.hpp"
#include "entry/tax_bridge/tax_bridge.hpp"
#include "entry/tax_bridge/tax_bridge_parts.hpp"

namespace fs = std::filesystem;
using namespace tx;
using namespace tx::entry;
using storage::WorkArea;

namespace {

Decimal D(const char* s) { return *Decimal::parse(s); }

// A terminal's working copies of tables 07, 08, 16, 18 and 19.
struct Copias {
  fs::path dir = fs::temp_directory_path() /
                 ("tx_partes_" + std::to_string(::getpid()) + "_" + std::to_string(std::random_device{}()));
  storage::RecordingHost host;
  storage::Tables t{host};
  DeclarationRecord rec;

  Copias() {
    fs::create_directories(dir);
    t.places.ARQDEF = t.places.LOCARQ = t.places.LOCTRAB = dir.string() + "/";
    t.places.NUSU = "01";
    for (int n : {7, 8, 16, 18, 19}) EXPECT_TRUE(detail::open_working(t, n, true)) << n;
    rec.set_text("CPF", "11144477735");
  }
  ~Copias() {
    t.FECHA_TUDO();
    fs::remove_all(dir);
  }
  void linha(int tabela, const std::function<void(WorkArea&)>& fill) {
    WorkArea& wa = t.area(tabela + 20);
    ASSERT_TRUE(wa.append_blank());
    fill(wa);
    ASSERT_TRUE(wa.commit());
  }
  // The activity abroad: one property (revenue 50000.00, expenses 20000.00,
  // 2.50 to the dollar) and one debt (8000.00 -> 5000.00).
  void rural_exterior() {
    rec.set_text("TEMRURAL", "S");
    rec.set_text("ATV_BRASIL", "N");
    linha(16, [](WorkArea& wa) {
      wa.replace_number("RECEXT", D("50000"));
      wa.replace_number("DESEXT", D("20000"));
      wa.replace_number("VALUSE", D("2.50"));
    });
    linha(18, [](WorkArea& wa) {
      wa.replace_number("I9R_2", D("8000"));
      wa.replace_number("I9R_3", D("5000"));
    });
  }
  void esvazia(int tabela) {
    WorkArea& wa = t.area(tabela + 20);
    for (wa.go_top(); !wa.eof(); wa.skip()) ASSERT_TRUE(wa.delete_record());
  }
  // A variable-income row: kind, person, row number and its months.
  void rv(const char* kind, const char* pessoa, int row, std::vector<std::pair<int, const char*>> meses) {
    linha(7, [&](WorkArea& wa) {
      wa.replace_text("CPF", "11144477735");
      wa.replace_number("TIPO_BEM", Decimal(4));
      wa.replace_number("RVAR_NRO", Decimal(row));
      wa.replace_text("DAY_TRADE", kind);
      wa.replace_text("CPF_DEPE", pessoa);
      for (auto [m, v] : meses) wa.replace_number((m < 10 ? "REC_MES0" : "REC_MES") + std::to_string(m), D(v));
    });
  }
  void rv_meses(const char* kind, const char* pessoa, int row, int de, int ate, const char* v) {
    std::vector<std::pair<int, const char*>> meses;
    for (int m = de; m <= ate; ++m) meses.push_back({m, v});
    rv(kind, pessoa, row, meses);
  }
};

}  // namespace

// Abroad first (one property, one debt), then the activity in Brazil as
// after the place switch, consolidated with the results abroad.
//   Abroad, dollar rate 2.3420 (the default): revenue 50000.00 and expenses
//   20000.00 in a currency at 2.50 to the dollar: RESUS 12000.00, OPC20US
//   4000.00, OPC20RS 9368.00; result I 12000 x 2.3420 = 28104.00, taxable
//   28104.00, non-taxable 0. Debts 8000.00 -> 5000.00.
//   Brazil, months from the cash book (properties at 50 % and 100 %):
//   January receipt 40000.00 (no property), March expenses 10000.00 x 50 %
//   (ITR) + 2000.00 x 100 %, July receipt 6000.00 x 50 %, an undated entry
//   left out: receipts 43000.00, expenses 7000.00, result I 36000.00; earlier
//   loss 10000.00 all compensated: taxable 26000.00, carried 0; advances
//   5000.00 and deliveries 2000.00: non-taxable (36000 + 5000) - (2000 +
//   26000) = 13000.00. Debts 10000.00 -> 30000.00.
//   Together: I13_07 = 26000.00 + 28104.00 = 54104.00, I3_11 13000.00; debts
//   at the start 8000 + 10000, at the end 5000 + 30000: EMPRUR 17000.00.
TEST(TaxBridgeParts, RuralAbroadThenBrazilConsolidated) {
  Copias c;
  c.rural_exterior();
  std::string erro;
  ASSERT_TRUE(RURAL_TOTAIS(c.rec, c.t, erro)) << erro;
  EXPECT_EQ(c.rec.number("I4R_01"), D("12000"));
  EXPECT_EQ(c.rec.number("I4R_03"), D("28104"));
  EXPECT_EQ(c.rec.number("I4R_07"), D("28104"));
  EXPECT_EQ(c.rec.number("TRIB_EX"), D("28104"));
  EXPECT_EQ(c.rec.number("I13_07"), D("28104"));
  EXPECT_EQ(c.rec.number("AMORUR"), D("3000"));
  WorkArea& props = c.t.area(36);
  props.go_top();
  EXPECT_EQ(props.get_number("RESUS"), D("12000"));
  EXPECT_EQ(props.get_number("OPC20RS"), D("9368"));

  // The place switch: the working copies now hold the activity in Brazil.
  for (int n : {16, 18}) c.esvazia(n);
  c.rec.set_text("ATV_BRASIL", "S");
  c.rec.set_number("I4R_04", D("10000"));
  c.rec.set_number("I5_09", D("5000"));
  c.rec.set_number("I5_10", D("2000"));
  c.rec.set_number("I3_05OR", D("999"));  // typed once; the cash book rules
  c.linha(16, [](WorkArea& wa) { wa.replace_number("I2R_04", D("50")); });
  c.linha(16, [](WorkArea& wa) { wa.replace_number("I2R_04", D("100")); });
  c.linha(18, [](WorkArea& wa) {
    wa.replace_number("I9R_2", D("10000"));
    wa.replace_number("I9R_3", D("30000"));
  });
  struct Lanc { Date dia; const char* valor; int imovel; const char* tipo; const char* itr; };
  for (Lanc l : {Lanc{Date::ymd(2013, 1, 10), "40000", 0, "C", "N"}, Lanc{Date::ymd(2013, 3, 15), "10000", 1, "D", "S"},
                 Lanc{Date::ymd(2013, 3, 20), "2000", 2, "D", "N"}, Lanc{Date(), "9999", 0, "C", "N"},
                 Lanc{Date::ymd(2013, 7, 5), "6000", 1, "C", "N"}})
    c.linha(19, [&](WorkArea& wa) {
      wa.replace_date("DT_LC", l.dia);
      wa.replace_number("VALOR", D(l.valor));
      wa.replace_number("NROIMO", Decimal(l.imovel));
      wa.replace_text("TIPOCR", l.tipo);
      wa.replace_text("TEMITR", l.itr);
    });
  ASSERT_TRUE(RURAL_TOTAIS(c.rec, c.t, erro)) << erro;
  EXPECT_EQ(c.rec.number("I3_01OR"), D("40000"));
  EXPECT_EQ(c.rec.number("I3_03OD"), D("7000"));
  EXPECT_EQ(c.rec.number("I3_05OR"), D("0"));
  EXPECT_EQ(c.rec.number("I3_07OR"), D("3000"));
  EXPECT_EQ(c.rec.number("I4R_01"), D("43000"));
  EXPECT_EQ(c.rec.number("I4R_02"), D("7000"));
  EXPECT_EQ(c.rec.number("I4R_03"), D("36000"));
  EXPECT_EQ(c.rec.number("I4R_05"), D("10000"));
  EXPECT_EQ(c.rec.number("I4R_07"), D("26000"));
  EXPECT_EQ(c.rec.number("I5_08"), D("0"));
  EXPECT_EQ(c.rec.number("I6_10"), D("13000"));
  EXPECT_EQ(c.rec.number("TRIB_BR"), D("26000"));
  EXPECT_EQ(c.rec.number("TRIB_EX"), D("28104"));
  EXPECT_EQ(c.rec.number("I13_07"), D("54104"));
  EXPECT_EQ(c.rec.number("I3_11"), D("13000"));
  EXPECT_EQ(c.rec.number("PREJRUR"), D("0"));
  EXPECT_EQ(c.rec.number("EMPRUR"), D("17000"));
  EXPECT_EQ(c.rec.number("AMORUR"), D("0"));
  props.go_top();
  EXPECT_EQ(props.get_number("VALITR"), D("5000"));
}

// The results kept for each place from an older computation do not count
// where there is no activity: without rural activity every place's results
// are 0, and the place not shown counts only when it has rows of its own
// (ATV_OUTRA, set by the store when it loads).
TEST(TaxBridgeParts, PlacesWithoutActivityHaveNoResults) {
  Copias c;
  auto stale = [&c] {
    for (const char* f : {"TRIB_BR", "TRIB_EX", "NTRIB_EX", "PREJU_EX", "DIVAD_EX"})
      c.rec.set_number(f, D("5000"));
  };
  std::string erro;
  stale();
  c.rec.set_text("TEMRURAL", "N");
  ASSERT_TRUE(RURAL_TOTAIS(c.rec, c.t, erro)) << erro;
  for (const char* f : {"TRIB_BR", "TRIB_EX", "NTRIB_EX", "PREJU_EX", "DIVAD_EX", "I13_07"})
    EXPECT_EQ(c.rec.number(f), D("0")) << f;

  // Brazil shown without rows; abroad has none either: nothing.
  stale();
  c.rec.set_text("TEMRURAL", "S");
  c.rec.set_text("ATV_BRASIL", "S");
  c.rec.set_text("ATV_OUTRA", "N");
  ASSERT_TRUE(RURAL_TOTAIS(c.rec, c.t, erro)) << erro;
  EXPECT_EQ(c.rec.number("TRIB_EX"), D("0"));
  EXPECT_EQ(c.rec.number("I13_07"), D("0"));
  // Abroad has rows: its results from when it was shown count.
  stale();
  c.rec.set_text("ATV_OUTRA", "S");
  ASSERT_TRUE(RURAL_TOTAIS(c.rec, c.t, erro)) << erro;
  EXPECT_EQ(c.rec.number("TRIB_EX"), D("5000"));
  EXPECT_EQ(c.rec.number("I13_07"), D("5000"));
}

// The rural totals reach the tax: 50000.00 of receipts give a taxable
// result of 10000.00 with the 20 % option, which RECALCULA puts into I13_08;
// without rural activity the same record gives none. A cash-book month too
// large for its cell stops the recomputation with the month named.
TEST(TaxBridgeParts, RuralResultEntersTheTaxAndOverflowIsRefused) {
  Copias c;
  c.rec.set_text("TEMRURAL", "S");
  c.rec.set_text("ATV_BRASIL", "S");
  c.rec.set_logical("SO_TOTAL", true);
  c.rec.set_number("I3_02OR", D("50000"));
  c.rec.set_number("I3_02OD", D("45000"));
  c.rec.set_text("OPT_20", "S");
  std::string erro;
  auto calc = RECALCULA(c.rec, c.t, Date::ymd(2014, 3, 20), {}, erro);
  ASSERT_TRUE(calc) << erro;
  EXPECT_EQ(c.rec.number("I13_07"), D("10000"));
  EXPECT_EQ(c.rec.number("I13_08"), D("10000"));

  c.rec.set_text("TEMRURAL", "N");
  ASSERT_TRUE(RECALCULA(c.rec, c.t, Date::ymd(2014, 3, 20), {}, erro)) << erro;
  EXPECT_EQ(c.rec.number("I13_07"), D("0"));
  EXPECT_EQ(c.rec.number("I13_08"), D("0"));

  c.rec.set_text("TEMRURAL", "S");
  c.rec.set_logical("SO_TOTAL", false);
  c.linha(19, [](WorkArea& wa) {
    wa.replace_date("DT_LC", Date::ymd(2013, 4, 1));
    wa.replace_number("VALOR", D("2000000000"));
    wa.replace_text("TIPOCR", "C");
  });
  EXPECT_FALSE(RECALCULA(c.rec, c.t, Date::ymd(2014, 3, 20), {}, erro));
  EXPECT_NE(erro.find("I3_04OR"), std::string::npos) << erro;
}

// The titular's common sheet (January gain 8000.00, its tax 1200.00 paid,
// 0.40 withheld in row 24) and day-trade sheet (a March loss of 700.00 still
// open in December); a dependant's common sheet (5000.00 carried in, 3000.00
// gained in February, 2000.00 still open) and funds sheet (-1000.00 in
// January, 3000.00 in February: base 2000.00, tax 400.00 paid).
//   I3_20: the dependant's common sheet recovers 5000 - 2000 = 3000.00; the
//     titular's day-trade loss was not carried in and recovers nothing
//     (summed as one running figure it would take 700.00 off).
//   I13_47 = 0.40 + 1199.60 + 400.00 = 1600.00
//   I4_03 = 8000 + 2000 - 1600 = 8400.00
//   LUCRRVA = 8000 + 3000 + 2000 = 13000.00, PREJRVA = 700.00
//   and the 0.40 of row 24 also into I13_48.
TEST(TaxBridgeParts, VariableIncomeOfEveryPersonAndSheet) {
  Copias c;
  const char* dep = "52998224725";
  c.rv("1", "", 1, {{1, "10000"}});
  c.rv("1", "", 4, {{1, "-2000"}});
  for (int row : {14, 16}) c.rv("1", "", row, {{1, "8000"}});
  for (int row : {18, 20}) c.rv("1", "", row, {{1, "1200"}});
  c.rv("1", "", 24, {{1, "0.40"}});
  for (int row : {27, 28}) c.rv("1", "", row, {{1, "1199.60"}});
  c.rv("2", "", 1, {{3, "-700"}});
  c.rv("2", "", 14, {{3, "-700"}});
  c.rv_meses("2", "", 15, 4, 12, "-700");
  c.rv_meses("2", "", 17, 3, 12, "-700");
  c.rv("1", dep, 1, {{2, "3000"}});
  c.rv("1", dep, 14, {{2, "3000"}});
  std::vector<std::pair<int, const char*>> r15 = {{1, "-5000"}, {2, "-5000"}}, r17 = {{1, "-5000"}};
  for (int m = 3; m <= 12; ++m) r15.push_back({m, "-2000"});
  for (int m = 2; m <= 12; ++m) r17.push_back({m, "-2000"});
  c.rv("1", dep, 15, r15);
  c.rv("1", dep, 17, r17);
  c.rv("3", dep, 1, {{1, "-1000"}, {2, "3000"}});
  c.rv("3", dep, 2, {{2, "-1000"}});
  c.rv("3", dep, 3, {{2, "2000"}});
  c.rv("3", dep, 4, {{1, "-1000"}});
  for (int row : {5, 6}) c.rv("3", dep, row, {{2, "400"}});

  std::string erro;
  ASSERT_TRUE(TOTAIS_PARTES(c.rec, c.t, erro)) << erro;
  EXPECT_EQ(c.rec.number("I3_20"), D("3000"));
  EXPECT_EQ(c.rec.number("I13_47"), D("1600"));
  EXPECT_EQ(c.rec.number("I4_03"), D("8400"));
  EXPECT_EQ(c.rec.number("LUCRRVA"), D("13000"));
  EXPECT_EQ(c.rec.number("PREJRVA"), D("700"));
  EXPECT_EQ(c.rec.number("I13_48"), D("0.40"));
}

// Three sales, each with the values its sale form left:
//   1. real estate bought in 1985 (reduction 20 %) for 100000.00, sold in
//      cash in June 2013 for 300000.00: gain 200000.00, reduction 40000.00,
//      FR1 0.50927262 over 119 months -> 81483.61, FR2 0.27235641 over 91
//      months -> 21384.44, taxable 57131.95, tax 8569.79 paid, exempt
//      142868.05;
//   2. a dependant's other asset, 30000.00 against a cost of 20000.00 from
//      2010, exempt as a small value: 10000.00;
//   3. 1000 shares bought in 2012 for 39950.00 and sold in 2013 for
//      50000.00 (brokerage 50.00): taxable 10000.00, tax 1500.00 of which
//      2.50 withheld and 1497.50 paid.
//   I3_04 = typed 1000.00 + small value 10000.00 + reductions 142868.05
//         = 153868.05
//   I4_02 = (57131.95 - 8569.79) + (10000 - 1497.50 - 2.50) = 57062.16
//   I13_46 = 8569.79 + 1497.50 + 2.50 = 10069.79
//   CUSTOANT = 100000 + 20000; CUSTOANO = 1000 x 39.95 + 50 = 40000.00
//   ENTRADGP = 380000.00; nothing left to receive.
TEST(TaxBridgeParts, CapitalGainsOfTheYear) {
  Copias c;
  c.rec.set_number("I3_04EXTR", D("1000"));
  struct Venda {
    int nro, tipo;
    const char* alien;
    const char* vendido;
    const char* recebido;
    const char* isento;
    const char* tributavel;
    const char* pago;
    const char* retido;
    const char* corretagem;
    const char* peq;
  };
  for (Venda v : {Venda{1, 1, "11144477735", "300000", "300000", "142868.05", "57131.95", "8569.79", "0", "0", "N"},
                  Venda{2, 2, "52998224725", "30000", "30000", "10000", "0", "0", "0", "0", "S"},
                  Venda{3, 3, "11144477735", "50000", "50000", "0", "10000", "1497.50", "2.50", "50", "N"}})
    c.linha(7, [&](WorkArea& wa) {
      wa.replace_text("CPF", "11144477735");
      wa.replace_text("CPFALIEN", v.alien);
      wa.replace_number("BEM_NRO", Decimal(v.nro));
      wa.replace_number("TIPO_BEM", Decimal(v.tipo));
      wa.replace_number("TIPOPART", Decimal(v.tipo == 3 ? 1 : 0));
      wa.replace_text("VEN_PRAZO", "N");
      wa.replace_text("VENDAANT", "N");
      wa.replace_text("PEQ_VALOR", v.peq);
      wa.replace_text("USU_440", "S");
      wa.replace_date("DATA_ALI", Date::ymd(2013, 6, 10));
      wa.replace_number("VAL_ALI", D(v.vendido));
      wa.replace_number("VAL_RECOL", D(v.recebido));
      wa.replace_number("VAL_NAOTRI", D(v.isento));
      wa.replace_number("GAN_TRIV", D(v.tributavel));
      wa.replace_number("VAL_TRIBU", D(v.tributavel));
      wa.replace_number("IMPPAGO", D(v.pago));
      wa.replace_number("VAL_PARTE", D(v.retido));
      wa.replace_number("VAL_CORR", D(v.corretagem));
    });
  struct Custo { int nro; Date dia; const char* valor; int oper; long qtd; const char* medio; };
  for (Custo k : {Custo{1, Date::ymd(1985, 5, 2), "100000", 0, 0, "0"}, Custo{2, Date::ymd(2010, 1, 5), "20000", 0, 0, "0"},
                  Custo{3, Date::ymd(2012, 8, 1), "39950", 2, 1000, "39.95"},
                  Custo{3, Date::ymd(2013, 6, 10), "0", 3, 1000, "39.95"}})
    c.linha(8, [&](WorkArea& wa) {
      wa.replace_number("BEM_NRO", Decimal(k.nro));
      wa.replace_date("DATA_CUST", k.dia);
      wa.replace_number("VALOR_CUST", D(k.valor));
      wa.replace_number("TIPO_OPER", Decimal(k.oper));
      wa.replace_number("MOV_ACAO", Decimal(k.qtd));
      wa.replace_number("CM_PONDER", D(k.medio));
    });

  std::string erro;
  ASSERT_TRUE(TOTAIS_PARTES(c.rec, c.t, erro)) << erro;
  EXPECT_EQ(c.rec.number("I3_04GCPVC"), D("10000"));
  EXPECT_EQ(c.rec.number("I3_04REDUC"), D("142868.05"));
  EXPECT_EQ(c.rec.number("I3_04D"), D("1000"));
  EXPECT_EQ(c.rec.number("I3_04"), D("153868.05"));
  EXPECT_EQ(c.rec.number("I4_02"), D("57062.16"));
  EXPECT_EQ(c.rec.number("I13_46"), D("10069.79"));
  EXPECT_EQ(c.rec.number("CUSTOANT"), D("120000"));
  EXPECT_EQ(c.rec.number("CUSTOANO"), D("40000"));
  EXPECT_EQ(c.rec.number("ENTRADGP"), D("380000"));
  EXPECT_EQ(c.rec.number("VALFUTUR"), D("0"));

  // Through the tax: the exempt and exclusive totals carry them.
  auto calc = RECALCULA(c.rec, c.t, Date::ymd(2014, 3, 20), {}, erro);
  ASSERT_TRUE(calc) << erro;
  EXPECT_EQ(c.rec.number("I13_44"), D("153868.05"));
  EXPECT_EQ(c.rec.number("I13_45"), D("57062.16"));
  EXPECT_EQ(c.rec.number("I13_46"), D("10069.79"));
}

// A declaration that no longer has a rural activity keeps no result of an
// older computation: abroad 12000 x 2.3420 = 28104.00 taxable and debts
// 8000.00 -> 5000.00 were consolidated; without TEMRURAL every per-activity
// result is 0, and when the activity in Brazil (empty) is computed again
// nothing of the old results abroad comes back into I13_07.
TEST(TaxBridgeParts, RuralResultsOfAPlaceWithoutActivityAreZero) {
  Copias c;
  c.rural_exterior();
  std::string erro;
  ASSERT_TRUE(RURAL_TOTAIS(c.rec, c.t, erro)) << erro;
  ASSERT_EQ(c.rec.number("TRIB_EX"), D("28104"));
  ASSERT_EQ(c.rec.number("DIVAD_EX"), D("5000"));

  c.rec.set_text("TEMRURAL", "N");
  ASSERT_TRUE(RURAL_TOTAIS(c.rec, c.t, erro)) << erro;
  for (const char* name : {"TRIB_BR", "TRIB_EX", "NTRIB_BR", "NTRIB_EX", "PREJU_BR", "PREJU_EX", "DIVAD_BR",
                           "DIVAD_EX", "I13_07", "I3_11", "PREJRUR", "AMORUR", "EMPRUR"})
    EXPECT_EQ(c.rec.number(name), D("0")) << name;

  for (int n : {16, 18}) c.esvazia(n);
  c.rec.set_text("TEMRURAL", "S");
  c.rec.set_text("ATV_BRASIL", "S");
  ASSERT_TRUE(RURAL_TOTAIS(c.rec, c.t, erro)) << erro;
  for (const char* name : {"TRIB_EX", "DIVAD_EX", "I13_07", "AMORUR", "EMPRUR"})
    EXPECT_EQ(c.rec.number(name), D("0")) << name;
}

// The credit for tax paid abroad typed by the operator is kept apart from
// what the computation counts. Income abroad 100000.00 (carnê-leão, typed
// totals): tax with it 100000 x 0.275 - 9486.91 = 18013.09, without it 0, so
// the 2500.00 typed is all counted in the complete model; the simplified
// model counts none; back in the complete model the 2500.00 counts again.
TEST(TaxBridge, TypedCreditForTaxAbroadSurvivesAModelSwitch) {
  Copias c;
  c.rec.set_number("CAL_AUTO", Decimal(2));
  c.rec.set_number("I2_201", D("100000"));
  c.rec.set_text("USAPADRAO", "N");
  c.rec.set_number("I13_32", D("2500"));
  std::string erro;
  const Date hoje = Date::ymd(2014, 4, 15);
  ASSERT_TRUE(RECALCULA(c.rec, c.t, hoje, {}, erro)) << erro;
  EXPECT_EQ(c.rec.number("I13_49"), D("100000"));
  EXPECT_EQ(c.rec.number("I13_32"), D("2500"));

  c.rec.set_text("USAPADRAO", "S");
  ASSERT_TRUE(RECALCULA(c.rec, c.t, hoje, {}, erro)) << erro;
  EXPECT_EQ(c.rec.number("I13_32"), D("0"));

  c.rec.set_text("USAPADRAO", "N");
  ASSERT_TRUE(RECALCULA(c.rec, c.t, hoje, {}, erro)) << erro;
  EXPECT_EQ(c.rec.number("I13_32"), D("2500"));
}
