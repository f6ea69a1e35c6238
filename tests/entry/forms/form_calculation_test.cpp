// The calculation screen's advice on the cheaper model and its simulators,
// and the balance screen's detail lists, through key scripts over a small
// declaration: one employer paying 50,000.00 with 1,200.00 withheld, and
// medical expenses when a case needs the complete model to be cheaper.
//
// Annual table of 2013 used for the hand figures: 15 % less 3,847.22 up to
// 41,023.08; 22.5 % less 6,923.95 up to 51,259.08.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <random>

#include "base/codepage.hpp"
#include "base/picture.hpp"
#include "entry/forms/form_details.hpp"
#include "entry/forms/form_recompute.hpp"
#include "entry/tax_bridge/tax_bridge.hpp"
#include "form_rig.hpp"
#include "items/catalogue_lists.hpp"
#include "items/item_editor.hpp"
#include "platform/keys.hpp"
#include "screen/colour.hpp"
#include "storage/layout.hpp"
#include "storage/tables.hpp"
#include "tax/model_choice.hpp"

namespace tx::entry::testing {
namespace {

namespace fs = std::filesystem;
using V = std::vector<std::string>;

struct CalculationFixture : FormTablesFixture {
  CalculationFixture() : FormTablesFixture({2, 3, 4, 5, 6}) {
    tables.places.ARQDEF = dir.string() + "\\";
    tables.places.NUSU = "01";
    r.ctx.recompute = form_recompute(tables, [] { return Date::ymd(2014, 3, 10); }, {}, {});
    add_row(22, {{"I1_1", "J"}}, {{"I1_4", Decimal(50000)}, {"I1_5", Decimal(1200)}});
  }
  void add_row(int area, std::vector<std::pair<const char*, const char*>> texts,
               std::vector<std::pair<const char*, Decimal>> numbers) {
    storage::WorkArea& wa = tables.area(area);
    ASSERT_TRUE(wa.append_blank());
    wa.replace_text("CPF", "52998224725");
    for (auto [f, v] : texts) wa.replace_text(f, v);
    for (auto [f, v] : numbers) wa.replace_number(f, v);
    ASSERT_TRUE(wa.commit());
  }
  void medical(int value) { add_row(26, {}, {{"I6_3", Decimal(10)}, {"I6_4", Decimal(value)}}); }
  // The engine over the record as the screen left it.
  tax::Declaracao snapshot() { return FOTO(r.rec, tables, {}); }
  tax::Totais totals() { return tax::BALANCO(snapshot(), r.ctx.today).totais; }
  bool attention(int row, int col) const {
    return r.con->get(row + platform::kScreenTop, col).attr == screen::ACHACOR("R/W");
  }
};

struct AdviceCase {
  const char* what;
  const char* model;  // USAPADRAO
  int medical;
  const char* extra_flag;  // a flag set "S", or nullptr
  bool simpler_advised, complete_advised;
};

TEST_F(CalculationFixture, CheaperModelAdvice) {
  const AdviceCase cases[] = {
      {"complete, no deductions: the simplified is cheaper", "N", 0, nullptr, true, false},
      {"complete, medical 20,000: nothing to advise", "N", 20000, nullptr, false, false},
      {"simplified, medical 20,000: the complete is cheaper", "S", 20000, nullptr, false, true},
      {"simplified, no deductions: nothing to advise", "S", 0, nullptr, false, false},
      {"departure: always complete, never advised", "N", 0, "DECSAIDA", false, false},
  };
  const std::string simpler = "ATENÇÃO! É mais vantajoso usar o formulário simples"_cp;
  for (const AdviceCase& c : cases) {
    SCOPED_TRACE(c.what);
    CalculationFixture* f = this;
    f->tables.area(26).zap();
    if (c.medical) f->medical(c.medical);
    f->r.rec.set_text("USAPADRAO", c.model);
    f->r.rec.set_text("DECSAIDA", "N");
    if (c.extra_flag) f->r.rec.set_text(c.extra_flag, "S");
    f->r.con->fill(0, 0, platform::kRows - 1, platform::kCols - 1, ' ', 7);
    f->r.run(7, 71, "{Esc}");
    const tax::Totais t = f->totals();
    // The engine's own advice of this pass agrees with what is shown.
    EXPECT_EQ(t.conselho == tax::Conselho::UsarSimplificado, c.simpler_advised);
    EXPECT_EQ(t.conselho == tax::Conselho::UsarCompleto, c.complete_advised);
    EXPECT_EQ(f->r.row(24).substr(28, simpler.size()) == simpler, c.simpler_advised);
    if (c.simpler_advised) {
      EXPECT_TRUE(f->attention(24, 28));
    }
    const std::string better[] = {"  ATENÇAO!!  "_cp, " Melhor opção"_cp, "  Formulario ", "   Completo  "};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(f->r.row(14 + i).substr(65, better[i].size()) == better[i], c.complete_advised) << i;
    }
    if (c.complete_advised) {
      EXPECT_TRUE(f->attention(14, 65));
    }
  }
}

TEST_F(CalculationFixture, SimplifiedSimulatorShowsTheIncomeForATax) {
  r.rec.set_text("USAPADRAO", "S");
  // Enter over the switch, I13_31, I13_33 and the quotas, then the tax wanted.
  r.run(7, 71, "{Enter}{Enter}{Enter}{Enter}7229,81{Enter}{Esc}");
  // The tax at which the discount reaches its cap.
  EXPECT_EQ(r.rec.number("NSRECEITA"), Decimal::val("75985.09"));
  EXPECT_EQ(r.row(7).substr(65, 11), "  75.985,09");
  EXPECT_EQ(r.row(4).substr(65, 11), "   7.229,81");
  // Another tax: the same figure as the engine's.
  r.run(7, 71, "{Enter}{Enter}{Enter}{Enter}2000{Enter}{Esc}");
  const auto income = tax::SIMULA_SIMPLES(Decimal(2000), r.rec.number("I13_35"));
  ASSERT_TRUE(income);
  EXPECT_EQ(r.row(7).substr(65, 11), TRANSFORM(ROUND(*income, 2), "@Ez 9999,999.99"));
  EXPECT_TRUE(r.boxes.empty());
}

TEST_F(CalculationFixture, SimplifiedSimulatorRefusesARefundAboveTheTaxPaid) {
  r.rec.set_text("USAPADRAO", "S");
  r.run(7, 71, "{Enter}{Enter}{Enter}{Enter}-1300{Enter}{Esc}");
  ASSERT_EQ(r.boxes.size(), 1u);
  EXPECT_EQ(r.boxes[0], (V{"O valor máximo de restituição de imposto é R$"_cp.str() + "     1.200,00"}));
  EXPECT_EQ(r.rec.number("NSRECEITA"), Decimal(0));
}

TEST_F(CalculationFixture, CompleteSimulatorDeductionAndInverse) {
  r.rec.set_text("USAPADRAO", "N");
  // The window as it stands when the refusal of an impossible refund shows.
  std::vector<std::string> window;
  r.ctx.box = [&](const V& l) {
    r.boxes.push_back(l);
    for (int row = 1; row <= 13; ++row) window.push_back(r.row(row).substr(2, 21));
  };
  // I13_31, I13_33, quotas, the model switch, then "S" on the simulator: an
  // extra deduction of 10,000.00, the balance it gives back as the wanted
  // balance of the inverse calculation; the window runs again, and an
  // impossible refund is refused there.
  r.run(7, 71, "{Enter}{Enter}{Enter}{Enter}S10000{Enter}{Enter}{Enter}-5000{Enter}{Esc}{Esc}");
  // By hand: base 40,000.00, tax 40,000 x 15 % - 3,847.22 = 2,152.78,
  // less the 1,200.00 withheld.
  const tax::Declaracao d = snapshot();
  const tax::Totais t = tax::BALANCO(d, r.ctx.today).totais;
  EXPECT_EQ(ROUND(tax::SIMULA_DEDUCAO(d, t, Decimal(10000)), 2), Decimal::val("952.78"));
  const auto income = tax::SIMULA_INVERSO(d, t, Decimal::val("952.78"));
  ASSERT_TRUE(income);
  EXPECT_EQ(r.rec.number("NSRECEITA"), ROUND(*income, 2));
  // Near the 40,000.00 of the hand figure (a few cents below still round
  // to the same tax).
  EXPECT_LE(*income, Decimal(40000));
  EXPECT_GT(*income, Decimal::val("39999.90"));
  ASSERT_EQ(r.boxes.size(), 1u);
  EXPECT_EQ(r.boxes[0], (V{"O valor máximo da restituição de imposto é R$"_cp.str() + "     1.200,00"}));
  ASSERT_EQ(window.size(), 13u);
  EXPECT_NE(window[0].find("Simulador"), std::string::npos);
  EXPECT_EQ(window[4].substr(3, 13), "       952,78");
  EXPECT_EQ(window[9].substr(1, 13), TRANSFORM(ROUND(*income, 2), "@Ez 99,999,999.99"));
  EXPECT_NE(window[11].find("Use Esc para sair"), std::string::npos);
  // The calculation screen is back after the window.
  EXPECT_NE(r.row(23).find("Simulador"), std::string::npos);
}

// The complete model's four boxes carry their titles: taxable income and
// tax due on the top line, deductions and tax paid under them.
TEST_F(CalculationFixture, CompleteLayoutTitlesEveryBox) {
  r.rec.set_text("USAPADRAO", "N");
  r.run(7, 71, "{Esc}");
  EXPECT_EQ(r.row(1).substr(4, 19), "RENDIME.TRIBUTÁVEIS"_cp.str());
  EXPECT_EQ(r.row(1).substr(42, 14), "IMPOSTO DEVIDO");
  EXPECT_EQ(r.row(10).substr(4, 8), "DEDUÇÕES"_cp.str());
  EXPECT_EQ(r.row(9).substr(42, 12), "IMPOSTO PAGO");
}

TEST_F(CalculationFixture, SimulatorAnswerOtherThanYesOrNoIsRefused) {
  r.rec.set_text("USAPADRAO", "N");
  r.run(7, 71, "{Enter}{Enter}{Enter}{Enter}X{Esc}");
  EXPECT_EQ(r.boxes, (std::vector<V>{{"Digite S (sim) ou N (não) se deseja simular   "_cp,
                                      "o imposto devido colocando novo abatimento ou "_cp,
                                      "fazer um cálculo inverso informando o imposto"_cp}}));
}

TEST_F(CalculationFixture, BalanceDetailListOpensWithItsLinesAndCloses) {
  r.rec.set_text("USAPADRAO", "N");
  r.run(7, 71, "{Esc}");  // the totals of the declaration
  // Alt+F6: no capital gain, nothing to show; the form goes on.
  EXPECT_EQ(r.run(10, 72, "{Alt-F6}{Esc}"), key::kEsc);
  EXPECT_EQ(r.boxes, (std::vector<V>{{"Nada declarado"}}));
  // Alt+F8 opens the taxes paid in its own window; Esc closes it (closing
  // a window drops the keys typed ahead, so the script ends there).
  ASSERT_TRUE(r.con->append_script("{Alt-F8}{Esc}"));
  GTELA(r.ctx, r.rec, 10, 72);
  EXPECT_TRUE(r.con->script_exhausted());
  // The balance screen is back where the list was.
  EXPECT_EQ(r.row(14).substr(40, 23), "Total das DESPESAS.....");
  EXPECT_EQ(r.row(4).find("Imposto retido"), std::string::npos);
  ASSERT_TRUE(tables.ABERTURA(items::kDetalhTable, true));
  storage::WorkArea& wa = tables.area(items::kDetalhTable);
  std::vector<std::string> lines;
  for (wa.go_top(); !wa.eof(); wa.skip(1))
    lines.push_back(TRIM(std::string(wa.get_text("DESCRICAO"))) + "|" + wa.get_number("VALORDOC").str(2) + "|" +
                    wa.get_number("PERCRECE").str(2) + "|" + wa.get_number("PERCDESP").str(2));
  // Income 50,000.00; expenses: the tax withheld only.
  EXPECT_EQ(r.rec.number("RECEITA"), Decimal(50000));
  ASSERT_EQ(r.rec.number("DESPESA"), Decimal(1200));
  EXPECT_EQ(lines, (V{"Imposto retido do Titular|1200.00|2.40|100.00",
                      "Total dos Impostos pagos no Ano|1200.00|2.40|100.00"}));
}

TEST(FormDetails, ListsTakeTheNonZeroValuesAndEndWithTheirTotal) {
  DeclarationRecord rec;
  rec.set_number("I3_08", Decimal(300));
  rec.set_number("I3_23", Decimal(200));
  rec.set_number("I13_39", Decimal(1000));
  rec.set_number("I13_40", Decimal(1500));
  rec.set_number("I13_42", Decimal(200));
  std::vector<std::string> exempt;
  for (const DetailLine& l : detail_lines(rec, 2)) exempt.push_back(l.text + "|" + l.value.str(2));
  EXPECT_EQ(exempt, (V{"Rendimentos de caderneta de poupança e l"_cp.str() + "|300.00",
                       "Restituição do imposto de renda de anos "_cp.str() + "|200.00",
                       "Total dos rendimentos isentos|500.00"}));
  // Patrimony: assets up 500, debts up 200 (shown as -200), 300 in all.
  const auto pat = detail_lines(rec, 7);
  ASSERT_EQ(pat.size(), 7u);
  EXPECT_EQ(pat[4].value, Decimal(500));
  EXPECT_EQ(pat[5].value, Decimal(-200));
  EXPECT_EQ(pat[6].value, Decimal(300));
  for (int n : {1, 3, 4, 5, 6, 8, 9}) EXPECT_TRUE(detail_lines(rec, n).empty()) << n;
}

}  // namespace
}  // namespace tx::entry::testing
