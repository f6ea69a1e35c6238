// Registers of repeated data: a register opened over a list is a nested
// list with its own state; rows go to the register and come back from it.
#include "items_fixture.hpp"

#include "items/catalogue_lists.hpp"
#include "items/field_value.hpp"
#include "items/list_payees.hpp"
#include "platform/keys.hpp"
#include "storage/layout.hpp"

using namespace tx;
using namespace tx::items;
using namespace tx::items::test;

namespace {

using Rows = std::vector<std::string>;

struct RegisterTest : ItemsFixture {
  storage::WorkArea& payments = open(4, {{"CPF", 'C', 11, 0}, {"I6_1", 'C', 50, 0}, {"I6_2", 'C', 18, 0},
                                          {"I6_3", 'N', 2, 0}});
  storage::WorkArea& payees = open(kPayeesTable, *storage::table_layout(kPayeesTable));
  ListDescriptor list;
  RegisterTest() {
    list.code = 4;
    list.area = 4;
    list.window = {1, 0, 10, 79};
    list.defaults_cpf = true;
    list.columns = {{.heading = "Nome", .field = "I6_1", .picture = "@S30"},
                    {.heading = "CPF/CNPJ", .field = "I6_2", .picture = "@S18"},
                    {.heading = "Cod", .field = "I6_3", .picture = "@Z 99"}};
    list.caps.send = payees_send();
    list.caps.open_register = payees_open();
    ed.catalogue["payees"] = payees_list();
    for (auto [name, id, code] : {std::tuple{"ALFA", "111", 10}, {"BETA", "222", 20}, {"GAMA", "333", 30}}) {
      payees.append_blank();
      payees.replace_text("NOME", name);
      payees.replace_text("CGCCPF", id);
      payees.replace_number("CODIGO", code);
    }
    payees.commit();
  }
  void payment(const char* name, const char* id, int code) {
    payments.append_blank();
    payments.replace_text("CPF", kCpf);
    payments.replace_text("I6_1", name);
    payments.replace_text("I6_2", id);
    payments.replace_number("I6_3", code);
    payments.commit();
  }
};

}  // namespace

TEST_F(RegisterTest, RegisterOverAListTakesARowIntoItAndKeepsItsOwnState) {
  payment("ZETA", "999", 1);
  add_probe(list, "I6_1");
  add_probe(ed.catalogue["payees"], "NOME");
  run(list, "{Right}{Alt-F4}{Alt-Q}{Down}{Ctrl-Enter}{Right*2}{Alt-Q}{Esc}{Tick}{Alt-Q}{Tab}");
  EXPECT_EQ(column(payments, "I6_1"), (Rows{"ZETA", "BETA"}));
  EXPECT_EQ(column(payments, "I6_2"), (Rows{"999", "222"}));
  EXPECT_EQ(column(payments, "I6_3"), (Rows{"1", "20"}));
  EXPECT_EQ(column(payments, "CPF"), (Rows{kCpf, kCpf}));
  ASSERT_EQ(probes.size(), 3u);
  EXPECT_EQ(probes[0].opc, kPayeesListCode);
  EXPECT_EQ(probes[0].current, "ALFA");
  EXPECT_EQ(probes[0].ponteiro, 1);
  EXPECT_EQ(probes[1].ponteiro, 3);
  EXPECT_EQ(probes[1].campo, "CODIGO");
  // Back in the payments list: its own column, the new row under the cursor.
  EXPECT_EQ(probes[2].opc, 4);
  EXPECT_EQ(probes[2].ponteiro, 2);
  EXPECT_EQ(probes[2].campo, "I6_2");
  EXPECT_EQ(probes[2].current, "BETA");
  EXPECT_EQ(ed.ULTTECLA, key::kTab);
  EXPECT_EQ(ed.OPC, 0);
  EXPECT_EQ(ed.running(), nullptr);
}

// A register that could not be opened (in exclusive use elsewhere) says so
// instead of doing nothing; the list goes on.
TEST_F(RegisterTest, ARegisterThatCannotBeOpenedSaysSo) {
  payees.close();
  std::string seen;
  screen.on_wait = [&] { seen += con->screen_text(); };
  run(list, "{Alt-F4}{Tick}{Enter}{Tick}{Esc}");
  screen.on_wait = nullptr;
  EXPECT_NE(seen.find("O cadastro de dados repetitivos não pôde ser aberto."), std::string::npos) << seen;
  EXPECT_EQ(ed.ULTTECLA, key::kEsc);
}

TEST_F(RegisterTest, CtrlEnterSendsAPayeeOnlyWhenItsNameIsNew) {
  payment("DELTA", "444", 5);
  payment("ALFA", "555", 6);
  run(list, "{Ctrl-Enter}{Ctrl-Enter}{Down}{Ctrl-Enter}{Esc}");
  EXPECT_EQ(column(payees, "NOME"), (Rows{"ALFA", "BETA", "GAMA", "DELTA"}));
  EXPECT_EQ(column(payees, "CGCCPF"), (Rows{"111", "222", "333", "444"}));
  EXPECT_EQ(column(payees, "CODIGO"), (Rows{"10", "20", "30", "5"}));
}

TEST_F(RegisterTest, TheRegisterLeavesWithFunctionKeysAndTheProgramsAltUComesBack) {
  int global_u = 0;
  screen.set_key(key::Alt('U'), [&] { ++global_u; });
  ListDescriptor reg = payees_list();
  run(reg, "{Alt-U}{F5}");
  EXPECT_EQ(ed.ULTTECLA, key::F(5));
  EXPECT_EQ(global_u, 0);
  ASSERT_NE(screen.key_binding(key::Alt('U')), nullptr);
  (*screen.key_binding(key::Alt('U')))();
  EXPECT_EQ(global_u, 1);
  // Alt-F2 and F12 leave only when the declaration has rural activity.
  run(payees_list(true), "{Tick}{F12}");
  EXPECT_EQ(ed.ULTTECLA, key::F(12));
  run(payees_list(false), "{Tick}{F12}{Esc}");
  EXPECT_EQ(ed.ULTTECLA, key::kEsc);
}

// ---- the registers as the declaration's lists use them --------------------------

namespace {

// A declaration list of the catalogue over its working copy, the office's
// registers beside it.
struct CatalogueRegisterTest : ItemsFixture {
  storage::WorkArea& descriptions = open(kAssetDescTable, *storage::table_layout(kAssetDescTable));
  storage::WorkArea& payers = open(kPayersTable, *storage::table_layout(kPayersTable));
  CatalogueRegisterTest() { register_catalogue(ed); }
  storage::WorkArea& working_copy(int table) { return open(working(table), *storage::table_layout(table)); }
  static void row(storage::WorkArea& wa, std::initializer_list<std::pair<const char*, GetValue>> fields) {
    ASSERT_TRUE(wa.append_blank());
    wa.replace_text("CPF", kCpf);
    for (const auto& [f, v] : fields) ASSERT_TRUE(write_field(wa, f, v)) << f;
    wa.commit();
  }
};

struct NumberedCase {
  const char* list;
  int table;
  const char* description;
  const char* code;  // the list's field that the register's code goes to
  const char* line;
};

}  // namespace

// Assets, debts and the rural lists: Ctrl-Enter sends the row's description
// with its code (a description already there is not sent twice); Alt-F5
// opens the descriptions' register, whose Ctrl-Enter gives a new row with
// the description and code after the row the cursor stood on (line + 1).
// The rural debts keep no code: their item number is the register's code.
TEST_F(CatalogueRegisterTest, NumberedListsSendAndTakeDescriptionsWithTheirCodes) {
  const NumberedCase cases[] = {
      {"assets", 4, "I7_2", "I7_5", "I7_0"},       {"debts", 5, "I8_2", "I8_5", "I8_0"},
      {"assets_zoom", 4, "I7_2", "I7_5", "I7_0"},  {"debts_full", 5, "I8_2", "I8_5", "I8_0"},
      {"rural_assets", 17, "I8R_1", "CODIGO", "I8R_0"}, {"rural_debts", 18, "I9R_1", "ITEM", "I9R_0"},
  };
  for (const NumberedCase& c : cases) {
    SCOPED_TRACE(c.list);
    for (auto& [n, wa] : areas) wa->close();
    areas.clear();
    storage::WorkArea& reg = open(kAssetDescTable, *storage::table_layout(kAssetDescTable));
    storage::WorkArea& rows = working_copy(c.table);
    ASSERT_TRUE(rows.add_order((dir / "ROWS.CDX").string(), std::string("STR(") + c.line + ",4)"));
    rows.set_order(1);
    const bool rural = c.table >= 17;
    auto add = [&](const char* text, int code, int line) {
      row(rows, {{c.description, std::string(text)}, {c.code, Decimal(code)}, {c.line, Decimal(line)}});
      if (rural) {
        rows.replace_text("ATV_BRASIL", "S");
        rows.commit();
      }
    };
    add("CASA NA PRAIA", 11, 10);
    add("CARRO", 21, 20);
    row(reg, {{"DESCRICAO", std::string("APARTAMENTO CENTRO")}, {"CODIGO", Decimal(12)}});
    run(ed.catalogue.at(c.list), "{Ctrl-Enter}{Ctrl-Enter}{Down}{Ctrl-Enter}{Up}{Alt-F5}{Tick}{Ctrl-Enter}{Esc}{Tick}{Esc}");
    EXPECT_EQ(column(reg, "DESCRICAO"), (Rows{"APARTAMENTO CENTRO", "CASA NA PRAIA", "CARRO"}));
    EXPECT_EQ(column(reg, "CODIGO"), (Rows{"12", "11", "21"}));
    EXPECT_EQ(column(rows, c.description), (Rows{"CASA NA PRAIA", "APARTAMENTO CENTRO", "CARRO"}));
    EXPECT_EQ(column(rows, c.code), (Rows{"11", "12", "21"}));
    EXPECT_EQ(column(rows, c.line), (Rows{"10", "11", "20"}));
    EXPECT_EQ(column(rows, "CPF"), (Rows{kCpf, kCpf, kCpf}));
    if (rural) {
      EXPECT_EQ(column(rows, "ATV_BRASIL"), (Rows{"S", "S", "S"}));
    }
  }
}

// The income lines of companies: Ctrl-Enter sends the payer's name and
// number to the payers' register (once per name); Alt-F1 opens it, and its
// Ctrl-Enter gives a new line of the list's kind with them - a dependant's
// line from the dependants' list.
TEST_F(CatalogueRegisterTest, IncomeLinesSendAndTakePayers) {
  storage::WorkArea& lines = working_copy(2);
  row(lines, {{"I1_1", std::string("J")}, {"I1_2", std::string("EMPRESA ALFA LTDA")},
              {"I1_3", std::string("11.222.333/0001-81")}, {"I1_4", Decimal(1000)}});
  row(lines, {{"I1_1", std::string("D")}, {"I1_2", std::string("ESCOLA GAMA")},
              {"I1_3", std::string("22.333.444/0001-01")}});
  row(payers, {{"NOME", std::string("BANCO BETA SA")}, {"CGCCPF", std::string("33.444.555/0001-02")}});
  std::string shown;  // the screen as the list waits for its last key
  screen.on_wait = [&] { shown = con->screen_text(); };
  run(ed.catalogue.at("income_holder"), "{Ctrl-Enter}{Ctrl-Enter}{Alt-F1}{Tick}{Ctrl-Enter}{Esc}{Tick}{Esc}");
  // Back in the list, the line taken shows under the one the cursor stood on.
  const std::size_t first = shown.find("EMPRESA ALFA LTDA"), taken = shown.find("BANCO BETA SA");
  EXPECT_TRUE(first != std::string::npos && taken != std::string::npos && first < taken) << shown;
  screen.on_wait = nullptr;
  run(ed.catalogue.at("income_dependants"), "{Right}{Ctrl-Enter}{Alt-F1}{Tick}{Ctrl-Enter}{Esc}{Tick}{Esc}");
  EXPECT_EQ(column(payers, "NOME"), (Rows{"BANCO BETA SA", "EMPRESA ALFA LTDA", "ESCOLA GAMA"}));
  EXPECT_EQ(column(payers, "CGCCPF"), (Rows{"33.444.555/0001-02", "11.222.333/0001-81", "22.333.444/0001-01"}));
  lines.clear_filter();
  EXPECT_EQ(column(lines, "I1_1"), (Rows{"J", "D", "J", "D"}));
  EXPECT_EQ(column(lines, "I1_2"), (Rows{"EMPRESA ALFA LTDA", "ESCOLA GAMA", "BANCO BETA SA", "BANCO BETA SA"}));
  EXPECT_EQ(column(lines, "I1_3"),
            (Rows{"11.222.333/0001-81", "22.333.444/0001-01", "33.444.555/0001-02", "33.444.555/0001-02"}));
  EXPECT_EQ(column(lines, "CPF"), (Rows{kCpf, kCpf, kCpf, kCpf}));
}
