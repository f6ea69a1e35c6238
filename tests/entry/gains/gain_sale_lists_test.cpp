// The lists of a capital-gain sale driven by keys on the headless console:
// the cost lines (list 10) recompute the sale after every change, and the
// receipts of a sale on credit (list 12) land in the sale's month fields.
#include <cmath>

#include "entry/gains/gain_sale_lists.hpp"
#include "sheet_rig.hpp"
#include "tax/gain_engine.hpp"

using namespace tx;
using namespace tx::entry;
using namespace tx::entry::testing;

namespace {

namespace gain = tax::gain;

// The sheet rig with one sale in area 27 (and its cost lines in area 28).
struct ListsRig : SheetRig {
  std::uint32_t recno = 0;

  void seed(gain::Ganho g) {
    g.CPF = g.CPFALIEN = kCpf;
    g.BEM_NRO = 1;
    storage::WorkArea& wa = t.area(27);
    ASSERT_TRUE(wa.append_blank());
    recno = wa.recno();
    ASSERT_EQ(write_sale(t, recno, g), "");
  }
  gain::Ganho sale(int kind) {
    gain::Ganho g;
    EXPECT_EQ(read_sale(t, kind, 1, g), recno);
    return g;
  }
  bool costs(int kind, const std::string& script) {
    return drive(script, [&] { return edit_sale_costs(s, kind, 1); });
  }
  bool receipts(int kind, const std::string& script) {
    return drive(script, [&] { return edit_sale_receipts(s, kind, 1); });
  }
  bool boxed(const std::string& first_line) const {
    for (const auto& b : boxes)
      if (!b.empty() && b[0] == first_line) return true;
    return false;
  }
};

gain::Ganho shares(int participation) {
  gain::Ganho g;
  g.TIPO_BEM = 3;
  g.TIPOPART = participation;
  g.PARCOMPRA = "S";
  g.DATA_ALI = Date::ymd(2013, 8, 20);
  g.VAL_ALI = Decimal(5000);
  return g;
}

// A cost line of shares typed from its movement on: movement, kind (one
// digit each, moving on by themselves), quantity and cost.
std::string share_line(const char* op, const char* kind, const char* qty, const char* cost) {
  return std::string("{Right}") + op + kind + qty + "{Enter}" + cost + "{Enter}";
}

}  // namespace

// Two purchases of 100 shares costing 1,000.00 and 3,000.00, then a sale of
// 50: each line's weighted cost, the running quantity and cost, the kind's
// name in LOTE, and the sale's cost 50 x 20.00 = 1,000.00; sold for
// 5,000.00 (small value not claimed) the taxable gain is 4,000.00 and the
// tax 600.00.
TEST(GainSaleLists, SharesCostIsTheWeightedAverageOfWhatWasHeld) {
  ListsRig r;
  r.seed(shares(1));
  ASSERT_TRUE(r.costs(3, share_line("2", "1", "100", "1000") + share_line("2", "1", "100", "3000") +
                             "{Right}3150{Enter}{Esc}"));
  const gain::Ganho g = r.sale(3);
  ASSERT_EQ(g.custos.size(), 3u);
  struct Want {
    int op;
    long qty, held;
    const char *average, *running;
  } want[] = {{2, 100, 100, "10", "1000"}, {2, 100, 200, "30", "4000"}, {3, 50, 150, "20", "3000"}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(g.custos[i].TIPO_OPER, want[i].op);
    EXPECT_EQ(g.custos[i].TIPO_ACAO, 1);
    EXPECT_EQ(g.custos[i].LOTE, "Ação P.Nominativa"_cp.str());
    EXPECT_EQ(g.custos[i].MOV_ACAO, want[i].qty);
    EXPECT_EQ(g.custos[i].SALDO_ACAO, want[i].held);
    EXPECT_EQ(g.custos[i].CM_PONDER, D(want[i].average));
    EXPECT_EQ(g.custos[i].CMED_COEF, D(want[i].running));
  }
  EXPECT_EQ(g.CUS_ATUAL, D("1000"));
  EXPECT_EQ(g.GAN_TRIV, D("4000"));
  EXPECT_EQ(g.VAL_IMPOSV, D("600"));
  EXPECT_TRUE(r.boxes.empty());
}

// A movement outside 1 to 3 is refused with its box and not kept (the sale
// only gets its base line, a balance of quotas, on leaving); a kind of share
// the kind of participation does not admit (quotas: 3 or 4) is refused with
// its box; the kind accepted writes its name into LOTE. The computed columns
// refuse editing; a cost typed on a sale line is preceded by its warning.
TEST(GainSaleLists, WrongMovementAndKindAreRefusedWithTheirMessages) {
  ListsRig r;
  r.seed(shares(2));
  ASSERT_TRUE(r.costs(3, "{Right}5{Esc}{Esc}"));
  EXPECT_TRUE(r.boxed("1=Saldo                "));
  ASSERT_EQ(r.sale(3).custos.size(), 1u);
  EXPECT_EQ(r.sale(3).custos[0].TIPO_OPER, 1);

  r.boxes.clear();
  ASSERT_TRUE(r.costs(3, "{Right}31{Esc}3{Esc}"));
  EXPECT_TRUE(r.boxed("3=Quotas            4=Outras          "));
  gain::Ganho g = r.sale(3);
  ASSERT_EQ(g.custos.size(), 1u);
  EXPECT_EQ(g.custos[0].TIPO_OPER, 3);
  EXPECT_EQ(g.custos[0].TIPO_ACAO, 3);
  EXPECT_EQ(g.custos[0].LOTE, "Quotas");

  r.boxes.clear();
  ASSERT_TRUE(r.costs(3, "{Right*4}7{Enter}{Up}{Right*5}1{Esc}"));
  EXPECT_TRUE(r.boxed("No movimento 3 = venda NÃO coloque valor no Custo"_cp.str()));
  EXPECT_TRUE(r.boxed("Os valores aqui são calculados. Não pode editar."_cp.str()));
  EXPECT_EQ(r.sale(3).custos[0].VALOR_CUST, D("7"));
}

// A property bought in two payments (10/01/2010 60,000.00, kept by the form
// as the base line, and 10/01/2011 40,000.00 typed in the list) and sold on
// 15/06/2013 for 200,000.00: each line's share of the cost (60 % and 40 %),
// its FR2 factor over its own months (42 and 30) and FR2 amount, summed into
// the sale, recomputed as soon as the second line's cost is typed.
TEST(GainSaleLists, RealEstatePaymentsRecomputeTheSaleAfterEachLine) {
  ListsRig r;
  gain::Ganho g;
  g.TIPO_BEM = 1;
  g.PARCOMPRA = "S";
  g.DATA_ADQ = Date::ymd(2010, 1, 10);
  g.DATA_ALI = Date::ymd(2013, 6, 15);
  g.VAL_ALI = Decimal(200000);
  gain::CustoGanho base;
  base.BEM_NRO = 1;
  base.DATA_CUST = g.DATA_ADQ;
  base.VALOR_CUST = Decimal(60000);
  g.custos = {base};
  r.seed(g);
  ASSERT_TRUE(r.costs(1, "{Down}10012011" "40000{Enter}{Esc}"));
  const gain::Ganho done = r.sale(1);
  ASSERT_EQ(done.custos.size(), 2u);
  // FR2 = 1 - 1 / 1.0035 ^ months, to 8 decimals; the line's gain times it, cut.
  const Decimal fr2_42 = D("0.13648443"), fr2_30 = D("0.09951041");
  EXPECT_EQ(done.custos[0].PER_RED2, fr2_42);
  EXPECT_EQ(done.custos[1].PER_RED2, fr2_30);
  EXPECT_EQ(done.custos[0].PER_CUST, D("60"));
  EXPECT_EQ(done.custos[1].PER_CUST, D("40"));
  EXPECT_EQ(done.custos[0].RESUL_3, D("8189.06"));  // 60,000.00 x 0.13648443
  EXPECT_EQ(done.custos[1].RESUL_3, D("3980.41"));  // 40,000.00 x 0.09951041
  EXPECT_EQ(done.CUS_ATUAL, D("100000"));
  EXPECT_EQ(done.FATOR2, D("12169.47"));
  EXPECT_EQ(done.GAN_TRIV, D("87830.53"));
  EXPECT_EQ(done.VAL_IMPOSV, D("13174.57"));  // 15 %, cut
  EXPECT_TRUE(r.saw("Após qualquer mudança - volte e recalcule todas linhas"));
  // both lines' factors shown as soon as the second line was typed, in the
  // Brazilian format
  EXPECT_TRUE(r.saw("0,1365"));
  EXPECT_TRUE(r.saw("0,0995"));
}

// Deleting the second payment of that property, once confirmed, recomputes
// the sale at once: the remaining line is the whole cost (100 %), FR2 over
// its 42 months on the gain of 140,000.00 is 19,107.82 and the tax 15 % of
// the 120,892.18 left.
TEST(GainSaleLists, ADeletedPaymentRecomputesTheSale) {
  ListsRig r;
  gain::Ganho g;
  g.TIPO_BEM = 1;
  g.PARCOMPRA = "S";
  g.DATA_ADQ = Date::ymd(2010, 1, 10);
  g.DATA_ALI = Date::ymd(2013, 6, 15);
  g.VAL_ALI = Decimal(200000);
  gain::CustoGanho first, second;
  first.BEM_NRO = second.BEM_NRO = 1;
  first.DATA_CUST = g.DATA_ADQ;
  first.VALOR_CUST = Decimal(60000);
  second.DATA_CUST = Date::ymd(2011, 1, 10);
  second.VALOR_CUST = Decimal(40000);
  g.custos = {first, second};
  r.seed(g);
  ASSERT_TRUE(r.costs(1, "{Down}{Del}{Tick}S{Tick}{Esc}"));
  EXPECT_TRUE(r.saw("Confirma a Exclusão dessa linha?"));
  EXPECT_TRUE(r.saw("│100,00│"));  // the remaining line's share, before leaving (Brazilian format)
  const gain::Ganho done = r.sale(1);
  ASSERT_EQ(done.custos.size(), 1u);
  EXPECT_EQ(done.CUS_ATUAL, D("60000"));
  EXPECT_EQ(done.FATOR2, D("19107.82"));
  EXPECT_EQ(done.GAN_TRIV, D("120892.18"));
  EXPECT_EQ(done.VAL_IMPOSV, D("18133.82"));
}

// Other assets bought in two payments (3,000.00 kept by the form and
// 2,000.00 typed): the cost is the sum of the lines, each line's share of it
// 60 % and 40 %; sold for 8,000.00 (small value not claimed) the gain is
// 3,000.00 and the tax 450.00.
TEST(GainSaleLists, OtherAssetsAreCostByTheirLines) {
  ListsRig r;
  gain::Ganho g;
  g.TIPO_BEM = 2;
  g.DATA_ADQ = Date::ymd(2008, 4, 1);
  g.DATA_ALI = Date::ymd(2013, 9, 1);
  g.VAL_ALI = Decimal(8000);
  gain::CustoGanho base;
  base.BEM_NRO = 1;
  base.DATA_CUST = g.DATA_ADQ;
  base.VALOR_CUST = Decimal(3000);
  g.custos = {base};
  r.seed(g);
  ASSERT_TRUE(r.costs(2, "{Down}10012009" "2000{Enter}{Esc}"));
  const gain::Ganho done = r.sale(2);
  ASSERT_EQ(done.custos.size(), 2u);
  EXPECT_EQ(done.custos[1].DATA_CUST, Date::ymd(2009, 1, 10));
  EXPECT_EQ(done.custos[0].PER_CUST, D("60"));
  EXPECT_EQ(done.custos[1].PER_CUST, D("40"));
  EXPECT_EQ(done.CUS_ATUAL, D("5000"));
  EXPECT_EQ(done.GAN_TRIV, D("3000"));
  EXPECT_EQ(done.VAL_IMPOSV, D("450"));
  EXPECT_EQ(done.PARCOMPRA, "N");  // what the form keyed is kept
}

// The receipts of a sale on credit month by month: 28 February is accepted
// and 29 (2013 is not a leap year) refused with its message; each month's taxable amount and tax come
// from the taxable percentage (50 %), and on leaving the months are stored
// in the month fields and summed into the sale.
TEST(GainSaleLists, ReceiptsAreStoredMonthByMonthAndSummed) {
  ListsRig r;
  gain::Ganho g;
  g.TIPO_BEM = 1;
  g.VEN_PRAZO = "S";
  g.DATA_ALI = Date::ymd(2013, 1, 15);
  g.VAL_ALI = Decimal(100000);
  g.PER_TRI = Decimal(50);
  r.seed(g);
  ASSERT_TRUE(r.receipts(1, "{Down}29{Enter}{Tick}{Enter}{Tick}{Esc}"));
  EXPECT_TRUE(r.saw("Atenção. Dia errado para pagamento"));
  EXPECT_EQ(r.t.area(27).get_number("DIA_REC02"), Decimal(0));

  ASSERT_TRUE(r.receipts(1, "{Down}28{Enter}20000{Enter}1500{Enter}31{Enter}30000{Enter}{Esc}"));
  storage::WorkArea& wa = r.t.area(27);
  wa.go(r.recno);
  const struct {
    const char* field;
    const char* value;
  } want[] = {{"DIA_REC02", "28"},     {"REC_MES02", "20000"}, {"VAL_TRI02", "10000"}, {"IMP_DEV02", "1500"},
              {"IMP_PAG02", "1500"},   {"DIA_REC03", "31"},    {"REC_MES03", "30000"}, {"VAL_TRI03", "15000"},
              {"IMP_DEV03", "2250"},   {"IMP_PAG03", "0"},     {"VAL_RECOL", "50000"}, {"VAL_TRIBU", "25000"},
              {"GAN_TRIP", "25000"},   {"VAL_IMPOSP", "3750"}, {"IMPPAGO", "1500"},    {"REC_MES01", "0"}};
  for (const auto& w : want) EXPECT_EQ(wa.get_number(w.field), D(w.value)) << w.field;
  EXPECT_TRUE(r.saw("<- Totais ->"));
  EXPECT_TRUE(r.saw("02-Fevereiro"));
  EXPECT_TRUE(r.boxes.empty());
}

// More received than sold: the months are kept and the warning shown. A
// month that would make a total too large for its cell is refused with the
// message and not kept.
TEST(GainSaleLists, OverReceivedWarnsAndTooLargeTotalsAreRefused) {
  ListsRig r;
  gain::Ganho g;
  g.TIPO_BEM = 2;
  g.VEN_PRAZO = "S";
  g.DATA_ALI = Date::ymd(2013, 1, 15);
  g.VAL_ALI = Decimal(100000);
  g.PER_TRI = Decimal(10);
  r.seed(g);
  ASSERT_TRUE(r.receipts(2, "{Right}120000{Enter}{Esc}"));
  EXPECT_TRUE(r.boxed("Atenção! O Valor recebido nas parcelas foi maior que "_cp.str()));
  EXPECT_EQ(r.sale(2).VAL_RECOL, D("120000"));

  r.boxes.clear();
  ASSERT_TRUE(r.receipts(2, "{Down}{Right}999999999{Enter}{Tick}{Enter}{Tick}{Esc}"));
  EXPECT_TRUE(r.saw("Valor grande demais para a célula"));
  EXPECT_EQ(r.sale(2).meses[1].REC_MES, Decimal(0));
  EXPECT_EQ(r.sale(2).VAL_RECOL, D("120000"));
}

// An earlier-year sale with a taxable percentage of 40 %: 10,000.00 received
// in March is taxable in 4,000.00 (tax 600.00); on leaving, the sale value
// becomes what was received, the cost (1 - 40 %) x 10,000.00 = 6,000.00 and
// the gain 4,000.00.
TEST(GainSaleLists, AnEarlierYearSaleIsRecomputedFromWhatWasReceived) {
  ListsRig r;
  gain::Ganho g;
  g.TIPO_BEM = 1;
  g.VENDAANT = "S";
  g.VEN_PRAZO = "S";
  g.DATA_ADQ = Date::ymd(2005, 3, 1);
  g.DATA_ALI = Date::ymd(2011, 5, 10);
  g.VAL_ALI = Decimal(300000);
  g.VAL_DIFE = Decimal(100000);
  g.PER_TRI = Decimal(40);
  r.seed(g);
  ASSERT_TRUE(r.receipts(1, "{Down*2}{Right}10000{Enter}{Esc}"));
  const gain::Ganho done = r.sale(1);
  EXPECT_EQ(done.meses[2].VAL_TRI, D("4000"));
  EXPECT_EQ(done.meses[2].IMP_DEV, D("600"));
  EXPECT_EQ(done.VAL_RECOL, D("10000"));
  EXPECT_EQ(done.VAL_ALI, D("10000"));
  EXPECT_EQ(done.CUS_ATUAL, D("6000"));
  EXPECT_EQ(done.GAN_TRIV, D("4000"));
  EXPECT_EQ(done.VAL_IMPOSV, D("600"));
  EXPECT_TRUE(r.boxes.empty());
}

// Shares of kind 1 have the tax withheld column before the tax paid; the
// month's withheld tax is stored and summed into VAL_PARTE.
TEST(GainSaleLists, SharesReceiptsKeepTheTaxWithheld) {
  ListsRig r;
  gain::Ganho g = shares(1);
  g.VEN_PRAZO = "S";
  g.VAL_ALI = Decimal(50000);
  g.PER_TRI = Decimal(20);
  r.seed(g);
  ASSERT_TRUE(r.receipts(3, "{Right}25000{Enter}3{Enter}700{Enter}{Esc}"));
  const gain::Ganho done = r.sale(3);
  EXPECT_EQ(done.meses[0].REC_MES, D("25000"));
  EXPECT_EQ(done.meses[0].VAL_TRI, D("5000"));
  EXPECT_EQ(done.meses[0].IMP_LEI, D("3"));
  EXPECT_EQ(done.meses[0].IMP_PAG, D("700"));
  EXPECT_EQ(done.VAL_PARTE, D("3"));
  EXPECT_EQ(done.IMPPAGO, D("700"));
  EXPECT_TRUE(r.saw("Imposto Retido"));
}
