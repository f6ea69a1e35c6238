// The carnê-leão sheet of screen 2 driven by keys on the headless console:
// what is typed is computed month by month, lands in the record and in the
// monthly working copy (area 32), and a month that does not fit is refused.
#include <cstdio>
#include <map>

#include "sheet_rig.hpp"
#include "declaration_fixture.hpp"
#include "entry/forms/form_catalogue.hpp"
#include "entry/forms/form_run.hpp"
#include "tax/carne_leao_sheet.hpp"
#include "tax/rural_result.hpp"
#include "tax/selic.hpp"

using namespace tx;
using namespace tx::entry;
using namespace tx::entry::testing;

// January 3000.00 from individuals: base 3000.00, tax 3000 x 15 % - 320.60
// = 129.40, shown in "L. Devido", kept in the record and in the titular's row
// of area 32, and (paid 0 < due) counted into the annual carnê-leão I13_29.
TEST(CarneLeaoScreen, AMonthTypedIsTaxedAndKeptInTheRecordAndTheWorkingCopy) {
  SheetRig r;
  EXPECT_EQ(r.run(21, "3000{Enter}{Tick}{Esc}"), key::kEsc);
  EXPECT_GE(r.recomputed, 1);
  EXPECT_EQ(r.rec.number("I2_101"), D("3000"));
  EXPECT_EQ(r.rec.number("I2_601"), D("129.40"));
  EXPECT_EQ(r.rec.number("I2_113"), D("3000"));
  EXPECT_EQ(r.monthly("", "I2_101"), D("3000"));
  EXPECT_EQ(r.monthly("", "I2_601"), D("129.40"));
  EXPECT_EQ(r.rec.number("I13_29"), D("129.40"));
  EXPECT_EQ(r.rec.number("I13_03"), D("3000"));
  EXPECT_TRUE(r.saw("129,40"));
  EXPECT_TRUE(r.saw("Rendimento do Titular"));
  EXPECT_TRUE(r.boxes.empty());
}

// A dependant's sheet: chosen by CPF, its row created in area 32 when the
// sheet opens, the month taxed there and counted into I13_30; the titular's
// months in the record stay untouched.
TEST(CarneLeaoScreen, ADependantsSheetIsKeptInTheDependantsRow) {
  SheetRig r;
  r.add_dependant(kDependant, "MARIA");
  EXPECT_EQ(r.run(22, "{Tick}{Enter}{Tick}{Down}3000{Enter}{Tick}{Esc}"), key::kEsc);
  EXPECT_EQ(r.monthly(kDependant, "I2_102"), D("3000"));
  EXPECT_EQ(r.monthly(kDependant, "I2_602"), D("129.40"));
  EXPECT_EQ(r.rec.number("I2_102"), Decimal(0));
  EXPECT_EQ(r.rec.number("I13_30"), D("129.40"));
  EXPECT_EQ(r.rec.number("I13_04"), D("3000"));
  EXPECT_TRUE(r.saw(kDependant));
}

// No dependant with a CPF: item 22 goes back at once.
TEST(CarneLeaoScreen, NoDependantToChooseGoesBack) {
  SheetRig r;
  EXPECT_EQ(r.run(22, ""), key::kEsc);
  EXPECT_FALSE(r.monthly("", "I2_101").has_value());
}

// January 9,000,000.00: February 1,500,000.00 would make a column total the
// cell cannot hold - refused with the message, nothing stored; March
// 500,000.00 fits and is taxed.
TEST(CarneLeaoScreen, AMonthWhoseTotalDoesNotFitIsRefusedWithTheMessage) {
  SheetRig r;
  r.rec.set_number("I2_101", D("9000000"));
  r.run(21, "{Down}1500000{Enter}{Tick}{Enter}{Tick}{Left}{Down}500000{Enter}{Tick}{Esc}");
  EXPECT_TRUE(r.saw("Valor grande demais para a célula"));
  EXPECT_EQ(r.rec.number("I2_102"), Decimal(0));
  EXPECT_EQ(r.monthly("", "I2_102"), Decimal(0));
  EXPECT_EQ(r.rec.number("I2_103"), D("500000"));
  EXPECT_EQ(r.rec.number("I2_113"), D("9500000"));
  EXPECT_EQ(r.monthly("", "I2_113"), D("9500000"));
}

// Alt-A moves the fill mode on with its explanation; Alt-N switches what the
// annual tax counts, with its warning. Paid 100 and due 129.40 in January
// count 129.40, then (only the paid) 100.
TEST(CarneLeaoScreen, TheModeAndThePaidSwitchAreKeptAndRecomputed) {
  SheetRig r;
  r.run(21, "3000{Enter}{Tick}{Right*3}100{Enter}{Tick}{Esc}");
  EXPECT_EQ(r.rec.number("I13_29"), D("129.40"));
  r.run(21, "{Alt-N}{Tick}{Esc}");
  EXPECT_TRUE(r.rec.logical("SO_REC"));
  EXPECT_EQ(r.rec.number("I13_29"), D("100"));
  r.run(21, "{Alt-A}{Tick}{Esc}");
  EXPECT_EQ(r.rec.integer("CAL_AUTO"), 3);
  ASSERT_EQ(r.boxes.size(), 2u);
  EXPECT_EQ(r.boxes[0], tax::leao::aviso_so_rec(true));
  EXPECT_EQ(r.boxes[1], tax::leao::explicacao_modo(3));
}

namespace {

// The titular's variable-income rows of a kind in area 27: row number ->
// January's value.
std::map<int, Decimal> rvar_january(storage::Tables& t, const char* kind) {
  std::map<int, Decimal> out;
  storage::WorkArea& wa = t.area(27);
  for (wa.go_top(); !wa.eof(); wa.skip())
    if (!wa.deleted() && wa.get_number("TIPO_BEM") == Decimal(4) && wa.trimmed("DAY_TRADE") == kind &&
        wa.trimmed("CPF_DEPE").empty())
      out[static_cast<int>(wa.get_number("RVAR_NRO").to_long())] = wa.get_number("REC_MES01");
  return out;
}

}  // namespace

// Common operations: a gain of 10,000.00 in January on shares is the month's
// result (row 14), the base (16), 15 % tax 1,500.00 (18), the total due (20)
// and the tax to pay (27); each non-zero row is a record of table 07 and the
// declaration gets the year's net gain.
TEST(RvarScreen, AMonthTypedIsRecomputedAndSavedIntoTable07) {
  SheetRig r;
  EXPECT_EQ(r.run_rvar(91, "10000{Enter}{Tick}{Esc}"), key::kEsc);
  const std::map<int, Decimal> want = {{1, D("10000")}, {14, D("10000")}, {16, D("10000")},
                                       {18, D("1500")}, {20, D("1500")},   {27, D("1500")}};
  EXPECT_EQ(rvar_january(r.t, "1"), want);
  EXPECT_TRUE(r.saw("1.500,00"));
  EXPECT_GE(r.recomputed, 1);
  EXPECT_EQ(r.rec.number("LUCRRVA"), D("10000"));
}

// The tax to pay (row 27) is computed: refused with the message before the input opens; a month
// whose recomputation no longer fits a cell is refused and nothing of it is
// stored.
TEST(RvarScreen, ComputedRowsAndValuesTooLargeAreRefused) {
  SheetRig r;
  r.run_rvar(91, "{Down*26}5{Tick}{Enter}{Tick}{Esc}");
  EXPECT_TRUE(r.saw("Não é permitido inserir valor nesse campo."));
  EXPECT_TRUE(rvar_january(r.t, "1").empty());
  r.seen.clear();
  r.run_rvar(91, "900000000{Enter}{Tick}{Left}{Down}200000000{Enter}{Tick}{Enter}{Tick}{Esc}");
  EXPECT_TRUE(r.saw("Valor grande demais para a célula"));
  const std::map<int, Decimal> rows = rvar_january(r.t, "1");
  EXPECT_EQ(rows.at(1), D("900000000"));
  EXPECT_EQ(rows.count(2), 0u);
  EXPECT_EQ(rows.at(14), D("900000000"));
}

// Rural months typed as totals: January's receipts and expenses are kept in
// the record and give the year's totals; a month that would make a total too
// large for its cell is refused with the message and not kept.
TEST(RuralMonthsScreen, TypedMonthsAreKeptAndTotalledTooLargeRefused) {
  SheetRig r;
  r.rec.set_text("TEMRURAL", "S");
  r.rec.set_text("ATV_BRASIL", "S");
  r.rec.set_logical("SO_TOTAL", true);
  EXPECT_EQ(r.run_rural("10000{Enter}{Tick}4000{Enter}{Tick}{Esc}"), key::kEsc);
  EXPECT_EQ(r.rec.number("I3_01OR"), D("10000"));
  EXPECT_EQ(r.rec.number("I3_01OD"), D("4000"));
  EXPECT_EQ(r.rec.number("I4R_01"), D("10000"));
  EXPECT_EQ(r.rec.number("I4R_02"), D("4000"));
  EXPECT_TRUE(r.saw("10.000,00"));
  r.seen.clear();
  r.run_rural("{Down}999999999{Enter}{Tick}{Enter}{Tick}{Esc}");
  EXPECT_TRUE(r.saw("Valor grande demais para a célula"));
  EXPECT_EQ(r.rec.number("I3_02OR"), Decimal(0));
  EXPECT_EQ(r.rec.number("I4R_01"), D("10000"));
}

// The months' panel is drawn over a clean background: nothing of the
// screen left behind it shows between the month names and the cells.
TEST(RuralMonthsScreen, ThePanelHidesWhatWasOnTheScreenBehindIt) {
  SheetRig r;
  r.rec.set_text("TEMRURAL", "S");
  r.rec.set_text("ATV_BRASIL", "S");
  r.rec.set_logical("SO_TOTAL", true);
  r.con->fill(platform::kScreenTop, 0, platform::kScreenTop + 22, platform::kCols - 1, '#', 7);
  r.run_rural("{Esc}");
  for (int row = 2; row <= 20; ++row)
    for (int col = 20; col <= 61; ++col)
      EXPECT_NE(r.con->get(platform::kScreenTop + row, col).ch, static_cast<std::uint32_t>('#'))
          << "row " << row << " column " << col;
}

// Herd: 10 cattle at the start and 5 bought give a final stock of 15; selling
// 20 would leave it negative - refused with the message, not kept; selling 15
// leaves 0.
TEST(RuralHerdScreen, ACountThatLeavesTheStockNegativeIsRefused) {
  SheetRig r;
  r.rec.set_text("TEMRURAL", "S");
  r.run_herd("10{Enter}{Tick}5{Enter}{Tick}{Right*2}20{Enter}{Tick}{Enter}{Tick}{Esc}");
  EXPECT_TRUE(r.saw("Estoque Final negativo"));
  EXPECT_EQ(r.rec.number("I7_1B"), Decimal(10));
  EXPECT_EQ(r.rec.number("I7_2B"), Decimal(5));
  EXPECT_EQ(r.rec.number("I7_5B"), Decimal(0));
  r.seen.clear();
  r.run_herd("{Right*4}15{Enter}{Tick}{Esc}");
  EXPECT_FALSE(r.saw("Estoque Final negativo"));
  EXPECT_EQ(r.rec.number("I7_5B"), Decimal(15));
}

namespace {

// The rural result form over the rig's record, recomputed by the rural
// bridge as the declaration recomputes; its boxes kept.
int run_rural_result(SheetRig& r, const std::string& script) {
  FormContext f(r.screen);
  f.tables = &r.t;
  f.today = Date::ymd(2014, 3, 10);
  f.recompute = [&r](DeclarationRecord&) { r.s.recompute(); };
  f.box = [&r](const std::vector<std::string>& l) { r.boxes.push_back(l); };
  const FormDef* def = find_form(103);
  EXPECT_NE(def, nullptr);
  if (!def) return 0;
  FormRun run(f, r.rec, *def, 14);
  const int k = r.drive(script, [&] { return run.run(); });
  r.seen += r.con->screen_text();
  return k;
}

}  // namespace

// The result of the year in Brazil from the typed months: the earlier loss,
// the 20 % option and the advances typed on the form, the lines computed.
TEST(RuralResultScreen, TheResultLinesFollowWhatIsTyped) {
  struct Case {
    const char* receipts;
    const char* expenses;
    const char* keys;  // earlier loss, option, advances received, delivered
    const char* compensation, *taxable, *to_carry, *year_loss, *non_taxable;
  };
  const Case cases[] = {
      {"4000", "0", "10000{Enter}N5000{Enter}5000{Enter}", "4000", "0", "6000", "0", "4000"},
      {"0", "3000", "10000{Enter}N{Enter}{Enter}", "0", "0", "13000", "3000", "0"},
      {"5000", "0", "2000{Enter}N{Enter}{Enter}", "2000", "3000", "0", "0", "2000"},
      {"100000", "80000", "{Enter}S{Enter}{Enter}", "0", "20000", "0", "0", "0"},
      {"100000", "105000", "{Enter}S{Enter}{Enter}", "0", "20000", "0", "5000", "0"},
      {"50000", "0", "{Enter}N10000{Enter}4000{Enter}", "0", "50000", "0", "0", "6000"},
      {"50000", "0", "{Enter}N1000{Enter}4000{Enter}", "0", "50000", "0", "0", "0"},
  };
  for (const Case& c : cases) {
    SheetRig r;
    r.rec.set_text("TEMRURAL", "S");
    r.rec.set_text("ATV_BRASIL", "S");
    r.rec.set_text("USAPADRAO", "N");
    r.rec.set_logical("SO_TOTAL", true);
    r.rec.set_number("I3_01OR", D(c.receipts));
    r.rec.set_number("I3_01OD", D(c.expenses));
    // The form repeats from the top after the last field; Esc leaves it.
    EXPECT_EQ(run_rural_result(r, std::string(c.keys) + "{Tick}{Esc}"), key::kEsc) << c.keys;
    EXPECT_EQ(r.rec.number("I4R_05"), D(c.compensation)) << c.keys;
    EXPECT_EQ(r.rec.number("I4R_07"), D(c.taxable)) << c.keys;
    EXPECT_EQ(r.rec.number("I5_08"), D(c.to_carry)) << c.keys;
    EXPECT_EQ(r.rec.number("PREJU_BR"), D(c.year_loss)) << c.keys;
    EXPECT_EQ(r.rec.number("I6_10"), D(c.non_taxable)) << c.keys;
    EXPECT_TRUE(r.saw("APURAÇÃO DO RESULTADO TRIBUTÁVEL")) << c.keys;
    EXPECT_TRUE(r.saw("Receita Bruta Total")) << c.keys;
  }
}

// The 20 % option takes "S" with its warning, "N" quietly, and refuses
// anything else with the message, the cursor staying on it.
TEST(RuralResultScreen, TheOptionIsSOrN) {
  SheetRig r;
  r.rec.set_text("TEMRURAL", "S");
  r.rec.set_text("ATV_BRASIL", "S");
  r.rec.set_text("USAPADRAO", "N");
  r.rec.set_logical("SO_TOTAL", true);
  r.rec.set_number("I3_01OR", D("100000"));
  run_rural_result(r, "{Enter}X{Tick}S{Tick}{Esc}");
  ASSERT_EQ(r.boxes.size(), 2u);
  EXPECT_EQ(r.boxes[0], tax::rural::optou20("X").mensagem);
  EXPECT_EQ(r.boxes[1], tax::rural::optou20("S").mensagem);
  EXPECT_EQ(r.rec.trimmed("OPT_20"), "S");
  EXPECT_EQ(r.rec.number("I4R_07"), D("20000"));
}

// In the simplified model the earlier loss cannot be entered: the first
// thing typed is the option.
TEST(RuralResultScreen, TheSimplifiedModelSkipsTheEarlierLoss) {
  SheetRig r;
  r.rec.set_text("TEMRURAL", "S");
  r.rec.set_text("ATV_BRASIL", "S");
  r.rec.set_text("USAPADRAO", "S");
  r.rec.set_logical("SO_TOTAL", true);
  r.rec.set_number("I3_01OR", D("5000"));
  run_rural_result(r, "S{Tick}{Esc}");
  EXPECT_EQ(r.rec.trimmed("OPT_20"), "S");
  EXPECT_EQ(r.rec.number("I4R_04"), Decimal(0));
  EXPECT_TRUE(r.saw("Prejuízo Anterior (não dispon. c/ dec. simplificada )"));
}

// Abroad: the option is OPT_20E and result I is shown in dollars with the
// rate used.
TEST(RuralResultScreen, AbroadShowsTheDollarLines) {
  SheetRig r;
  r.rec.set_text("TEMRURAL", "S");
  r.rec.set_text("ATV_BRASIL", "N");
  r.rec.set_text("USAPADRAO", "N");
  run_rural_result(r, "{Enter}S{Tick}{Esc}");
  EXPECT_EQ(r.rec.trimmed("OPT_20E"), "S");
  EXPECT_TRUE(r.saw("Resultado I em US$")) << r.seen;
  EXPECT_TRUE(r.saw("Resultado I em R$ (item 02x2,3420)"));  // the default rate
}

namespace {

// Row `row` of the program's screen (0-24) as it is now, one character a
// column (the screen text is UTF-8; box-drawing shows as '?').
std::string screen_row(SheetRig& r, int row) {
  const std::string all = r.con->screen_text();
  std::size_t at = 0;
  for (int i = 0; i < row + platform::kScreenTop && at != std::string::npos; ++i) at = all.find('\n', at) + 1;
  if (at == std::string::npos) return {};
  const std::string utf8 = all.substr(at, all.find('\n', at) - at);
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if ((c & 0xC0) == 0x80) continue;
    if (c == 0xC3 && i + 1 < utf8.size()) out += static_cast<char>(0x40 + static_cast<unsigned char>(utf8[i + 1]));
    else out += c < 0x80 ? static_cast<char>(c) : '?';
  }
  return out;
}

}  // namespace

// Under the sheet: the social security total, the titular's alimony and
// dependant amounts in modes 1 and 3 only, the payment date and the last
// SELIC month of the register, whatever order its rows are in.
TEST(CarneLeaoScreen, TheTotalsLineAndTheLastSelicMonth) {
  SheetRig r;
  const std::vector<tax::TaxaSelic> selic = {{2013, 11, D("0.72")}, {2014, 1, D("0.85")}, {2013, 12, D("0.79")}};
  r.s.selic = &selic;
  r.rec.set_number("CARNEINSS", D("1500"));
  r.rec.set_number("PENSAOM", D("2400"));
  r.rec.set_number("NTOTDEP", D("171.97"));
  r.rec.set_date("DF_PAGTO", Date::ymd(2014, 3, 31));
  r.run(21, "{Tick}{Esc}");
  std::string row22 = screen_row(r, 22);
  EXPECT_EQ(row22.substr(0, 12), "Totais: INSS");
  EXPECT_EQ(row22.substr(13, 10), "  1.500,00");
  EXPECT_EQ(row22.substr(32, 10), "          ") << row22;  // mode 2: no alimony nor dependants
  EXPECT_EQ(row22.substr(68, 10), "31/03/2014");
  EXPECT_EQ(screen_row(r, 23).substr(58, 21), "Ultima Selic 01/2014 ");

  r.rec.set_number("CAL_AUTO", Decimal(1));
  r.run(21, "{Tick}{Esc}");
  row22 = screen_row(r, 22);
  EXPECT_EQ(row22.substr(32, 10), "  2.400,00") << row22;
  EXPECT_EQ(row22.substr(56, 10), "    171,97") << row22;
}

// The SELIC register and the payment date: when the payment needs months
// the register does not know, the corrections add what there is and the
// sheet tells the register is out of date; an empty register says so too
// and names no last month.
TEST(CarneLeaoScreen, AStaleOrEmptyRegisterIsTold) {
  struct Case { const char* what; std::vector<tax::TaxaSelic> selic; bool warned; const char* last; };
  const Case cases[] = {
      {"covers the month before the payment", {{2014, 1, D("0.85")}, {2014, 2, D("0.79")}}, false, "Ultima Selic 02/2014"},
      {"stops two months before", {{2014, 1, D("0.85")}}, true, "Ultima Selic 01/2014"},
      {"February stored, rate not known yet", {{2014, 1, D("0.85")}, {2014, 2, D("0")}}, true, "Ultima Selic 02/2014"},
      {"empty", {}, true, nullptr},
  };
  for (const auto& c : cases) {
    SheetRig r;
    r.s.selic = &c.selic;
    r.rec.set_number("CAL_AUTO", Decimal(1));
    r.rec.set_date("DF_PAGTO", Date::ymd(2014, 1, 31));
    r.run(21, "{Alt-P}{Tick}31032014{Tick}{Esc}");
    bool warned = false;
    for (const auto& b : r.boxes) warned = warned || (b.size() == 1 && b[0] == tax::kSelicDesatualizada);
    EXPECT_EQ(warned, c.warned) << c.what;
    const std::string row23 = screen_row(r, 23);
    if (c.last) EXPECT_EQ(row23.substr(58, 20), c.last) << c.what;
    else EXPECT_EQ(row23.find("Ultima Selic"), std::string::npos) << c.what;
  }
}

// A dependant's sheet shows the dependants' social security, never the
// titular's alimony or dependant amounts; no SELIC register, no SELIC line.
TEST(CarneLeaoScreen, ADependantsTotalsLine) {
  SheetRig r;
  r.add_dependant(kDependant, "MARIA");
  r.rec.set_number("CAL_AUTO", Decimal(3));
  r.rec.set_number("CARNEINSS", D("1500"));
  r.rec.set_number("CARNEDEPEN", D("320.50"));
  r.rec.set_number("PENSAOM", D("2400"));
  r.run(22, "{Tick}{Enter}{Tick}{Esc}");
  const std::string row22 = screen_row(r, 22);
  EXPECT_EQ(row22.substr(13, 10), "    320,50") << row22;
  EXPECT_EQ(row22.substr(32, 10), "          ") << row22;
  EXPECT_EQ(screen_row(r, 23).find("Ultima Selic"), std::string::npos);
}

// Alt-P goes to the totals line's fields. In mode 2 the social security is
// typed there and carried into I13_09; the payment date recomputes the
// corrections (January 2013 short by 129.40 and paid in April 2014 carries
// the 20 % fine and 1 % interest: 129.40 + 25.88 + 1.29). Esc puts both back.
TEST(CarneLeaoScreen, TheTotalsFieldsAreTypedAndRecomputed) {
  SheetRig r;
  r.rec.set_number("I2_101", D("3000"));
  r.run(21, "{Alt-P}{Tick}1200{Enter}{Tick}30042014{Tick}{Esc}");
  EXPECT_EQ(r.rec.number("CARNEINSS"), D("1200"));
  EXPECT_EQ(r.rec.number("I13_09"), D("1200"));
  EXPECT_EQ(r.rec.date("DF_PAGTO"), Date::ymd(2014, 4, 30));
  EXPECT_EQ(r.rec.number("I2_701"), D("156.57"));
  EXPECT_EQ(screen_row(r, 22).substr(68, 10), "30/04/2014");
  EXPECT_EQ(screen_row(r, 22).substr(13, 10), "  1.200,00");

  const int before = r.recomputed;
  r.run(21, "{Alt-P}{Tick}5{Tick}{Esc}{Tick}{Esc}");
  EXPECT_EQ(r.rec.number("CARNEINSS"), D("1200"));
  EXPECT_EQ(r.recomputed, before);

  // Mode 1: the total comes from the items; only the date is typed.
  r.rec.set_number("CAL_AUTO", Decimal(1));
  r.run(21, "{Alt-P}{Tick}31052014{Tick}{Esc}");
  EXPECT_EQ(r.rec.date("DF_PAGTO"), Date::ymd(2014, 5, 31));
  EXPECT_EQ(r.rec.number("CARNEINSS"), Decimal(0));
}

// Alt-U on a typed column opens the monthly window over that column's twelve
// months (reais, and dollars at the month's rate); what the window gives
// back is computed as typed months, so the stored row is what the sheet
// shows. Mode 2: February's income 3000 is taxed 129.40. Mode 4: 129.40 of
// carnê-leão paid in March gives back March's income 3000. Dollars typed
// become the reais of the month.
TEST(CarneLeaoScreen, AltUFillsTheColumnsMonthsThroughTheMonthlyWindow) {
  struct Case {
    int mode;
    const char* keys;  // on the sheet, then in the window
    const char* month_field;
    const char* value;
    const char* income_field;
    const char* income;
  };
  const Case cases[] = {
      {2, "{Down}{Alt-U}{Tick}{Down}3000{Enter}{Tick}{Esc}", "I2_102", "3000", "I2_602", "129.40"},
      {4, "{Right*4}{Alt-U}{Tick}{Down*2}129,4{Enter}{Tick}{Esc}", "I2_503", "129.40", "I2_103", "3000"},
      // Income from abroad typed in dollars: 1000 x 2 reais, January's base 3000.
      {2, "{Right}{Alt-U}{Tick}{Right}1000{Enter}{Tick}{Esc}", "I2_201", "2000", "I2_601", "129.40"},
  };
  for (const auto& c : cases) {
    SheetRig r;
    r.ed.dollar_rate = [](int) { return Decimal(2); };
    r.rec.set_number("CAL_AUTO", Decimal(c.mode));
    r.rec.set_number("I2_101", D("1000"));
    r.rec.set_number("I2_501", D("10"));
    r.run(21, std::string(c.keys) + "{Tick}{Esc}");
    EXPECT_TRUE(r.saw("Valores Mensais")) << c.mode;
    EXPECT_EQ(r.rec.number(c.month_field), D(c.value)) << c.mode;
    EXPECT_EQ(r.rec.number(c.income_field), D(c.income)) << c.mode;
    EXPECT_EQ(r.monthly("", c.month_field), D(c.value)) << c.mode;
    EXPECT_EQ(r.monthly("", c.income_field), D(c.income)) << c.mode;
    // The months the window did not change stay as they were.
    EXPECT_EQ(r.rec.number("I2_101"), D("1000")) << c.mode;
    EXPECT_EQ(r.rec.number("I2_501"), D("10")) << c.mode;
  }
  // The window shows January's 1000 reais as 500 dollars.
  SheetRig r;
  r.ed.dollar_rate = [](int) { return Decimal(2); };
  r.rec.set_number("I2_101", D("1000"));
  r.run(21, "{Alt-U}{Tick}{Right}{Tick}{Esc}{Tick}{Esc}");
  EXPECT_TRUE(r.saw("500,00"));
  EXPECT_EQ(r.rec.number("I2_101"), D("1000"));
  // Without rates given to the editor, the year's table: 1000 / 2.0368.
  {
    SheetRig plain;
    plain.rec.set_number("I2_101", D("1000"));
    plain.run(21, "{Alt-U}{Tick}{Right}{Tick}{Esc}{Tick}{Esc}");
    EXPECT_TRUE(plain.saw("490,96"));
  }
  // A computed column ("L. Devido") has no window.
  r.seen.clear();
  r.run(21, "{Right*5}{Alt-U}{Tick}{Esc}");
  EXPECT_FALSE(r.saw("Valores Mensais"));
}

namespace {

void cash_entry(SheetRig& r, int month, int day, const char* kind, const char* value) {
  char date[11];
  std::snprintf(date, sizeof date, "%02d/%02d/2013", day, month);
  add_row(r.t, 19, {{"CPF", kCpf}, {"ATV_BRASIL", "S"}, {"DT_LC", date}, {"TIPOCR", kind}, {"VALOR", value}});
}

}  // namespace

// Enter on March's expenses opens the cash book at March's first expense
// (not at February's, the first of the list); the value changed there is
// summed into the months when the cash book closes (and the months were
// summed before it opened). Months whose expenses exceed their receipts get
// "*" and the note; once no month does, the note goes.
TEST(RuralMonthsScreen, EnterOpensTheCashBookAtTheMonthAndTheMarksFollow) {
  SheetRig r;
  r.rec.set_text("TEMRURAL", "S");
  r.rec.set_text("ATV_BRASIL", "S");
  r.rec.set_logical("SO_TOTAL", false);
  cash_entry(r, 2, 1, "D", "50");
  cash_entry(r, 1, 10, "C", "1000");
  cash_entry(r, 3, 5, "D", "300");
  cash_entry(r, 3, 20, "C", "500");
  cash_entry(r, 3, 25, "D", "400");
  r.run_rural("{Down*2}{Right}{Enter}{Tick}{Right*2}900{Enter}{Tick}{Esc}{Tick}{Esc}");
  EXPECT_EQ(r.recomputed, 2);  // before and after the cash book
  storage::WorkArea& wa = r.t.area(39);
  ASSERT_TRUE(wa.go(3));
  EXPECT_EQ(wa.get_number("VALOR"), D("900"));
  ASSERT_TRUE(wa.go(1));
  EXPECT_EQ(wa.get_number("VALOR"), D("50"));
  EXPECT_EQ(r.rec.number("I3_03OD"), D("1300"));
  EXPECT_EQ(r.rec.number("I3_03OR"), D("500"));
  EXPECT_EQ(r.rec.number("I4R_02"), D("1350"));
  EXPECT_TRUE(r.saw("* indica despesa maior que receita"));
  EXPECT_EQ(screen_row(r, 5).substr(21, 10), "Janeiro   ");
  EXPECT_EQ(screen_row(r, 6).substr(21, 10), "Fevereiro*");
  EXPECT_EQ(screen_row(r, 7).substr(30, 1), "*");  // Março
  EXPECT_EQ(screen_row(r, 8).substr(21, 10), "Abril     ");

  // Typed totals: March's receipts above its expenses, then February's.
  r.run_rural("{Alt-A}{Tick}{Down*2}2000{Enter}{Tick}{Tick}{Esc}");
  EXPECT_EQ(screen_row(r, 6).substr(21, 10), "Fevereiro*");
  EXPECT_EQ(screen_row(r, 7).substr(30, 1), " ");
  EXPECT_NE(screen_row(r, 1).find("* indica despesa maior que receita"), std::string::npos);
  r.run_rural("{Down}100{Enter}{Tick}{Esc}");
  EXPECT_EQ(screen_row(r, 6).substr(21, 10), "Fevereiro ");
  EXPECT_EQ(screen_row(r, 1).find("* indica"), std::string::npos);
}

namespace {

// Every record of area 27, deleted ones too.
std::uint32_t records_27(SheetRig& r) { return r.t.area(27).reccount(); }

void add_record_27(SheetRig& r, int tipo_bem, const char* day_trade, int row, const char* jan) {
  add_row(r.t, 7, {{"CPF", kCpf}, {"TIPO_BEM", std::to_string(tipo_bem)}, {"RVAR_NRO", std::to_string(row)},
                   {"DAY_TRADE", day_trade}, {"REC_MES01", jan}});
}

}  // namespace

// Thirty edits of the common sheet rewrite its rows in place: the working
// copy keeps about one record per stored row instead of piling up deleted
// ones, and the day-trade sheet's and a capital gain's records are left as
// they were. Opened again, the sheet shows what was last typed.
TEST(RvarScreen, EditsReplaceTheSheetsRowsInPlace) {
  SheetRig r;
  add_record_27(r, 4, "2", 1, "700");  // day trade, row 1
  add_record_27(r, 1, "", 0, "5");     // a capital gain
  std::string keys;
  for (int i = 1; i <= 30; ++i) keys += std::to_string(1000 + i) + "{Enter}{Tick}{Left}";
  r.run_rvar(91, keys + "{Esc}");
  // Rows 1, 14, 16, 18, 20, 27 of the common sheet, and the other two.
  EXPECT_EQ(records_27(r), 8u);
  const std::map<int, Decimal> want = {{1, D("1030")}, {14, D("1030")}, {16, D("1030")},
                                       {18, D("154.50")}, {20, D("154.50")}, {27, D("154.50")}};
  EXPECT_EQ(rvar_january(r.t, "1"), want);
  EXPECT_EQ(rvar_january(r.t, "2"), (std::map<int, Decimal>{{1, D("700")}}));
  storage::WorkArea& wa = r.t.area(27);
  ASSERT_TRUE(wa.go(2));
  EXPECT_FALSE(wa.deleted());
  EXPECT_EQ(wa.get_number("REC_MES01"), D("5"));

  // Cleared, the row's records go; typed again, the deleted ones are taken.
  r.run_rvar(91, "0{Enter}{Tick}{Esc}");
  EXPECT_TRUE(rvar_january(r.t, "1").empty());
  r.run_rvar(91, "2000{Enter}{Tick}{Esc}");
  EXPECT_EQ(records_27(r), 8u);
  EXPECT_EQ(rvar_january(r.t, "1").at(27), D("300"));

  // Opened again, the sheet shows what is stored.
  r.seen.clear();
  r.run_rvar(91, "{Tick}{Esc}");
  EXPECT_TRUE(r.saw("2.000,00"));
}
