// The worked declarations: the exported file of each, byte for byte against
// an expected file written by hand from the format (tests/exchange/expected,
// one tag a line: the file itself has no line break after its first line,
// so the expected file's later line breaks are left out when compared), and
// every file accepted by xmllint.
#include <gtest/gtest.h>

#include <cstdlib>

#include "exchange/declaration_file.hpp"
#include "export_fixture.hpp"
#include "worked_data.hpp"
#include "xml_check.hpp"

namespace tx::exchange {
namespace {

using namespace testing;

// Built once in a function-local static and shared by all four declarations. Each stores a pointer
// to it in d.refs, so the references must outlive every ExportData; static lifetime gives that. It
// holds two countries and two municipalities; country 249 is the one used abroad by the estate and
// the departure.
const ExportReferences& refs() {
  static const ExportReferences r = [] {
    // Held through a shared_ptr inside ExportReferences, which the static copy keeps alive.
    auto m = std::make_shared<entry::MemoryReferences>();
    m->countries = {{"105", "Brasil"}, {"249", "Estados Unidos"}};
    m->municipalities = {{"7139", "SAO SEBASTIAO", "SP"}, {"6291", "CAMPINAS", "SP"}};
    return ExportReferences{m};
  }();
  return r;
}

// The employee: one company, savings, a medical payment, a refund.
ExportData employee() {
  // blank_declaration applies DEFAULTS and then LIMPVAR before the CPF is set, and fixes the time
  // at 10:30:00, so every field not given below keeps that blank state. The record totals set next
  // are given by hand and agree with one another: 50000 - 5700 = 44300 for I13_20, 5000 + 700 =
  // 5700 for I13_19, and 3500 - 3000 = 500 for I13_38.
  ExportData d = blank_declaration("11144477735", Date::ymd(2014, 4, 15));
  d.refs = &refs();
  set(d.rec, {{"NOMECONTR", "JOSÉ DA CONCEIÇÃO"}, {"TIPOEND", "Rua"}, {"ENDERECO", "DAS FLORES"},
              {"NUMERO", "123"}, {"COMPLEM", "APTO 4"}, {"BAIRRO", "JARDIM SÃO JOÃO DA BOA"}, {"CEP", "01234567"},
              {"CODMUNI", "7107"}, {"MUNICIPIO", "SÃO PAULO"}, {"UF", "SP"}, {"DDDTEL", "11"},
              {"TELEFO", "55551234"}, {"NASCIMENTO", "10/05/1970"}, {"TITULO", "123456789012"}, {"CDPRO", "215"},
              {"CODAT", "11"}, {"USAPADRAO", "N"}, {"RETIFICA", "N"}, {"NOVOEND", "N"}, {"I9_6", "N"},
              {"BANCO", "001"}, {"AGENCIA", "012345"}, {"CONTACO", "0001234567   8"}, {"DEBITAUT", "N"},
              {"SALDO", "1500"}, {"I3_08", "120.50"}, {"I13_01", "50000"}, {"I13_08", "50000"},
              {"I13_09", "5000"}, {"I13_14", "700"}, {"I13_19", "5700"}, {"I13_20", "44300"},
              {"I13_21", "3000"}, {"I13_23", "3000"}, {"I13_27", "3500"}, {"I13_35", "3500"},
              {"I13_38", "500"}, {"I13_44", "120.50"}, {"I13_45", "4000"}});
  // Accents, "&" and the company punctuation are here so the expected file fixes how such text is
  // written.
  d.rows[kIncome] = {row(2, {{"I1_1", "J"}, {"I1_2", "ACME INDÚSTRIA & COMÉRCIO LTDA"},
                             {"I1_3", "12.345.678/0001-95"}, {"I1_4", "50000"}, {"I1_5", "3500"},
                             {"I1_6", "5000"}, {"I1_7", "4000"}, {"I1_11", "S"}})};
  // The 120.50 here matches I3_08 and I13_44 in the record.
  d.rows[kSavings] = {row(14, {{"DESCRICAO", "Poupança & Cia"}, {"POUPANCA", "120.50"}})};
  // A code-10 payment of 1000 with 300 back; 1000 - 300 = 700 is I13_14 in the record. The name's
  // dot and parentheses are exercised as well.
  d.rows[kPayments] = {row(6, {{"I6_1", "Dr. João (Clínica)"}, {"I6_2", "123.456.789-09"}, {"I6_3", "10"},
                               {"I6_4", "1000"}, {"I6_5", "300"}})};
  return d;
}


// The rich one: dependants, an alimentando, every kind of income, payments
// of many codes, assets in runs, a debt, a sale of real estate with two
// buyers, variable income of the titular and a dependant, and rural
// activity in Brazil; automatic debit in two quotas before April.
ExportData rich() {
  // The record totals agree with the rows. I13_08 111500 = 80000 + 12000 + 2000 + 1500 + 10000 +
  // 6000, and I13_20 = 111500 - 20563.64 = 90936.36. I13_36 = 15000 - 13500 = 1500, split over the
  // two quotas as 750. The asset totals 100500 and 100800 add up the rows below.
  ExportData d = blank_declaration("52998224725", Date::ymd(2014, 3, 31));
  d.refs = &refs();
  set(d.rec, {{"NOMECONTR", "MARIA DE SOUZA"}, {"TIPOEND", "Avenida"}, {"ENDERECO", "BRASIL"}, {"NUMERO", "500"},
              {"BAIRRO", "CENTRO"}, {"CEP", "13010000"}, {"CODMUNI", "6291"}, {"MUNICIPIO", "CAMPINAS"},
              {"UF", "SP"}, {"DDDTEL", "19"}, {"TELEFO", "32323232"}, {"NASCIMENTO", "20/08/1965"},
              {"CDPRO", "410"}, {"CODAT", "12"}, {"USAPADRAO", "N"}, {"RETIFICA", "S"},
              {"NRORECIBO", "123456789012"}, {"RECIBOANT", "210987654321"}, {"NOVOEND", "S"}, {"I9_6", "N"},
              {"TEMRURAL", "S"}, {"ATV_BRASIL", "S"}, {"BANCO", "237"}, {"AGENCIA", "123456"},
              {"CONTACO", "987654       03"}, {"DEBITAUT", "S"}, {"QTD_QUOTA", "2"}, {"SALDO", "1000"},
              {"I3_05", "2000"}, {"I4_01", "6000"}, {"I4_06", "1000"},
              {"I13_01", "80000"}, {"I13_02", "12000"}, {"I13_03", "2000"}, {"I13_04", "1500"},
              {"I13_05", "10000"}, {"I13_07", "6000"}, {"I13_08", "111500"}, {"I13_09", "6500"},
              {"I13_12", "2063.64"}, {"I13_13", "3000"}, {"I13_14", "1"}, {"I13_15", "1"},
              {"I13_19", "20563.64"}, {"I13_20", "90936.36"}, {"I13_21", "15000"}, {"I13_23", "15000"},
              {"I13_24", "1000"}, {"I13_27", "9000"}, {"I13_28", "100"}, {"I13_29", "100"}, {"I13_30", "50"},
              {"I13_35", "13500"}, {"I13_36", "1500"}, {"I13_37", "750"}, {"I13_39", "100500"},
              {"I13_40", "100800"}, {"I13_41", "5000"}, {"I13_42", "3000"}, {"I13_44", "2000"},
              {"I13_45", "7000"}, {"I13_46", "13500"}, {"I13_47", "750"}});
  // One income row each of I1_1 J, D, P and A. row() blanks every field first, so a row with only
  // three values is otherwise empty. The J and D amounts 80000 and 12000 are I13_01 and I13_02.
  d.rows[kIncome] = {
      row(2, {{"I1_1", "J"}, {"I1_2", "EMPRESA A"}, {"I1_3", "11.111.111/0001-11"}, {"I1_4", "80000"},
              {"I1_5", "9000"}, {"I1_6", "5500"}, {"I1_7", "6000"}, {"I1_15", "2000"}, {"I1_11", "S"},
              {"DT_LC", "30/06/2013"}}),
      row(2, {{"I1_1", "D"}, {"I1_2", "EMPRESA B"}, {"I1_3", "22.222.222/0001-22"}, {"I1_4", "12000"},
              {"I1_5", "100"}, {"I1_6", "1000"}, {"I1_7", "1000"}, {"I1_8", "12345678909"}, {"I1_19", "500"},
              {"I1_20", "200"}, {"I1_11", "N"}}),
      row(2, {{"I1_1", "P"}, {"I1_11", "S"}, {"I1_403", "300"}}),
      row(2, {{"I1_1", "A"}, {"I1_11", "S"}, {"TIPOCR", "S"}, {"I1_2", "INSS"}, {"I1_3", "29.979.036/0001-40"},
              {"I1_4", "10000"}, {"I1_5", "300"}, {"I1_6", "500"}, {"I1_12", "1000"}, {"I1_21", "12"},
              {"I1_22", "98765432100"}, {"I1_36", "3"}}),
  };
  // The second dependant has no SAIUJUNT, so that field stays blank as row() left it.
  d.rows[kDependants] = {
      row(3, {{"NRODEPEN", "1"}, {"NOMEDEPEN", "ANA MARIA"}, {"CODIDEPEN", "21"}, {"DATADEPEN", "01/02/2005"},
              {"CPFDEPEN", "12345678909"}, {"SAIUJUNT", "N"}}),
      row(3, {{"NRODEPEN", "2"}, {"NOMEDEPEN", "PEDRO PENSIONISTA"}, {"CODIDEPEN", "99"},
              {"DATADEPEN", "03/04/2000"}, {"CPFDEPEN", "98765432100"}}),
  };
  // Two monthly rows: one with no CPFDEPEN, and one tied to the first dependant by CPF.
  d.rows[kMonthly] = {
      row(12, {{"I2_103", "2000"}, {"I2_503", "100"}, {"I2_603", "150"}}),
      row(12, {{"CPFDEPEN", "12345678909"}, {"I2_107", "1500"}, {"I2_507", "50"}, {"I2_607", "40"}}),
  };
  // Nine payments across codes 1 to 98. The last has code 0, which gives the single warning
  // checked in RichOne.
  d.rows[kPayments] = {
      row(6, {{"I6_1", "COLEGIO X"}, {"I6_2", "33.333.333/0001-33"}, {"I6_3", "1"}, {"I6_4", "3000"}, {"I6_6", "1"}}),
      row(6, {{"I6_1", "HOSPITAL Y"}, {"I6_2", "44.444.444/0001-44"}, {"I6_3", "10"}, {"I6_4", "2000"}}),
      row(6, {{"I6_1", "PEDRO PENSIONISTA"}, {"I6_3", "30"}, {"I6_4", "6000"}, {"I6_6", "2"}, {"I6_401", "500"},
              {"I6_412", "500"}}),
      row(6, {{"I6_1", "MARIA DOMESTICA"}, {"I6_2", "123.45678.90-1"}, {"I6_3", "50"}, {"I6_4", "1000"},
              {"I6_7", "98765432100"}}),
      row(6, {{"I6_1", "Campinas - SP"}, {"I6_2", "44.444.444/0002-25"}, {"I6_3", "39"}, {"I6_4", "500"}}),
      row(6, {{"I6_1", "FUNDO DA CULTURA"}, {"I6_2", "55.555.555/0001-55"}, {"I6_3", "40"}, {"I6_4", "200"}}),
      row(6, {{"I6_1", "PLANO Z"}, {"I6_2", "66.666.666/0001-66"}, {"I6_3", "93"}, {"I6_4", "100"}}),
      row(6, {{"I6_1", "PARTIDO A"}, {"I6_2", "77.777.777/0001-77"}, {"I6_3", "98"}, {"I6_4", "100"}}),
      row(6, {{"I6_1", "SEM CODIGO"}, {"I6_3", "0"}, {"I6_4", "10"}}),
  };
  // The first asset carries a full property address. The second has no amounts, and the third has
  // no I7_1. Summing I7_3 gives 100000 + 500 = 100500 and I7_4 gives 100000 + 800 = 100800, which
  // are I13_39 and I13_40.
  d.rows[kAssets] = {
      row(4, {{"I7_0", "10"}, {"I7_1", "1"}, {"I7_2", "APARTAMENTO EM CAMPINAS"}, {"I7_3", "100000"},
              {"I7_4", "100000"}, {"I7_5", "11"}, {"ENDEIMO", "RUA A"}, {"NUMIMO", "10"}, {"COMPIMO", "AP 1"},
              {"BAIRIMO", "CAMBUI"}, {"CEPIMO", "13025000"}, {"MUNICIMO", "CAMPINAS"}, {"UFIMO", "SP"},
              {"CODMIMO", "6291"}, {"MATRICU", "12345"}, {"LIVRORG", "2"}, {"CARTORIO", "1O CARTORIO"},
              {"AREAIMO", "80.5"}, {"UNIDADE", "N"}, {"REGISTRO", "S"}, {"I7_6", "10"}}),
      row(4, {{"I7_0", "20"}, {"I7_1", "2"}, {"I7_2", "CONTA CORRENTE BANCO DO BRASIL"}, {"I7_5", "61"}}),
      row(4, {{"I7_0", "30"}, {"I7_2", "SALDO EM 31/12"}, {"I7_3", "500"}, {"I7_4", "800"}}),
  };
  // The 5000 and 3000 here are I13_41 and I13_42 in the record.
  d.rows[kDebts] = {row(5, {{"I8_0", "10"}, {"I8_1", "1"}, {"I8_2", "EMPRESTIMO BANCARIO"}, {"I8_3", "5000"},
                            {"I8_4", "3000"}})};
  // Amounts in the first row: 300000 - 200000 - 10000 = 90000 taxed, and 13500 is 15% of that.
  // CPFNOME lists the two buyers as "cpf,name,cpf,name" with MAISDE1 "S". The TIPO_BEM 4 rows give
  // single month values under several RVAR_NRO and DAY_TRADE codes. Two of these values are
  // negative, and the last belongs to a dependant through CPF_DEPE.
  d.rows[kGains] = {
      row(7, {{"BEM_NRO", "1"}, {"TIPO_BEM", "1"}, {"CPFALIEN", "52998224725"}, {"ESPC_BEM", "CASA NA PRAIA"},
              {"VAL_ALI", "300000"}, {"CUS_ATUAL", "200000"}, {"VAL_CORR", "10000"}, {"VAL_TRIBU", "90000"},
              {"VEN_PRAZO", "N"}, {"PEQ_VALOR", "N"}, {"VENDAANT", "N"}, {"PARCOMPRA", "N"}, {"USU_440", "N"},
              {"USA_ART31", "N"}, {"VAL_IMPOSV", "13500"}, {"IMPPAGO", "13500"}, {"IMP_PAG05", "13500"},
              {"VAL_TRI05", "90000"}, {"REC_MES05", "300000"}, {"DIA_REC05", "15"}, {"DATA_ALI", "15/05/2013"},
              {"DATA_ADQ", "10/01/2000"}, {"MAISDE1", "S"}, {"CPFNOME", "111.444.777-35,Ana,123.456.789-09,Rui"},
              {"RUAIMO", "Rua"}, {"ENDEIMO", "DA PRAIA"}, {"NUMIMO", "1"}, {"BAIRIMO", "CENTRO"},
              {"CEPIMO", "11600000"}, {"MUNICIMO", "SAO SEBASTIAO"}, {"UFIMO", "SP"}, {"NATUOPER", "Venda"},
              {"GAN_TRIV", "90000"}}),
      row(7, {{"TIPO_BEM", "4"}, {"RVAR_NRO", "1"}, {"DAY_TRADE", "1"}, {"REC_MES03", "5000"}}),
      row(7, {{"TIPO_BEM", "4"}, {"RVAR_NRO", "16"}, {"DAY_TRADE", "1"}, {"REC_MES03", "5000"}}),
      row(7, {{"TIPO_BEM", "4"}, {"RVAR_NRO", "18"}, {"DAY_TRADE", "1"}, {"REC_MES03", "750"}}),
      row(7, {{"TIPO_BEM", "4"}, {"RVAR_NRO", "15"}, {"DAY_TRADE", "1"}, {"REC_MES04", "-120"}}),
      row(7, {{"TIPO_BEM", "4"}, {"RVAR_NRO", "2"}, {"DAY_TRADE", "3"}, {"REC_MES05", "-200"}}),
      row(7, {{"TIPO_BEM", "4"}, {"RVAR_NRO", "14"}, {"DAY_TRADE", "2"}, {"CPF_DEPE", "12345678909"},
              {"REC_MES07", "300"}}),
  };
  // has_main marks the main rural row as present. Its I4R_03 6000 is 10000 - 4000 from I4R_01 and
  // I4R_02.
  d.brasil.has_main = true;
  d.brasil.main = row(15, {{"ATV_BRASIL", "S"}, {"I3_01OR", "10000"}, {"I3_01OD", "4000"}, {"I4R_01", "10000"},
                           {"I4R_02", "4000"}, {"I4R_03", "6000"}, {"I4R_06", "2000"}, {"I4R_07", "6000"},
                           {"OPT_20", "N"}, {"I7_1B", "10"}, {"I7_2B", "3"}, {"I7_5B", "2"}});
  // The rural property, table 16.
  d.brasil.properties = {row(16, {{"ATV_BRASIL", "S"}, {"I2R_01", "FAZENDA BOA VISTA"}, {"I2R_02", "150.5"},
                                  {"I2R_03", "12345678"}, {"I2R_04", "100"}, {"I2R_05", "1"},
                                  {"I2R_06", "ESTRADA X KM 5"}, {"I2R_07", "1"}})};
  // The rural asset, table 17.
  d.brasil.assets = {row(17, {{"ATV_BRASIL", "S"}, {"ITEM", "1"}, {"CODIGO", "1"}, {"I8R_1", "TRATOR"},
                              {"I8R_2", "50000"}})};
  // The rural debt, table 18.
  d.brasil.debts = {row(18, {{"ATV_BRASIL", "S"}, {"I9R_1", "FINANCIAMENTO"}, {"I9R_2", "10000"}, {"I9R_3", "8000"}})};
  return d;
}

// The estate: a final declaration with heirs, their shares in an asset, an
// asset abroad, the administrator and the notary deed; the simplified model.
ExportData estate() {
  // A final declaration using the simplified model. I13_19 6000 is a fifth of I13_01 30000, and
  // 30000 - 6000 = 24000 is I13_20. I13_39 and I13_40 are 200000 + 1000 = 201000 from the two
  // assets.
  ExportData d = blank_declaration("12345678909", Date::ymd(2014, 4, 15));
  d.refs = &refs();
  set(d.rec, {{"NOMECONTR", "ESPÓLIO DE JOÃO SILVA"}, {"TIPOEND", "Rua"}, {"ENDERECO", "DO INVENTARIO"},
              {"NUMERO", "1"}, {"BAIRRO", "CENTRO"}, {"CEP", "01001000"}, {"CODMUNI", "7107"},
              {"MUNICIPIO", "SAO PAULO"}, {"UF", "SP"}, {"NASCIMENTO", "01/01/1940"}, {"CDPRO", "999"},
              {"CODAT", "81"}, {"DECFINAL", "S"}, {"ANOOBITO", "2013"}, {"CPFCONJU", "98765432100"},
              {"I13_1C", "1000"}, {"CPFINVENT", "11144477735"}, {"NOMINVENT", "INVENTARIANTE FULANO"},
              {"ENDINVENT", "RUA DO INVENTARIO 1"}, {"COMARCA", "SAO PAULO"}, {"VARACIVIL", "1"},
              {"NROPROCES", "0001234-56.2013"}, {"UFPROCES", "SP"}, {"DATAPARTI", "01/10/2013"},
              {"DATADECIS", "01/11/2013"}, {"DECJUDI", "S"}, {"MORTE2", "N"}, {"CPFCOMPA", "98765432100"},
              {"NOMCOMPA", "VIUVA SILVA"}, {"CNPJCARTO", "12345678000190"}, {"LIVRCARTO", "12"},
              {"FOLHCARTO", "34"}, {"MUNICARTO", "SÃO PAULO"}, {"NOMECARTO", "1º CARTÓRIO DE NOTAS"},
              {"DATALAVRA", "05/11/2013"}, {"USAPADRAO", "S"}, {"SALDO", "0"}, {"I4_01", "2500"},
              {"I13_01", "30000"}, {"I13_08", "30000"}, {"I13_19", "6000"}, {"I13_20", "24000"},
              {"I13_21", "1000"}, {"I13_23", "1000"}, {"I13_27", "1000"}, {"I13_35", "1000"},
              {"I13_39", "201000"}, {"I13_40", "201000"}, {"I13_45", "2500"}});
  // Its 30000, 1000 and 2500 are I13_01, I13_27 and I13_45 in the record.
  d.rows[kIncome] = {row(2, {{"I1_1", "J"}, {"I1_2", "APOSENTADORIA INSS"}, {"I1_3", "29.979.036/0001-40"},
                             {"I1_4", "30000"}, {"I1_5", "1000"}, {"I1_7", "2500"}, {"I1_11", "S"}})};
  // Heirs under CODIDEPEN 100, each with a masked CPF in CPFHERDE.
  d.rows[kDependants] = {
      row(3, {{"NOMEDEPEN", "HERDEIRO UM"}, {"CODIDEPEN", "100"}, {"CPFHERDE", "111.444.777-35"}}),
      row(3, {{"NOMEDEPEN", "HERDEIRA DOIS"}, {"CODIDEPEN", "100"}, {"CPFHERDE", "529.982.247-25"}}),
  };
  // Both shares point through REFEREN 10 at the asset whose I7_0 is 10, and 50 + 50 make the
  // whole.
  d.rows[kHeirShares] = {
      row(20, {{"REFEREN", "10"}, {"NOMEDEPEN", "HERDEIRO UM"}, {"CPFHERDE", "111.444.777-35"}, {"PERCENT", "50"}}),
      row(20, {{"REFEREN", "10"}, {"NOMEDEPEN", "HERDEIRA DOIS"}, {"CPFHERDE", "529.982.247-25"}, {"PERCENT", "50"}}),
  };
  // The second asset is abroad, with I7_7 "S" and country 249, which is found in refs().
  d.rows[kAssets] = {
      row(4, {{"I7_0", "10"}, {"I7_1", "1"}, {"I7_2", "CASA"}, {"I7_3", "200000"}, {"I7_4", "200000"},
              {"I7_5", "11"}, {"I7_6", "10"}, {"REGISTRO", "S"}, {"UNIDADE", "S"}}),
      row(4, {{"I7_0", "20"}, {"I7_1", "2"}, {"I7_2", "CONTA NO EXTERIOR"}, {"I7_3", "1000"}, {"I7_4", "1000"},
              {"I7_5", "62"}, {"I7_6", "20"}, {"I7_7", "S"}, {"I7_8", "249"}}),
  };
  return d;
}

// The departure: an address abroad with an attorney in Brazil, the period
// of residence, a car sold at once and quotas sold in instalments.
ExportData departure() {
  // The address is abroad, with CODPAIS 249 and no CODMUNI. I13_36 1000 is 5000 - 4000, paid in
  // the single quota as I13_37.
  ExportData d = blank_declaration("98765432100", Date::ymd(2014, 4, 15));
  d.refs = &refs();
  set(d.rec, {{"NOMECONTR", "CARLOS EMIGRANTE"}, {"EXTERIOR", "S"}, {"EBRASIL", "N"}, {"TIPOEND", "Street"},
              {"ENDERECO", "5TH AVENUE"}, {"NUMERO", "100"}, {"COMPLEM", "APT 2B"}, {"BAIRRO", "MANHATTAN"},
              {"CEP", "10001"}, {"MUNICIPIO", "NEW YORK"}, {"CODPAIS", "249"}, {"CODEMB", "123"},
              {"DDDTEL", "1"}, {"TELEFO", "212555000"}, {"PROCBRASIL", "11144477735"},
              {"NASCIMENTO", "15/03/1980"}, {"CDPRO", "301"}, {"CODAT", "11"}, {"DECSAIDA", "S"},
              {"DATASAIDA", "30/06/2013"}, {"DATADECIS", "01/01/2013"}, {"CPFINVENT", "11144477735"},
              {"NOMINVENT", "PROCURADOR SILVA"}, {"ENDINVENT", "AV PAULISTA 1000"}, {"USAPADRAO", "N"},
              {"BANCO", "001"}, {"AGENCIA", "112233"}, {"CONTACO", "55555"}, {"DEBITAUT", "N"},
              {"QTD_QUOTA", "1"}, {"SALDO", "10"}, {"I4_02", "500"}, {"I13_08", "40000"}, {"I13_20", "40000"},
              {"I13_21", "5000"}, {"I13_23", "5000"}, {"I13_27", "4000"}, {"I13_35", "4000"},
              {"I13_36", "1000"}, {"I13_37", "1000"}, {"I13_45", "500"}, {"I13_46", "750"}});
  // Car: 60000 - 50000 = 10000 taxed, and 1500 is 15% of it. Quotas: 100000 - 80000 = 20000, a
  // fifth of the price. So PER_TRI is 20, and each 20000 received taxes 4000 with 600 due (15%);
  // the two months make 40000 received and 1200 of tax. 100000 - 40000 = 60000 is VAL_DIFE.
  d.rows[kGains] = {
      row(7, {{"BEM_NRO", "1"}, {"TIPO_BEM", "2"}, {"CPFALIEN", "98765432100"}, {"ESPC_BEM", "AUTOMÓVEL SEDAN"},
              {"VAL_ALI", "60000"}, {"CUS_ATUAL", "50000"}, {"VAL_TRIBU", "10000"}, {"VEN_PRAZO", "N"},
              {"PEQ_VALOR", "N"}, {"VENDAANT", "N"}, {"SUJREG", "N"}, {"NATUOPER", "Venda"},
              {"VAL_IMPOSV", "1500"}, {"IMPPAGO", "1500"}, {"IMP_PAG03", "1500"}, {"VAL_TRI03", "10000"},
              {"REC_MES03", "60000"}, {"DIA_REC03", "20"}, {"DATA_ALI", "20/03/2013"}, {"DATA_ADQ", "01/06/2010"},
              {"CPFADQ", "123.456.789-09"}, {"NOME_ADQ", "COMPRADOR & FILHOS"}, {"MAISDE1", "N"},
              {"GAN_TRIV", "10000"}}),
      row(7, {{"BEM_NRO", "2"}, {"TIPO_BEM", "3"}, {"CPFALIEN", "98765432100"},
              {"ESPC_BEM", "QUOTAS DA EMPRESA XYZ LTDA"}, {"TIPOPART", "2"}, {"CGC_SOCIE", "12345678000195"},
              {"CID_SOCIE", "CAMPINAS"}, {"EST_SOCIE", "SP"}, {"VAL_ALI", "100000"}, {"CUS_ATUAL", "80000"},
              {"VAL_RECOL", "40000"}, {"VEN_PRAZO", "S"}, {"PEQ_VALOR", "N"}, {"VENDAANT", "N"},
              {"VAL_IMPOSP", "1200"}, {"PER_TRI", "20"}, {"REC_MES06", "20000"}, {"REC_MES12", "20000"},
              {"VAL_TRI06", "4000"}, {"VAL_TRI12", "4000"}, {"IMP_DEV06", "600"}, {"IMP_DEV12", "600"},
              {"IMP_PAG06", "600"}, {"IMP_PAG12", "600"}, {"IMP_LEI06", "10"}, {"DIA_REC06", "10"},
              {"DIA_REC12", "5"}, {"DATA_ALI", "10/06/2013"}, {"DATA_ADQ", "01/01/2005"},
              {"CPFADQ", "11.222.333/0001-81"}, {"NOME_ADQ", "HOLDING ABC"}, {"VAL_DIFE", "60000"}}),
  };
  // Both detail rows belong to the quotas through BEM_NRO 2.
  d.rows[kGainDetails] = {
      row(8, {{"BEM_NRO", "2"}, {"RVAR_NRO", "1"}, {"TIPO_OPER", "1"}, {"MOV_ACAO", "1000"}, {"CM_PONDER", "80"}}),
      row(8, {{"BEM_NRO", "2"}, {"RVAR_NRO", "2"}, {"TIPO_OPER", "3"}, {"TIPO_ACAO", "2"}, {"MOV_ACAO", "1000"},
              {"CM_PONDER", "80"}}),
  };
  return d;
}

// The expected files are written one tag a line, but the export has a break only after its first
// line. The first line is therefore kept and given CR LF, and every later "\n" is dropped. For
// example, "<?xml?>\n<classe>\n<a/>\n</classe>\n" becomes "<?xml?>\r\n<classe><a/></classe>". A
// "\r" in a later line would be kept.
std::string expected(const std::string& name) {
  std::string text = slurp(fs::path(TX_SOURCE_DIR) / "tests/exchange/expected" / (name + ".xml"));
  const std::size_t first = text.find('\n');
  std::string out = text.substr(0, first) + "\r\n";
  for (std::size_t i = first + 1; i < text.size(); ++i)
    if (text[i] != '\n') out += text[i];
  return out;
}

// The xmllint check runs whether or not the bytes match. Setting TX_EXPORT_DUMP writes each
// produced file into that folder for inspection.
void check(const std::string& name, const ExportData& d) {
  DeclarationFile f = declaration_file(d);
  std::string why;
  EXPECT_TRUE(xmllint_accepts(f.xml, &why)) << why;
  if (const char* dump = std::getenv("TX_EXPORT_DUMP")) spit(fs::path(dump) / (name + ".xml"), f.xml);
  const std::string want = expected(name);
  if (f.xml == want) return;
  // at stops at the first differing byte or at the end of the shorter text. The report shows 240
  // bytes of each starting 120 before it: at 500 shows bytes 380 to 619, and at 50 starts from 0.
  std::size_t at = 0;
  while (at < want.size() && at < f.xml.size() && want[at] == f.xml[at]) ++at;
  ADD_FAILURE() << name << ": differs at byte " << at << "\n  expected: ..."
                << want.substr(at < 120 ? 0 : at - 120, 240) << "\n  written:  ..."
                << f.xml.substr(at < 120 ? 0 : at - 120, 240);
}

TEST(WorkedDeclarations, Employee) { check("employee", employee()); }

// The warnings are checked on a second, separately built file, apart from the byte comparison.
TEST(WorkedDeclarations, RichOne) {
  check("rich", rich());
  DeclarationFile f = declaration_file(rich());
  ASSERT_EQ(f.warnings.size(), 1u) << "the payment without a code";
  EXPECT_EQ(f.warnings[0][0], "ATENÇÃO! Código em branco (0) nos Pagamentos Efetuados!"_cp.str());
}

TEST(WorkedDeclarations, Estate) { check("estate", estate()); }

// The departure has no payments, so unlike the rich one it raises no warning.
TEST(WorkedDeclarations, Departure) {
  check("departure", departure());
  EXPECT_TRUE(declaration_file(departure()).warnings.empty());
}

}  // namespace
}  // namespace tx::exchange
