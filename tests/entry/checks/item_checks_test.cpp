// The checks of the declaration's item lists: tables of typed values and
// the verdicts and boxes they give, and the walk over the declaration's
// lists for checks named but not registered.
#include "entry/checks/item_checks.hpp"
#include "entry/session/item_checks_tables.hpp"
#include "entry/forms/item_checks_columns.hpp"
#include "entry/checks/item_checks_totals.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>

#include "base/codepage.hpp"
#include "entry/store/declaration_tables.hpp"
#include "entry/forms/form_checks.hpp"
#include "entry/forms/form_run.hpp"
#include "entry/gains/gain_sale_lists.hpp"
#include "items/catalogue_lists.hpp"
#include "items/item_editor.hpp"
#include "platform/console_headless.hpp"
#include "storage/host.hpp"

namespace tx::entry {
namespace {

// Fake lookups for the list checks. describe knows only three table and code pairs and returns
// nullopt for every other, so any other code takes the "not found" path, where the check names a
// table to choose from. The people lambda reads the member when a check calls it, so people
// assigned after construction, as the tests below do, is what the checks see.
struct Lookups {
  std::vector<Person> people;
  ListLookups l;
  Lookups() {
    // Only DESPESA 10, CODBENS 11 and TABPAIS 105 have a description. A described code comes back
    // as the check's message; an undescribed one leaves the message empty and fills choose
    // instead.
    l.describe = [](const std::string& table, const std::string& code) -> std::optional<std::string> {
      if (table == "DESPESA" && code == "10") return "Medicos no Brasil";
      if (table == "CODBENS" && code == "11") return "Apartamento";
      if (table == "TABPAIS" && code == "105") return "Brasil";
      return std::nullopt;
    };
    // The copy of people is taken at call time, not at construction.
    l.people = [this] { return people; };
  }
};

// One row of a check table: the registered check name, list number and name, the field being typed
// and the typed value, the row's other cells, and then the expected verdict, messages, replacement
// value and code table to choose from. replaced and choose default to "nothing", so rows that
// expect neither can stop after the messages.
struct Case {
  const char* check;
  int list;
  const char* list_name;
  const char* field;
  GetValue value;
  // The other cells of the edited row, keyed by field name; run answers an empty string for any
  // field not listed here.
  std::map<std::string, GetValue> row;
  bool ok;
  std::vector<std::string> message;
  std::optional<GetValue> replaced = std::nullopt;
  std::string choose = {};
};

// Looks the check up by name. An unknown name fails the test and returns a default ListCheckOut,
// so the caller's comparisons fail instead of calling through a null pointer.
ListCheckOut run(const Case& c, const ListLookups& l) {
  const ListCheck* check = list_check(c.check);
  EXPECT_NE(check, nullptr) << c.check;
  if (!check) return {};
  // The row getter captures c by reference; this is sound only because the check runs and returns
  // before run does.
  ListCheckIn in{c.list, c.list_name, c.field, c.value, [&c](std::string_view f) -> GetValue {
                   auto it = c.row.find(std::string(f));
                   return it == c.row.end() ? GetValue(std::string()) : it->second;
                 }};
  return (*check)(in, l);
}

// Compares ok, message, value and choose for each row. sets, box and heir_shares are not compared
// here, so tests that need them call run directly.
void expect(const std::vector<Case>& cases, const ListLookups& l) {
  for (const Case& c : cases) {
    // Many rows share a check name, so the trace adds the field to tell failures apart.
    SCOPED_TRACE(std::string(c.check) + " " + c.field);
    ListCheckOut out = run(c, l);
    EXPECT_EQ(out.ok, c.ok);
    EXPECT_EQ(out.message, c.message);
    EXPECT_EQ(out.value, c.replaced);
    EXPECT_EQ(out.choose, c.choose);
  }
}

// Shorthand for an integral Decimal typed value or row cell.
Decimal n(int v) { return Decimal(v); }

// TES_COD: a described code passes with its description as the message, while an undescribed one
// passes silently and names its table in choose (12 asks for DESPESA, 11 on debts asks for
// CODDIVI). Dependants need a code, and 99 is refused there. Alimony receivers keep 98 or 99; 5,
// 100 and 150 all come back replaced by 99.
TEST(ListChecks, CodesAreLookedUpInTheirTables) {
  Lookups with_receiver;
  with_receiver.people = {{1, 99, "ANA", "12345678909"}};
  Lookups none;
  // Accented texts go through _cp so they compare in the same encoding the check returns; the
  // unaccented receiver hint is compared as written.
  const std::vector<std::string> no_relationship = {"Informe o código de relação do dependente."_cp.str()};
  const std::vector<std::string> not_a_dependant = {"Códigos 98 e 99 são de alimentandos e 100 de herdeiros:"_cp.str(),
                                                    "lance-os nas suas relações."_cp.str()};
  const std::vector<std::string> receiver_hint = {"Informe com 99 se alimentando no Brasil ",
                                                  "ou com 98 se alimentando  no Exterior"};
  expect({
             {"TES_COD", 4, "payments", "I6_3", n(10), {}, true, {"Medicos no Brasil"}},
             {"TES_COD", 4, "payments", "I6_3", n(12), {}, true, {}, std::nullopt, "DESPESA"},
             {"TES_COD", 5, "assets", "I7_5", n(11), {}, true, {"Apartamento"}},
             {"TES_COD", 6, "debts", "I8_5", n(11), {}, true, {}, std::nullopt, "CODDIVI"},
             {"TES_COD", 35, "rural_assets", "CODIGO", n(3), {}, true, {}, std::nullopt, "CODABENS"},
             {"TES_COD", 3, "dependants", "CODIDEPEN", n(21), {}, true, {}, std::nullopt, "CODEPEN"},
             // A dependant needs a relationship code, one of a dependant.
             {"TES_COD", 3, "dependants", "CODIDEPEN", n(0), {}, false, no_relationship},
             {"TES_COD", 3, "dependants", "CODIDEPEN", n(99), {}, false, not_a_dependant},
             {"TES_COD", 5, "assets", "I7_5", n(0), {}, true, {}},
             // The receivers' codes: 98 and 99 stay, anything else is 99 —
             // 100 and above included, which would make an heir.
             {"TES_COD", 3, "alimony_receivers", "CODIDEPEN", n(98), {}, true, receiver_hint},
             {"TES_COD", 3, "alimony_receivers", "CODIDEPEN", n(99), {}, true, receiver_hint},
             {"TES_COD", 3, "alimony_receivers", "CODIDEPEN", n(100), {}, true, receiver_hint, n(99)},
             {"TES_COD", 3, "alimony_receivers", "CODIDEPEN", n(150), {}, true, receiver_hint, n(99)},
             {"TES_COD", 3, "alimony_receivers", "CODIDEPEN", n(5), {}, true, receiver_hint, n(99)},
             {"TES_COD", 4, "payments", "I6_3", n(10), {}, true, {"Medicos no Brasil"}},
         },
         none.l);
  // Alimony codes 31 on payments and 34 on payees are refused and reset to 0 while no receiver is
  // registered.
  const std::vector<std::string> no_receiver = {"Para lançar a pensão precisa antes cadastrar o alimentando"_cp.str()};
  // Code 29 is not refused: it is undescribed, so it falls through to the DESPESA choice.
  expect({{"TES_COD", 4, "payments", "I6_3", n(31), {}, false, no_receiver, n(0)},
          {"TES_COD", 30, "payees", "I6_3", n(34), {}, false, no_receiver, n(0)},
          {"TES_COD", 4, "payments", "I6_3", n(29), {}, true, {}, std::nullopt, "DESPESA"}},
         none.l);
  // Once a person with code 99 exists, 31 passes and, being undescribed, asks for the DESPESA
  // table.
  expect({{"TES_COD", 4, "payments", "I6_3", n(31), {}, true, {}, std::nullopt, "DESPESA"}}, with_receiver.l);
}

// TES_PAIS on two fields. The abroad flag I7_7: a blank passes silently, S asks for the country
// code, and any other letter is blanked with a two-line hint while ok stays true. The country
// field I7_8: 105 shows its description, while 999 on rural properties opens TABPAIS.
TEST(ListChecks, AbroadFlagAndCountry) {
  Lookups l;
  expect({
             {"TES_PAIS", 5, "assets", "I7_7", std::string(" "), {}, true, {}},
             {"TES_PAIS", 5, "assets", "I7_7", std::string("S"), {}, true,
              {"Informe no Campo ao lado o Código do País"_cp.str()}},
             {"TES_PAIS", 5, "assets", "I7_7", std::string("X"), {}, true,
              {"Marque com a letra S(sim) se o bem está no exterior"_cp.str(),
               "ou deixe em branco se está no Brasil.             "_cp.str()},
              GetValue(std::string())},
             {"TES_PAIS", 5, "assets", "I7_8", std::string("105"), {}, true, {"Brasil"}},
             {"TES_PAIS", 34, "rural_properties", "CODPAIS", std::string("999"), {}, true, {}, std::nullopt,
              "TABPAIS"},
         },
         l.l);
}

// CONF_DEP checks the person number of a payment against the registered people and the payment
// code in I6_3.
TEST(ListChecks, DependantNumberOfAPayment) {
  Lookups l;
  // People 1 and 2 have dependant codes 21 and 22, 3 is a receiver in Brazil (99), 4 a receiver
  // abroad (98) and 5 an heir (100).
  l.people = {{1, 21, "FILHO", "11111111111"}, {2, 22, "FILHA", ""}, {3, 99, "EX BRASIL", "12345678909"},
              {4, 98, "EX FORA", ""}, {5, 100, "HERDEIRO", ""}};
  // An empty string as the typed value; the verdict then rests only on the row's I6_3: code 10
  // passes, 39 is refused.
  const std::string kEntering;
  const std::vector<std::string> zero_other = {"Informe o número do Dependente/Alimentando conforme a relação."_cp.str(),
                                               "ou deixe com 0 se a despesa foi do titular"};
  // With code 10, number 0 passes with a hint, and numbers 2 and 4 pass, but 5 (an heir) is
  // refused. Code 30 with person 2 and code 31 with person 3 are refused because the person's kind
  // does not match the code. Code 34 with person 4 passes.
  expect({
             {"CONF_DEP", 4, "payments", "I6_6", kEntering, {{"I6_3", n(10)}}, true, {}},
             {"CONF_DEP", 4, "payments", "I6_6", kEntering, {{"I6_3", n(39)}}, false, {}},
             {"CONF_DEP", 4, "payments", "I6_6", n(0), {{"I6_3", n(10)}}, true, zero_other},
             {"CONF_DEP", 4, "payments", "I6_6", n(0), {{"I6_3", n(30)}}, true,
              {"Obrigatório informar o número do Alimentando conforme a relação."_cp.str()}},
             {"CONF_DEP", 4, "payments", "I6_6", n(2), {{"I6_3", n(10)}}, true, {}},
             {"CONF_DEP", 4, "payments", "I6_6", n(4), {{"I6_3", n(10)}}, true, {}},
             // An heir is no payee.
             {"CONF_DEP", 4, "payments", "I6_6", n(5), {{"I6_3", n(10)}}, false,
              {"Não existe dependente ou alimentando com esse número."_cp.str()}},
             // Person 2 is a dependant, not a receiver in Brazil.
             {"CONF_DEP", 4, "payments", "I6_6", n(2), {{"I6_3", n(30)}}, false,
              {"Não existe alimentando no Brasil com esse número."_cp.str(), "ou o código 30 não está correto!"_cp.str()}},
             // A receiver in Brazil under a code for abroad.
             {"CONF_DEP", 4, "payments", "I6_6", n(3), {{"I6_3", n(31)}}, false,
              {"Não existe alimentando no exterior com esse número."_cp.str(), "ou o código 31 não está correto!"_cp.str()}},
             {"CONF_DEP", 4, "payments", "I6_6", n(4), {{"I6_3", n(34)}}, true, {}},
         },
         l.l);
  // The receiver's name and punctuated CPF go to the payee.
  Case c{"CONF_DEP", 4, "payments", "I6_6", n(3), {{"I6_3", n(33)}}, true, {}};
  // Code 33 with person 3: besides passing, the check writes two cells to the row.
  ListCheckOut out = run(c, l.l);
  ASSERT_TRUE(out.ok);
  // The CPF 12345678909 is punctuated as 123.456.789-09 on the way to I6_2, and the name goes to
  // I6_1 unchanged.
  std::vector<std::pair<std::string, GetValue>> sets = {{"I6_1", std::string("EX BRASIL")},
                                                        {"I6_2", std::string("123.456.789-09")}};
  EXPECT_EQ(out.sets, sets);
  // Only heirs registered: the column is closed.
  Lookups heirs;
  // With a code 100 person as the only one registered, even code 10 keeps the column closed.
  heirs.people = {{1, 100, "HERDEIRO", ""}};
  EXPECT_FALSE(run({"CONF_DEP", 4, "payments", "I6_6", kEntering, {{"I6_3", n(10)}}, false, {}}, heirs.l).ok);
}

// TES_MES never refuses a date: every row has ok true, and the verdicts differ only in their
// warnings. Code 22 at one age is told to use 21. Codes 21 and 24 past an age, and 25 further
// past, are warned. Code 41 and code 31 draw no warning at any age here. An empty date passes
// silently.
TEST(ListChecks, BirthDatesWarnButAreKept) {
  Lookups l;
  // Each birth is on the first of June, so only the year changes between cases.
  auto born = [](int y) { return GetValue(Date::ymd(y, 6, 1)); };
  const std::vector<std::string> too_old = {"ATENÇÃO! Ou o código está  errado ou essa pessoa "_cp.str(),
                                            "não pode mais ser dependente. Se for estudante  "_cp.str(),
                                            "universitário ou escola técnica mude para código"_cp.str(),
                                            "22 ou 25. Se for incapaz troque código para 23 "};
  const std::vector<std::string> use_21 = {"ATENÇÃO! O código para essa idade mesmo sendo"_cp.str(),
                                           "universitário ou escola técnica deve ser  21"_cp.str()};
  expect({
             {"TES_MES", 3, "dependants", "DATADEPEN", GetValue(Date()), {{"CODIDEPEN", n(21)}}, true, {}},
             {"TES_MES", 3, "dependants", "DATADEPEN", born(1995), {{"CODIDEPEN", n(22)}}, true, use_21},
             {"TES_MES", 3, "dependants", "DATADEPEN", born(1990), {{"CODIDEPEN", n(21)}}, true, too_old},
             {"TES_MES", 3, "dependants", "DATADEPEN", born(1990), {{"CODIDEPEN", n(24)}}, true, too_old},
             {"TES_MES", 3, "dependants", "DATADEPEN", born(1991), {{"CODIDEPEN", n(21)}}, true, {}},
             {"TES_MES", 3, "dependants", "DATADEPEN", born(1990), {{"CODIDEPEN", n(41)}}, true, {}},
             {"TES_MES", 3, "dependants", "DATADEPEN", born(1987), {{"CODIDEPEN", n(25)}}, true,
              {"ATENÇ~´AO! Utrapassou a idade de ser dependente."_cp.str()}},
             {"TES_MES", 3, "dependants", "DATADEPEN", born(1990), {{"CODIDEPEN", n(22)}}, true, {}},
             {"TES_MES", 3, "dependants", "DATADEPEN", born(1950), {{"CODIDEPEN", n(31)}}, true, {}},
         },
         l.l);
}

// VAL_PART refuses a share of 100.5 and accepts exactly 100. TES_SIT accepts 4; 5 passes but is
// reset to 0 and shows the list of codes 0 to 4.
TEST(ListChecks, RuralPropertyCodesShareAndSituation) {
  Lookups l;
  expect({
             {"VAL_PART", 34, "rural_properties", "I2R_04", Decimal::val("100.5"), {}, false,
              {"Confira a participação digitada. Não pode ser mais que 100%!"_cp.str()}},
             {"VAL_PART", 34, "rural_properties", "I2R_04", n(100), {}, true, {}},
             {"TES_SIT", 35, "rural_assets", "I8R_4", n(4), {}, true, {}},
             {"TES_SIT", 35, "rural_assets", "I8R_4", n(5), {}, true,
              {" Informe os Codigos  ", "0 - Bem inalterado   ", "1 - Alienação a vista"_cp.str(),
               "2 - Aquisição a vista"_cp.str(), "3 - Alienação a prazo"_cp.str(), "4 - Aquisição a prazo"_cp.str()},
              n(0)},
         },
         l.l);
  // Field, typed value, and whether a choice box should come back.
  struct Code {
    const char* field;
    int value;
    bool offered;
  };
  // I2R_07 accepts 10, 17 and 19 without a box, but 18 and 0 get one; I2R_05 accepts 1 and 6, but
  // 0 and 7 get one. ok stays true even when a box is offered.
  for (Code c : {Code{"I2R_07", 10, false}, Code{"I2R_07", 17, false}, Code{"I2R_07", 19, false},
                 Code{"I2R_07", 18, true}, Code{"I2R_07", 0, true}, Code{"I2R_05", 1, false},
                 Code{"I2R_05", 6, false}, Code{"I2R_05", 0, true}, Code{"I2R_05", 7, true}}) {
    SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.value));
    ListCheckOut out = run({"VAL_COD", 34, "rural_properties", c.field, n(c.value), {}, true, {}}, l.l);
    EXPECT_TRUE(out.ok);
    ASSERT_EQ(out.box.has_value(), c.offered);
    // The box for I2R_07 offers keys 0 to 7 and 9 with no 8, which is why 18 draws a box while 17
    // and 19 do not; the box for I2R_05 offers 1 to 6.
    if (out.box) EXPECT_EQ(out.box->keys, std::string(c.field) == "I2R_07" ? "012345679" : "123456");
  }
}

// Accumulated income: the checks compute the tax into I1_20 from the income I1_4 spread over the
// months in I1_21. The typed cell takes the place of the row's value for that field.
TEST(ListChecks, AccumulatedIncomeTax) {
  Lookups l;
  // A row of 30000 income with zero in I1_6 and I1_12, plus the given months and the month of
  // receipt.
  auto row = [](const char* kind, int months, int month) {
    return std::map<std::string, GetValue>{{"TIPOCR", std::string(kind)}, {"I1_4", Decimal(30000)},
                                           {"I1_6", Decimal(0)},           {"I1_12", Decimal(0)},
                                           {"I1_21", Decimal(months)},     {"I1_36", Decimal(month)}};
  };
  // A Case plus the tax expected in sets, or nothing when the check may write no set.
  struct TaxCase {
    Case c;
    std::optional<Decimal> tax;
  };
  const std::vector<std::string> bad_kind = {
      "Informe com S (sim) se deseja lançar os rendimentos no Ajuste Anual"_cp.str(),
      "ou N (Não) se deseja lançar os rendimentos no Tributado na Fonte  "_cp.str()};
  // VERAA typed N computes the tax even though the row holds S; typed S writes a tax of 0; X is
  // refused. CALC_RAA_MESES typed 30 months gives 30000 / 30 = 1000 a month, which is below the
  // first bracket. Zero months leaves the tax unset, and zero months typed or a zero month of
  // receipt is refused.
  for (const TaxCase& t : std::vector<TaxCase>{
           // 3,000.00 a month: 15 % less 3847.22 x 10 / 12, cut to cents.
           {{"CALC_RAA", 20, "", "I1_4", Decimal(30000), row("N", 10, 3), true, {}}, Decimal::val("1293.98")},
           {{"VERAA", 20, "", "TIPOCR", std::string("N"), row("S", 10, 3), true, {}}, Decimal::val("1293.98")},
           {{"VERAA", 20, "", "TIPOCR", std::string("S"), row("N", 10, 3), true, {}}, Decimal(0)},
           {{"VERAA", 20, "", "TIPOCR", std::string("X"), row("N", 10, 3), false, bad_kind}, std::nullopt},
           // 1,000.00 a month is below the first bracket.
           {{"CALC_RAA_MESES", 20, "", "I1_21", Decimal(30), row("N", 10, 3), true, {}}, Decimal(0)},
           // Above the last bracket: 27.5 % less 9486.91 x 5 / 12.
           {{"CALC_RAA", 20, "", "I1_4", Decimal(30000), row("N", 5, 3), true, {}}, Decimal::val("4297.12")},
           {{"CALC_RAA", 20, "", "I1_4", Decimal(30000), row("N", 0, 3), true, {}}, std::nullopt},
           {{"CALC_RAA_MESES", 20, "", "I1_21", Decimal(0), row("N", 0, 3), false,
             {"É necessário informar a quantidade de meses"_cp.str()}},
            std::nullopt},
           {{"CALC_RAA", 20, "", "I1_4", Decimal(30000), row("N", 10, 0), false,
             {"É necessário informar o mes do recebimento"_cp.str()}},
            std::nullopt},
       }) {
    // Several rows share a check and field, but the trace is still enough to tell them apart with
    // the expectations below.
    SCOPED_TRACE(std::string(t.c.check) + " " + t.c.field);
    ListCheckOut out = run(t.c, l.l);
    EXPECT_EQ(out.ok, t.c.ok);
    EXPECT_EQ(out.message, t.c.message);
    // Five months: 30000 / 5 = 6000 a month. 8250 - 9486.91 x 5 / 12 = 8250 - 3952.88 = 4297.12,
    // matching the row above.
    if (t.tax) {
      // When a tax is expected, the check writes exactly one cell, and that cell is I1_20.
      ASSERT_EQ(out.sets.size(), 1u);
      EXPECT_EQ(out.sets[0].first, "I1_20");
      EXPECT_EQ(std::get<Decimal>(out.sets[0].second), *t.tax);
    } else {
      EXPECT_TRUE(out.sets.empty());
    }
  }
}

// CALUCRO recomputes three results of a property abroad from receipts, expenses and the row's
// VALUSE rate, and converts with the dollar rate, fixed here at 2.35.
TEST(ListChecks, RuralPropertyAbroadResult) {
  Lookups l;
  l.l.dollar_rate = [] { return Decimal::val("2.35"); };
  // The row's receipts (RECEXT), expenses (DESEXT) and VALUSE, with the rate given as text so
  // values like 3 or 0 are easy to write.
  auto row = [](int receipts, int expenses, const char* rate) {
    return std::map<std::string, GetValue>{
        {"RECEXT", Decimal(receipts)}, {"DESEXT", Decimal(expenses)}, {"VALUSE", Decimal::val(rate)}};
  };
  // Typed field and value, the row, and the expected RESUS, OPC20US and OPC20RS.
  struct ResultCase {
    const char* field;
    GetValue typed;
    std::map<std::string, GetValue> row;
    const char* result;
    const char* opc_us;
    const char* opc_rs;
  };
  // First row: (10000 - 4000) / 2 = 3000 for RESUS and 10000 x 20 % / 2 = 1000 for OPC20US, then
  // 1000 x 2.35 = 2350 for OPC20RS. With a rate of 4: 1500, 500 and 1175. The negative case keeps
  // OPC20US at 1000 because that result comes from receipts alone. With a rate of 3: 200 / 3 =
  // 66.67, which gives 156.67 in reais.
  for (const ResultCase& t : std::vector<ResultCase>{
           // The typed cell counts, not the value it had.
           {"RECEXT", Decimal(10000), row(0, 4000, "2"), "3000", "1000", "2350"},
           {"DESEXT", Decimal(4000), row(10000, 0, "2"), "3000", "1000", "2350"},
           {"VALUSE", Decimal(4), row(10000, 4000, "2"), "1500", "500", "1175"},
           // Expenses above receipts: a negative result.
           {"DESEXT", Decimal(12000), row(10000, 0, "2"), "-1000", "1000", "2350"},
           // 1000 / 3 is cut to cents by rounding.
           {"VALUSE", Decimal(3), row(1000, 0, "0"), "333.33", "66.67", "156.67"},
           // A zero rate gives zero results, no division.
           {"VALUSE", Decimal(0), row(10000, 4000, "2"), "0", "0", "0"},
       }) {
    SCOPED_TRACE(std::string(t.field));
    // Every case must pass with no message, whatever the result.
    ListCheckOut out = run({"CALUCRO", 34, "rural_properties", t.field, t.typed, t.row, true, {}}, l.l);
    EXPECT_TRUE(out.ok);
    EXPECT_TRUE(out.message.empty());
    // The three sets are expected in this order: RESUS, OPC20US, OPC20RS.
    std::vector<std::pair<std::string, GetValue>> sets = {{"RESUS", Decimal::val(t.result)},
                                                          {"OPC20US", Decimal::val(t.opc_us)},
                                                          {"OPC20RS", Decimal::val(t.opc_rs)}};
    EXPECT_EQ(out.sets, sets);
  }
}

// Yes/no flags of estate assets. ANEXHER takes N, refuses X and a blank, and with S and no heirs
// passes with a notice. VERUNI takes S or N and refuses a blank or H. VE_REGIS takes S or N and
// refuses an empty cell.
TEST(ListChecks, EstatePropertyFlags) {
  Lookups no_heirs;
  no_heirs.people = {{1, 21, "FILHO", ""}};
  Lookups heirs;
  heirs.people = {{1, 100, "HERDEIRO", "12345678909"}};
  const std::vector<std::string> bad_share = {
      "Informe com 'S'(Sim) ou 'N'(Não) para digitar o percentual de cada herdeiro"_cp.str()};
  const std::vector<std::string> bad_unit = {"Informe com S (sim) se a unidade de medida do imóvel é M2"_cp.str(),
                                             "ou N (Não) se a unidade de medida do imóvel é Ha   "_cp.str()};
  const std::vector<std::string> bad_registry = {
      "Informe com 'S'(Sim) ou 'N'(Não) se o imóvel está  registrado em Cartório!"_cp.str()};
  expect({
             {"ANEXHER", 5, "assets", "CPEGPERC", std::string("N"), {}, true, {}},
             {"ANEXHER", 5, "assets", "CPEGPERC", std::string("X"), {}, false, bad_share},
             {"ANEXHER", 5, "assets", "CPEGPERC", std::string(" "), {}, false, bad_share},
             {"ANEXHER", 5, "assets", "CPEGPERC", std::string("S"), {}, true,
              {"Cadastre antes os nomes e CPF/CNPJ dos herdeiros"}},
             {"VERUNI", 5, "assets", "UNIDADE", std::string("S"), {}, true, {}},
             {"VERUNI", 5, "assets", "UNIDADE", std::string("N"), {}, true, {}},
             {"VERUNI", 5, "assets", "UNIDADE", std::string(" "), {}, false, bad_unit},
             {"VERUNI", 5, "assets", "UNIDADE", std::string("H"), {}, false, bad_unit},
             {"VE_REGIS", 5, "assets", "REGISTRO", std::string("S"), {}, true, {}},
             {"VE_REGIS", 5, "assets", "REGISTRO", std::string("N"), {}, true, {}},
             {"VE_REGIS", 5, "assets", "REGISTRO", std::string(""), {}, false, bad_registry},
         },
         no_heirs.l);
  // With heirs the shares open; without, only the notice.
  Case share{"ANEXHER", 5, "assets", "CPEGPERC", std::string("S"), {{"I7_6", n(3)}}, true, {}};
  // With an heir registered, S opens the heir shares and shows nothing; the same S without heirs
  // leaves heir_shares false.
  EXPECT_TRUE(run(share, heirs.l).heir_shares);
  EXPECT_TRUE(run(share, heirs.l).message.empty());
  EXPECT_FALSE(run(share, no_heirs.l).heir_shares);
  // A blank unit passes while the form is first drawn.
  const ListCheck* veruni = list_check("VERUNI");
  ASSERT_NE(veruni, nullptr);
  // The trailing true sets the field that the comment above ties to the form being drawn; with it,
  // the blank unit that the table above refuses passes.
  ListCheckIn drawing{5, "assets", "UNIDADE", std::string(" "), {}, true};
  EXPECT_TRUE((*veruni)(drawing, no_heirs.l).ok);
}

// FCALPOUPA sums the investment rows column by column into the screen values. The first column
// gives 100 + 50 = 150 for I3_08, the second 200 for I4_04, the fourth 10 + 5 = 15 for I3_24 and
// the fifth 0 + 7 + 3 = 10 for I4_05. The third and sixth columns sum to 0, so PREJVEN1 and I4_09
// are cleared.
TEST(ListChecks, SavingsTotalsReplaceTheScreenValues) {
  std::vector<InvestmentRow> rows = {
      {Decimal(100), Decimal(200), Decimal(0), Decimal(10), Decimal(0), Decimal(0), "LCI"},
      {Decimal(50), Decimal(0), Decimal(0), Decimal(5), Decimal(7), Decimal(0), "  "},
      {Decimal(0), Decimal(0), Decimal(0), Decimal(0), Decimal(3), Decimal(0), "CDB X"},
  };
  std::vector<std::string> asked;
  // Builds an asker that records each question and returns a fixed answer; the recorded list shows
  // how many values the function asked about before zeroing them.
  auto answer = [&asked](bool yes) {
    return [&asked, yes](const std::string& q) {
      asked.push_back(q);
      return yes;
    };
  };
  SavingsValues v;
  v.PREJVEN1 = Decimal(40);  // zeroed by the list
  v.I4_09 = Decimal(9);
  // Refused: nothing changes.
  SavingsValues kept = v;
  // A "no" to the first question, about PREJVEN1, ends the call with false: nothing is asked
  // further and no value changes, not even the I3_08 that needed no question.
  EXPECT_FALSE(FCALPOUPA(rows, kept, 0, answer(false)));
  EXPECT_EQ(asked, std::vector<std::string>{"Já existe valor lançado no Prejuizo! Zera o valor?"_cp.str()});
  EXPECT_EQ(kept.PREJVEN1, Decimal(40));
  EXPECT_EQ(kept.I3_08, Decimal(0));
  asked.clear();
  // Answered yes, two questions are asked, one per nonzero value the list would zero: PREJVEN1
  // (40) and I4_09 (9).
  ASSERT_TRUE(FCALPOUPA(rows, v, 0, answer(true)));
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(v.I3_08, Decimal(150));
  EXPECT_EQ(v.I4_04, Decimal(200));
  EXPECT_EQ(v.PREJVEN1, Decimal(0));
  EXPECT_EQ(v.I3_24, Decimal(15));
  EXPECT_EQ(v.I4_05, Decimal(10));
  EXPECT_EQ(v.I4_09, Decimal(0));
  // Empty descriptions are skipped; each text is 60 wide.
  EXPECT_EQ(v.I3_OUTI, std::string("LCI") + std::string(57, ' '));
  EXPECT_EQ(v.I4_05D, std::string("CDB X") + std::string(55, ' '));
  EXPECT_EQ(v.I4_09D, std::string(60, ' '));
  // Silent mode asks nothing.
  asked.clear();
  SavingsValues silent;
  silent.PREJVEN1 = Decimal(40);
  // A third argument of 1 zeroes PREJVEN1 without calling the asker, even though the asker would
  // answer no.
  EXPECT_TRUE(FCALPOUPA(rows, silent, 1, answer(false)));
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(silent.PREJVEN1, Decimal(0));
}

// BUSCA_DESP turns assets whose code has an expense description into expense rows. Codes 11 and 12
// are described as CONDOMINIO; 31 has no description.
TEST(ListChecks, MaintenanceExpensesFromTheAssets) {
  auto describe = [](int code) { return code == 11 || code == 12 ? std::string("CONDOMINIO") : std::string(); };
  std::vector<AssetLine> assets = {
      // 120,000.00 at the end of the year: 1,000.00 a month.
      {1, 11, "APARTAMENTO NA RUA DAS FLORES 100", Decimal(120000)},
      // A run over three rows: the code before the first valued row counts.
      {2, 0, "CASA", Decimal(0)},
      {0, 12, "CONTINUACAO", Decimal(0)},
      {2, 0, "MAIS", Decimal(60000)},
      {0, 31, "DEPOIS DO VALOR", Decimal(0)},
      // A code with no expense description, and a sold asset (no value).
      {3, 31, "ACOES", Decimal(5000)},
      {4, 11, "VENDIDO", Decimal(0)},
  };
  // Only two rows come out. ACOES has code 31, which has no description; VENDIDO has no value; and
  // the row after MAIS belongs to no valued run.
  std::vector<ExpenseRow> rows = BUSCA_DESP(assets, describe);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].CODDESP, 11);
  // The asset's description is cut to 25 characters.
  EXPECT_EQ(rows[0].DESCRITEM, "APARTAMENTO NA RUA DAS FL");
  EXPECT_EQ(rows[0].DESCDESP, "CONDOMINIO");
  // Both values are the asset's value divided by 120: 120000 gives 1000 and 60000 gives 500.
  EXPECT_EQ(rows[0].VALODESP, Decimal(1000));
  EXPECT_EQ(rows[1].CODDESP, 12);
  // The run's description comes from its first row, CASA, while its code, 12, comes from the
  // continuation row before the valued row.
  EXPECT_EQ(rows[1].DESCRITEM, "CASA");
  EXPECT_EQ(rows[1].VALODESP, Decimal(500));
}

// MARCA_NEG marks the months whose second value exceeds the first. 10 against 3 is unmarked and 5
// against 6 is marked, and the header is written only when some month is marked.
TEST(ListChecks, NegativeMonthsOfTheRuralMatrix) {
  NegativeMonths none = MARCA_NEG({Decimal(10), Decimal(5)}, {Decimal(10), Decimal(0)});
  EXPECT_EQ(none.marked, (std::vector<bool>{false, false}));
  EXPECT_TRUE(none.header.empty());
  NegativeMonths one = MARCA_NEG({Decimal(10), Decimal(5)}, {Decimal(3), Decimal(6)});
  EXPECT_EQ(one.marked, (std::vector<bool>{false, true}));
  EXPECT_EQ(one.header, "* indica despesa maior que receita");
}

// Through the editor's registry: a picked key becomes the code (10 + the
// digit for the kind of exploration), Esc keeps the cursor in the cell.
TEST(ListChecks, ChoiceBoxAnswerBecomesTheCode) {
  // The console has no scripted keys, because the pick below is answered by the lookup and not by
  // the keyboard.
  auto con = platform::make_headless_console("");
  screen::Screen screen{*con};
  storage::WorkArea wa(36);
  // The editor's area resolver returns null; the check under test works from the EditContext
  // alone.
  items::ItemEditor ed{screen, [](int) -> storage::WorkArea* { return nullptr; }};
  std::optional<char> answer = '3';
  ListLookups l;
  // The picker returns whatever answer holds when the check runs, so resetting answer later
  // simulates Esc.
  l.pick = [&answer](const ChoiceBox&) { return answer; };
  install_list_checks(ed.registry, {}, l);
  items::ListDescriptor list = items::catalogue_list(34);
  // The first column of list 34 is I2R_07; a typed 0 there draws the box, as the VAL_COD table
  // above shows.
  const items::ColumnDef* kind = &list.columns[0];
  ASSERT_EQ(kind->field, "I2R_07");
  items::EditContext c{ed, wa, list, kind, Decimal(0)};
  ASSERT_TRUE((*ed.registry.check("VAL_COD"))(c));
  // Key '3' on I2R_07 becomes 10 + 3 = 13.
  EXPECT_EQ(c.value, GetValue(Decimal(13)));
  answer.reset();
  items::EditContext esc{ed, wa, list, kind, Decimal(0)};
  // With no key picked, the check returns false and the cursor stays in the cell.
  EXPECT_FALSE((*ed.registry.check("VAL_COD"))(esc));
}

// The declaration's choice box, drawn on the screen: a typed digit or the
// line chosen with the arrows becomes the code, Esc and a key outside the
// box's keys choose nothing and keep the cursor in the cell.
TEST(ListLookupsOfTheDeclaration, ChoiceBoxDrawnOnTheScreen) {
  // Scripted keys, the field being typed, and the code expected, or none when the check must
  // refuse.
  struct Case {
    const char* keys;
    const char* field;
    std::optional<int> code;  // none: refused
  };
  // I2R_07 adds 10 to the digit: 5 gives 15, and two Downs from the first line reach key 2, which
  // gives 12. 8 is not among its keys, so "8" then Esc refuses. I2R_05 takes the digit as it is: 4
  // gives 4. Up on the first line stays there and gives 1, and End reaches 6.
  const Case cases[] = {
      {"5", "I2R_07", 15},          {"9", "I2R_07", 19},      {"{Down*2}{Enter}", "I2R_07", 12},
      {"{End}{Enter}", "I2R_07", 19}, {"8{Esc}", "I2R_07", {}}, {"{Esc}", "I2R_05", {}},
      {"4", "I2R_05", 4},           {"{Up}{Enter}", "I2R_05", 1}, {"{End}{Enter}", "I2R_05", 6},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.field) + " " + k.keys);
    auto con = platform::make_headless_console(k.keys);
    screen::Screen screen{*con};
    storage::RecordingHost host;
    storage::Tables tables{host};
    storage::WorkArea wa(36);
    items::ItemEditor ed{screen, [](int) -> storage::WorkArea* { return nullptr; }};
    // Installs the checks with the declaration's own lookups, so the box is drawn and read on the
    // scripted screen.
    install_list_checks(ed.registry, {}, list_lookups(tables, screen, nullptr, nullptr));
    items::ListDescriptor list = items::catalogue_list(34);
    const items::ColumnDef* column = nullptr;
    for (const items::ColumnDef& col : list.columns)
      if (col.field == k.field) column = &col;
    ASSERT_NE(column, nullptr);
    items::EditContext c{ed, wa, list, column, Decimal(0)};
    EXPECT_EQ((*ed.registry.check("VAL_COD"))(c), k.code.has_value());
    if (k.code) EXPECT_EQ(c.value, GetValue(Decimal(*k.code)));
    // The script must not run dry: each case ends with the keys it was given, without waiting for
    // more.
    EXPECT_FALSE(con->script_exhausted()) << con->exhausted_message();
  }
  // While it waits the box shows its lines and the prompt under them.
  auto con = platform::make_headless_console("");
  screen::Screen screen{*con};
  storage::RecordingHost host;
  storage::Tables tables{host};
  // A box built with empty lookups, then drawn with an empty script. pick_choice returns false
  // when the keys run out, and the console keeps the screen of that moment in exhausted_message,
  // which lets the test read the box's lines and prompt.
  ChoiceBox box = *run({"VAL_COD", 34, "rural_properties", "I2R_07", n(0), {}, true, {}}, {}).box;
  EXPECT_FALSE(pick_choice(screen, box));
  ASSERT_TRUE(con->script_exhausted());
  const std::string& seen = con->exhausted_message();
  EXPECT_NE(seen.find("0 - Agricultura - Cultivo do solo"), std::string::npos) << seen;
  EXPECT_NE(seen.find("9 - Outras"), std::string::npos) << seen;
  EXPECT_NE(seen.find("DIGITE UM DOS NUMEROS ACIMA"), std::string::npos) << seen;
}

// The declaration's lookups: the year's dollar rate from the record, the
// default rate while it has none; and, through the editor's registry, the
// totals of the properties abroad written under their list on the screen.
struct DeclarationTables {
  // The folder is named after the process, so concurrent test processes do not collide; the
  // destructor removes it.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("tx_item_checks_" + std::to_string(::getpid()));
  storage::RecordingHost host;
  storage::Tables t{host};
  DeclarationRecord rec;
  // con is declared before screen, and members are initialised in declaration order, so the
  // console exists when screen binds to *con.
  std::unique_ptr<platform::HeadlessConsole> con;
  screen::Screen screen{*con};
  explicit DeclarationTables(const std::string& keys = "") : con(platform::make_headless_console(keys)) {
    std::filesystem::create_directories(dir);
    t.places.ARQDEF = t.places.LOCARQ = t.places.LOCTRAB = dir.string() + "/";
    t.places.NUSU = "01";
    // Opens working tables 10, 14 and 16 in the temporary folder; a failure is reported with the
    // table's number.
    for (int n : {10, 14, 16}) EXPECT_TRUE(detail::open_working(t, n, true)) << n;
  }
  ~DeclarationTables() {
    t.FECHA_TUDO();
    std::filesystem::remove_all(dir);
  }
  // Appends one property row to area 36, with its in-Brazil flag and the three results that
  // CALUCRO would write.
  void property(const char* where, const char* result, const char* opc_us, const char* opc_rs) {
    storage::WorkArea& wa = t.area(36);
    ASSERT_TRUE(wa.append_blank());
    wa.replace_text("ATV_BRASIL", where);
    wa.replace_number("RESUS", Decimal::val(result));
    wa.replace_number("OPC20US", Decimal::val(opc_us));
    wa.replace_number("OPC20RS", Decimal::val(opc_rs));
    ASSERT_TRUE(wa.commit());
  }
};

TEST(ListLookupsOfTheDeclaration, DollarRateOfTheYear) {
  DeclarationTables d;
  // With no record, the lookup answers the default rate of 2.3420; a record without NVALDOLAR
  // gives the same.
  EXPECT_EQ(list_lookups(d.t, d.screen, nullptr, nullptr).dollar_rate(), Decimal::val("2.3420"));
  ListLookups l = list_lookups(d.t, d.screen, nullptr, &d.rec);
  EXPECT_EQ(l.dollar_rate(), Decimal::val("2.3420"));
  // Read when the check runs, not when the lookups were built.
  d.rec.set_number("NVALDOLAR", Decimal::val("2.35"));
  // The lambda reads NVALDOLAR each time it is called, so the value set after construction is
  // returned.
  EXPECT_EQ(l.dollar_rate(), Decimal::val("2.35"));
}

// The totals add only the rows flagged N: RESUS 3000 - 500.5 = 2499.50, OPC20US 1000 + 250 = 1250
// and OPC20RS 2042.90 + 510.73 = 2553.63. The S row's 7777 is left out.
TEST(ListLookupsOfTheDeclaration, AbroadTotalsWrittenUnderTheList) {
  DeclarationTables d;
  d.property("N", "3000", "1000", "2042.90");
  d.property("S", "7777", "7777", "7777");  // in Brazil: not counted
  d.property("N", "-500.5", "250", "510.73");
  // Unlike the tests above, the editor resolves areas to the real tables, so the check can read
  // every property row.
  items::ItemEditor ed{d.screen, [&d](int n) { return &d.t.area(n); }};
  install_list_checks(ed.registry, {}, list_lookups(d.t, d.screen, nullptr, &d.rec));
  items::CatalogueContext ctx;
  ctx.abroad = true;
  items::ListDescriptor list = items::declaration_list(34, ctx);
  const items::ColumnDef* receipts = nullptr;
  for (const items::ColumnDef& col : list.columns)
    if (col.field == "RECEXT") receipts = &col;
  ASSERT_NE(receipts, nullptr);
  d.t.area(36).go_top();
  // Edits the first row with receipts typed as 10000.
  items::EditContext c{ed, d.t.area(36), list, receipts, Decimal(10000)};
  ASSERT_TRUE((*ed.registry.check("CALUCRO"))(c));
  // Rows 18 and 19 of the list's window, columns 23 and 63.
  const int top = list.window.top + 18 + platform::kScreenTop;
  const std::string totals = d.con->row_text(top), rs = d.con->row_text(top + 1);
  // Values are shown 14 wide, with a dot for thousands and a comma for decimals.
  EXPECT_EQ(totals.substr(23, 14), "      2.499,50") << totals;
  EXPECT_EQ(totals.substr(63, 14), "      1.250,00") << totals;
  EXPECT_EQ(rs.substr(63, 14), "      2.553,63") << rs;
}

// A code not found in its code table opens the table's list: the code picked
// replaces the typed one, Esc keeps what was typed; a code found is kept
// and its description shown.
TEST(ListLookupsOfTheDeclaration, CodeNotFoundIsChosenFromItsTable) {
  // List number, field, code table and its two columns, the typed code, scripted keys, the code
  // expected after the check, and the messages expected to be shown.
  struct Case {
    int list;
    const char* field;
    const char* table;
    std::vector<storage::FieldDef> fields;
    int typed;
    const char* keys;
    int code;
    std::vector<std::string> shown;
  };
  // Every code table gets the same three rows, 11, 12 and 13, so a picked line maps to a known
  // code.
  const std::vector<std::vector<std::string>> rows = {{"11", "APARTAMENTO"}, {"12", "CASA"}, {"13", "TERRENO"}};
  // 99 is not in CODBENS: two Downs pick 13, while Esc keeps 99 and the check still passes. 12 is
  // found, so it is kept with CASA shown and no key is read. 7 is not in CODDIVI, and one Down
  // picks 12.
  const Case cases[] = {
      {5, "I7_5", "CODBENS", {{"CODBEM", 'N', 3}, {"DESCBENS", 'C', 40}}, 99, "{Down*2}{Enter}", 13, {}},
      {5, "I7_5", "CODBENS", {{"CODBEM", 'N', 3}, {"DESCBENS", 'C', 40}}, 99, "{Esc}", 99, {}},
      {5, "I7_5", "CODBENS", {{"CODBEM", 'N', 3}, {"DESCBENS", 'C', 40}}, 12, "", 12, {"CASA"}},
      {6, "I8_5", "CODDIVI", {{"CODDIV", 'N', 3}, {"DESCDIV", 'C', 40}}, 7, "{Down}{Enter}", 12, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.table) + " " + k.keys);
    DeclarationTables d(k.keys);
    screen::Screen& screen = d.screen;
    {
      // The table is created in the temporary folder, where the paths configured on the tables
      // point.
      const std::string path = d.dir.string() + "/" + k.table + ".DBF";
      ASSERT_TRUE(storage::DbfTable::create(path, k.fields));
      storage::DbfTable t;
      ASSERT_TRUE(t.open(path, storage::DbfTable::Mode::Exclusive));
      for (const auto& row : rows) {
        ASSERT_TRUE(t.append_blank());
        ASSERT_TRUE(t.set_number(k.fields[0].name, Decimal::val(row[0])));
        ASSERT_TRUE(t.set_text(k.fields[1].name, row[1]));
        ASSERT_TRUE(t.commit());
      }
      // The table is closed, ending its exclusive open, before the check opens it through the
      // lookups.
      t.close();
    }
    std::vector<std::string> shown;
    ItemCheckSetup setup;
    // Collects every message the check shows, so a found code's description can be compared.
    setup.show = [&shown](const std::vector<std::string>& m) { shown.insert(shown.end(), m.begin(), m.end()); };
    items::ItemEditor ed{screen, [&d](int n) { return &d.t.area(n); }};
    install_list_checks(ed.registry, setup, list_lookups(d.t, screen, nullptr, &d.rec));
    items::ListDescriptor list = items::catalogue_list(k.list);
    const items::ColumnDef* column = nullptr;
    for (const items::ColumnDef& col : list.columns)
      if (col.field == k.field) column = &col;
    ASSERT_NE(column, nullptr);
    // A standalone area for the row being edited; the typed value is carried by the EditContext.
    storage::WorkArea wa(30);
    items::EditContext c{ed, wa, list, column, Decimal(k.typed)};
    // The check passes in all four cases, including Esc; only the final value differs.
    ASSERT_TRUE((*ed.registry.check("TES_COD"))(c));
    EXPECT_EQ(c.value, GetValue(Decimal(k.code)));
    EXPECT_EQ(shown, k.shown);
    // Each case must be finished by its own keys; the found code reads none.
    EXPECT_FALSE(d.con->script_exhausted()) << d.con->exhausted_message();
  }
}

// Closing the investments list (Alt-F6 on the exempt income screen): its
// totals replace the six screen values, a value it would zero is asked
// first and an "N" keeps every value.
TEST(ListLookupsOfTheDeclaration, InvestmentsListClosedReplacesTheScreenValues) {
  DeclarationTables d;
  // Appends an investment row to area 34, with an APLICACAO of 10 in each.
  auto row = [&d](const char* description, const char* savings, const char* other_exempt) {
    storage::WorkArea& wa = d.t.area(34);
    ASSERT_TRUE(wa.append_blank());
    wa.replace_text("DESCRICAO", description);
    wa.replace_number("POUPANCA", Decimal::val(savings));
    wa.replace_number("OUTNT", Decimal::val(other_exempt));
    wa.replace_number("APLICACAO", Decimal::val("10"));
    ASSERT_TRUE(wa.commit());
  };
  // Savings 100.50 + 20 = 120.50 for I3_08, APLICACAO 3 x 10 = 30 for I4_04, and other exempt
  // income 5 + 0 + 7 = 12 for I3_24.
  row("BANCO A", "100.50", "5");
  row("BANCO B", "20", "0");
  row("", "0", "7");
  FormContext ctx{d.screen};
  ctx.tables = &d.t;
  std::vector<std::string> asked;
  bool answer = false;
  ctx.ask = [&](const std::vector<std::string>& q) {
    asked.insert(asked.end(), q.begin(), q.end());
    return answer;
  };
  int recomputed = 0;
  // Counts recomputations, to show that the record is recomputed only when the values were
  // replaced.
  ctx.recompute = [&recomputed](DeclarationRecord&) { ++recomputed; };
  // I4_05 holds a value the list would zero, since no row has other taxed income, so the action
  // must ask first.
  d.rec.set_number("I4_05", Decimal(300));  // the list has no other taxed income
  const FormAction& closed = form_actions().at("POUPANCA");
  // The same record is passed in both record positions of the input.
  FormInput in{ctx, d.rec, d.rec};
  // The action returns true even when the question is answered no; the record is then left as it
  // was and is not recomputed.
  ASSERT_TRUE(closed(in));
  EXPECT_EQ(asked, std::vector<std::string>{"Já existe valor lançado Outros Tributado! Zera o valor?"_cp.str()});
  EXPECT_EQ(d.rec.number("I4_05"), Decimal(300));
  EXPECT_EQ(d.rec.number("I3_08"), Decimal(0));
  EXPECT_EQ(recomputed, 0);
  answer = true;
  ASSERT_TRUE(closed(in));
  // After a yes, the sums replace the screen values and I4_05 is zeroed.
  EXPECT_EQ(d.rec.number("I3_08"), Decimal::val("120.50"));
  EXPECT_EQ(d.rec.number("I4_04"), Decimal(30));
  EXPECT_EQ(d.rec.number("I3_24"), Decimal(12));
  EXPECT_EQ(d.rec.number("I4_05"), Decimal(0));
  // I3_OUTI takes the first description, BANCO A, padded to 60 characters.
  EXPECT_EQ(d.rec.trimmed("I3_OUTI"), "BANCO A");
  EXPECT_EQ(d.rec.text("I3_OUTI").size(), 60u);
  EXPECT_EQ(recomputed, 1);
}

// Every check a column of the declaration's lists names is registered once
// the declaration's checks are installed.
TEST(ListChecks, EveryCheckTheDeclarationListsNameIsRegistered) {
  // Builds an editor with every family of checks the declaration installs: item, list, column and
  // sale list checks, plus the catalogue registration.
  auto con = platform::make_headless_console("");
  screen::Screen screen{*con};
  items::ItemEditor ed{screen, [](int) -> storage::WorkArea* { return nullptr; }};
  items::register_catalogue(ed);
  install_item_checks(ed.registry, {});
  install_list_checks(ed.registry, {}, {});
  install_column_checks(ed.registry, {}, {});
  install_sale_list_checks(ed.registry, false);
  // A set, so each unregistered name is reported once however many lists name it.
  std::set<std::string> missing;
  // All eight combinations of the final estate, abroad and dependants flags, because a list's
  // columns can vary with the context.
  for (int final_estate : {0, 1})
    for (int abroad : {0, 1})
      for (int dependants : {0, 1}) {
        items::CatalogueContext ctx;
        ctx.final_estate = final_estate;
        ctx.abroad = abroad;
        ctx.dependants = dependants;
        for (int code : items::catalogue_codes()) {
          // Both the valid and the when check names of each column are looked up; empty names mean
          // no check.
          items::ListDescriptor d = items::declaration_list(code, ctx);
          for (const items::ColumnDef& col : d.columns)
            for (const std::string& name : {col.valid, col.when})
              if (!name.empty() && !ed.registry.check(name)) missing.insert(name);
        }
        // The people lists 41, 42 and 45 are checked for valid names only.
        for (int sub : {41, 42, 45})
          for (const items::ColumnDef& col : items::people_list(sub, ctx).columns)
            if (!col.valid.empty() && !ed.registry.check(col.valid)) missing.insert(col.valid);
      }
  std::string list;
  for (const std::string& m : missing) list += m + " ";
  // On failure, the message lists every unregistered name, separated by spaces.
  EXPECT_TRUE(missing.empty()) << list;
}

}  // namespace
}  // namespace tx::entry
