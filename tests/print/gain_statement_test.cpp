// The capital-gains statement (page 6) of three worked sales, kept by the
// sale form's own computation, against a golden sheet, with the figures
// worked out by hand below.
//
// Sale 1, real estate bought in two parts and sold on credit:
//   parts 10/06/1985 20,000.00 and 15/03/2010 80,000.00 (total T 100,000.00,
//   shares 20 % and 80 %); sold 20/03/2013 for 300,000.00, brokerage
//   6,000.00; received 100,000.00 in March and in September.
//   Result 1 = 300,000 - 100,000 - 6,000 = 194,000.00.
//   Part 1985: reduction (1989 - 1985) x 5 = 20 %; 20 % x 194,000 x 20 % =
//     7,760.00 (R). Its share of the net value 38,800.00. FR1 counts the
//     months from 01/1996 to 11/2005 = 119 at 0.60 %: 1 - 1/1.006^119 =
//     0.50927262; FR2 the months 12/2005 to 03/2013 = 88 at 0.35 %:
//     1 - 1/1.0035^88 = 0.26468938. a = 38,800 x FR1 = 19,759.77,
//     b = (38,800 - a) x FR2 = 5,039.74; less the 20 %: 15,807.81 and
//     4,031.79.
//   Part 2010 (after 2005, FR2 only, 37 months): 1 - 1/1.0035^37 =
//     0.12126675; 155,200.00 x FR2 = 18,820.59.
//   FR1 = 15,807.81 (8.487870 % of result 2), FR2 = 4,031.79 + 18,820.59 =
//   22,852.38 (13.408488 % of result 3).
//   Result 2 = 194,000 - 7,760 = 186,240.00; result 3 = 170,432.19;
//   result 4 = 147,579.81; tax 15 % = 22,136.97; exempt 194,000 - 147,579.81
//   = 46,420.19. Taxable share 147,579.81 / 300,000 = 49.193270 %; each
//   receipt of 100,000.00: 49,193.27 taxable, 7,378.99 tax; result 5 (the
//   taxable part received in 2013) 2 x 49,193.27 = 98,386.54.
//   Consolidation: total 300,000.00 / 22,136.97; received in 2013
//   200,000.00 with 14,757.98 tax; deferred to 2014 100,000.00 / 7,378.99.
// Sale 2, shares (cash): 1,000 held for 10,000.00, 500 bought for 7,000.00,
//   600 sold on 10/05/2013 and 300 on 20/05/2013 for 25,000.00 in all,
//   brokerage 100.00, 1.25 withheld. Average cost 17,000 / 1,500 =
//   11.333333: the lots cost 6,800.00 and 3,400.00, 10,200.00 in all
//   (900 shares). Result 1 = 25,000 - 10,200 - 100 = 14,700.00; tax 15 %
//   2,205.00; after the 1.25 withheld 2,203.75.
// Sale 3, real estate sold in an earlier year (25 % taxable): total
//   200,000.00, deferred from earlier years 120,000.00; received in 2013
//   30,000.00 in February and in August, taxable 7,500.00 each with
//   1,125.00 tax (paid). Cost of what was received 75 % x 60,000 =
//   45,000.00, result 1 = 15,000.00, tax 2,250.00. Consolidation: total
//   200,000.00 / 7,500.00 (25 % x 15 %), deferred before 120,000.00 /
//   4,500.00, 2013 60,000.00 / 2,250.00, to 2014 60,000.00 / 2,250.00.
#include <gtest/gtest.h>

#include "base/codepage.hpp"
#include "entry/tax_bridge/gain_sale_rows.hpp"
#include "print/print_job.hpp"
#include "print/sheets.hpp"
#include "print_rig.hpp"
#include "tax/gain_engine.hpp"

using namespace tx;
using namespace tx::print;
using namespace tx::print::testing;
namespace gain = tx::tax::gain;

namespace {

gain::CustoGanho part(const char* date, const char* value) {
  gain::CustoGanho c;
  c.DATA_CUST = CTOD(date);
  c.VALOR_CUST = Decimal::val(value);
  return c;
}
gain::CustoGanho lot(int oper, long qty, const char* value, const char* date) {
  gain::CustoGanho c;
  c.TIPO_OPER = oper;
  c.MOV_ACAO = qty;
  c.VALOR_CUST = Decimal::val(value);
  c.DATA_CUST = CTOD(date);
  return c;
}

void worked_sales(PrintOffice& o) {
  o.worked([&](entry::DeclarationRecord&) {
    gain::Ganho a;
    a.BEM_NRO = 1;
    a.TIPO_BEM = 1;
    a.ESPC_BEM = "CASA TERREA COM EDICULA, AMPLIADA EM 2010";
    a.NATUOPER = "Venda";
    a.DATA_ADQ = CTOD("10/06/1985");
    a.DATA_ALI = CTOD("20/03/2013");
    a.VAL_ALI = Decimal(300000);
    a.VAL_CORR = Decimal(6000);
    a.PARCOMPRA = "S";
    a.VEN_PRAZO = "S";
    a.CPFADQ = "111.444.777-35";
    a.NOME_ADQ = "ANTONIO COMPRADOR";
    a.custos = {part("10/06/1985", "20000.00"), part("15/03/2010", "80000.00")};
    a.meses[2].REC_MES = Decimal(100000);
    a.meses[8].REC_MES = Decimal(100000);
    save_sale(o, a,
              {{"RUAIMO", "RUA"}, {"ENDEIMO", "DAS PALMEIRAS"}, {"NUMIMO", "250"}, {"BAIRIMO", "JARDIM"},
               {"CEPIMO", "13010000"}, {"MUNICIMO", "CAMPINAS"}, {"UFIMO", "SP"}});

    gain::Ganho b;
    b.BEM_NRO = 2;
    b.TIPO_BEM = 3;
    b.TIPOPART = 1;
    b.ESPC_BEM = "ACOES ORDINARIAS DA EMPRESA GAMA SA";
    b.VAL_ALI = Decimal(25000);
    b.VAL_CORR = Decimal(100);
    b.VAL_PARTE = Decimal::val("1.25");
    b.MAISDE1 = "S";
    b.CPFNOME = "111.444.777-35,ANTONIO COMPRADOR,22.333.444/0001-05,EMPRESA BETA SA";
    b.custos = {lot(1, 1000, "10000.00", "31/12/2012"), lot(2, 500, "7000.00", "15/02/2013"),
                lot(3, 600, "0", "10/05/2013"), lot(3, 300, "0", "20/05/2013")};
    save_sale(o, b, {{"CGC_SOCIE", "33444555000190"}, {"CID_SOCIE", "SAO PAULO"}, {"EST_SOCIE", "SP"}});

    gain::Ganho c;
    c.BEM_NRO = 3;
    c.TIPO_BEM = 1;
    c.ESPC_BEM = "TERRENO URBANO VENDIDO EM 2010 A PRAZO";
    c.DATA_ADQ = CTOD("05/05/2000");
    c.DATA_ALI = CTOD("10/10/2010");
    c.VENDAANT = "S";
    c.VEN_PRAZO = "S";
    c.PER_TRI = Decimal(25);
    c.VAL_ANTE = Decimal(200000);
    c.VAL_DIFE = Decimal(120000);
    c.CPFADQ = "111.444.777-35";
    c.NOME_ADQ = "ANTONIO COMPRADOR";
    c.meses[1].REC_MES = Decimal(30000);
    c.meses[1].IMP_PAG = Decimal(1125);
    c.meses[7].REC_MES = Decimal(30000);
    c.meses[7].IMP_PAG = Decimal(1125);
    save_sale(o, c, {});
  });
}

}  // namespace

TEST(GainStatement, ThreeWorkedSalesAsTheGoldenSheets) {
  PrintOffice o;
  worked_sales(o);
  Printed p = print_job(o, 6, 1);
  // Sale 1 runs onto a second sheet: its instalment table does not fit.
  EXPECT_EQ(p.sheets.size(), 4u);
  // The figures worked out above, each on its line.
  const std::vector<std::pair<std::string, std::string>> figures = {
      {"Ganho Capital Resultado 1", "194.000,00"},
      {"Fator de Reducao lei 7.713", "7.760,00"},
      {"Ganho de Capital Resultado 2", "186.240,00"},
      {"Fator de Reducao 1   (FR1)", "15.807,81     8.487870 %"},
      {"Ganho de Capital Resultado 3", "170.432,19"},
      {"Fator de Reducao 2   (FR2)", "22.852,38    13.408488 %"},
      {"Ganho de Capital Resultado 4", "147.579,81"},
      {"Ganho de Capital resultado 5", "98.386,54"},
      {"Diferido p/ 2014", "100.000,00          7.378,99"},
      {"Valores  em 2013", "200.000,00         14.757,98"},
      {"Valores Totais", "300.000,00         22.136,97"},
      {"Imposto devido apos compensacao", "2.203,75"},
      {"Valores Totais", "200.000,00          7.500,00"},
      {"Diferido anterior", "120.000,00          4.500,00"},
      {"Ganho de capital - Resultado 1", "14.700,00"},
  };
  for (const auto& [label, value] : figures) EXPECT_EQ(p.lines_with(label, value), 1) << label << " " << value;
  // Each receipt: the month, the amount, the taxable share, the taxable
  // gain, the tax due and the tax paid.
  for (const char* month : {"   3", "   9"})
    EXPECT_EQ(p.lines_with(std::string(month) + "      100.000,00 49,193270", "49.193,27        7.378,99"), 1) << month;
  for (const char* month : {"   2", "   8"})
    EXPECT_EQ(p.lines_with(std::string(month) + "       30.000,00 25,000000", "7.500,00        1.125,00       1.125,00"),
              1)
        << month;
  expect_golden(p, "gain_statements.txt");
}

TEST(GainStatement, ExemptRealEstateAsksTheQuestionsOfItsExemption) {
  // 35,000.00 exempt by its small value: the small-value question; an only
  // property sold for 35,000.01: the two questions of that exemption; both
  // print a tax of zero and result 2 of zero without failing.
  for (const char* value : {"35000.00", "35000.01"}) {
    PrintOffice o;
    o.worked([&](entry::DeclarationRecord&) {
      gain::Ganho g;
      g.BEM_NRO = 1;
      g.TIPO_BEM = 1;
      g.DATA_ADQ = CTOD("01/02/2008");
      g.DATA_ALI = CTOD("01/07/2013");
      g.VAL_ALI = Decimal::val(value);
      g.CUS_ATUAL = Decimal(20000);
      if (std::string(value) == "35000.00") g.PEQ_VALOR = "S";
      else g.USU_440 = "N";
      save_sale(o, g, {});
    });
    Printed p = print_job(o, 6, 1);
    const bool small = std::string(value) == "35000.00";
    EXPECT_EQ(p.count("superior a R$35.000,00     Nao"), small ? 1 : 0) << value;
    EXPECT_EQ(p.count("Voce possui outro imovel"), small ? 0 : 1) << value;
    EXPECT_EQ(p.count("Foi adquirido outro imovel"), 0) << value;
    EXPECT_EQ(p.count("(Zero devido aos dados digitados)"), 1) << value;
    EXPECT_EQ(p.lines_with("Rendimento isento e nao-tributavel", "15.000,0"), 1) << value;
  }
}

TEST(GainStatement, OneSaleByNumberAndNoneForAnUnknownNumber) {
  PrintOffice o;
  worked_sales(o);
  Printed one = print_job(o, 6, 1, [](JobSelection& s) { s.gain_number = 2; });
  ASSERT_EQ(one.sheets.size(), 1u);
  EXPECT_EQ(one.count("GANHOS DE CAPITAL N.  2  PARTICIPACAO SOCIETARIA"), 1);
  Printed none = print_job(o, 6, 1, [](JobSelection& s) { s.gain_number = 9; });
  EXPECT_TRUE(none.sheets.empty() || none.count("GANHOS DE CAPITAL N.") == 0);
}

TEST(GainStatement, FollowTheWholeDeclarationButNotItsPagesAlone) {
  PrintOffice o;
  worked_sales(o);
  EXPECT_EQ(print_job(o, 1, 1).count("DEMONSTRATIVO DA APURACAO DOS GANHOS DE CAPITAL N."), 4);
  EXPECT_EQ(print_job(o, 1, 3).count("DEMONSTRATIVO DA APURACAO DOS GANHOS DE CAPITAL N."), 0);
}
