// The rules of the declaration check by family: one small declaration per
// case, and the findings it gives in the order the rules run, with their
// suffixes.
#include <gtest/gtest.h>

#include "check/rules.hpp"
#include "check_rig.hpp"

namespace tx::check {
namespace {

using testing::CheckRig;
using testing::Found;
using testing::kCnpj;
using testing::kCpfPunctuated;
using testing::Row;

// One parameterised case. `name` prints the case and builds its test name, `values` go to the
// declaration record through `rig.set`, and `rows` are added one by one. `expected` is compared
// with the whole result of `rig.run()`, so the order, the duplicates and the suffixes of the
// findings all count.
struct Case {
  std::string name;
  Row values;                               // of the declaration record
  // A table number may repeat. Each pair is added in list order, so two pairs for table 6 are two
  // payments.
  std::vector<std::pair<int, Row>> rows;    // table number, fields
  // An empty list means the declaration must give no finding at all.
  std::vector<Found> expected;
};

// googletest picks up this overload by argument-dependent lookup when it prints a parameter, so a
// failing case shows its name instead of a byte dump of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// An income line of the titular with its payer named and numbered.
Row line(Row extra, const std::string& kind = "J") {
  // The default is a complete company line of kind "J". I1_11 is "N" only for kind "D". A case
  // blanks I1_2 or I1_3 with "" to make a payer without a name or without a number.
  Row r{{"I1_1", kind}, {"I1_11", kind == "D" ? "N" : "S"}, {"I1_2", "EMPRESA PAGADORA LTDA"}, {"I1_3", kCnpj}};
  // `operator[]` assignment overwrites the default of the same key, so `line({{"I1_2", ""}})`
  // keeps everything else and drops only the payer name.
  for (auto& [k, v] : extra) r[k] = v;
  return r;
}

// A dependant born in `year` with relationship `code`.
Row person(const std::string& code, const std::string& year, const std::string& cpf = "52998224725") {
  // The birth date is always 15 June of `year`, so cases differ only by year. Passing `cpf` as ""
  // makes a person without a CPF.
  return {{"NOMEDEPEN", "FILHO DE TAL"}, {"CODIDEPEN", code}, {"DATADEPEN", "15/06/" + year}, {"CPFDEPEN", cpf}};
}

// A payee row for table 6. `who` goes to I6_6 and defaults to "0". With one registered person of
// code 98, "1" gives no finding where "2" gives code 48.
Row pay(const std::string& code, const std::string& number, const std::string& paid = "100",
        const std::string& who = "0") {
  return {{"I6_1", "BENEFICIARIO"}, {"I6_2", number}, {"I6_3", code}, {"I6_4", paid}, {"I6_6", who}};
}

// Each case puts income lines in table 2. The expected suffix is the amount's own text followed by
// the line's "who" word: Titular for kind J, Dependente for D, Acumulado for A.
std::vector<Case> income_cases() {
  std::vector<Case> v;
  // Each amount of a line whose payer has a number but no name.
  const std::vector<std::pair<std::string, std::string>> without_name = {
      {"I1_9", " Outros Isento "},
      {"I1_14", " da incorporacao de Reservas"},
      {"I1_15", " da distribuicao de lucros/Divendos"},
      {"I1_16", " do socio ou titular da empresa"},
      {"I1_17", " da aposentadoria maior 65 anos"},
      {"I1_18", " da aposentadoria por molestia"},
      {"I1_23", " ou nome do doador/Espolio"},
      {"I1_24", " bolsa medico"},
      {"I1_25", " do benificio da FIFA"},
      {"I1_29", " Bolsa de Estudo"},
      {"I1_30", " Indenizacoes"},
      {"I1_31", " Imposto compensado"},
      {"I1_32", " Juros capital "},
      {"I1_33", " Participacao Lucro"},
      {"I1_34", " Outros tributado"},
  };
  v.push_back({"income without payer name", {}, {{2, line({{"I1_2", ""}, {"I1_4", "100"}})}},
               {{81, " Pagadora Pessoa Juridica  Titular"}}});
  // I1_35 is filled so that code 82, which the "other amounts without description" case shows for
  // I1_9 and I1_34, does not join the expected findings. Each field then yields code 81 alone.
  for (const auto& [field, suffix] : without_name)
    v.push_back({"no payer name, " + field, {}, {{2, line({{"I1_2", ""}, {field, "100"}, {"I1_35", "OUTROS"}})}},
                 {{81, suffix + " Titular"}}});
  // Each amount of a line whose payer has a name but no number.
  const std::vector<std::pair<std::string, std::string>> without_number = {
      {"I1_14", " Incorporacao do capital"},     {"I1_16", " Socio/titular de ME/EPP"},
      {"I1_17", " aposen. maior de 65 anos"},    {"I1_18", " aposentadoria por molestia"},
      {"I1_23", " na doacao/heranca recebida"},  {"I1_24", " na bolsa de medico residente"},
      {"I1_25", " voluntario da FIFA"},          {"I1_29", " Bolsa de Estudo"},
      {"I1_30", " Indenizacoes"},                {"I1_31", " Imposto compensado"},
      {"I1_32", " Juros capital "},              {"I1_33", " Participacao Lucro"},
      {"I1_34", " Outros Tributado"},
  };
  v.push_back({"income without payer number", {}, {{2, line({{"I1_3", ""}, {"I1_4", "100"}})}},
               {{84, " rendimento Pessoa Juridica Titular"}}});
  // The list of fields differs from the one without a name. I1_9 and I1_15 are absent: I1_15 has
  // its own case below, where it also gives a " Lucro Real" finding and code 74.
  for (const auto& [field, suffix] : without_number)
    v.push_back({"no payer number, " + field, {}, {{2, line({{"I1_3", ""}, {field, "100"}, {"I1_35", "OUTROS"}})}},
                 {{84, suffix + " Titular"}}});
  // Distributed profit without a number: as income, as itself, and a number
  // shorter than a company's.
  v.push_back({"profit without payer number", {}, {{2, line({{"I1_3", ""}, {"I1_15", "100"}})}},
               {{84, " rendimento Pessoa Juridica Titular"}, {84, " Lucro Real Titular"}, {74, ""}}});
  // A number is present here, punctuated as a CPF, so neither 84 finding comes. Code 74 alone
  // remains for a number shorter than a company's.
  v.push_back({"profit from a person's number", {}, {{2, line({{"I1_3", kCpfPunctuated}, {"I1_15", "100"}})}},
               {{74, ""}}});
  // Who: by the line's kind.
  v.push_back({"dependant's line", {},
               {{2, line({{"I1_2", ""}, {"I1_4", "100"}, {"I1_8", "52998224725"}}, "D")}},
               {{81, " Pagadora Pessoa Juridica  Dependente"}}});
  // TIPOCR "S" is set so that an accumulated line gives only 81. The cases below show that without
  // TIPOCR it gives 83, and with "N" it gives 75.
  v.push_back({"accumulated line", {},
               {{2, line({{"I1_2", ""}, {"I1_4", "100"}, {"TIPOCR", "S"}}, "A")}},
               {{81, " Pagadora Pessoa Juridica  Acumulado"}}});
  v.push_back({"other amounts without description", {}, {{2, line({{"I1_9", "10"}, {"I1_34", "20"}})}},
               {{82, " no Outros isento Titular"}, {82, " no Outros Tributado na fonte Titular"}}});
  // Name and number are present but every amount is zero, which gives 26.
  v.push_back({"payer with every amount zero", {}, {{2, line({})}}, {{26, " Titular"}}});
  // I1_31 alone counts as an amount, so code 26 does not fire.
  v.push_back({"payer with only an offset tax is not empty", {}, {{2, line({{"I1_31", "50"}})}}, {}});
  // 150 withheld against 100 of income gives 14.
  v.push_back({"withheld above income", {}, {{2, line({{"I1_4", "100"}, {"I1_5", "150"}})}}, {{14, " Titular"}}});
  v.push_back({"dependant's line without his CPF", {}, {{2, line({{"I1_4", "100"}}, "D")}}, {{45, ""}}});
  v.push_back({"accumulated without kind", {}, {{2, line({{"I1_4", "100"}}, "A")}},
               {{83, " com S ou N o campo AA/EF no acumulado"}}});
  v.push_back({"accumulated exclusive without months", {}, {{2, line({{"I1_4", "100"}, {"TIPOCR", "N"}}, "A")}},
               {{75, ""}}});
  // Kind "F" is not read as company income, so the line gives nothing even without a payer name or
  // number.
  v.push_back({"lines of other lists are not company income", {},
               {{2, {{"I1_1", "F"}, {"I1_11", "S"}, {"I1_4", "100"}}}}, {}});
  // A line's findings stay together, in the order of the rules.
  v.push_back({"two lines", {},
               {{2, line({{"I1_2", ""}, {"I1_3", ""}, {"I1_4", "100"}, {"I1_5", "200"}})},
                {2, line({{"I1_9", "10"}})}},
               {{81, " Pagadora Pessoa Juridica  Titular"},
                {84, " rendimento Pessoa Juridica Titular"},
                {14, " Titular"},
                {82, " no Outros isento Titular"}}});
  return v;
}

// Birth years come in adjacent pairs, one on each side of an age limit, with the case names giving
// the age. Code 22 born 1992 gives 55 and born 1991 gives nothing; code 21 born 1988 gives 57 and
// born 1987 gives nothing; a CPF is required at 18 (1995) but not at 17 (1996).
std::vector<Case> dependant_cases() {
  // The first case lacks a name, a relationship code and a birth date and gives 15, 16 and 17 in
  // that order. An heir (101) without a birth date gives nothing, where a child (21) gives 17.
  return {
      {"person without name or code", {}, {{3, {{"NOMEDEPEN", ""}, {"CODIDEPEN", "0"}, {"CPFDEPEN", "52998224725"}}}},
       {{15, ""}, {16, ""}, {17, ""}}},
      {"dependant without birth date", {}, {{3, {{"NOMEDEPEN", "A"}, {"CODIDEPEN", "21"}}}}, {{17, ""}}},
      {"heir without birth date", {}, {{3, {{"NOMEDEPEN", "A"}, {"CODIDEPEN", "101"}}}}, {}},
      {"21 with student code", {}, {{3, person("22", "1992")}}, {{55, ""}}},
      {"22 with student code", {}, {{3, person("22", "1991")}}, {}},
      {"21 with child code", {}, {{3, person("21", "1992")}}, {}},
      {"22 with child code", {}, {{3, person("24", "1991")}}, {{57, ""}}},
      {"25 with child code", {}, {{3, person("21", "1988")}}, {{57, ""}}},
      {"26 with child code", {}, {{3, person("21", "1987")}}, {}},
      {"25 with student code", {}, {{3, person("25", "1988")}}, {}},
      {"26 with student code", {}, {{3, person("25", "1987")}}, {{56, ""}}},
      {"22 under guardianship", {}, {{3, person("41", "1991")}}, {{56, ""}}},
      {"parent at the holder's age + 10", {}, {{3, person("31", "1950")}}, {}},
      {"parent below the holder's age + 10", {}, {{3, person("31", "1951")}}, {{85, ""}}},
      {"18 without CPF", {}, {{3, person("21", "1995", "")}}, {{46, ""}}},
      {"17 without CPF", {}, {{3, person("21", "1996", "")}}, {}},
      {"alimony receiver without CPF", {}, {{3, person("98", "1980", "")}}, {}},
  };
}

// The medical limit: 18,500 of code 10 next to a code-11 row with 500 in I6_5 gives nothing, while
// 18,000.01 alone gives 49. The health-plan pair shows that the 10,000 limit is read on code 26:
// at 10,000 there is nothing, and at 10,000.01 there is 52.
std::vector<Case> payment_cases() {
  // A payee without a number gives 19 plus 62 with the code as suffix (" cod. 09"). Codes 2 and 22
  // need no number.
  return {
      {"payee without name", {}, {{6, {{"I6_2", kCpfPunctuated}, {"I6_3", "9"}, {"I6_4", "100"}}}}, {{18, ""}}},
      {"payee without number", {}, {{6, pay("9", "")}}, {{19, ""}, {62, " cod. 09"}}},
      {"codes without number", {}, {{6, pay("2", "")}, {6, pay("22", "")}}, {}},
      {"company code with a person's number", {}, {{6, pay("1", kCpfPunctuated)}}, {{61, " cod. 01"}}},
      {"person code with a company's number", {}, {{6, pay("9", kCnpj)}}, {{62, " cod. 09"}}},
      {"domestic employee without CPF", {}, {{6, pay("50", "123.45678.90-1")}}, {{59, ""}}},
      {"domestic employee without NIT", {}, {{6, Row{{"I6_1", "EMPREGADA"}, {"I6_3", "50"}, {"I6_4", "100"},
                                                       {"I6_7", "52998224725"}}}},
       {{19, ""}, {62, " cod. 50"}, {30, ""}}},
      {"payment without code", {}, {{6, pay("0", kCpfPunctuated)}}, {{31, ""}}},
      {"payment without values", {}, {{6, pay("9", kCpfPunctuated, "0")}}, {{27, " cod. 09"}}},
      {"alimony without receiver", {}, {{6, pay("30", kCpfPunctuated)}}, {{35, ""}}},
      {"alimony to an unknown receiver", {}, {{3, person("98", "1980")}, {6, pay("30", kCpfPunctuated, "100", "2")}},
       {{48, ""}}},
      {"alimony to the registered receiver", {}, {{3, person("98", "1980")}, {6, pay("30", kCpfPunctuated, "100", "1")}},
       {}},
      {"payment for an unknown person", {}, {{6, pay("9", kCpfPunctuated, "100", "1")}}, {{47, ""}}},
      {"donation for a person", {}, {{3, person("21", "2000")}, {6, pay("40", kCnpj, "100", "1")}}, {{77, ""}}},
      {"codes 80 and 81", {}, {{6, pay("80", kCpfPunctuated)}, {6, pay("81", kCpfPunctuated)}}, {{80, ""}, {80, ""}}},
      {"medical at 18,000.00", {}, {{6, pay("10", kCpfPunctuated, "18500")}, {6, {{"I6_1", "X"}, {"I6_2", kCpfPunctuated},
                                                                                 {"I6_3", "11"}, {"I6_5", "500"}}}},
       {}},
      {"medical above 18,000.00", {}, {{6, pay("10", kCpfPunctuated, "18000.01")}}, {{49, ""}}},
      {"health plan and medical at 10,000.00", {},
       {{6, pay("26", kCnpj, "10000")}, {6, pay("10", kCpfPunctuated, "10000.01")}}, {}},
      {"health plan and medical above 10,000.00", {},
       {{6, pay("26", kCnpj, "10000.01")}, {6, pay("10", kCpfPunctuated, "10000.01")}}, {{52, ""}}},
  };
}

// DECFINAL and DECJUDI choose which estate fields must be complete. The judicial case needs
// process, court and state, and the deed case also needs LIVRCARTO, whose absence gives 32.
std::vector<Case> estate_and_abroad_cases() {
  return {
      {"judicial partition incomplete", {{"DECFINAL", "S"}, {"DECJUDI", "S"}, {"DATAPARTI", "10/06/2013"}}, {},
       {{32, ""}}},
      {"judicial partition complete",
       {{"DECFINAL", "S"}, {"DECJUDI", "S"}, {"DATAPARTI", "10/06/2013"}, {"DATADECIS", "01/06/2013"},
        {"NROPROCES", "123"}, {"VARACIVIL", "1"}, {"COMARCA", "SAO PAULO"}, {"UFPROCES", "SP"}},
       {},
       {}},
      {"public deed without book",
       {{"DECFINAL", "S"}, {"DECJUDI", "N"}, {"DATALAVRA", "10/06/2013"}, {"NOMECARTO", "CARTORIO"},
        {"CNPJCARTO", "12345678000195"}, {"MUNICARTO", "SAO PAULO"}, {"FOLHCARTO", "12"}, {"UFPROCES", "SP"}},
       {},
       {{32, ""}}},
      {"income after the deed",
       {{"DECFINAL", "S"}, {"DECJUDI", "N"}, {"DATALAVRA", "10/06/2013"}, {"NOMECARTO", "CARTORIO"},
        {"CNPJCARTO", "12345678000195"}, {"MUNICARTO", "SAO PAULO"}, {"LIVRCARTO", "3"}, {"FOLHCARTO", "12"},
        {"UFPROCES", "SP"}, {"I2_106", "500"}, {"I2_207", "300"}},
       {},
       {{91, ""}}},
      {"administrator without name", {{"CPFINVENT", "52998224725"}}, {}, {{28, ""}}},
      {"estate occupation without administrator", {{"CODAT", "81"}}, {}, {{58, ""}}},
      {"estate without expenses", {{"CODAT", "81"}, {"OUTRDES", "0"}, {"CPFINVENT", "52998224725"},
                                   {"NOMINVENT", "INVENTARIANTE"}, {"ENDINVENT", "RUA B"}},
       {}, {{51, ""}}},
      {"no expenses", {{"OUTRDES", "0"}}, {}, {{25, ""}}},
      {"estate property without address",
       {{"DECFINAL", "S"}, {"DECJUDI", "S"}, {"DATAPARTI", "10/06/2013"}, {"DATADECIS", "01/06/2013"},
        {"NROPROCES", "123"}, {"VARACIVIL", "1"}, {"COMARCA", "SAO PAULO"}, {"UFPROCES", "SP"}, {"DESPNAO", "1"}},
       {{4, {{"I7_5", "11"}, {"ENDEIMO", "RUA A"}}}, {4, {{"I7_5", "31"}}}},
       {{76, ""}}},
      {"final estate without voter title", {{"DECFINAL", "S"}, {"DECJUDI", "S"}, {"DATAPARTI", "10/06/2013"},
                                            {"DATADECIS", "01/06/2013"}, {"NROPROCES", "1"}, {"VARACIVIL", "1"},
                                            {"COMARCA", "X"}, {"UFPROCES", "SP"}, {"TITULO", ""}},
       {}, {}},
      {"departure without voter title", {{"DECSAIDA", "S"}, {"TITULO", ""}}, {}, {{8, ""}}},
      {"residence not given", {{"EBRASIL", "N"}, {"EXTERIOR", "N"}}, {},
       {{83, " se o Declarante esta no Brasil ou Exterior"}}},
      {"resident abroad without attorney, country and embassy", {{"EBRASIL", "N"}, {"EXTERIOR", "S"}}, {},
       {{83, " o cpf do procurador no Brasil"}, {83, " o País do contribuinte"}, {83, " a embaixada no País"}}},
      {"abroad assets above US$ 99,999", {{"DESPNAO", "1"}},
       {{4, {{"I7_5", "11"}, {"I7_7", "S"}, {"I7_4", "234200.01"}}}, {4, {{"I7_5", "61"}, {"I7_4", "900000"}}}},
       {{50, ""}}},
      // 99,999 dollars at the default rate of 2.3420 are 234,197.658 reais.
      {"abroad assets up to US$ 99,999", {{"DESPNAO", "1"}},
       {{4, {{"I7_5", "11"}, {"I7_7", "S"}, {"I7_4", "234197.65"}}}}, {}},
      {"abroad assets just above US$ 99,999", {{"DESPNAO", "1"}},
       {{4, {{"I7_5", "11"}, {"I7_7", "S"}, {"I7_4", "234197.66"}}}}, {{50, ""}}},
  };
}

// The month pair fits an average over the four months given. 12,000 / 4 = 3,000, so a month of
// 9,000 sits exactly at three times the average and gives nothing. 12,751 / 4 = 3,187.75, and
// 9,751 is above 9,563.25, so it gives 10.
std::vector<Case> other_cases() {
  // Where a case lists several findings, they come in the order the rules run. Missing CEP,
  // CODMUNI and RECIBOANT come before the email, and 40 comes before 41.
  return {
      {"negative exclusive and exempt lines", {{"I4_03", "-1"}, {"I3_05", "-2"}, {"I3_24", "-3"}}, {},
       {{1, ""}, {2, ""}, {2, ""}}},
      {"month above three times the average",
       {{"I2_101", "1000"}, {"I2_102", "1000"}, {"I2_103", "1000"}, {"I2_104", "9751"}, {"I13_03", "12751"}}, {},
       {{10, ""}}},
      {"month at three times the average",
       {{"I2_101", "1000"}, {"I2_102", "1000"}, {"I2_103", "1000"}, {"I2_104", "9000"}, {"I13_03", "12000"}}, {},
       {}},
      {"cash book month above three times its average",
       {{"I2_301", "100"}, {"I2_302", "100"}, {"I2_303", "100"}, {"I2_304", "1000"}, {"I13_18", "1300"},
        {"I13_03", "5000"}},
       {},
       {{11, ""}}},
      // Income from abroad in four months is not cash book.
      {"abroad income in four months",
       {{"I2_201", "100"}, {"I2_202", "100"}, {"I2_203", "100"}, {"I2_204", "1000"}, {"I13_04", "1300"}}, {}, {}},
      {"cash book above the income", {{"I13_18", "1000"}, {"I13_03", "600"}, {"I13_04", "300"}}, {}, {{73, ""}}},
      {"tax due and not paid", {{"SO_REC", "S"}, {"I2_603", "50"}}, {}, {{9, ""}}},
      {"tax due and paid", {{"SO_REC", "S"}, {"I2_603", "50"}, {"I2_503", "50"}}, {}, {}},
      {"assets without upkeep", {}, {{4, {{"I7_5", "21"}, {"I7_4", "1000"}, {"I7_9", "0"}}}}, {{24, ""}}},
      {"previous totals differ", {{"I13_39", "500"}, {"I13_41", "20"}}, {}, {{40, ""}, {41, ""}}},
      {"previous totals of a rectifying declaration", {{"I13_39", "500"}, {"RETIFICA", "S"}, {"NRORECIBO", "1"}},
       {}, {}},
      {"rectifying without receipt", {{"RETIFICA", "S"}}, {}, {{53, ""}}},
      {"donations received", {{"I3_10", "1"}}, {}, {{79, ""}}},
      {"negative balance", {{"SALDO", "-0.01"}}, {}, {{22, ""}}},
      {"registration data missing",
       {{"CEP", ""}, {"CODMUNI", ""}, {"RECIBOANT", ""}, {"EMAIL", ""}}, {},
       {{21, ""}, {34, ""}, {54, ""}, {83, " o email (nao e obrigatorio)"}}},
      {"automatic debit without bank data", {{"I13_36", "100"}, {"DEBITAUT", "S"}}, {},
       {{83, " o Nome do Banco para o Debito automatico"},
        {83, " o Nome da Agencia para o Debito automatico"},
        {83, " o Nro da Conta para o Debito automatico"}}},
      {"tax to pay without automatic debit", {{"I13_36", "100"}, {"DEBITAUT", "N"}}, {}, {}},
      {"refund without bank data, debit not chosen", {{"I13_38", "100"}, {"AGENCIA", "1234"}}, {},
       {{83, " o Nome do Banco para a Devolucao"}, {83, " o Nro da Conta para a Devolucao"}}},
  };
}

// A table 16 row holding only a blank ATV_BRASIL gives the seven findings 66 to 72 in order.
// ATV_BRASIL "N" marks a property abroad, and such a property is not asked for a registration.
std::vector<Case> gain_and_rural_cases() {
  return {
      {"real estate sale without description or address", {}, {{7, {{"TIPO_BEM", "1"}, {"CEPIMO", "01001000"}}}},
       {{60, ""}, {20, ""}}},
      {"movable and shares without description", {}, {{7, {{"TIPO_BEM", "2"}}}, {7, {{"TIPO_BEM", "3"}}}},
       {{63, ""}, {64, ""}}},
      {"shares sold in 2013 without cost", {},
       {{7, {{"TIPO_BEM", "3"}, {"ESPC_BEM", "ACOES"}, {"DATA_ALI", "10/05/2013"}}},
        {7, {{"TIPO_BEM", "3"}, {"ESPC_BEM", "ACOES"}, {"DATA_ALI", "10/05/2012"}, {"VENDAANT", "S"}}}},
       {{23, ""}}},
      {"instalments above the sale", {},
       {{7, {{"TIPO_BEM", "2"}, {"ESPC_BEM", "CARRO"}, {"VEN_PRAZO", "S"}, {"VAL_ALI", "1000"}, {"REC_MES01", "600"},
             {"REC_MES02", "500"}}}},
       {{78, ""}}},
      {"earlier sale receiving more than deferred", {},
       {{7, {{"TIPO_BEM", "2"}, {"ESPC_BEM", "CARRO"}, {"VEN_PRAZO", "S"}, {"VENDAANT", "S"}, {"VAL_ALI", "5000"},
             {"VAL_DIFE", "400"}, {"REC_MES01", "500"}}}},
       {{78, ""}}},
      {"variable income is not a capital gain", {}, {{7, {{"TIPO_BEM", "4"}}}}, {}},
      {"exclusive gain without a sale", {{"I4_02", "10"}}, {}, {{6, ""}}},
      {"rural activity without property", {{"TEMRURAL", "S"}}, {}, {{65, ""}}},
      {"rural property incomplete", {{"TEMRURAL", "S"}}, {{16, {{"ATV_BRASIL", " "}}}},
       {{66, ""}, {67, ""}, {68, ""}, {69, ""}, {70, ""}, {71, ""}, {72, ""}}},
      {"rural property abroad has no registration", {{"TEMRURAL", "S"}, {"ATV_BRASIL", "N"}},
       {{16, {{"ATV_BRASIL", "N"}, {"I2R_01", "FAZENDA"}, {"I2R_02", "10"}, {"I2R_04", "100"}, {"I2R_05", "1"},
              {"I2R_06", "PARAGUAI"}, {"I2R_07", "1"}}}},
       {}},
  };
}

// A fixture for the parameter only. Each case builds its own CheckRig, so cases share no state.
class Rules : public ::testing::TestWithParam<Case> {};

// The declaration values are set first, then rows are added in the case's order, which is the
// order the rules see them in.
TEST_P(Rules, FindingsInTheOrderTheRulesRun) {
  const Case& c = GetParam();
  CheckRig rig;
  rig.set(c.values);
  for (const auto& [table, row] : c.rows) rig.add(table, row);
  EXPECT_EQ(rig.run(), c.expected);
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_'.
// The index keeps names distinct where two cases would map to the same string. For example, "no
// payer name, I1_9" at index 1 becomes "no_payer_name__I1_9_1".
std::string case_name(const ::testing::TestParamInfo<Case>& i) {
  std::string n;
  for (char ch : i.param.name) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return n + "_" + std::to_string(i.index);
}

// One instantiation per family, so each test name carries the family as its prefix.
INSTANTIATE_TEST_SUITE_P(Income, Rules, ::testing::ValuesIn(income_cases()), case_name);
INSTANTIATE_TEST_SUITE_P(Dependants, Rules, ::testing::ValuesIn(dependant_cases()), case_name);
INSTANTIATE_TEST_SUITE_P(Payments, Rules, ::testing::ValuesIn(payment_cases()), case_name);
INSTANTIATE_TEST_SUITE_P(EstateAndAbroad, Rules, ::testing::ValuesIn(estate_and_abroad_cases()), case_name);
INSTANTIATE_TEST_SUITE_P(Other, Rules, ::testing::ValuesIn(other_cases()), case_name);
INSTANTIATE_TEST_SUITE_P(GainsAndRural, Rules, ::testing::ValuesIn(gain_and_rural_cases()), case_name);

// This declaration avoids every rule. The withheld 1,000 is below the 50,000 of income, the child
// of code 21 has a CPF, and the payment of code 9 has who "1", which points at that registered
// person.
TEST(Rules, CleanDeclarationHasNoFinding) {
  CheckRig rig;
  rig.add(2, line({{"I1_4", "50000"}, {"I1_5", "1000"}}));
  rig.add(3, person("21", "2005"));
  rig.add(6, pay("9", kCpfPunctuated, "200", "1"));
  EXPECT_EQ(rig.run(), std::vector<Found>{});
}

// Every code a rule records has its row in the catalogue, and the longest
// note a rule can make fits the 60 characters of a note with its "who".
TEST(Rules, EveryCodeIsCataloguedAndItsNotesFit) {
  // The check runs both ways: every rule's code must be in the shipped catalogue, and every
  // catalogue row must be recorded by some rule.
  const Catalogue shipped = Catalogue::shipped();
  for (const Rule& r : rules()) {
    const CatalogueEntry e = shipped.find(r.code);
    EXPECT_TRUE(e.known) << r.code;
    // " Dependente" is the longest "who" word the income cases show; it is longer than "
    // Acumulado" and " Titular".
    std::string longest = std::string(r.suffix) + (r.who ? " Dependente" : "");
    // For a rule whose suffix is built rather than fixed, the longest form is measured instead. An
    // empty suffix becomes the " cod. NN" form, 8 characters; otherwise the suffix gets " para o
    // Debito automatico".
    if (r.suffix_of) longest = r.suffix.empty() ? " cod. 09" : std::string(r.suffix) + " para o Debito automatico";
    // Sizes are taken after `from_utf8`, as stored in the note, where each accented letter counts
    // once. The catalogue text plus the longest suffix must fit the 60 characters.
    EXPECT_LE(e.text.size() + from_utf8(longest).size(), 60u) << r.code << longest;
  }
  // Each catalogue text must fit alone, and its code must be recorded by at least one rule, so the
  // catalogue carries no code that nothing can produce.
  for (const CatalogueRow& row : shipped_catalogue()) {
    EXPECT_LE(from_utf8(row.text).size(), 60u) << row.code;
    bool used = false;
    // `|=` over all rules turns true if any rule records the code, and it stays true once found.
    for (const Rule& r : rules()) used |= r.code == row.code;
    EXPECT_TRUE(used) << "no rule records " << row.code;
  }
}

}  // namespace
}  // namespace tx::check
