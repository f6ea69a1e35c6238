// Cases of the body the worked declarations do not reach: each a small
// declaration and the part of its file that shows the rule.
#include <gtest/gtest.h>

#include <sstream>

#include "base/codepage.hpp"
#include "exchange/declaration_file.hpp"
#include "worked_data.hpp"
#include "xml_check.hpp"

namespace tx::exchange {
namespace {

using namespace testing;

ExportData base() { return blank_declaration("11144477735", Date::ymd(2014, 4, 15)); }

// The file, checked by xmllint, and the text of its first element `name`
// that contains `marker` (up to its end).
std::string part(const DeclarationFile& f, const std::string& name, const std::string& marker = "") {
  std::string why;
  EXPECT_TRUE(xmllint_accepts(f.xml, &why)) << why;
  std::size_t at = 0;
  while ((at = f.xml.find("<" + name + " ", at)) != std::string::npos) {
    std::size_t end = f.xml.find(">", at);
    std::string tag = f.xml.substr(at, end - at + 1);
    if (tag.find(marker) != std::string::npos) return tag;
    at = end;
  }
  return {};
}

Row sale(Values extra) {
  Row r = row(7, {{"BEM_NRO", "1"}, {"TIPO_BEM", "1"}, {"VEN_PRAZO", "N"}, {"VENDAANT", "N"}, {"NATUOPER", "Venda"}});
  for (const auto& [k, v] : extra) {
    Row one = row(7, {{k, v}});
    r.set(k, *one.find(k));
  }
  return r;
}

TEST(BodyCases, RealEstateExchangeSmallAndLargeSales) {
  struct Case {
    Values fields;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      // Exchange with a cash balance: share 0,3333, cost 33.330,00.
      {{{"NATUOPER", "Permuta com recebimento torna"}, {"CUS_ATUAL", "100000"}, {"VAL_ALI", "50000"}},
       {"resultado1=\"16.670,00\"", "resultado4=\"16.670,00\""}},
      // Small value: below the limit and flagged.
      {{{"VAL_ALI", "30000"}, {"CUS_ATUAL", "10000"}, {"PEQ_VALOR", "S"}, {"VAL_TRIBU", "20000"}},
       {"indConjuntoBensSuperiorAoLimiteIsencao=\"N\"", "percentualAplicado=\"100\"", "resultado5=\"0,00\"",
        "indOutraAlienacao=\" \"", "valorReducaoValorAlienacao=\"20.000,00\""}},
      // Above both limits: every question answered with a single space.
      {{{"VAL_ALI", "500000"}, {"CUS_ATUAL", "100000"}, {"VAL_TRIBU", "400000"}},
       {"indConjuntoBensSuperiorAoLimiteIsencao=\" \"", "indMP252=\" \"", "indOutraAlienacao=\" \"",
        "indPropriedadeOutroImov=\" \""}},
      // Part applied under MP 252: "P" and the ratio.
      {{{"VAL_ALI", "100000"}, {"CUS_ATUAL", "50000"}, {"PERART31", "50"}, {"USU_440", "S"}, {"VAL_TRIBU", "1"}},
       {"indMP252=\"P\"", "percentualAplicado=\"50,000000\"", "resultado5=\"25.000,00\""}},
      // In instalments, days 10 in March and 5 in July, all received.
      {{{"VEN_PRAZO", "S"}, {"VAL_ALI", "1000"}, {"VAL_RECOL", "1000"}, {"DIA_REC03", "10"}, {"DIA_REC07", "5"}},
       {"dataRecebimentoUltimaParcela=\"5/07/2013\"", "indRecebimentoUltimaParcela=\"S\""}},
      // In instalments, some still to come: the blank date as the format gives it.
      {{{"VEN_PRAZO", "S"}, {"VAL_ALI", "1000"}, {"VAL_RECOL", "400"}, {"DIA_REC03", "10"}},
       {"dataRecebimentoUltimaParcela=\" / / \"", "indRecebimentoUltimaParcela=\"N\""}},
  };
  for (const Case& c : cases) {
    ExportData d = base();
    d.rows[kGains] = {sale(c.fields)};
    const std::string item = part(declaration_file(d), "item", "aliquota=\"15,00\"");
    for (const auto& s : c.shown) EXPECT_NE(item.find(s), std::string::npos) << s << " in " << item;
  }
  ExportData d = base();
  d.rows[kGains] = {sale(cases[0].fields)};
  EXPECT_NE(part(declaration_file(d), "dadosApuracao").find("custoPermuta=\"33.330,00\""), std::string::npos);
}

// The monthly items of a sale in instalments, its cost lines and its share
// lots carry the number of their property, as its dadosApuracao does: the
// second property of a kind is "2" in every one of them.
TEST(BodyCases, ItemNumbersOfMonthsCostLinesAndLotsAreTheProperty) {
  struct Kind {
    const char* tipo;
    const char* marker;    // the property's element
    const char* children;  // its collections that hold numbered items
  } kinds[] = {{"1", "aliquota=\"15,00\"", "colCustoAquisicao colCPGC"},
               {"3", "CNPJSociedade=", "colGCapQuota colCPGC"}};
  for (const Kind& k : kinds) {
    ExportData d = base();
    Row first = sale({{"TIPO_BEM", k.tipo}, {"TIPOPART", "1"}, {"VAL_ALI", "1000"}});
    Row second = sale({{"BEM_NRO", "2"}, {"TIPO_BEM", k.tipo}, {"TIPOPART", "1"}, {"VEN_PRAZO", "S"},
                       {"PARCOMPRA", "S"}, {"VAL_ALI", "90000"}, {"VAL_RECOL", "30000"},
                       {"DATA_ALI", "10/06/2013"}, {"REC_MES06", "30000"}, {"PER_TRI", "50"}});
    d.rows[kGains] = {first, second};
    for (int n = 1; n <= 2; ++n)
      d.rows[kGainDetails].push_back(row(8, {{"BEM_NRO", "2"}, {"RVAR_NRO", std::to_string(n)},
                                             {"DATA_CUST", "01/03/2001"}, {"VALOR_CUST", "1000"},
                                             {"TIPO_OPER", "3"}, {"MOV_ACAO", "10"}}));
    const DeclarationFile f = declaration_file(d);
    std::string why;
    ASSERT_TRUE(xmllint_accepts(f.xml, &why)) << why;
    // The second property's element, up to its end.
    std::size_t at = f.xml.find(k.marker);
    at = f.xml.find(k.marker, at + 1);
    ASSERT_NE(at, std::string::npos) << k.tipo;
    const std::string second_item = f.xml.substr(at, f.xml.find("<consolidacao", at) - at);
    std::istringstream names(k.children);
    for (std::string child; names >> child;) {
      const std::size_t from = second_item.find("<" + child + " ");
      const std::size_t to = second_item.find("</" + child + ">");
      ASSERT_NE(to, std::string::npos) << child;
      const std::string items = second_item.substr(from, to - from);
      int seen = 0;
      for (std::size_t i = items.find("numeroItem=\""); i != std::string::npos;
           i = items.find("numeroItem=\"", i + 1), ++seen)
        EXPECT_EQ(items.substr(i, 14), "numeroItem=\"2\"") << child << " of kind " << k.tipo;
      EXPECT_GE(seen, 2) << child << " of kind " << k.tipo;
    }
  }
}

// The buyers' list as the operator may have typed it: a name before any
// number and two numbers in a row still give well-formed buyers.
TEST(BodyCases, BuyersListAlwaysWellFormed) {
  ExportData d = base();
  d.rows[kGains] = {sale({{"VAL_ALI", "1000"}, {"MAISDE1", "S"},
                          {"CPFNOME", "Sem numero,111.444.777-35,222.333.444-55,Rui, ,"}})};
  DeclarationFile f = declaration_file(d);
  const std::size_t from = f.xml.find("<adquirentes"), to = f.xml.find("</adquirentes>");
  EXPECT_EQ(f.xml.substr(from, to - from),
            "<adquirentes tipoItens=\"serpro.ppgd.irpf.ganhosdecapital.ItemAdquirente\">"
            "<item ni=\"\" nome=\"Sem numero\"/><item ni=\"111.444.777-35\"/><item ni=\"222.333.444-55\" nome=\"Rui\"/>");
  std::string why;
  EXPECT_TRUE(xmllint_accepts(f.xml, &why)) << why;
}

// Asset runs: the code of a run without one comes from its last record, or
// 99; an empty description is passed over.
TEST(BodyCases, AssetRunsAndTheirCodes) {
  ExportData d = base();
  d.rows[kAssets] = {
      row(4, {{"I7_1", "1"}, {"I7_2", "SEM VALOR"}}),
      row(4, {{"I7_2", "CONTINUA"}, {"I7_5", "21"}}),
      row(4, {{"I7_1", "2"}, {"I7_2", "OUTRO"}, {"I7_3", "10"}}),
      row(4, {{"I7_1", "3"}, {"I7_2", ""}, {"I7_3", "5"}, {"I7_5", "12"}}),
  };
  DeclarationFile f = declaration_file(d);
  EXPECT_NE(part(f, "item", "SEM VALOR").find("codigo=\"21\""), std::string::npos);
  EXPECT_NE(part(f, "item", "CONTINUA").find("codigo=\"21\""), std::string::npos);
  EXPECT_NE(part(f, "item", "OUTRO").find("codigo=\"99\""), std::string::npos);
  EXPECT_NE(part(f, "bens").find("ultimoIndiceGerado=\"3\""), std::string::npos);
  EXPECT_EQ(f.xml.find("codigo=\"12\""), std::string::npos) << "no description, not written";
}

// A dependant with real-estate funds only: an item among the funds, none
// among the other variable income.
TEST(BodyCases, DependantWithFundsOnly) {
  ExportData d = base();
  d.rows[kDependants] = {row(3, {{"NRODEPEN", "1"}, {"NOMEDEPEN", "FILHO"}, {"CODIDEPEN", "21"}, {"CPFDEPEN", "12345678909"}})};
  d.rows[kGains] = {row(7, {{"TIPO_BEM", "4"}, {"DAY_TRADE", "3"}, {"RVAR_NRO", "1"}, {"CPF_DEPE", "12345678909"},
                            {"REC_MES02", "70"}})};
  DeclarationFile f = declaration_file(d);
  const std::size_t rv = f.xml.find("<rendaVariavelDependente"), rv_end = f.xml.find("</rendaVariavelDependente>");
  EXPECT_EQ(f.xml.substr(rv, rv_end - rv).find("<item"), std::string::npos);
  const std::size_t fi = f.xml.find("<fundosInvestimentosDependente");
  EXPECT_EQ(f.xml.substr(fi).find("<item cpf=\"123.456.789-09\">"), f.xml.substr(fi).find("<item"));
  EXPECT_NE(f.xml.substr(fi).find("<fev aliquotaImposto=\"20%\" baseCalcImposto=\"0,00\" impostoDevido=\"0,00\" "
                                  "impostoPago=\"0,00\" prejuizoCompensar=\"0,00\" resultLiquidoMes=\"70,00\""),
            std::string::npos);
}

// Warnings that never stop the file: rural activity in Brazil without a
// property, a shareholding of no kind, a sale of shares without the sale.
TEST(BodyCases, WarningsLeaveAWholeFile) {
  ExportData d = base();
  d.rec.set_text("TEMRURAL", "S");
  d.brasil.has_main = true;
  d.brasil.main = row(15, {{"I4R_01", "100"}});
  d.rows[kGains] = {row(7, {{"BEM_NRO", "3"}, {"TIPO_BEM", "3"}, {"DATA_ALI", "01/02/2013"}, {"VEN_PRAZO", "N"}})};
  d.rows[kGainDetails] = {row(8, {{"BEM_NRO", "3"}, {"TIPO_OPER", "1"}, {"MOV_ACAO", "10"}})};
  DeclarationFile f = declaration_file(d);
  ASSERT_EQ(f.warnings.size(), 3u);
  EXPECT_EQ(f.warnings[0][0], "Sem um imovel rural não é possível transmitir a Atividade Rural"_cp.str());
  EXPECT_EQ(f.warnings[1][0], "Atenção! Não foi prenchido o tipo de participação ou "_cp.str());
  EXPECT_EQ(f.warnings[2][0], "Atenção! O ganho de capital de participação Societária foi  "_cp.str());
  // The Brazil part is the empty one, inside its own wrapper only once.
  EXPECT_NE(f.xml.find("<brasil><identificacaoImovel tipoItens=\"serpro.ppgd.irpf.atividaderural.brasil.ImovelARBrasil\" "
                       "ultimoIndiceGerado=\"\"/>"),
            std::string::npos);
  EXPECT_NE(part(f, "item", "CNPJSociedade").find("especie=\"\""), std::string::npos);
}

// Payments: code 49 only among the donations, written 99; the alimony of an
// alimentando without his CPF; a State fund.
TEST(BodyCases, PaymentCodes) {
  ExportData d = base();
  d.rows[kDependants] = {row(3, {{"NRODEPEN", "4"}, {"NOMEDEPEN", "ALIMENTANDO"}, {"CODIDEPEN", "98"}, {"CPFDEPEN", "12345678909"}})};
  d.rows[kPayments] = {
      row(6, {{"I6_1", "DOACAO 49"}, {"I6_3", "49"}, {"I6_4", "10"}}),
      row(6, {{"I6_1", "PENSAO"}, {"I6_3", "31"}, {"I6_4", "20"}, {"I6_6", "4"}}),
      row(6, {{"I6_1", "MEDICO"}, {"I6_3", "12"}, {"I6_4", "50"}, {"I6_6", "4"}}),
      row(6, {{"I6_1", "Estadual - PR"}, {"I6_3", "39"}, {"I6_4", "30"}, {"I6_5", "5"}}),
  };
  DeclarationFile f = declaration_file(d);
  EXPECT_NE(part(f, "item", "DOACAO 49").find("codigo=\"99\""), std::string::npos);
  EXPECT_NE(part(f, "doacoes").find("totalDeducaoIncentivo=\"0,00\""), std::string::npos);
  EXPECT_NE(part(f, "item", "PENSAO").find("cpfAlimentando=\"\""), std::string::npos);
  EXPECT_NE(part(f, "item", "PENSAO").find("tipo=\"A\""), std::string::npos);
  EXPECT_NE(part(f, "item", "MEDICO").find("cpfAlimentando=\"123.456.789-09\""), std::string::npos);
  // The counter counts the donations too, from -1.
  EXPECT_NE(part(f, "pagamentos").find("ultimoIndiceGerado=\"3\""), std::string::npos);
  const std::string fund = part(f, "item", "tipoFundo");
  EXPECT_NE(fund.find("cnpjFundo=\"05.478.625/0002-68\""), std::string::npos) << fund;
  EXPECT_NE(fund.find("tipoFundo=\"E\" uf=\"PR\""), std::string::npos) << fund;
  EXPECT_NE(part(f, "colecaoEstatutoCriancaAdolescente").find("totalDeducaoIncentivoLiquido=\"25,00\""),
            std::string::npos);
}

}  // namespace
}  // namespace tx::exchange
