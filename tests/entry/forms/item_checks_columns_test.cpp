// The column checks of the declaration's lists: tables of typed values and
// the verdicts, boxes and replacements they give, and runs through the item
// editor on working copies of the declaration's tables.
#include "entry/forms/item_checks_columns.hpp"
#include "entry/forms/form_fields_income_line.hpp"

#include <gtest/gtest.h>

#include <map>

#include "base/codepage.hpp"
#include "form_rig.hpp"
#include "items/catalogue_lists.hpp"
#include "items/item_editor.hpp"

namespace tx::entry {
namespace {

using testing::FormTablesFixture;

Decimal d(const char* v) { return Decimal::val(v); }

std::string digits(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c >= '0' && c <= '9') out += c;
  return out;
}

// The identifier checks as the program gives them, reduced to what the
// column checks rely on: a number of the wrong length is refused with a box
// naming the check; the punctuation brackets the number and notes the
// payment code it was asked for.
struct Lookups {
  std::vector<Person> people;
  std::map<std::string, Date> births;
  Date holder_birth;
  std::string codat = "61";
  Decimal i13_09;
  std::vector<bool> answers;                    // the operator's answers, in order
  std::vector<std::vector<std::string>> asked;  // the questions, in order
  std::optional<std::string> chosen;            // what the person list gives
  std::vector<int> lists_opened;
  std::vector<std::string> ids_checked;  // "cpf:", "cpfcnpj:", "nit:" + the text checked
  std::vector<int> codes;                // the payment codes the punctuation was asked for
  ColumnLookups l;

  static CpfCheck id(std::vector<std::string>* log, std::string kind, std::size_t len1, std::size_t len2) {
    return [log, kind, len1, len2](std::string_view text, bool) {
      log->push_back(kind + ":" + std::string(text));
      const std::size_t n = digits(text).size();
      return n == len1 || n == len2 ? IdVerdict{} : IdVerdict{false, {kind + " incorreto"}};
    };
  }

  Lookups() {
    l.cpf = id(&ids_checked, "cpf", 11, 11);
    l.cpf_cnpj = id(&ids_checked, "cpfcnpj", 11, 14);
    l.nit = id(&ids_checked, "nit", 11, 11);
    l.punctuate = [this](std::string_view text, int code) {
      codes.push_back(code);
      return "[" + std::string(text) + "]";
    };
    l.people = [this] { return people; };
    l.birth_of = [this](const std::string& cpf) {
      auto it = births.find(cpf);
      return it == births.end() ? Date() : it->second;
    };
    l.choose_person = [this](int kind) {
      lists_opened.push_back(kind);
      return chosen;
    };
    l.holder_birth = [this] { return holder_birth; };
    l.occupation = [this] { return codat; };
    l.number = [this](const std::string& f) { return f == "I13_09" ? i13_09 : Decimal(0); };
    l.ask = [this](const std::vector<std::string>& q) {
      asked.push_back(q);
      if (answers.empty()) return false;
      bool a = answers.front();
      answers.erase(answers.begin());
      return a;
    };
  }
};

struct Case {
  const char* check;
  const char* field;
  GetValue value;
  std::map<std::string, GetValue> row;
  bool ok;
  std::vector<std::string> message = {};
  std::optional<GetValue> replaced = std::nullopt;
  std::vector<std::pair<std::string, GetValue>> sets = {};
  Decimal others = Decimal(0);  // the same column of the person's other lines
};

ListCheckOut run(const Case& c, const ColumnLookups& l) {
  const ColumnCheck* check = column_check(c.check);
  EXPECT_NE(check, nullptr) << c.check;
  if (!check) return {};
  ColumnCheckIn in;
  in.field = c.field;
  in.value = c.value;
  in.get = [&c](std::string_view f) -> GetValue {
    auto it = c.row.find(std::string(f));
    return it == c.row.end() ? GetValue(std::string()) : it->second;
  };
  in.others = [&c](std::string_view, std::string_view, const std::string&) { return c.others; };
  return (*check)(in, l);
}

void expect(const std::vector<Case>& cases, const ColumnLookups& l) {
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.check) + " " + c.field);
    ListCheckOut out = run(c, l);
    EXPECT_EQ(out.ok, c.ok);
    EXPECT_EQ(out.message, c.message);
    EXPECT_EQ(out.value, c.replaced);
    EXPECT_EQ(out.sets, c.sets);
  }
}

const std::string kCpf = "52998224725";
const std::string kDependant = "11144477735";
const std::string kReceiver = "39053344705";

TEST(ColumnChecks, PayersAndPayeesArePunctuatedThenChecked) {
  Lookups l;
  expect({
             {"CPF_CNPJ", "I1_3", std::string("  "), {}, true},
             {"CPF_CNPJ", "I1_3", std::string("11222333000181"), {}, true, {}, GetValue(std::string("[11222333000181]"))},
             {"CPF_CNPJ_DEP", "I1_3", std::string("529.982.247-25"), {}, true, {}, GetValue(std::string("[529.982.247-25]"))},
             // A wrong number keeps the cursor in the cell: nothing replaced.
             {"CPF_CNPJ", "I1_3", std::string("1122233300018"), {}, false, {"cpfcnpj incorreto"}},
             // Code 50: a NIT; other codes: the code's punctuation, CPF or CNPJ.
             {"CPF_NIT", "I6_2", std::string("12345678901"), {{"I6_3", Decimal(50)}}, true, {},
              GetValue(std::string("[12345678901]"))},
             {"CPF_NIT", "I6_2", std::string("1234567890"), {{"I6_3", Decimal(50)}}, false, {"nit incorreto"}},
             {"CPF_NIT", "I6_2", std::string("11222333000181"), {{"I6_3", Decimal(10)}}, true, {},
              GetValue(std::string("[11222333000181]"))},
             {"CPF", "I6_7", std::string("5299822472"), {}, false, {"cpf incorreto"}},
             {"CPF", "I6_7", kCpf, {}, true},
             {"CPF", "CPFDEPEN", std::string(), {}, true},
         },
         l.l);
  EXPECT_EQ(l.ids_checked, (std::vector<std::string>{"cpfcnpj:[11222333000181]", "cpfcnpj:[529.982.247-25]",
                                                      "cpfcnpj:[1122233300018]", "nit:[12345678901]",
                                                      "nit:[1234567890]", "cpfcnpj:[11222333000181]",
                                                      "cpf:5299822472", "cpf:" + kCpf}));
  EXPECT_EQ(l.codes, (std::vector<int>{0, 0, 0, 50, 50, 10}));
}

// A dependant's line names a registered dependant, an alimony a registered
// receiver: the registered CPF replaces the typed one; one not registered
// opens the list of the people, and nothing chosen keeps the cursor there.
TEST(ColumnChecks, PeopleMustBeRegistered) {
  Lookups l;
  l.people = {{1, 21, "FILHO", kDependant}, {2, 99, "EX", kReceiver}};
  const std::vector<std::string> not_dependant = {"CPF digitado não consta na relação dos dependentes"_cp.str()};
  const std::vector<std::string> not_receiver = {"CPF digitado não consta na relação dos alimentandos"_cp.str()};
  expect({
             {"CPF_DEPEN", "I1_8", std::string("111.444.777-35"), {}, true, {}, GetValue(kDependant)},
             {"CPF_DEPEN", "I1_8", kDependant, {}, true},
             {"CPF_DEPEN", "I1_8", kReceiver, {}, false, not_dependant},
             {"CPF_DEPEN", "I1_8", std::string("111444777"), {}, false, {"cpf incorreto"}},
             {"CPF_DEPEN", "I1_8", std::string(), {}, false},
             {"CPF_ALIMENT", "I1_22", kReceiver, {}, true},
             {"CPF_ALIMENT", "I1_22", kDependant, {}, false, not_receiver},
             {"CPF_ALIMENT", "I1_22", std::string(), {}, true},
         },
         l.l);
  EXPECT_EQ(l.lists_opened, (std::vector<int>{1, 1, 2}));
  l.chosen = kDependant;
  expect({{"CPF_DEPEN", "I1_8", kCpf, {}, true, not_dependant, GetValue(kDependant)},
          {"CPF_DEPEN", "I1_8", std::string(), {}, true, {}, GetValue(kDependant)}},
         l.l);
}

// The exempt retirement part after 65 against the person's limit of the year.
TEST(ColumnChecks, ExemptPensionAfter65) {
  const std::vector<std::string> excess_question = {
      "O limite para esse ano é de R$ 22.240,14 e o excedente"_cp.str(),
      "de R$ 7.759,86 deve ser somado ao rendimento tributável"_cp.str(), "Deseja que o programa faça isso?"_cp.str()};
  Lookups l;
  l.holder_birth = Date::ymd(1940, 5, 2);
  // Yes: the excess goes into the line's taxable income.
  l.answers = {true};
  expect({{"LIM_65", "I1_17", d("30000"), {{"I1_4", d("1000")}}, true, {}, GetValue(d("22240.14")),
           {{"I1_4", GetValue(d("8759.86"))}}}},
         l.l);
  EXPECT_EQ(l.asked, std::vector<std::vector<std::string>>{excess_question});
  // No: the excess stays in the cell for the operator to move; nothing vanishes.
  l.answers = {false};
  expect({{"LIM_65", "I1_17", d("30000"), {{"I1_4", d("1000")}}, true}}, l.l);
  // The other lines already took part of the limit; within it nothing is asked.
  l.asked.clear();
  expect({{"LIM_65", "I1_17", d("2000"), {}, true, {}, std::nullopt, {}, d("20000")},
          {"LIM_65", "I1_17", d("0"), {}, true, {}, GetValue(Decimal(0))}},
         l.l);
  EXPECT_TRUE(l.asked.empty());
  // Born on the last day of 1948: 65 on 31/12/2013, limit of the two last months.
  l.holder_birth = Date::ymd(1948, 12, 31);
  l.answers = {true};
  expect({{"LIM_65", "I1_17", d("5000"), {}, true, {}, GetValue(d("3421.56")), {{"I1_4", GetValue(d("1578.44"))}}}},
         l.l);
  ASSERT_EQ(l.asked.size(), 1u);
  EXPECT_EQ(l.asked[0][1], "de R$ 1.578,44 deve ser lançado no rendimento tributável"_cp.str());
  EXPECT_EQ(l.asked[0][2], "Obs. O limite é menor pois o contribuinte fez 65 anos no mês 12"_cp.str());
  // Younger, or not retired and the operator says so: 0.
  l.holder_birth = Date::ymd(1949, 1, 1);
  expect({{"LIM_65", "I1_17", d("100"), {}, true,
           {"O contribuinte tem menos de 65 anos", "e não pode usar desse beneficio!"_cp.str()},
           GetValue(Decimal(0))}},
         l.l);
  l.holder_birth = Date::ymd(1940, 5, 2);
  l.codat = "11";
  l.answers = {false};
  expect({{"LIM_65", "I1_17", d("100"), {}, true, {}, GetValue(Decimal(0))}}, l.l);
  l.answers = {true};
  expect({{"LIM_65", "I1_17", d("100"), {}, true}}, l.l);
  // A dependant's own birth date and limit; no occupation question.
  l.births[kDependant] = Date::ymd(1945, 1, 1);
  l.asked.clear();
  l.answers = {true};
  expect({{"LIM_65_DEP", "I1_17", d("5000"), {{"I1_8", kDependant}}, true, {}, GetValue(d("2240.14")),
           {{"I1_4", GetValue(d("2759.86"))}}, d("20000")},
          {"LIM_65_DEP", "I1_17", d("5000"), {{"I1_8", kReceiver}}, true,
           {"Falta data do nascimento do dependente."}, GetValue(Decimal(0))}},
         l.l);
  EXPECT_EQ(l.asked.size(), 1u);
}

TEST(ColumnChecks, SeriousIllnessNeedsRetiredOrAConfirmation) {
  Lookups l;
  l.codat = "62";
  expect({{"MOLESTIA", "I1_18", d("800"), {}, true}}, l.l);
  EXPECT_TRUE(l.asked.empty());
  l.codat = "11";
  l.answers = {true, false};
  expect({{"MOLESTIA", "I1_18", d("800"), {}, true},
          {"MOLESTIA", "I1_18", d("800"), {}, true, {}, GetValue(Decimal(0))}},
         l.l);
  ASSERT_EQ(l.asked.size(), 2u);
  EXPECT_EQ(l.asked[0].back(), " Você deseja usá-lo assim mesmo ?      "_cp.str());
}

TEST(ColumnChecks, PaymentLimits) {
  Lookups l;
  const std::vector<std::string> pension_notice = {
      "Atenção! As contribuições de previdência complementar cujo o ônus "_cp.str(),
      "seja do próprio contribuinte fica condicionado a contribuição para"_cp.str(),
      "a previdência oficial, exceto se já aposentado. Na previdência dos"_cp.str(),
      "dependentes menores de 16 anos só podem ser deduzidas se o titular",
      "contribuir a P. Oficial e se maior de 16 o próprio dependente deve"_cp.str(),
      "recolher a Previdência. Lei 10.887 de 18/06/04 artigo 13.   "_cp.str()};
  const std::vector<std::string> only_medical = {
      "Valores não dedutíveis só deve ser preenchido para convênios"_cp.str(),
      "hospitalares ou médicos quando o contribuinte é reembolsado. "_cp.str(),
      "Esse campo será preenchido pelo programa nas situações onde"_cp.str(),
      "os valores ultrapassam o limite permitido"};
  expect({
             // Education: the excess over the limit per item is not deductible.
             {"LIM_PAGTO", "I6_4", d("4000"), {{"I6_3", Decimal(1)}, {"I6_5", d("0")}}, true, {}, std::nullopt,
              {{"I6_5", GetValue(d("769.54"))}}},
             {"LIM_PAGTO", "I6_4", d("3000"), {{"I6_3", Decimal(2)}, {"I6_5", d("769.54")}}, true, {}, std::nullopt,
              {{"I6_5", GetValue(Decimal(0))}}},
             {"LIM_PAGTO", "I6_4", d("1500"), {{"I6_3", Decimal(50)}, {"I6_5", d("0")}}, true, {}, std::nullopt,
              {{"I6_5", GetValue(d("421.92"))}}},
             {"LIM_PAGTO", "I6_4", d("1500"), {{"I6_3", Decimal(10)}, {"I6_5", d("200")}}, true},
             // Private pension without official social security: told, kept.
             {"LIM_PAGTO", "I6_4", d("1500"), {{"I6_3", Decimal(36)}}, true, pension_notice},
             {"NAO_DEDUT", "I6_5", d("100"), {{"I6_3", Decimal(10)}, {"I6_4", d("500")}}, true},
             {"NAO_DEDUT", "I6_5", d("600"), {{"I6_3", Decimal(10)}, {"I6_4", d("500")}}, true,
              {"O valor não dedutível ou reembolsado"_cp.str(), "não pode ser maior que o valor pago "},
              GetValue(Decimal(0))},
             {"NAO_DEDUT", "I6_5", d("100"), {{"I6_3", Decimal(40)}, {"I6_4", d("500")}}, true, only_medical,
              GetValue(Decimal(0))},
         },
         l.l);
  l.i13_09 = d("1000");
  expect({{"LIM_PAGTO", "I6_4", d("1500"), {{"I6_3", Decimal(36)}}, true}}, l.l);
}

TEST(ColumnChecks, RequiredAndComputedCells) {
  Lookups l;
  const std::vector<std::string> month = {"Deve ser informado o mes do recebimento!"};
  const std::vector<std::string> tax = {"O imposto calculado não pode ser modificado!"_cp.str()};
  const std::vector<std::string> rural = {"Os valores aqui são calculados. Não pode editar."_cp.str()};
  const std::vector<std::string> alimony = {"Para lançar a pensão precisa antes cadastrar o alimentando"_cp.str()};
  expect({
             {"MES_RAA", "I1_36", Decimal(0), {}, false, month},
             {"MES_RAA", "I1_36", Decimal(13), {}, false, month},
             {"MES_RAA", "I1_36", Decimal(4), {}, true},
             // The computed value passes as it is; any other is refused.
             {"IR_CALCULADO", "I1_20", d("120.50"), {{"I1_20", d("120.50")}}, true},
             {"IR_CALCULADO", "I1_20", d("100"), {{"I1_20", d("120.50")}}, false, tax},
             {"CALCULADO", "RESUS", d("0"), {{"RESUS", d("7.25")}}, false, rural},
             {"CALCULADO", "OPC20RS", d("7.25"), {{"OPC20RS", d("7.25")}}, true},
             // Before the input: an alimony payment needs a receiver.
             {"TEM_ALIMENT", "I6_3", std::string(), {{"I6_3", Decimal(31)}}, false, alimony},
             {"TEM_ALIMENT", "I6_3", std::string(), {{"I6_3", Decimal(10)}}, true},
             {"DESC_POPUP", "I7_2", std::string("APARTAMENTO"), {}, true},
         },
         l.l);
  l.people = {{1, 98, "EX", kReceiver}};
  expect({{"TEM_ALIMENT", "I6_3", std::string(), {{"I6_3", Decimal(31)}}, true}}, l.l);
}

// Through the item editor, on the working copies of the income lines and
// the assets.
struct ColumnEditor : FormTablesFixture {
  Lookups look;
  std::vector<std::vector<std::string>> boxes;
  std::vector<std::pair<int, std::pair<Decimal, Decimal>>> totals;
  int recomputed = 0;

  ColumnEditor() : FormTablesFixture({2, 3, 4, 6}) {
    ItemCheckSetup setup;
    setup.show = [this](const std::vector<std::string>& m) { boxes.push_back(m); };
    look.l.recompute = [this] { ++recomputed; };
    look.l.show_totals = [this](int list, Decimal a, Decimal b) {
      totals.push_back({list, {a, b}});
      draw_list_totals(r.screen, list, a, b);
      draw_property_totals(r.screen, list, Decimal(0), a, b, false);
    };
    install_column_checks(ed.registry, setup, look.l);
  }
  // Runs list `code` with the keys of `script`; false when the keys ran out
  // while it waited.
  bool run(int code, const std::string& script) {
    EXPECT_TRUE(r.con->append_script(script)) << r.con->script_error();
    ed.EDITA(items::catalogue_list(code));
    return !r.con->script_exhausted();
  }
  std::string screen_row(int row) const { return to_utf8(r.row(row)); }
};

TEST_F(ColumnEditor, ABadPayerNumberStaysInTheCellAndIsNotStored) {
  EXPECT_FALSE(run(1, "EMPRESA X{Enter}{Right*5}1234{Enter}"));
  EXPECT_EQ(boxes, (std::vector<std::vector<std::string>>{{"cpfcnpj incorreto"}}));
  // The typed number is still in the cell being edited, and not in the row.
  const std::string& seen = r.con->exhausted_message();
  EXPECT_NE(seen.find("1234"), std::string::npos) << seen;
  storage::WorkArea& lines = tables.area(22);
  lines.go_top();
  EXPECT_EQ(lines.trimmed("I1_2"), "EMPRESA X");
  EXPECT_EQ(lines.trimmed("I1_3"), "");
  EXPECT_EQ(recomputed, 1);  // the payer's name: stored and totals recomputed
}

TEST_F(ColumnEditor, AssetTotalsRedrawnAfterEveryValueChange) {
  EXPECT_TRUE(run(5, "{Right*2}1500{Enter}{Down}{Left}250{Enter}{Esc}"));
  storage::WorkArea& assets = tables.area(24);
  Decimal stored;
  for (assets.go_top(); !assets.eof(); assets.skip()) stored += assets.get_number("I7_3");
  EXPECT_EQ(stored, d("1750"));
  ASSERT_EQ(totals.size(), 2u);
  EXPECT_EQ(totals[0], (std::pair<int, std::pair<Decimal, Decimal>>{5, {d("1500"), Decimal(0)}}));
  EXPECT_EQ(totals[1], (std::pair<int, std::pair<Decimal, Decimal>>{5, {d("1750"), Decimal(0)}}));
  EXPECT_EQ(recomputed, 2);
  // Screen 5's line under the assets: nothing declared in 2012 (0,00), A and B.
  const std::string line = " Totais  " + std::string(15, ' ') + "          0,00" + std::string(8, ' ') + "A " +
                           "      1.750,00" + "  B " + std::string(14, ' ');
  EXPECT_EQ(screen_row(12).substr(0, line.size()), line) << screen_row(12);
  EXPECT_EQ(TRIM(screen_row(22)), "") << screen_row(22);
}

// An alimony payment with no receiver registered: its code cannot be
// edited; the box tells why and the row stays as it was.
TEST_F(ColumnEditor, AlimonyCodeRefusedBeforeItsInputWithoutAReceiver) {
  storage::WorkArea& payments = tables.area(26);
  ASSERT_TRUE(payments.append_blank());
  payments.replace_number("I6_3", Decimal(31));
  payments.replace_number("I6_4", Decimal(900));
  ASSERT_TRUE(payments.commit());
  EXPECT_TRUE(run(4, "{Right}{Enter}{Esc}"));
  EXPECT_EQ(boxes, (std::vector<std::vector<std::string>>{
                       {"Para lançar a pensão precisa antes cadastrar o alimentando"_cp.str()}}));
  payments.go_top();
  EXPECT_EQ(payments.get_number("I6_3"), Decimal(31));
  look.people = {{1, 99, "EX", kReceiver}};
  boxes.clear();
  EXPECT_TRUE(run(4, "{Right}{Enter}{Esc}{Esc}"));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ColumnEditor, ExemptPensionExcessMovedToTheTaxableIncome) {
  look.holder_birth = Date::ymd(1940, 5, 2);
  look.answers = {true};
  EXPECT_TRUE(run(1, "EMPRESA{Enter}1000{Enter}{Right*6}30000{Enter}{Esc}"));
  storage::WorkArea& lines = tables.area(22);
  lines.go_top();
  EXPECT_EQ(lines.get_number("I1_17"), d("22240.14"));
  EXPECT_EQ(lines.get_number("I1_4"), d("8759.86"));
  EXPECT_EQ(look.asked.size(), 1u);
}

// Alt-+ in the income lists: the full form of the line under the cursor,
// with the lists' own checks, entered again until Esc. (A tick after the
// form's Esc: closing its window drops the keys typed ahead.)
struct IncomeLineForm : ColumnEditor {
  IncomeLineForm() {
    look.l.form = &r.ctx;
    install_column_checks(ed.registry, {}, look.l);
  }
  void line(const char* kind, const char* payer, const char* holder = "S") {
    storage::WorkArea& lines = tables.area(22);
    ASSERT_TRUE(lines.append_blank());
    lines.replace_text("I1_1", kind);
    lines.replace_text("I1_11", holder);
    lines.replace_text("I1_2", payer);
    lines.replace_number("I1_4", Decimal(5000));
    ASSERT_TRUE(lines.commit());
  }
  storage::WorkArea& first_line() {
    tables.area(22).go_top();
    return tables.area(22);
  }
};

TEST_F(IncomeLineForm, NeedsThePayersName) {
  EXPECT_TRUE(run(1, "{Alt-=}{Esc}"));
  EXPECT_EQ(r.boxes, (std::vector<std::vector<std::string>>{{"Preencha o nome da fonte pagadora antes de usar esse recurso!"}}));
  line("J", "");
  r.boxes.clear();
  EXPECT_TRUE(run(1, "{Alt-=}{Esc}"));
  EXPECT_EQ(r.boxes.size(), 1u);
}

// The over-65 field is the holder form's last: its limit moves the excess
// into the income typed in the same form, and Esc stores every field.
TEST_F(IncomeLineForm, HolderLineKeyedAndStored) {
  look.holder_birth = Date::ymd(1940, 5, 2);
  look.answers = {true};
  line("J", "EMPRESA");
  EXPECT_TRUE(run(1, "{Alt-=}6000{Enter}{Enter*17}30000{Enter}{Esc}{Tick}{Esc}")) << r.con->exhausted_message();
  storage::WorkArea& l = first_line();
  EXPECT_EQ(l.get_number("I1_17"), d("22240.14"));
  EXPECT_EQ(l.get_number("I1_4"), d("13759.86"));
  EXPECT_EQ(look.asked.size(), 1u);
  EXPECT_EQ(recomputed, 1);
}

TEST_F(IncomeLineForm, ABadPayerNumberKeepsTheCursorAndIsNotStored) {
  line("J", "EMPRESA");
  EXPECT_TRUE(run(1, "{Alt-=}{Enter*3}123{Enter}{Esc}{Tick}{Esc}")) << r.con->exhausted_message();
  EXPECT_EQ(r.boxes, (std::vector<std::vector<std::string>>{{"cpfcnpj incorreto"}}));
  EXPECT_EQ(first_line().trimmed("I1_3"), "");
}

// A dependant's form starts with the dependant's CPF, which must be one of
// the dependants: the registered CPF replaces the one typed.
TEST_F(IncomeLineForm, DependantLineNamesARegisteredDependant) {
  look.people = {{1, 21, "FILHO", kDependant}};
  line("D", "EMPRESA");
  EXPECT_TRUE(run(2, "{Alt-=}111.444.777-35{Enter}{Esc}{Tick}{Esc}"));
  EXPECT_EQ(first_line().trimmed("I1_8"), kDependant);
  EXPECT_TRUE(r.boxes.empty());
}

// The accumulated income taxed at source: the months are asked only for
// kind N, the other letter shows beside the kind and the tax under the
// fields; every field and the tax are stored.
TEST_F(IncomeLineForm, AccumulatedIncomeTaxedAtSource) {
  line("A", "FONTE");
  EXPECT_FALSE(run(20, "{Alt-=}60000{Enter}{Enter*4}3{Enter}N{Enter}12{Enter}"));
  const std::string& seen = r.con->exhausted_message();
  EXPECT_NE(seen.find("IR Devido"), std::string::npos) << seen;
  EXPECT_NE(seen.find("7.013,09"), std::string::npos) << seen;
  storage::WorkArea& l = first_line();
  EXPECT_EQ(l.get_number("I1_4"), d("60000"));
  EXPECT_EQ(l.trimmed("TIPOCR"), "N");
  EXPECT_EQ(l.get_number("I1_21"), d("12"));
  EXPECT_EQ(l.get_number("I1_20"), d("7013.09"));
}

TEST(IncomeLineForms, FieldsInTheirOrder) {
  auto names = [](const FormDef& d) {
    std::vector<std::string> n;
    for (const FormField& f : d.fields) n.push_back(f.name + (f.valid.empty() ? "" : ":" + f.valid));
    return n;
  };
  EXPECT_EQ(names(income_line_form(false)),
            (std::vector<std::string>{"I1_4", "I1_6", "I1_5", "I1_3:CPF_CNPJ", "I1_7", "I1_15", "I1_19", "I1_20",
                                      "I1_16", "I1_13", "I1_14", "I1_23", "I1_24", "I1_25", "I1_26", "I1_27",
                                      "I1_28", "I1_18:MOLESTIA", "I1_17:LIM_65"}));
  const std::vector<std::string> dependant = names(income_line_form(true));
  EXPECT_EQ(dependant.front(), "I1_8:CPF_DEPEN");
  EXPECT_EQ(dependant[4], "I1_3:CPF_CNPJ_DEP");
  EXPECT_EQ(dependant[dependant.size() - 2], "I1_17:LIM_65_DEP");
  EXPECT_EQ(dependant.back(), "I1_9");
  EXPECT_EQ(names(accumulated_income_form(false)),
            (std::vector<std::string>{"I1_4:CALC_RAA", "I1_6:CALC_RAA", "I1_5", "I1_3:CPF_CNPJ", "I1_12:CALC_RAA",
                                      "I1_22:CPF_ALIMENT", "I1_36:MES_RAA", "TIPOCR:VERAA",
                                      "I1_21:CALC_RAA_MESES"}));
}

}  // namespace
}  // namespace tx::entry
