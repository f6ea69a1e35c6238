// The variable-income statement (page 7), the rural pages (14, 15) and the
// cash books (page 10) of worked years, with their figures worked out by
// hand below, against golden sheets.
//
// Variable income. The titular gained 5,000.00 on the spot market in March
// (result, base 5,000.00, tax 15 % 750.00, 0.25 withheld, 749.75 to pay and
// paid) and 1,000.00 in day trade in July (tax 20 % 200.00, 10.00 withheld,
// 190.00 to pay); the dependant MARIA put 2,000.00 into a real-estate fund
// in January (base 2,000.00, tax 20 % 400.00, paid). Titular: twelve month
// blocks, March and July each on a sheet of their own, January on the
// statement's first sheet, ten months "Sem informacoes"; then the
// dependant's funds statement; JOAO (no CPF) prints nothing.
//
// Rural year in Brazil. One property, 50 % participation; cash book:
// 10/01 cattle sold 20,000.00 on the property (10,000.00 at 50 %), 15/03
// feed 10,000.00 on the property (5,000.00), 20/06 milk 20,000.00 naming no
// property (whole), 05/09 fences 7,000.00 naming property 9 of 1 (whole),
// and an entry without a date (left out). Revenue 10,000 + 20,000 =
// 30,000.00, expenses 5,000 + 7,000 = 12,000.00, result I 18,000.00. Herd
// of cattle: 10 + 3 + 2 - 1 - 4 = 10. The rural cash book of the whole year
// with a sheet per month: Jan balance 10,000.00; Mar deficit 5,000.00,
// accumulated 5,000.00; Jun 20,000.00, accumulated 25,000.00; Sep deficit
// 7,000.00, accumulated 18,000.00; sheets 2 to 5 and the terms: "6 folhas".
//
// Normal cash book (carnê-leão as a cash book): receipts 05/02 1,500.00,
// 12/04 2,000.00, 03/06 1,000.00; expenses 10/02 800.00, 20/05 300.00,
// 10/07 800.00. April to June with the previous balance, months running
// on: previous balance (February) 1,500 - 800 = 700.00; April 2,000.00
// (accumulated 2,700.00), May deficit 300.00 (2,400.00), June 1,000.00
// (3,400.00).
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "print_rig.hpp"

using namespace tx;
using namespace tx::print;
using namespace tx::print::testing;

namespace {

// The sheets as the screen keeps them: one record per row, column and
// person with its twelve months.
struct RvarRows {
  std::map<std::tuple<int, std::string, std::string>, std::map<int, const char*>> rows;
  void set(int row, const char* column, const std::string& person, int month, const char* value) {
    rows[{row, column, person}][month] = value;
  }
  void write(PrintOffice& o) const {
    for (const auto& [key, months] : rows) {
      std::map<std::string, std::string> r = {{"CPF", kWorkedCpf},
                                              {"TIPO_BEM", "4"},
                                              {"BEM_NRO", "0"},
                                              {"RVAR_NRO", std::to_string(std::get<0>(key))},
                                              {"DAY_TRADE", std::get<1>(key)},
                                              {"CPF_DEPE", std::get<2>(key)}};
      for (const auto& [m, v] : months) {
        char field[12];
        std::snprintf(field, sizeof field, "REC_MES%02d", m);
        r[field] = v;
      }
      o.row(7, r);
    }
  }
};

void worked_rvar(PrintOffice& o) {
  o.worked([&](entry::DeclarationRecord&) {
    RvarRows rv;
    for (auto [row, value] : std::initializer_list<std::pair<int, const char*>>{
             {1, "5000.00"}, {14, "5000.00"}, {16, "5000.00"}, {18, "750.00"}, {20, "750.00"},
             {24, "0.25"}, {27, "749.75"}, {28, "749.75"}})
      rv.set(row, "1", "", 3, value);
    for (auto [row, value] : std::initializer_list<std::pair<int, const char*>>{
             {1, "1000.00"}, {14, "1000.00"}, {16, "1000.00"}, {19, "200.00"}})
      rv.set(row, "2", "", 7, value);
    for (auto [row, value] : std::initializer_list<std::pair<int, const char*>>{{20, "200.00"}, {21, "10.00"},
                                                                                 {27, "190.00"}})
      rv.set(row, "1", "", 7, value);
    for (auto [row, value] : std::initializer_list<std::pair<int, const char*>>{
             {1, "2000.00"}, {3, "2000.00"}, {5, "400.00"}, {6, "400.00"}})
      rv.set(row, "3", kDependantCpf, 1, value);
    rv.write(o);
  });
}

void worked_rural(PrintOffice& o) {
  o.worked([&](entry::DeclarationRecord& r) {
    r.set_text("TEMRURAL", "S");
    r.set_text("ATV_BRASIL", "S");
    r.set_logical("SO_TOTAL", false);
    for (auto [f, v] : std::initializer_list<std::pair<const char*, int>>{
             {"I7_1B", 10}, {"I7_2B", 3}, {"I7_3B", 2}, {"I7_4B", 1}, {"I7_5B", 4}})
      r.set_number(f, Decimal(v));
    o.row(16, {{"CPF", kWorkedCpf}, {"ATV_BRASIL", "S"}, {"I2R_01", "FAZENDA BOA VISTA"}, {"I2R_02", "120.5"},
               {"I2R_03", "12345678"}, {"I2R_04", "50"}, {"I2R_05", "1"}, {"I2R_06", "ZONA RURAL DE CAMPINAS - SP"},
               {"I2R_07", "1"}});
    o.row(17, {{"CPF", kWorkedCpf}, {"ATV_BRASIL", "S"}, {"CODIGO", "11"},
               {"I8R_1", "TRATOR MARCA Z MODELO 2010 COM GRADE ARADORA E CARRETA, ADQUIRIDO DE MAQUINAS AGRICOLAS "
                         "LTDA EM 2011 E USADO NA FAZENDA BOA VISTA EM CAMPINAS - SP"},
               {"I8R_2", "80000.00"}});
    o.row(18, {{"CPF", kWorkedCpf}, {"ATV_BRASIL", "S"}, {"I9R_1", "FINANCIAMENTO DE CUSTEIO BANCO DO BRASIL"},
               {"I9R_2", "20000.00"}, {"I9R_3", "15000.00"}});
    auto entry = [&](const char* date, const char* what, const char* value, const char* property, const char* kind) {
      o.row(19, {{"CPF", kWorkedCpf}, {"ATV_BRASIL", "S"}, {"DT_LC", date}, {"DESCR", what}, {"VALOR", value},
                 {"NROIMO", property}, {"TIPOCR", kind}});
    };
    entry("15/03/2013", "RACAO E VACINAS", "10000.00", "1", "D");
    entry("10/01/2013", "VENDA DE GADO", "20000.00", "1", "C");
    entry("20/06/2013", "VENDA DE LEITE", "20000.00", "0", "C");
    entry("05/09/2013", "MANUTENCAO DE CERCAS", "7000.00", "9", "D");
    entry("", "SEM DATA", "999.00", "0", "C");
  });
}

void worked_book(PrintOffice& o, int cal_auto = 3) {
  o.worked([&](entry::DeclarationRecord& r) {
    r.set_number("CAL_AUTO", Decimal(cal_auto));
    auto item = [&](const char* kind, const char* date, const char* what, const char* value) {
      o.row(2, {{"I1_1", kind}, {"I1_2", what}, {"I1_11", "S"}, {"DT_LC", date}, {"I1_4", value}});
    };
    item("F", "05/02/2013", "CONSULTA PACIENTE A", "1500.00");
    item("L", "10/02/2013", "ALUGUEL CONSULTORIO", "800.00");
    item("F", "12/04/2013", "CONSULTA PACIENTE B", "2000.00");
    item("L", "20/05/2013", "MATERIAL DE ESCRITORIO", "300.00");
    item("F", "03/06/2013", "CONSULTA PACIENTE C", "1000.00");
    item("L", "10/07/2013", "ALUGUEL CONSULTORIO", "800.00");
  });
}

MonthChoice months(int first, int last, bool per_month, bool balance, bool summary = false) {
  MonthChoice m;
  m.first = first;
  m.last = last;
  m.page_per_month = per_month;
  m.previous_balance = balance;
  m.summary = summary;
  return m;
}

}  // namespace

TEST(VariableIncomeStatement, AYearOfTheTitularAndADependant) {
  PrintOffice o;
  worked_rvar(o);
  Printed p = print_job(o, 7, 1);
  ASSERT_EQ(p.sheets.size(), 4u);
  EXPECT_EQ(p.count("GANHOS LIQUIDOS OU PERDAS EM "), 12);
  EXPECT_EQ(p.count("Sem informacoes"), 10);
  EXPECT_EQ(p.count("GANHOS LIQUIDOS OU PERDAS EM MARCO do Titular"), 1);
  EXPECT_EQ(p.lines_with("Mercado a Vista - Acoes", "5.000,00"), 1);
  EXPECT_EQ(p.lines_with("Mercado a Vista - Acoes", "1.000,00"), 1);
  // The month's tax and, in its consolidation, the total.
  EXPECT_EQ(p.lines_with("Imposto devido", "750,00"), 2);
  EXPECT_EQ(p.lines_with("Imposto devido", "200,00"), 2);
  EXPECT_EQ(p.lines_with("Imposto a pagar", "749,75"), 1);
  EXPECT_EQ(p.lines_with("IR Lei 11.033/2004 no mes", "0,25"), 1);
  EXPECT_EQ(p.count("do Dependente CPF 987.654.321-00"), 1);
  EXPECT_EQ(p.lines_with("Imposto                (20%)", "400,00"), 1);
  expect_golden(p, "rvar_statement.txt");
}

TEST(RuralPages, AYearInBrazilWithAHerdAssetsAndDebts) {
  PrintOffice o;
  worked_rural(o);
  Printed p = print_job(o, 3, 1);
  ASSERT_EQ(p.sheets.size(), 2u);
  EXPECT_EQ(p.lines_with("Receita Bruta Total", "30.000,00"), 1);
  EXPECT_EQ(p.lines_with("Despesas de custeio e investimentos", "12.000,00"), 1);
  EXPECT_EQ(p.lines_with("Resultado I ", "18.000,00"), 1);
  EXPECT_EQ(p.lines_with("Janeiro", "10.000,00"), 1);
  EXPECT_EQ(p.lines_with("Setembro", "7.000,00"), 1);
  // The herd: 10 + 3 + 2 - 1 - 4 = 10 at the end of the year.
  EXPECT_EQ(p.lines_with("BOVINOS/BUFALINOS               10,00               3,00               2,00",
                         "1,00               4,00              10,00"),
            1);
  EXPECT_EQ(p.lines_with("FINANCIAMENTO DE CUSTEIO", "20.000,00"), 1);
  EXPECT_EQ(p.lines_with("USADO NA FAZENDA BOA VISTA", "80.000,00"), 1);  // on the last piece
  EXPECT_EQ(p.lines_with("Opcao pelo Arbitramento", "6.000,00"), 1);      // 20 % of 30,000.00
  EXPECT_EQ(print_job(o, 3, 2).sheets.size(), 1u);
  expect_golden(p, "rural_pages.txt");
}

TEST(CashBooks, TheRuralBookOfTheWholeYearWithItsTerms) {
  PrintOffice o;
  worked_rural(o);
  Printed p = print_job(o, 4, 1, [](JobSelection& s) { s.months = months(1, 12, true, false); });
  ASSERT_EQ(p.sheets.size(), 6u);  // four months, the opening and the closing terms
  EXPECT_EQ(p.count("Este livro contem 6 folhas numeradas sequencialmente de 1 a 6 e"), 2);
  EXPECT_EQ(p.count("Pag. 006"), 1);
  EXPECT_EQ(p.lines_with("VENDA DE GADO", "10.000,00"), 1);   // 50 % of 20,000.00
  EXPECT_EQ(p.lines_with("RACAO E VACINAS", "5.000,00"), 1);  // 50 % of 10,000.00
  EXPECT_EQ(p.lines_with("MANUTENCAO DE CERCAS", "7.000,00"), 1);  // property 9 of 1: whole
  EXPECT_EQ(p.count("SEM DATA"), 0);
  EXPECT_EQ(p.lines_with("Deficit do Mes", "7.000,00"), 1);
  EXPECT_EQ(p.lines_with("Saldo Acumulado", "18.000,00"), 1);
  expect_golden(p, "rural_cash_book.txt");
}

TEST(CashBooks, TheNormalBookForAMonthRangeFromThePreviousBalance) {
  PrintOffice o;
  worked_book(o);
  Printed p = print_job(o, 10, 1, [](JobSelection& s) { s.months = months(4, 6, false, true); });
  ASSERT_EQ(p.sheets.size(), 1u);
  EXPECT_EQ(p.lines_with("01/04/2013            Saldo Anterior", "700,00"), 1);
  EXPECT_EQ(p.count("CONSULTA PACIENTE A"), 0);
  EXPECT_EQ(p.count("ALUGUEL CONSULTORIO"), 0);
  EXPECT_EQ(p.lines_with("Deficit do Mes", "300,00"), 1);
  EXPECT_EQ(p.lines_with("Saldo Acumulado", "3.400,00"), 1);
  EXPECT_EQ(p.count("T E R M O"), 0);
  expect_golden(p, "normal_cash_book.txt");
}

TEST(CashBooks, TheNormalBookNeedsACashBookCarneLeao) {
  PrintOffice o;
  worked_book(o, 1);
  const Printed p = print_job(o, 10, 1);
  EXPECT_EQ(p.count("Livro Caixa de"), 0) << p.all();
}

// A rural activity abroad only: page 14 lists the property by country with
// its revenue, expenses and result I in the original currency (1,000.00 -
// 400.00 = 600.00); both pages carry "ATIVIDADE RURAL - EXTERIOR" and no
// page is printed for Brazil.
TEST(RuralPages, AnActivityAbroadListsItsCountries) {
  PrintOffice o;
  o.worked([&](entry::DeclarationRecord& r) {
    r.set_text("TEMRURAL", "S");
    r.set_text("ATV_BRASIL", "N");
    o.row(16, {{"CPF", kWorkedCpf}, {"ATV_BRASIL", "N"}, {"I2R_01", "FINCA LA ESPERANZA"}, {"I2R_04", "100"},
               {"CODPAIS", "586"}, {"RECEXT", "1000.00"}, {"DESEXT", "400.00"}});
  });
  Printed p = print_job(o, 3, 1);
  EXPECT_EQ(p.count("ATIVIDADE RURAL - EXTERIOR"), 2);
  EXPECT_EQ(p.count("ATIVIDADE RURAL - BRASIL"), 0);
  EXPECT_EQ(p.lines_with("  586", "1.000,00                400,00              600,00"), 1) << p.all();
  EXPECT_EQ(p.count("Resultado I em US$"), 1);
}
