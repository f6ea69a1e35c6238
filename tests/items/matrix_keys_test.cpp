// Cells too large for their picture, the calculator, the declaration's keys
// and the carnê-leão and rural sheets' own keys in the matrix editor.
#include "items_fixture.hpp"

#include "base/codepage.hpp"
#include "base/picture.hpp"
#include "items/matrix_sheets.hpp"
#include "items/monthly_window.hpp"
#include "platform/keys.hpp"

using namespace tx;
using namespace tx::items;
using namespace tx::items::test;

namespace {

constexpr const char* kCell = "@Ez 9999,999.99";

using MatrixKeysTest = ShownFixture;

// A two-column sheet of twelve months and a total (as the rural months).
Matrix sheet(int columns = 2) {
  Matrix m;
  for (int c = 1; c <= columns; ++c) {
    m.headings.push_back("Col" + std::to_string(c));
    m.pictures.push_back(kCell);
  }
  for (int r = 1; r <= 13; ++r) m.rows.emplace_back(static_cast<std::size_t>(columns), std::string(15, ' '));
  return m;
}

}  // namespace

TEST(MatrixCells, ANumberTooLargeIsRefusedNeverKeptAsAsterisks) {
  struct Case { const char* value; bool fits; };
  const Case cases[] = {{"9999999.99", true}, {"-999999.99", true}, {"10000000", false},
                        {"9999999.995", false}, {"-9999999.99", false}};
  for (const auto& c : cases) {
    Matrix m = sheet(1);
    m.set_number(1, 1, Decimal(5));
    EXPECT_EQ(m.set_number(1, 1, Decimal::val(c.value)), c.fits) << c.value;
    if (c.fits) {
      EXPECT_EQ(m.number(1, 1), Decimal::val(c.value)) << c.value;
      EXPECT_TRUE(m.refused.empty());
    } else {
      EXPECT_EQ(m.number(1, 1), Decimal(5)) << c.value;  // unchanged
      EXPECT_EQ(m.refused, "Valor grande demais para a célula: o máximo é 9999.999,99."_cp.str());
    }
  }
  // A cell that holds asterisks is not a number, and never 0.
  Matrix m = sheet(1);
  m.set(1, 1, TRANSFORM(Decimal(123456789), kCell));
  EXPECT_FALSE(m.number(1, 1).has_value());
  m.set(1, 1, "");
  EXPECT_EQ(m.number(1, 1), Decimal(0));
}

TEST_F(MatrixKeysTest, AnEditWhoseTotalDoesNotFitIsUndoneWithTheMessage) {
  MonthRate rate = [](int) { return Decimal(0); };
  std::array<Decimal, 12> amounts{};
  amounts[0] = Decimal(9000000);
  Matrix m = monthly_matrix(amounts, rate);
  ASSERT_TRUE(m.refused.empty());
  // February 1.500.000 would make a total of 10.500.000; March 500.000 fits.
  run_matrix(m, monthly_descriptor(rate), "{Down}1500000{Enter}{Tick}{Enter}{Tick}{Left}{Down}500000{Enter}{Tick}{Esc}");
  EXPECT_EQ(m.number(2, 2), Decimal(0));
  EXPECT_EQ(m.number(3, 2), Decimal(500000));
  EXPECT_EQ(m.number(13, 2), Decimal(9500000));
  EXPECT_TRUE(m.refused.empty());
  EXPECT_TRUE(saw("Valor grande demais para a célula"));
}

TEST_F(MatrixKeysTest, MonthsTooLargeForTheWindowKeepTheRowAsItWas) {
  storage::WorkArea& wa = open(5, numbered_fields());
  add(wa, 1, "GRANDE", 10);
  wa.go(1);
  wa.replace_number("VALOR", Decimal::val("15000000"));
  wa.replace_number("VAL01", Decimal::val("15000000"));
  wa.commit();
  ListDescriptor list = numbered_list();
  ASSERT_TRUE(con->append_script("{Right*2}{Alt-U}{Tick}{Enter}{Tick}{Esc}"));
  ed.EDITA(list);
  EXPECT_EQ(con->events_left(), 0u);
  wa.go(1);
  EXPECT_EQ(wa.get_number("VALOR"), Decimal(15000000));
  EXPECT_EQ(wa.get_number("VAL01"), Decimal(15000000));
  EXPECT_TRUE(saw("Valor grande demais para a célula: o máximo é 9999.999,99."));
}

TEST_F(MatrixKeysTest, AltSPutsTheCalculatorsResultIntoACellThatMayBeEdited) {
  std::vector<Decimal> results = {Decimal::val("12.345"), Decimal(99999999), Decimal(7)};
  std::size_t next = 0;
  ed.calculator = [&](Decimal& r) {
    r = results[next++];
    return true;
  };
  MonthRate rate = [](int) { return Decimal(2); };
  Matrix m = monthly_matrix({}, rate);
  MatrixDescriptor d = monthly_descriptor(rate);
  // January (rounded, its dollars recomputed), February (too large), the total row (refused).
  run_matrix(m, d, "{Alt-S}{Down}{Alt-S}{Tick}{Enter}{Tick}{Ctrl-PgDn}{Alt-S}{Tick}{Enter}{Tick}{Esc}");
  EXPECT_EQ(next, 3u);
  EXPECT_EQ(m.number(1, 2), Decimal::val("12.35"));
  EXPECT_EQ(m.number(1, 3), Decimal::val("6.17"));
  EXPECT_EQ(m.number(2, 2), Decimal(0));
  EXPECT_EQ(m.number(13, 2), Decimal::val("12.35"));
  EXPECT_TRUE(saw("Valor grande demais para a célula"));
  EXPECT_TRUE(saw("Não é permitido inserir valor nesse campo."));
  // Without the capability Alt-S does nothing.
  d.calculator = false;
  run_matrix(m, d, "{Alt-S}{Esc}");
  EXPECT_EQ(next, 3u);
}

TEST_F(MatrixKeysTest, DeclarationKeysSaveToggleTheClockAndLeave) {
  int saves = 0, clocks = 0, bound = 0;
  screen.set_key(key::Alt('T'), [&] { ++bound; });
  Matrix m = monthly_matrix({}, {});
  // No declaration open: the keys are the screen's (Alt-T's binding runs).
  run_matrix(m, monthly_descriptor({}), "{Alt-W}{Alt-H}{Alt-T}{Esc}");
  EXPECT_EQ(bound, 1);
  EXPECT_EQ(ed.ULTTECLA, key::kEsc);
  ed.declaration = ItemEditor::Declaration{[&] { ++saves; }, [&] { ++clocks; }};
  run_matrix(m, monthly_descriptor({}), "{Alt-W}{Alt-H}{Alt-H}{Alt-T}");
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(clocks, 2);
  EXPECT_EQ(bound, 1);  // put aside while the matrix ran ...
  EXPECT_EQ(ed.ULTTECLA, key::Alt('T'));
  EXPECT_TRUE(ed.TECLAMUDA);
  ASSERT_NE(screen.key_binding(key::Alt('T')), nullptr);  // ... and given back
  // The next matrix is not left at once.
  run_matrix(m, monthly_descriptor({}), "{Esc}");
  EXPECT_EQ(ed.ULTTECLA, key::kEsc);
}

TEST_F(MatrixKeysTest, AltTInAWindowOpenedFromAListEndsBoth) {
  open(5, numbered_fields());
  int clocks = 0;
  ed.declaration = ItemEditor::Declaration{{}, [&] { ++clocks; }};
  ListDescriptor list = numbered_list();
  ASSERT_TRUE(con->append_script("{Right*2}{Alt-U}{Alt-H}{Alt-T}"));
  ed.EDITA(list);
  EXPECT_EQ(con->events_left(), 0u);
  EXPECT_EQ(clocks, 1);
  EXPECT_EQ(ed.ULTTECLA, key::Alt('T'));
  EXPECT_TRUE(ed.TECLAMUDA);
  EXPECT_FALSE(ed.leaving_declaration());
}

TEST(CarneLeaoSheet, EnterOpensTheDetailListByFillModeAndColumn) {
  struct Case { int mode, row, col, code; char kind; };
  const Case cases[] = {
      {1, 1, 2, 17, 'F'}, {1, 5, 3, 17, 'E'}, {1, 12, 4, 17, 'L'}, {1, 3, 5, 17, 'P'}, {1, 3, 6, 17, 'I'},
      {1, 3, 7, 0, 0},    {1, 13, 2, 0, 0},   {1, 3, 1, 0, 0},
      {3, 1, 2, 18, 'F'}, {3, 1, 3, 0, 0},    {3, 1, 4, 18, 'L'}, {3, 1, 5, 24, 'P'}, {3, 12, 6, 24, 'I'},
      {3, 13, 5, 0, 0},   {3, 1, 7, 0, 0},
      // Modes 2 and 4 type the sheet: nothing opens, not even from the totals row.
      {2, 1, 2, 0, 0},    {2, 1, 5, 0, 0},    {2, 13, 5, 0, 0},   {2, 13, 6, 0, 0},   {2, 13, 4, 0, 0},
      {4, 1, 2, 0, 0},    {4, 13, 5, 0, 0},
  };
  for (const auto& c : cases) {
    DetailList d = carne_leao_detail(c.mode, c.row, c.col);
    EXPECT_EQ(d.code, c.code) << c.mode << " " << c.row << "," << c.col;
    if (c.code) EXPECT_EQ(d.kind, c.kind) << c.mode << " " << c.row << "," << c.col;
    // Only the abroad column in the cash-book mode is refused with a message.
    EXPECT_EQ(d.refused.empty(), !(c.mode == 3 && c.col == 3 && c.row <= 12)) << c.mode << " " << c.col;
  }
  EXPECT_EQ(carne_leao_detail(3, 4, 3).refused, abroad_in_mode_1());
  EXPECT_EQ(abroad_in_mode_1()[0], "Rendimentos do exterior deve ser preenchido");
}

// A dependant's sheet in the cash-book mode: the social security column
// opens the totals list (24) over that dependant's items only, and a new
// item is that dependant's; the abroad column shows why nothing opens.
TEST_F(MatrixKeysTest, CarneLeaoDetailListsKeepToTheSheetsPerson) {
  std::vector<storage::FieldDef> fields = {{"CPF", 'C', 11, 0}, {"I1_1", 'C', 1, 0}, {"I1_2", 'C', 40, 0},
                                           {"I1_3", 'C', 18, 0}, {"I1_4", 'N', 12, 2}, {"I1_8", 'C', 11, 0},
                                           {"I1_11", 'C', 1, 0}, {"TIPOCR", 'C', 1, 0}, {"DT_LC", 'D', 8, 0}};
  for (int m = 1; m <= 12; ++m) fields.push_back({std::string("I1_4") + (m < 10 ? "0" : "") + std::to_string(m), 'N', 12, 2});
  storage::WorkArea& wa = open(working(2), fields);
  auto item = [&](const char* holder, const char* cpf, const char* value) {
    ASSERT_TRUE(wa.append_blank());
    wa.replace_text("I1_1", "P");
    wa.replace_text("I1_11", holder);
    wa.replace_text("I1_8", cpf);
    wa.replace_number("I1_4", Decimal::val(value));
    wa.commit();
  };
  item("S", "", "111");           // the titular's
  item("N", "52998224725", "222");  // the dependant's
  CarneLeaoSheet s;
  s.mode = 3;
  s.person.dependants = true;
  s.person.dependant_cpf = "52998224725";
  int details = 0;
  s.after_details = [&](Matrix&) { ++details; };
  Matrix m = sheet(8);
  // Column 5 (social security): Alt-M copies the only row's total; on the
  // append row below, 50 makes a new item.
  run_matrix(m, carne_leao_sheet(ed, s), "{Right*3}{Enter}{Tick}{Alt-M}{Down}50{Enter}{Tick}{Esc}{Tick}{Esc}");
  EXPECT_EQ(details, 1);
  ASSERT_TRUE(std::holds_alternative<Decimal>(ed.CLIPTEX));
  EXPECT_EQ(std::get<Decimal>(ed.CLIPTEX), Decimal(222));
  ASSERT_EQ(wa.reccount(), 3u);
  wa.go(3);
  EXPECT_EQ(wa.trimmed("I1_1"), "P");
  EXPECT_EQ(wa.trimmed("I1_11"), "N");
  EXPECT_EQ(wa.trimmed("I1_8"), "52998224725");
  EXPECT_EQ(wa.get_number("I1_4"), Decimal(50));
  // Column 3 (abroad): the message, no list.
  seen.clear();
  run_matrix(m, carne_leao_sheet(ed, s), "{Right}{Enter}{Tick}{Enter}{Tick}{Esc}");
  EXPECT_EQ(details, 1);
  EXPECT_TRUE(saw("Rendimentos do exterior deve ser preenchido"));
  EXPECT_EQ(wa.reccount(), 3u);
}

TEST_F(MatrixKeysTest, CarneLeaoEnterOpensThePersonsItemsAndRecomputesTheSheet) {
  std::vector<storage::FieldDef> fields = {{"CPF", 'C', 11, 0}, {"I1_1", 'C', 1, 0}, {"I1_2", 'C', 40, 0},
                                           {"I1_4", 'N', 12, 2}, {"I1_8", 'C', 11, 0}, {"I1_11", 'C', 1, 0}};
  for (int m = 1; m <= 12; ++m) fields.push_back({std::string("I1_4") + (m < 10 ? "0" : "") + std::to_string(m), 'N', 12, 2});
  storage::WorkArea& wa = open(working(2), fields);
  int recomputed = 0;
  CarneLeaoSheet s;
  s.mode = 1;
  s.after_details = [&](Matrix& m) {
    ++recomputed;
    m.set_number(1, 3, Decimal(42));
  };
  Matrix m = sheet(8);
  // Mode 1: Enter on January's "Exterior" opens the abroad items; a payer is typed.
  run_matrix(m, carne_leao_sheet(ed, s), "{Right}{Enter}{Tick}{Left}FONTE X{Enter}{Esc}{Tick}{Esc}");
  EXPECT_EQ(recomputed, 1);
  ASSERT_EQ(wa.reccount(), 1u);
  wa.go(1);
  EXPECT_EQ(wa.trimmed("I1_1"), "E");
  EXPECT_EQ(wa.trimmed("I1_11"), "S");
  EXPECT_EQ(wa.trimmed("I1_2"), "FONTE X");
  EXPECT_EQ(m.number(1, 3), Decimal(42));
  // Mode 4: Enter edits the cell; End beyond column 5 is ignored; Enter
  // after column 6 goes on with the next month's column 2.
  s.mode = 4;
  run_matrix(m, carne_leao_sheet(ed, s),
             "{Enter}{Tick}300{Enter}{Tick}{Right*3}{End}{Left}5{Enter}{Tick}6{Enter}{Tick}7{Enter}{Tick}{Esc}");
  EXPECT_EQ(recomputed, 1);
  EXPECT_EQ(m.number(1, 2), Decimal(300));
  EXPECT_EQ(m.number(1, 5), Decimal(5));
  EXPECT_EQ(m.number(1, 6), Decimal(6));
  EXPECT_EQ(m.number(2, 2), Decimal(7));
}

TEST_F(MatrixKeysTest, RuralEnterOpensTheMonthsCashBookUnlessTotalsOnly) {
  bool totals_only = false;
  int before = 0, after = 0;
  RuralSheet s;
  s.totals_only = [&] { return totals_only; };
  s.before_cash_book = [&](Matrix&) { ++before; };
  s.after_cash_book = [&](Matrix&) { ++after; };
  Matrix m = sheet(4);
  // Right reaches the expenses column and no further; Ctrl-End never moves.
  run_matrix(m, rural_sheet(ed, s), "{Down*2}{Enter}{Right}{Right}{Ctrl-End}{Enter}{Esc}");
  EXPECT_EQ(before, 2);
  EXPECT_EQ(after, 2);
  totals_only = true;
  run_matrix(m, rural_sheet(ed, s), "{Right}{Enter}{Tick}250{Enter}{Tick}{Esc}");
  EXPECT_EQ(before, 2);
  EXPECT_EQ(m.number(1, 2), Decimal(250));
}

// Enter on a month opens the cash book of the column's kind on that month's
// first entry (Alt-M there copies its date); a month with no entry of that
// kind opens at the top.
TEST_F(MatrixKeysTest, RuralEnterOpensTheCashBookAtTheMonthOfTheColumnsKind) {
  storage::WorkArea& wa = open(working(19), {{"CPF", 'C', 11, 0}, {"ATV_BRASIL", 'C', 1, 0}, {"DT_LC", 'D', 8, 0},
                                             {"DESCR", 'C', 41, 0}, {"VALOR", 'N', 14, 2}, {"NROIMO", 'N', 2, 0},
                                             {"TIPOCR", 'C', 1, 0}, {"TEMITR", 'C', 1, 0}});
  const struct { int month, day; const char* kind; } entries[] = {
      {1, 10, "C"}, {3, 5, "D"}, {2, 15, "C"}, {3, 20, "C"}, {3, 25, "C"}, {5, 2, "D"}};
  for (const auto& e : entries) {
    ASSERT_TRUE(wa.append_blank());
    wa.replace_date("DT_LC", Date::ymd(2013, e.month, e.day));
    wa.replace_text("TIPOCR", e.kind);
    wa.replace_number("VALOR", Decimal(100));
    wa.commit();
  }
  RuralSheet s;
  s.totals_only = [] { return false; };
  struct Case { const char* keys; Date date; };
  const Case cases[] = {
      {"{Down*2}{Enter}", Date::ymd(2013, 3, 20)},           // March receipts
      {"{Down*2}{Right}{Enter}", Date::ymd(2013, 3, 5)},     // March expenses
      {"{Down*4}{Right}{Enter}", Date::ymd(2013, 5, 2)},     // May expenses
      {"{Down*3}{Enter}", Date::ymd(2013, 1, 10)},           // no receipt in April: the top
  };
  for (const auto& c : cases) {
    ed.CLIPTEX = std::string();
    Matrix m = sheet(2);
    run_matrix(m, rural_sheet(ed, s), std::string(c.keys) + "{Tick}{Alt-M}{Esc}{Tick}{Esc}");
    ASSERT_TRUE(std::holds_alternative<Date>(ed.CLIPTEX)) << c.keys;
    EXPECT_EQ(std::get<Date>(ed.CLIPTEX), c.date) << c.keys;
  }
  // The cash book is left as the sheet had it: no filter, every entry.
  EXPECT_TRUE(wa.filter_text().empty());
}
