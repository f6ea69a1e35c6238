// The three DARF layouts as the paper shows them (golden sheets drawn by
// hand from the layouts), the copies, the sheets they fill, the warnings of
// small totals, interest left blank, the laser escapes and the alignment
// pauses.
#include <gtest/gtest.h>

#include "darf/darf_print.hpp"
#include "print/sheets.hpp"

namespace tx::darf {
namespace {

Decimal V(const char* s) { return *Decimal::parse(s); }

// Quota 3 of 8 of 500.00 paid on its due date 30/06/2014: 1.87 % of
// interest, 9.35.
Darf quota3() {
  Darf d;
  d.tipo = 1;
  d.quota = 3;
  d.de = 8;
  d.cpf = "11144477735";
  d.nome = "JOSE DA SILVA";
  d.telefone = "987654321";
  d.DF_PERIODO = Date::ymd(2013, 12, 31);
  d.DF_CODIG = "0211";
  d.DF_VCTO = Date::ymd(2014, 6, 30);
  d.DF_PGTO = Date::ymd(2014, 6, 30);
  d.DDATAUTIL = Date::ymd(2014, 7, 1);
  d.IMPO_REAL = V("500.00");
  d.DF_JURO = V("1.87");
  d.VAL_JURO = V("9.35");
  d.VAL_TOTAL = V("509.35");
  d.DF_OUTR = {"", "", "Imposto devido..... R$       500,00", "", "Pagto. da quota 3 de 8 do IRPF/2014"};
  return d;
}

struct Papel {
  print::PrintSink sink;
  print::MemoryOutput* mem;
  Papel() {
    auto m = std::make_unique<print::MemoryOutput>();
    mem = m.get();
    sink.open(std::move(m));
  }
  std::vector<print::Sheet> folhas() const { return print::read_sheets(mem->bytes()); }
};

std::vector<std::string> linhas(const print::Sheet& s) {
  std::vector<std::string> out;
  for (const auto& l : s.lines) out.push_back(print::line_text(l));
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

std::vector<std::string> partes(std::string_view texto) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i <= texto.size()) {
    std::size_t j = texto.find('\n', i);
    if (j == std::string_view::npos) j = texto.size();
    out.emplace_back(texto.substr(i, j - i));
    i = j + 1;
  }
  return out;
}

// The plain sheet: 4 blank rows, then the form (R = 4).
constexpr std::string_view kFolhaAvulsa = R"(




+-----------------------------------+----------------------+-----------------+
|    MINISTERIO DA FAZENDA          |02-Periodo de apuracao|       31/12/2013|
|    Secretaria da Receita Federal  +----------------------+-----------------+
|Doc. Arrecada. de Receitas Federais|03-Numero do CPF/CGC  | 111.444.777-35  |
|           D  A  R  F              +----------------------+-----------------+
|                                   |04-Codigo da receita  |      0211       |
+-----------------------------------+----------------------+-----------------+
|01-Nome / Telefone                 |05-Nro de referencia  |                 |
|JOSE DA SILVA                      +----------------------+-----------------+
|98765-4321                         |06-Data de Vencimento |     30/06/2014  |
+-----------------------------------+----------------------+-----------------+
|Pagto. da quota 3 de 8 do IRPF/2014|07-Valor do principal |          500,00 |
|                                   +----------------------+-----------------+
+-----------------------------------+08-Valor da Multa     |                 |
|                                   +----------------------+-----------------+
|                                   |09-Valor dos juros    |            9,35 |
|Imposto devido..... R$       500,00+----------------------+-----------------+
|                                   |10-Valor Total        |          509,35 |
|                                   +----------------------+-----------------+
|Valido p/ pagamento ate 30/06/2014 |11-Autenticacao bancaria                |
|                                   |                                        |
|                                   |                                        |
|Modelo Aprovado pela IN/SRF 81/96  |                                        |
+-----------------------------------+----------------------------------------+)";

TEST(DarfPrint, PlainSheetTwoCopiesFillASheet) {
  Papel p;
  OpcoesImpressao o;
  o.QUEMOD = 1;
  o.NRO_VIAS = 1;  // at least two on the plain sheet
  ASSERT_TRUE(FAZ_DARF(p.sink, {quota3()}, o));
  const auto folhas = p.folhas();
  ASSERT_EQ(folhas.size(), 1u);
  // First copy at rows 4..27; the counter 28 is below 51, one row more:
  // the second copy at rows 33..56.
  std::vector<std::string> esperado = partes(kFolhaAvulsa.substr(1));
  std::vector<std::string> segunda = partes(kFolhaAvulsa.substr(1));
  esperado.insert(esperado.end(), {"", "", "", "", ""});
  esperado.insert(esperado.end(), segunda.begin() + 4, segunda.end());
  EXPECT_EQ(linhas(folhas[0]), esperado);
}

// A phone of eight digits, as the register keeps it (left or right aligned),
// is printed as keyed: the hyphen before the last four digits.
TEST(DarfPrint, EightDigitPhoneKeepsItsHyphen) {
  for (const char* stored : {"32345678 ", " 32345678"}) {
    Papel p;
    OpcoesImpressao o;
    o.QUEMOD = 1;
    Darf d = quota3();
    d.telefone = stored;
    ASSERT_TRUE(FAZ_DARF(p.sink, {d}, o));
    const auto l = linhas(p.folhas().at(0));
    EXPECT_EQ(l.at(13), "|3234-5678                          |06-Data de Vencimento |     30/06/2014  |") << stored;
  }
}

TEST(DarfPrint, EveryTwoCopiesOfThePlainSheetTakeASheet) {
  Papel p;
  OpcoesImpressao o;
  o.QUEMOD = 1;
  o.NRO_VIAS = 2;
  Darf a = quota3(), b = quota3(), c = quota3();
  b.quota = 4;
  c.quota = 5;
  ASSERT_TRUE(FAZ_DARF(p.sink, {a, b, c}, o));
  EXPECT_EQ(p.folhas().size(), 3u);
  // A DARF with nothing to pay prints nothing.
  Papel q;
  Darf zero = quota3();
  zero.IMPO_REAL = Decimal();
  ASSERT_TRUE(FAZ_DARF(q.sink, {zero}, o));
  EXPECT_TRUE(q.mem->bytes().empty());
}

TEST(DarfPrint, PlainSheetSmallTotalAndFutureQuota) {
  // 9.99 to pay: both warnings, and it is printed.
  Darf pouco = quota3();
  pouco.IMPO_REAL = V("9.99");
  pouco.VAL_JURO = Decimal();
  pouco.VAL_TOTAL = V("9.99");
  Papel p;
  OpcoesImpressao o;
  ASSERT_TRUE(FAZ_DARF(p.sink, {pouco}, o));
  auto l = linhas(p.folhas().at(0));
  EXPECT_EQ(l.at(4 + 11), "|Pagto. da quota 3 de 8 do IRPF/2014|07-Valor do principal |            9,99 |");
  EXPECT_EQ(l.at(4 + 20), "|VALOR INFERIOR R$ 10,00 - NAO PAGAR|                                        |");
  EXPECT_EQ(l.at(4 + 21), "|SOME C/OUTROS DARFS DO MESMO CODIGO|                                        |");

  // Quota 3 printed in May for the client to pay in June: interest and
  // total blank, the SELIC line, valid until the due date.
  Darf futura = quota3();
  futura.DF_PGTO = Date::ymd(2014, 5, 30);
  futura.sem_juros = true;
  Papel q;
  ASSERT_TRUE(FAZ_DARF(q.sink, {futura}, o));
  l = linhas(q.folhas().at(0));
  EXPECT_EQ(l.at(4 + 15), "|                                   |09-Valor dos juros    |                 |");
  EXPECT_EQ(l.at(4 + 17), "|                                   |10-Valor Total        |                 |");
  EXPECT_EQ(l.at(4 + 19), "|Valido p/ pagamento ate 30/06/2014 |11-Autenticacao bancaria                |");
  EXPECT_EQ(l.at(4 + 21), "|NOS JUROS POR A CORRECAO DA SELIC  |                                        |");
}

TEST(DarfPrint, ContinuousFormValuesOnly) {
  Papel p;
  OpcoesImpressao o;
  o.QUEMOD = 2;
  o.NRO_VIAS = 1;
  Darf pouco = quota3();
  pouco.IMPO_REAL = V("9.99");
  pouco.VAL_JURO = Decimal();
  pouco.VAL_TOTAL = V("9.99");
  ASSERT_TRUE(FAZ_DARF(p.sink, {quota3(), pouco}, o));
  const auto folhas = p.folhas();
  ASSERT_EQ(folhas.size(), 1u);  // continuous forms never start a sheet themselves
  const std::vector<std::string> um = {
      "                                                                   31/12/2013",
      "",
      "                                                             111.444.777-35",
      "",
      "                                                                  0211",
      "",
      "",
      " JOSE DA SILVA",
      " 98765-4321                                                      30/06/2014",
      "",
      "                                                                      500,00",
      "",
      " Pagto. da quota 3 de 8 do IRPF/2014",
      "",
      "                                                                        9,35",
      "",
      "                                                                      509,35",
  };
  auto l = linhas(folhas[0]);
  ASSERT_GE(l.size(), 24u + 21u);
  EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + 17), um);
  for (int i = 17; i < 24; ++i) EXPECT_EQ(l[static_cast<std::size_t>(i)], "") << i;
  // The second form 24 rows further, with the warnings at rows 19 and 20.
  EXPECT_EQ(l[24], um[0]);
  EXPECT_EQ(l[24 + 10], "                                                                        9,99");
  EXPECT_EQ(l[24 + 19], std::string(40, ' ') + "VALOR INFERIOR A R$ 10,00 - NAO PAGAR");
  EXPECT_EQ(l[24 + 20], std::string(40, ' ') + " SOME C/OUTROS DARFS DO MESMO CODIGO");
}

TEST(DarfPrint, ContinuousFormAlignmentPausesUntilNo) {
  Papel p;
  OpcoesImpressao o;
  o.QUEMOD = 2;
  int perguntas = 0;
  o.pausa = [&] { return ++perguntas < 3; };  // "N" at the third pause
  ASSERT_TRUE(FAZ_DARF(p.sink, {quota3(), quota3()}, o));
  EXPECT_EQ(perguntas, 3);  // after the period, the CPF and the code; then no more
  auto l = linhas(p.folhas().at(0));
  EXPECT_EQ(l.at(8), " 98765-4321                                                      30/06/2014");
  EXPECT_EQ(l.at(24 + 16), "                                                                      509,35");
}

TEST(DarfPrint, PrePrintedPaperWithOffsetOneDarfASheet) {
  Papel p;
  OpcoesImpressao o;
  o.QUEMOD = 3;
  o.NRO_VIAS = 1;  // two copies all the same
  o.NDESLOC = 3;
  ASSERT_TRUE(FAZ_DARF(p.sink, {quota3()}, o));
  const auto folhas = p.folhas();
  // The second copy would pass the 60 lines of the sheet: it starts a new
  // one, with the offset again.
  ASSERT_EQ(folhas.size(), 2u);
  const std::vector<std::string> esperado = {
      "", "", "", "", "", "", "", "", "", "",
      "                                                                  31/12/2013",
      "",
      "                                                             111.444.777-35",
      "",
      "                                                                  0211",
      "", "", "",
      "                  98765-4321",
      "   JOSE DA SILVA                                                  30/06/2014",
      "",
      "                                                                      500,00",
      "", "", "", "",
      "                                                                        9,35",
      "", "",
      "                                                                      509,35",
      "", "", "",
      "   Pagto. da quota 3 de 8 do IRPF/2014",
  };
  EXPECT_EQ(linhas(folhas[0]), esperado);
  EXPECT_EQ(linhas(folhas[1]), esperado);
}

TEST(DarfPrint, LaserEscapesAndEject) {
  Papel p;
  p.sink.printer.TEM_LASER = 1;
  OpcoesImpressao o;
  o.QUEMOD = 2;
  ASSERT_TRUE(FAZ_DARF(p.sink, {quota3()}, o));
  const std::string& b = p.mem->bytes();
  EXPECT_EQ(b.substr(0, 11), "\x1B&l0E\x1B&l74P");
  EXPECT_EQ(b.substr(b.size() - 2), "\x0C\x0D");
  // With a laser the continuous form advances 26 rows (its blank is
  // written on row 26) before the page is ejected.
  std::size_t linhas_novas = 0;
  for (std::size_t i = b.find("\r\n"); i != std::string::npos; i = b.find("\r\n", i + 2)) ++linhas_novas;
  EXPECT_EQ(linhas_novas, 26u);
}

}  // namespace
}  // namespace tx::darf
