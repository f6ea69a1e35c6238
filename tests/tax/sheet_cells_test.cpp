// The monthly sheets as the matrix editor holds them: every value kept as the
// text of its cell, read back from that text; a value too large for its cell
// is refused with the operator's message, never shown as asterisks nor read
// back as 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/codepage.hpp"
#include "tax/carne_leao_sheet.hpp"
#include "tax/rvar_cells.hpp"
#include "tax/sheet_cell.hpp"
#include "tax_test_support.hpp"

using namespace tx;
using namespace tx::tax;
using tx::tax::testing::D;

namespace {

// Picture of the variable-income sheet cells: 14 characters wide, largest value 999.999.999,99;
// the Fundos sheet's overflow message below matches it too.
const char* kRvarPic = "@Ez 999,999,999.99";

}  // namespace

// Each case gives a value, the amount guarda_celula keeps after rounding to the cent, and the text
// texto_celula shows for it.
TEST(SheetCell, KeptToTheCentAndRefusedWhenTooLarge) {
  struct Case { const char* pic; const char* value; const char* kept; const char* text; };
  const Case cases[] = {
      {kRvarPic, "1234.565", "1234.57", "      1.234,57"},  // half away from zero
      {kRvarPic, "-0.005", "-0.01", "         -0,01"},
      {kRvarPic, "0", "0", "              "},                // blank for zero
      {kRvarPic, "999999999.99", "999999999.99", "999.999.999,99"},
      {leao::kPictureLeao, "9999999.994", "9999999.99", "9999.999,99"},
  };
  // The kept value and the text must agree case by case, so rounding and display are checked on
  // the same input.
  for (const auto& c : cases) {
    EXPECT_EQ(guarda_celula(D(c.value), c.pic), D(c.kept)) << c.value;
    EXPECT_EQ(texto_celula(D(c.value), c.pic), std::string(c.text)) << c.value;
  }
  // One cent past the picture: refused, not 0.
  EXPECT_FALSE(guarda_celula(D("1000000000"), kRvarPic).has_value());
  // 9999999.995 rounds half up to 10,000,000.00, one cent past the Leão maximum, so it is refused
  // even though the raw value is below it.
  EXPECT_FALSE(guarda_celula(D("9999999.995"), leao::kPictureLeao).has_value());
  EXPECT_FALSE(texto_celula(D("10000000"), leao::kPictureLeao).has_value());
  // Asterisks and other text are never read back as a number.
  EXPECT_FALSE(le_celula("***.***.***,**", kRvarPic).has_value());
  // Two decimal commas make the text unreadable, so it is refused rather than partly parsed.
  EXPECT_FALSE(le_celula("   12,3,4", kRvarPic).has_value());
  // An all-blank cell reads as 0, the inverse of zero being shown blank.
  EXPECT_EQ(le_celula("              ", kRvarPic), D("0"));
  EXPECT_EQ(mensagem_estouro(kRvarPic), "Valor grande demais para a célula: o máximo é 999.999.999,99."_cp.str());
  EXPECT_EQ(mensagem_estouro(leao::kPictureLeao), "Valor grande demais para a célula: o máximo é 9999.999,99."_cp.str());
}

TEST(RvarCells, SheetAsTextAndBack) {
  // The CPF passed here comes back as CPF_DEPE after the round trip.
  rvar::Planilha p = rvar::nova_planilha(rvar::kComum, "22222222222");
  p.cel(1, 1) = D("10000");
  p.cel(4, 1) = D("-2000");
  // recalcula fills the derived rows before the sheet is turned into text; row 18 is one of them.
  ASSERT_TRUE(rvar::recalcula(p).ok);
  const rvar::Texto t = rvar::para_texto(p);
  ASSERT_TRUE(t.ok);
  // 28 rows of 13 columns: column 0 is the row label, columns 1..12 the months, so cel(r, m)
  // appears at linhas[r-1][m].
  ASSERT_EQ(t.linhas.size(), 28u);
  ASSERT_EQ(t.linhas[0].size(), 13u);
  EXPECT_EQ(t.linhas[0][0], "01.Mercado à Vista - Açoes     "_cp.str());
  EXPECT_EQ(t.linhas[17][0], "18.Imposto Operação comum (15%)"_cp.str());
  EXPECT_EQ(t.linhas[17][1], "      1.200,00");  // 8,000.00 x 15 %
  EXPECT_EQ(t.linhas[0][2], std::string(14, ' '));
  const rvar::Carga back = rvar::de_texto(t.linhas, rvar::kComum, "22222222222");
  ASSERT_TRUE(back.ok);
  // Reading the text back must give the same rows, so no value is lost to rounding or blanks.
  EXPECT_EQ(back.planilha.linhas, p.linhas);
  EXPECT_EQ(back.planilha.CPF_DEPE, "22222222222");

  // A Fundos sheet has only 6 rows.
  const rvar::Texto f = rvar::para_texto(rvar::nova_planilha(rvar::kFundos));
  ASSERT_EQ(f.linhas.size(), 6u);
  EXPECT_EQ(f.linhas[4][0], "05.Imposto                (20%)");
  EXPECT_EQ(rvar::titulo_coluna(rvar::kDayTrade), "Mercado/Ativo em Oper. DayTrade");
}

TEST(RvarCells, AsterisksAreRefusedNotReadAsZero) {
  rvar::Planilha p = rvar::nova_planilha(rvar::kComum);
  p.cel(1, 3) = D("5000");
  ASSERT_TRUE(rvar::recalcula(p).ok);
  rvar::Texto t = rvar::para_texto(p);
  ASSERT_TRUE(t.ok);
  t.linhas[0][3] = "***.***.***,**";
  const rvar::Carga back = rvar::de_texto(t.linhas, rvar::kComum, "");
  EXPECT_FALSE(back.ok);
  // Row and month are 1-based: linhas[0][3] is reported as row 1, month 3.
  EXPECT_EQ(back.estouro.linha, 1);
  EXPECT_EQ(back.estouro.mes, 3);

  // A sheet holding a value its cell cannot show is refused with the message.
  rvar::Planilha big = rvar::nova_planilha(rvar::kFundos);
  // One cent past this picture's maximum, in the last row and month.
  big.cel(6, 12) = D("1000000000");
  const rvar::Texto bad = rvar::para_texto(big);
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.estouro.linha, 6);
  EXPECT_EQ(bad.estouro.mes, 12);
  EXPECT_EQ(bad.mensagem, mensagem_estouro(kRvarPic));
  // A refused sheet gives no partial text at all.
  EXPECT_TRUE(bad.linhas.empty());
}

TEST(LeaoCells, SheetAsTextWithTotals) {
  LinhaMensal row;
  row.I2[PES_FISICA][0] = D("3000");
  row.I2[PES_FISICA][2] = D("171.97");
  row.I2[LEAO_DEVIDO][0] = D("129.40");
  const leao::TextoLeao t = leao::para_texto(row);
  ASSERT_TRUE(t.ok);
  // Twelve months plus a Totais row, each with a label and seven value columns 11 characters wide.
  ASSERT_EQ(t.linhas.size(), 13u);
  ASSERT_EQ(t.linhas[0].size(), 8u);
  EXPECT_EQ(t.linhas[0][0], "01-Jan");
  EXPECT_EQ(t.linhas[2][0], "03-Mar");
  EXPECT_EQ(t.linhas[12][0], "Totais");
  EXPECT_EQ(t.linhas[0][1], "   3.000,00");
  EXPECT_EQ(t.linhas[1][1], std::string(11, ' '));
  // The total adds the month values: 3,000.00 + 171.97 = 3,171.97.
  EXPECT_EQ(t.linhas[12][1], "   3.171,97");  // FX_RT
  EXPECT_EQ(t.linhas[12][6], "     129,40");
  const leao::CargaLeao back = leao::de_texto(t.linhas, "");
  ASSERT_TRUE(back.ok);
  EXPECT_EQ(back.linha.I2, row.I2);
}

TEST(LeaoCells, TooLargeMonthOrTotalIsRefused) {
  LinhaMensal row;
  row.I2[EXTERIOR][4] = D("10000000");  // one month past 9,999,999.99
  // confere_celulas reports the column, the 1-based month and the value that does not fit; index 4
  // becomes month 5.
  auto bad = leao::confere_celulas(row);
  ASSERT_TRUE(bad.has_value());
  EXPECT_EQ(bad->coluna, EXTERIOR);
  EXPECT_EQ(bad->mes, 5);
  EXPECT_FALSE(leao::para_texto(row).ok);

  // 12 × 900,000 = 10,800,000, past 9,999,999.99, so the overflow is reported on the totals row.
  LinhaMensal sum;  // every month fits, the year does not
  for (auto& v : sum.I2[PES_FISICA]) v = D("900000");
  bad = leao::confere_celulas(sum);
  ASSERT_TRUE(bad.has_value());
  EXPECT_EQ(bad->mes, leao::kLinhaTotais);
  EXPECT_EQ(bad->valor, D("10800000"));

  leao::LinhasTexto typed = leao::para_texto(LinhaMensal{}).linhas;
  // Text row 6 is July (month 7) and column 5 holds LEAO_PAGO.
  typed[6][5] = "*.***.***,**";
  const leao::CargaLeao back = leao::de_texto(typed, "");
  EXPECT_FALSE(back.ok);
  EXPECT_EQ(back.estouro.coluna, LEAO_PAGO);
  EXPECT_EQ(back.estouro.mes, 7);
}

TEST(LeaoCells, FillModesAndTheirTexts) {
  std::vector<int> order;
  // Modes cycle 1, 2, 3, 4 and then back to 1.
  for (int m = 1, i = 0; i < 5; ++i, m = leao::proximo_modo(m)) order.push_back(m);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 1}));
  EXPECT_EQ(leao::proximo_modo(0), 1);  // an unknown mode starts over
  ASSERT_EQ(leao::MODOS_LEAO().size(), 4u);
  EXPECT_EQ(leao::MODOS_LEAO()[3].rotulo, "4)CALC.INVERSO");
  // The typed-totals box names the month's dependant amount.
  EXPECT_EQ(leao::explicacao_modo(2)[2], "usando 171,97 por dependente, mais a pensão se houver "_cp.str());
  // A mode outside 1..4 has no explanation text.
  EXPECT_TRUE(leao::explicacao_modo(5).empty());
  EXPECT_EQ(leao::aviso_so_rec(true)[1], "para a tela 7 será apenas o VALOR INFORMADO COMO PAGO.    "_cp.str());
  EXPECT_EQ(leao::titulo_coluna_anual(false), "L. DEVIDO *");
}
