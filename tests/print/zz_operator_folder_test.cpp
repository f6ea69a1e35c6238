/*
 * Builds a sample declaration's data files and copies them into the folder named by the
 * TX_OPERATOR_FOLDER environment variable. On top of the worked taxpayer it adds a property sale
 * with two cost entries, three variable-income rows, a rural property with a herd and three
 * cash-book entries, and three carnê-leão items. The test skips when the variable is not set. The
 * tables are closed before copying, so the files copied are the ones the store wrote.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include "print_rig.hpp"
using namespace tx; using namespace tx::print; using namespace tx::print::testing;
namespace gain = tx::tax::gain;
TEST(OperatorFolder, Make) {
  const char* to = std::getenv("TX_OPERATOR_FOLDER");
  // Without the variable the test skips, so ordinary test runs write nothing outside their
  // temporary folders.
  if (!to) GTEST_SKIP();
  PrintOffice o;
  o.worked([&](entry::DeclarationRecord& r) {
    gain::Ganho a;
    a.BEM_NRO = 1; a.TIPO_BEM = 1; a.ESPC_BEM = "CASA TERREA COM EDICULA, AMPLIADA EM 2010"; a.NATUOPER = "Venda";
    // A sale on 20/03/2013 for 300,000 of a property bought on 10/06/1985.
    a.DATA_ADQ = CTOD("10/06/1985"); a.DATA_ALI = CTOD("20/03/2013"); a.VAL_ALI = Decimal(300000); a.VAL_CORR = Decimal(6000);
    a.PARCOMPRA = "S"; a.VEN_PRAZO = "S"; a.CPFADQ = "111.444.777-35"; a.NOME_ADQ = "ANTONIO COMPRADOR";
    gain::CustoGanho c1; c1.DATA_CUST = CTOD("10/06/1985"); c1.VALOR_CUST = Decimal(20000);
    gain::CustoGanho c2; c2.DATA_CUST = CTOD("15/03/2010"); c2.VALOR_CUST = Decimal(80000);
    a.custos = {c1, c2};
    // Two receipts of 100,000 each, stored in meses entries 2 and 8.
    a.meses[2].REC_MES = Decimal(100000); a.meses[8].REC_MES = Decimal(100000);
    save_sale(o, a, {{"RUAIMO", "RUA"}, {"ENDEIMO", "DAS PALMEIRAS"}, {"NUMIMO", "250"}, {"BAIRIMO", "JARDIM"},
                     {"CEPIMO", "13010000"}, {"MUNICIMO", "CAMPINAS"}, {"UFIMO", "SP"}});
    // Rows 1, 14 and 18 of the variable-income statement, each with a March figure; the remaining
    // months stay blank.
    o.row(7, {{"CPF", kWorkedCpf}, {"TIPO_BEM", "4"}, {"RVAR_NRO", "1"}, {"DAY_TRADE", "1"}, {"REC_MES03", "5000"}});
    o.row(7, {{"CPF", kWorkedCpf}, {"TIPO_BEM", "4"}, {"RVAR_NRO", "14"}, {"DAY_TRADE", "1"}, {"REC_MES03", "5000"}});
    o.row(7, {{"CPF", kWorkedCpf}, {"TIPO_BEM", "4"}, {"RVAR_NRO", "18"}, {"DAY_TRADE", "1"}, {"REC_MES03", "750"}});
    r.set_text("TEMRURAL", "S");
    r.set_text("ATV_BRASIL", "S");
    r.set_logical("SO_TOTAL", false);
    // Only three herd fields are set, and the others keep their defaults.
    r.set_number("I7_1B", Decimal(10)); r.set_number("I7_2B", Decimal(3)); r.set_number("I7_5B", Decimal(4));
    o.row(16, {{"CPF", kWorkedCpf}, {"ATV_BRASIL", "S"}, {"I2R_01", "FAZENDA BOA VISTA"}, {"I2R_02", "120.5"},
               {"I2R_03", "12345678"}, {"I2R_04", "50"}, {"I2R_05", "1"}, {"I2R_06", "ZONA RURAL DE CAMPINAS - SP"}, {"I2R_07", "1"}});
    o.row(19, {{"CPF", kWorkedCpf}, {"ATV_BRASIL", "S"}, {"DT_LC", "10/01/2013"}, {"DESCR", "VENDA DE GADO"}, {"VALOR", "20000"}, {"NROIMO", "1"}, {"TIPOCR", "C"}});
    o.row(19, {{"CPF", kWorkedCpf}, {"ATV_BRASIL", "S"}, {"DT_LC", "15/03/2013"}, {"DESCR", "RACAO E VACINAS"}, {"VALOR", "10000"}, {"NROIMO", "1"}, {"TIPOCR", "D"}});
    o.row(19, {{"CPF", kWorkedCpf}, {"ATV_BRASIL", "S"}, {"DT_LC", "20/06/2013"}, {"DESCR", "VENDA DE LEITE"}, {"VALOR", "20000"}, {"NROIMO", "0"}, {"TIPOCR", "C"}});
    // CAL_AUTO 3 is the carnê-leão setting under which the normal cash book prints; with 1 the
    // statements test finds no "Livro Caixa de".
    r.set_number("CAL_AUTO", Decimal(3));
    o.row(2, {{"I1_1", "F"}, {"I1_2", "CONSULTA PACIENTE A"}, {"I1_11", "S"}, {"DT_LC", "05/02/2013"}, {"I1_4", "1500"}});
    o.row(2, {{"I1_1", "L"}, {"I1_2", "ALUGUEL CONSULTORIO"}, {"I1_11", "S"}, {"DT_LC", "10/02/2013"}, {"I1_4", "800"}});
    o.row(2, {{"I1_1", "F"}, {"I1_2", "CONSULTA PACIENTE B"}, {"I1_11", "S"}, {"DT_LC", "12/04/2013"}, {"I1_4", "2000"}});
  });
  // Tables are closed before copying; the destructor closes them again and then deletes the root.
  o.tables.FECHA_TUDO();
  // Only the top-level entries of DADOS are copied, and files already at the destination are
  // replaced.
  for (auto& e : std::filesystem::directory_iterator(o.root / "DADOS"))
    std::filesystem::copy(e.path(), std::filesystem::path(to) / e.path().filename(), std::filesystem::copy_options::overwrite_existing);
}
