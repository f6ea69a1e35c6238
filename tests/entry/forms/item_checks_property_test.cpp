// The list checks that open something of their own, through the item
// editor over working copies: the property form and the heirs' shares of
// an estate's assets, the maintenance expenses built from the assets, the
// condition box beside the cursor and the rural cash book offered for a
// sale or a purchase.
#include "entry/checks/item_checks.hpp"
#include "entry/session/item_checks_tables.hpp"

#include <gtest/gtest.h>

#include "base/codepage.hpp"
#include "entry/forms/form_balance.hpp"
#include "entry/forms/form_checks.hpp"
#include "form_rig.hpp"
#include "items/catalogue_lists.hpp"

namespace tx::entry {
namespace {

using testing::FormTablesFixture;

// The working copies of the people (3), assets (4), expenses (10), rural
// properties (16), rural assets (17), rural cash book (19) and heirs'
// shares (20), with the asset codes in the program folder.
struct ListChecksOverTables : FormTablesFixture {
  MemoryReferences refs;
  ItemCheckSetup setup;
  ListLookups lookups;
  items::CatalogueContext estate;

  ListChecksOverTables() : FormTablesFixture({3, 4, 10, 16, 17, 19, 20}) {
    tables.places.ARQDEF = tables.places.LOCARQ = tables.places.LOCTRAB = dir.string() + "/";
    const std::string path = (dir / "CODBENS.DBF").string();
    EXPECT_TRUE(storage::DbfTable::create(path, {{"CODBEM", 'N', 3}, {"DESCBENS", 'C', 40}, {"DESPBEM", 'C', 25}}));
    storage::DbfTable t;
    EXPECT_TRUE(t.open(path, storage::DbfTable::Mode::Exclusive));
    for (auto [code, name, expense] : {std::tuple{11, "APARTAMENTO", "CONDOMINIO"}, std::tuple{31, "VEICULO", ""}}) {
      EXPECT_TRUE(t.append_blank());
      t.set_number("CODBEM", Decimal(code));
      t.set_text("DESCBENS", name);
      t.set_text("DESPBEM", expense);
      t.commit();
    }
    t.close();
    refs.municipalities = {{"7107", "SAO PAULO", "SP"}, {"6001", "RIO DE JANEIRO", "RJ"}};
    r.ctx.refs = &refs;
    setup.show = [this](const std::vector<std::string>& l) { r.boxes.push_back(l); };
    setup.today = [] { return Date::ymd(2014, 3, 10); };
    lookups = list_lookups(tables, r.screen, &refs, &r.rec, &r.ctx);
    estate.final_estate = true;
  }

  void install() { install_list_checks(ed.registry, setup, lookups); }

  storage::WorkArea& area(int n) { return tables.area(n); }

  void asset(int item, int code, int property, const std::string& registered = "") {
    storage::WorkArea& wa = area(24);
    ASSERT_TRUE(wa.append_blank());
    wa.replace_text("CPF", ed.CPF);
    wa.replace_number("I7_1", Decimal(item));
    wa.replace_text("I7_2", "BEM " + std::to_string(item));
    wa.replace_number("I7_5", Decimal(code));
    wa.replace_number("I7_6", Decimal(property));
    wa.replace_number("I7_0", Decimal(item * 10));
    if (!registered.empty()) {
      wa.replace_text("REGISTRO", registered);
      wa.replace_text("UFIMO", "SP");
      wa.replace_text("MUNICIMO", "SAO PAULO");
      wa.replace_text("CARTORIO", "1O CARTORIO");
      wa.replace_number("AREAIMO", Decimal(120));
      wa.replace_text("UNIDADE", "S");
    }
    ASSERT_TRUE(wa.commit());
  }
  void person(const char* name, int code, const char* cpf) {
    storage::WorkArea& wa = area(23);
    ASSERT_TRUE(wa.append_blank());
    wa.replace_text("NOMEDEPEN", name);
    wa.replace_number("CODIDEPEN", Decimal(code));
    wa.replace_text("CPFHERDE", cpf);
    ASSERT_TRUE(wa.commit());
  }
  // The field of the n-th asset (1 first).
  std::string text(int n, const char* field) {
    storage::WorkArea& wa = area(24);
    wa.go(static_cast<std::uint32_t>(n));
    return TRIM(std::string(wa.get_text(field)));
  }
  int number(int n, const char* field) {
    storage::WorkArea& wa = area(24);
    wa.go(static_cast<std::uint32_t>(n));
    return static_cast<int>(wa.get_number(field).to_long());
  }
  // The share rows of a property.
  std::vector<std::string> shares(int property) {
    std::vector<std::string> out;
    storage::WorkArea& wa = area(40);
    for (storage::DbfStatus st = wa.go_top(); st && !wa.eof(); st = wa.skip())
      if (!wa.deleted() && wa.get_number("REFEREN") == Decimal(property))
        out.push_back(TRIM(std::string(wa.get_text("NOMEDEPEN"))) + "/" + TRIM(std::string(wa.get_text("CPFHERDE"))) +
                      "/" + TRIM(std::string(wa.get_text("CPF"))));
    return out;
  }

  void run(int list, const items::CatalogueContext& ctx, const std::string& script, bool use_up = true) {
    ASSERT_TRUE(r.con->append_script(script)) << r.con->script_error();
    ed.EDITA(items::catalogue_list(list, ctx));
    if (use_up) EXPECT_FALSE(r.con->script_exhausted()) << r.con->exhausted_message();
  }
  bool shown(const std::string& line) const {
    for (const auto& b : r.boxes)
      for (const auto& l : b)
        if (l == line) return true;
    return false;
  }
};

// The code of an estate's real estate: the assets without a property number
// are numbered after the highest in use, in list order, and the property
// form keeps the address, the city's code and the registry.
TEST_F(ListChecksOverTables, EstateRealEstateIsNumberedAndItsFormStored) {
  install();
  asset(1, 0, 0);
  asset(2, 31, 5);
  asset(3, 31, 0);
  // Code 11 on the first asset; the form: the heirs' flag kept (N), address,
  // number, complement, district, postal code and state (filling their
  // fields moves on), a city beginning "SAO", registered; the form comes
  // back with the registry's fields, Esc ends it.
  run(5, estate,
      "{Right*4}11"
      "{Enter}RUA DAS FLORES{Enter}100{Enter}AP 12{Enter}CENTRO{Enter}01001000SPSAO{Enter}S"
      "{Enter*5}{Enter}{Enter}{Enter}{Enter}300{Enter}S1O OFICIO{Enter}M-123{Enter}L-2{Enter}"
      "{Esc}{Tick}{Esc}");
  EXPECT_EQ(number(1, "I7_6"), 6);
  EXPECT_EQ(number(2, "I7_6"), 5);
  EXPECT_EQ(number(3, "I7_6"), 7);
  EXPECT_EQ(number(1, "I7_5"), 11);
  EXPECT_EQ(text(1, "ENDEIMO"), "RUA DAS FLORES");
  EXPECT_EQ(text(1, "NUMIMO"), "100");
  EXPECT_EQ(text(1, "COMPIMO"), "AP 12");
  EXPECT_EQ(text(1, "BAIRIMO"), "CENTRO");
  EXPECT_EQ(text(1, "CEPIMO"), "01001000");
  EXPECT_EQ(text(1, "UFIMO"), "SP");
  EXPECT_EQ(text(1, "MUNICIMO"), "SAO PAULO");
  EXPECT_EQ(text(1, "CODMIMO"), "7107");
  EXPECT_EQ(text(1, "REGISTRO"), "S");
  EXPECT_EQ(number(1, "AREAIMO"), 300);
  EXPECT_EQ(text(1, "UNIDADE"), "S");
  EXPECT_EQ(text(1, "CARTORIO"), "1O OFICIO");
  EXPECT_EQ(text(1, "MATRICU"), "M-123");
  EXPECT_EQ(text(1, "LIVRORG"), "L-2");
  // Then the code is looked up as in any assets list.
  EXPECT_TRUE(shown("APARTAMENTO"));
}

// An asset typed on the new row is created and numbered after the others.
TEST_F(ListChecksOverTables, NewEstateAssetIsNumbered) {
  install();
  asset(1, 31, 4);
  run(5, estate, "{Down}{Right*4}31{Esc}{Tick}{Esc}{Esc}");
  ASSERT_EQ(area(24).reccount(), 2u);
  EXPECT_EQ(number(2, "I7_6"), 5);
  EXPECT_EQ(number(2, "I7_5"), 31);
  EXPECT_EQ(text(2, "CPF"), "52998224725");
}

// A property that stops being registered: the form is drawn again without
// the registry's fields, and the flag is stored.
TEST_F(ListChecksOverTables, RegistryFieldsLeaveWithTheRegistry) {
  install();
  asset(1, 11, 1, "S");
  // Through the flag, the address, postal code, state and city to the
  // registry flag, turned to N; the script ends while the form waits again.
  run(5, estate, "{Right*4}11{Enter*6}{Enter}{Enter}N", false);
  ASSERT_TRUE(r.con->script_exhausted());
  const std::string& seen = r.con->exhausted_message();
  EXPECT_NE(seen.find("Registrado em cart"), std::string::npos) << seen;
  EXPECT_EQ(seen.find("Matr"), std::string::npos) << seen;
  EXPECT_EQ(seen.find("1O CARTORIO"), std::string::npos) << seen;
  EXPECT_EQ(text(1, "REGISTRO"), "N");
  EXPECT_EQ(text(1, "MUNICIMO"), "SAO PAULO");
}

// "S" for the heirs' shares with two heirs registered: one share row per
// heir, created once; the list of the shares opens each time.
TEST_F(ListChecksOverTables, HeirsSharesCreatedOnce) {
  install();
  person("FILHO", 21, "");
  person("HERDEIRO UM", 100, "111.111.111-11");
  person("HERDEIRA DOIS", 100, "22.222.222/0001-22");
  asset(1, 31, 0);
  // A vehicle: the form has the flag only; S opens the shares (Esc leaves
  // them), the flag is the form's last field so the form starts again (Esc
  // ends it). A window closed drops the keys typed ahead: a tick after each.
  run(5, estate, "{Right*4}31S{Esc}{Tick}{Esc}{Tick}{Esc}");
  const std::vector<std::string> expected = {"HERDEIRO UM/111.111.111-11/52998224725",
                                             "HERDEIRA DOIS/22.222.222/0001-22/52998224725"};
  EXPECT_EQ(shares(1), expected);
  EXPECT_EQ(number(1, "I7_6"), 1);
  run(5, estate, "{Right*4}31S{Esc}{Tick}{Esc}{Tick}{Esc}");
  EXPECT_EQ(shares(1), expected);
  EXPECT_FALSE(shown("Cadastre antes os nomes e CPF/CNPJ dos herdeiros"));
}

TEST_F(ListChecksOverTables, HeirsSharesNeedHeirs) {
  install();
  person("FILHO", 21, "");
  asset(1, 31, 0);
  run(5, estate, "{Right*4}31S{Esc}{Tick}{Esc}");
  EXPECT_TRUE(shown("Cadastre antes os nomes e CPF/CNPJ dos herdeiros"));
  EXPECT_TRUE(shares(1).empty());
}

// Ctrl+Enter on the maintenance costs of the balance: an empty expenses
// list is filled from the assets first (a tenth of the year-end value, a
// month), one with rows is left as it is; the year's cost is then 12 months.
TEST_F(ListChecksOverTables, MaintenanceExpensesFilledWhenEmpty) {
  storage::WorkArea& assets = area(24);
  asset(1, 11, 0);
  assets.go(1);
  assets.replace_number("I7_4", Decimal(120000));
  assets.commit();
  asset(2, 31, 0);  // no expense description for its code
  assets.go(2);
  assets.replace_number("I7_4", Decimal(50000));
  assets.commit();
  const FormAction& open = form_actions().at("MANUTENCAO");
  FormInput in{r.ctx, r.rec, r.rec};
  ASSERT_TRUE(r.con->append_script("{Esc}"));
  ASSERT_TRUE(open(in));
  storage::WorkArea& expenses = area(30);
  ASSERT_EQ(expenses.reccount(), 1u);
  expenses.go(1);
  EXPECT_EQ(expenses.get_number("CODDESP"), Decimal(11));
  EXPECT_EQ(TRIM(std::string(expenses.get_text("DESCDESP"))), "CONDOMINIO");
  EXPECT_EQ(TRIM(std::string(expenses.get_text("DESCRITEM"))), "BEM 1");
  EXPECT_EQ(expenses.get_number("VALODESP"), Decimal(1000));
  EXPECT_EQ(r.rec.number("DESPNAO"), Decimal(12000));
  // A list with rows (the operator's own value) is not rebuilt.
  expenses.replace_number("VALODESP", Decimal(250));
  expenses.commit();
  ASSERT_TRUE(r.con->append_script("{Esc}"));
  ASSERT_TRUE(open(in));
  EXPECT_EQ(expenses.reccount(), 1u);
  EXPECT_EQ(r.rec.number("DESPNAO"), Decimal(3000));
  EXPECT_FALSE(r.con->script_exhausted()) << r.con->exhausted_message();
}

// The condition box of a rural property opens under the cell, or 6 rows
// above it when the cell is below row 18.
TEST_F(ListChecksOverTables, ConditionBoxBesideTheCursor) {
  std::vector<ChoiceBox> boxes;
  lookups.pick = [&boxes](const ChoiceBox& b) {
    boxes.push_back(b);
    return std::optional<char>('2');
  };
  install();
  storage::WorkArea& wa = area(36);
  for (int n = 0; n < 16; ++n) {
    ASSERT_TRUE(wa.append_blank());
    wa.replace_text("ATV_BRASIL", "S");
    wa.replace_number("I2R_07", Decimal(10));
    ASSERT_TRUE(wa.commit());
  }
  run(34, {}, "{Right*2}0{Esc}");
  run(34, {}, "{Right*2}{Down*15}0{Esc}");
  ASSERT_EQ(boxes.size(), 2u);
  const int first_row = boxes[0].row - 1;  // the first data row: the box under it
  EXPECT_GE(first_row, 4);
  EXPECT_LE(first_row, 6);
  EXPECT_EQ(boxes[0].col, 20);
  EXPECT_EQ(boxes[1].row, first_row + 15 - 6);
  wa.go(1);
  EXPECT_EQ(wa.get_number("I2R_05"), Decimal(2));
  wa.go(16);
  EXPECT_EQ(wa.get_number("I2R_05"), Decimal(2));
}

// A sale or purchase of a rural asset offered to the cash book: yes opens
// receipts for a sale, expenses for a purchase, on the latest month of the
// book (December of 2013 when the book is empty and the season is 2014); no
// opens nothing; with the months typed as totals nothing is asked.
TEST_F(ListChecksOverTables, RuralAssetSituationOfferedToTheCashBook) {
  std::vector<std::pair<int, char>> opened;
  lookups.cash_book = [&opened](int month, char kind) { opened.emplace_back(month, kind); };
  install();
  storage::WorkArea& wa = area(37);
  ASSERT_TRUE(wa.append_blank());
  wa.replace_text("ATV_BRASIL", "S");
  ASSERT_TRUE(wa.commit());
  r.rec.set_logical("SO_TOTAL", false);
  r.answers = {true};
  run(35, {}, "{Right*4}1{Esc}");
  ASSERT_EQ(r.questions.size(), 1u);
  EXPECT_EQ(r.questions[0], std::vector<std::string>{"Lança essa Alienação a vista no livro caixa?"_cp.str()});
  EXPECT_EQ(opened, (std::vector<std::pair<int, char>>{{12, 'C'}}));
  storage::WorkArea& book = area(39);
  ASSERT_TRUE(book.append_blank());
  book.replace_date("DT_LC", Date::ymd(2013, 5, 10));
  ASSERT_TRUE(book.commit());
  r.answers = {true};
  run(35, {}, "{Right*4}4{Esc}");
  EXPECT_EQ(r.questions.back(), std::vector<std::string>{"Lança essa Aquisição a prazo no livro caixa?"_cp.str()});
  EXPECT_EQ(opened.back(), (std::pair<int, char>{5, 'D'}));
  r.answers = {false};
  run(35, {}, "{Right*4}2{Esc}");
  EXPECT_EQ(r.questions.size(), 3u);
  EXPECT_EQ(opened.size(), 2u);
  wa.go(1);
  EXPECT_EQ(wa.get_number("I8R_4"), Decimal(2));
  r.rec.set_logical("SO_TOTAL", true);
  run(35, {}, "{Right*4}3{Esc}");
  EXPECT_EQ(r.questions.size(), 3u);
  EXPECT_EQ(opened.size(), 2u);
}

}  // namespace
}  // namespace tx::entry
