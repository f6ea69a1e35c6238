// Worked DARFs, each figure computed by hand in the comments from the SELIC
// register seeded below (percent a month):
//   2013: 01 0.60  02 0.49  03 0.55  04 0.61  05 0.60  06 0.61
//         07 0.72  08 0.71  09 0.71  10 0.81  11 0.72  12 0.79
//   2014: 01 0.85  02 0.79  03 0.77  04 0.82  05 0.87  06 0.82
//         07 0.95  08 0.87  09 0.91  10 0.95
// Today is 15/11/2014 unless a case says otherwise (the register is then
// up to date: its last month, October, is the month of 30 days before).
#include <gtest/gtest.h>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "darf/darf_compute.hpp"
#include "darf/darf_dates.hpp"
#include "darf/selic_interest.hpp"

namespace tx::darf {
namespace {

Date D(int d, int m, int y) { return Date::ymd(y, m, d); }
Decimal V(const char* s) { return *Decimal::parse(s); }

std::vector<tax::TaxaSelic> registro(int ate_ano = 2014, int ate_mes = 10) {
  static const char* k2013[] = {"0.60", "0.49", "0.55", "0.61", "0.60", "0.61",
                                "0.72", "0.71", "0.71", "0.81", "0.72", "0.79"};
  static const char* k2014[] = {"0.85", "0.79", "0.77", "0.82", "0.87", "0.82", "0.95", "0.87", "0.91", "0.95"};
  std::vector<tax::TaxaSelic> r;
  for (int m = 1; m <= 12; ++m) r.push_back({2013, m, V(k2013[m - 1])});
  for (int m = 1; m <= 10; ++m) r.push_back({2014, m, V(k2014[m - 1])});
  std::erase_if(r, [&](const tax::TaxaSelic& s) { return s.ano * 12 + s.mes > ate_ano * 12 + ate_mes; });
  return r;
}

Escolha escolha(int tipo, int de, int ate, Date pagamento) {
  Escolha e;
  e.tipo = tipo;
  e.de = de;
  e.ate = ate;
  e.pagamento = pagamento;
  return e;
}

Parametros parametros(Date hoje = D(15, 11, 2014)) {
  Parametros p;
  p.VCTO = vencimentos_padrao();
  p.selic = registro();
  p.hoje = hoje;
  return p;
}

// ---- date rules ---------------------------------------------------------------

TEST(DarfDates, DueDatesPeriodsAndNextBusinessDay) {
  struct Case {
    const char* what;
    Date got, want;
  } cases[] = {
      // Month's tax due at the end of the next month.
      {"March: 30/04/2013 is a Tuesday", ULTIMO_DIA(3, 2013), D(30, 4, 2013)},
      {"May: 30/06/2013 is a Sunday, back two days", ULTIMO_DIA(5, 2013), D(28, 6, 2013)},
      {"July: 31/08/2013 is a Saturday, back one day", ULTIMO_DIA(7, 2013), D(30, 8, 2013)},
      {"November: 31/12/2013 is in December, one more day back", ULTIMO_DIA(11, 2013), D(30, 12, 2013)},
      {"December: the end of January of the next year", ULTIMO_DIA(12, 2013), D(31, 1, 2014)},
      {"31/12/2018 is a Monday: 30/12 is a Sunday, on to Friday 28", ULTIMO_DIA(11, 2018), D(28, 12, 2018)},
      // Periods: the month's own last day, same rules.
      {"period of March: 31/03/2013 is a Sunday", MES_ANTER(3), D(29, 3, 2013)},
      {"period of August: 31/08/2013 is a Saturday", MES_ANTER(8), D(30, 8, 2013)},
      {"period of December", MES_ANTER(12), D(30, 12, 2013)},
      {"period of May: a Friday", MES_ANTER(5), D(31, 5, 2013)},
      // First business day after.
      {"after a Tuesday", PROX_DIA(D(30, 4, 2013)), D(1, 5, 2013)},
      {"after a Friday: Monday", PROX_DIA(D(28, 6, 2013)), D(1, 7, 2013)},
      {"after a Saturday: Monday", PROX_DIA(D(31, 5, 2014)), D(2, 6, 2014)},
      {"after the year's last day", PROX_DIA(D(31, 12, 2013)), D(1, 1, 2014)},
      // The payment date offered: the last business day of this month.
      {"in April 2014", pagamento_padrao(D(15, 4, 2014)), D(30, 4, 2014)},
      {"in May 2014: 31/05 is a Saturday", pagamento_padrao(D(10, 5, 2014)), D(30, 5, 2014)},
      {"in January: through December of the year before", pagamento_padrao(D(5, 1, 2014)), D(31, 1, 2014)},
      {"in December 2014: 31/12 goes back to 30/12", pagamento_padrao(D(10, 12, 2014)), D(30, 12, 2014)},
  };
  for (const auto& c : cases) EXPECT_EQ(DTOC(c.got), DTOC(c.want)) << c.what;
  EXPECT_TRUE(ULTIMO_DIA(13, 2013).empty());
  EXPECT_TRUE(fim_de_semana(D(31, 5, 2014)));
  EXPECT_TRUE(fim_de_semana(D(1, 6, 2014)));
  EXPECT_FALSE(fim_de_semana(D(2, 6, 2014)));
}

// ---- the register ------------------------------------------------------------

TEST(DarfSelic, SumsTheMonthsBetweenAndWarnsWhenStale) {
  // 1 + May 2013 (after April, before June).
  Juros j = ACHAJURO(registro(), 2013 * 12 + 4, 2013 * 12 + 6, D(15, 11, 2014));
  EXPECT_EQ(j.percentual, V("1.60"));
  EXPECT_FALSE(j.desatualizada);

  // Register up to April 2014; payment in August 2014, today 15/08/2014:
  // the month of 30 days before is July, the register is stale.
  // 1 + (2013: 03..12) 0.55+0.61+0.60+0.61+0.72+0.71+0.71+0.81+0.72+0.79 = 6.83
  //   + (2014: 01..04) 0.85+0.79+0.77+0.82 = 3.23  -> 11.06
  j = ACHAJURO(registro(2014, 4), 2013 * 12 + 2, 2014 * 12 + 8, D(15, 8, 2014));
  EXPECT_EQ(j.percentual, V("11.06"));
  EXPECT_TRUE(j.desatualizada);
  EXPECT_EQ(to_utf8(kSelicDesatualizada), "Atenção! O cadastro da Selic esta desatualizado.");

  // Today 15/05/2014: 30 days before is April, which the register has.
  EXPECT_FALSE(ACHAJURO(registro(2014, 4), 2013 * 12 + 2, 2014 * 12 + 8, D(15, 5, 2014)).desatualizada);

  // A month stored with rate 0 is not known yet: still stale.
  auto zero_may = registro(2014, 4);
  zero_may.push_back({2014, 5, Decimal()});
  zero_may.push_back({2014, 8, Decimal()});
  EXPECT_TRUE(ACHAJURO(zero_may, 2013 * 12 + 2, 2014 * 12 + 8, D(15, 8, 2014)).desatualizada);

  // An empty register: 1 % and the warning.
  j = ACHAJURO({}, 2013 * 12 + 4, 2013 * 12 + 9, D(15, 8, 2014));
  EXPECT_EQ(j.percentual, Decimal(1));
  EXPECT_TRUE(j.desatualizada);

  // A month stored twice counts once.
  auto twice = registro();
  twice.push_back({2013, 5, V("0.60")});
  EXPECT_EQ(ACHAJURO(twice, 2013 * 12 + 4, 2013 * 12 + 6, D(15, 11, 2014)).percentual, V("1.60"));
}

// ---- worked DARFs -------------------------------------------------------------

tax::LinhaMensal folha(std::string cpf, int mes, const char* renda, const char* livro, const char* deduc,
                       const char* pago, const char* devido) {
  tax::LinhaMensal s;
  s.CPFdepen = std::move(cpf);
  const auto i = static_cast<std::size_t>(mes - 1);
  s.I2[0][i] = V(renda);
  s.I2[2][i] = V(livro);
  s.I2[3][i] = V(deduc);
  s.I2[4][i] = V(pago);
  s.I2[5][i] = V(devido);
  return s;
}

FonteDarf contribuinte() {
  FonteDarf f;
  f.cpf = "11144477735";
  f.nome = "JOSE DA SILVA";
  f.telefone = "32221234";
  f.QTD_QUOTA = 8;
  f.I13_37 = V("500.00");
  f.I13_23 = V("30000.00");
  // Holder: March 1 000.00 due, nothing paid; April 1 000.00 due, 400.00
  // paid; October 500.00 due; December 1 000.00 due.
  tax::LinhaMensal t = folha("", 3, "5000.00", "200.00", "300.00", "0", "1000.00");
  t.I2[4][3] = V("400.00");
  t.I2[5][3] = V("1000.00");
  t.I2[5][9] = V("500.00");
  t.I2[5][11] = V("1000.00");
  f.leao.push_back(t);
  // A dependant with 200.00 due in June.
  f.leao.push_back(folha("22233344405", 6, "2500.00", "0", "0", "0", "200.00"));
  f.dependentes.push_back({"22233344405", "MARIA DA SILVA"});
  // Capital gains of March: a cash sale and an instalment of a sale on credit.
  VendaGanho vista;
  vista.TIPO_BEM = 1;
  vista.DATA_ALI = D(15, 3, 2013);
  vista.VAL_TRIBU = V("10000.00");
  vista.VAL_IMPOSV = V("1500.00");
  f.ganhos.push_back(vista);
  VendaGanho prazo;
  prazo.TIPO_BEM = 2;
  prazo.a_prazo = true;
  prazo.VAL_TRI[2] = V("2000.00");
  prazo.IMP_DEV[2] = V("300.00");
  f.ganhos.push_back(prazo);
  // Variable income of February: common base 8 000.00 (tax to pay
  // 1 199.60, row 27), day-trade base 1 000.00; a funds row that does not
  // count.
  LinhaRendaVar r16;
  r16.DAY_TRADE = "1";
  r16.RVAR_NRO = 16;
  r16.REC_MES[1] = V("8000.00");
  LinhaRendaVar r27 = r16;
  r27.RVAR_NRO = 27;
  r27.REC_MES[1] = V("1199.60");
  LinhaRendaVar dt16 = r16;
  dt16.DAY_TRADE = "2";
  dt16.REC_MES[1] = V("1000.00");
  LinhaRendaVar fundo = r16;
  fundo.DAY_TRADE = "3";
  fundo.RVAR_NRO = 16;
  fundo.REC_MES[1] = V("99999.00");
  f.renda_variavel = {r16, r27, dt16, fundo};
  return f;
}

struct Worked {
  const char* what;
  int tipo, n;
  const char* dependente;
  Date pagamento, hoje;
  Date vcto, util;
  const char* principal;
  const char* multa_pct;
  const char* multa;
  const char* juros_pct;
  const char* juros;
  const char* total;
};

TEST(DarfWorked, FineAndInterestToTheCent) {
  const Date hoje = D(15, 11, 2014);
  const Worked cases[] = {
      // Carnê-leão of March 2013 paid 10/06/2013: due 30/04/2013, first
      // business day 01/05; days 40 + 1 = 41, months 6 - 4 = 2: fine
      // 41 x 0.33 = 13.53 %, 135.30; interest 1 + May 0.60 = 1.60 %, 16.00.
      {"carnê-leão within two months", 2, 3, "", D(10, 6, 2013), hoje, D(30, 4, 2013), D(1, 5, 2013),
       "1000.00", "13.53", "135.30", "1.60", "16.00", "1151.30"},
      // April 2013: 1 000.00 due, 400.00 paid, 600.00 left; due 31/05/2013
      // (Friday), first business day 03/06; paid 01/08/2013: months 8 - 5 = 3
      // above 2: fine 20 %, 120.00; interest 1 + Jun 0.61 + Jul 0.72 = 2.33 %,
      // 600 x 2.33 % = 13.98.
      {"carnê-leão past two months, partly paid", 2, 4, "", D(1, 8, 2013), hoje, D(31, 5, 2013), D(3, 6, 2013),
       "600.00", "20.00", "120.00", "2.33", "13.98", "733.98"},
      // October 2013: due 30/11/2013 is a Saturday -> 29/11; first business
      // day Monday 02/12; paid 10/01/2014: days 39 + 1 = 40, another year so
      // months = INT(40 / 30) = 1: fine 13.20 %, 66.00; interest 1 + Dec 0.79
      // = 1.79 %, 8.95.
      {"carnê-leão across the year's end", 2, 10, "", D(10, 1, 2014), hoje, D(29, 11, 2013), D(2, 12, 2013),
       "500.00", "13.20", "66.00", "1.79", "8.95", "574.95"},
      // December 2013: due 31/01/2014, first business day Monday 03/02; paid
      // 01/04/2014: 57 + 1 = 58 days (19.14 %) but months 4 - 1 = 3: 20 %;
      // interest 1 + Feb 0.79 + Mar 0.77 = 2.56 %.
      {"carnê-leão three calendar months late", 2, 12, "", D(1, 4, 2014), hoje, D(31, 1, 2014), D(3, 2, 2014),
       "1000.00", "20.00", "200.00", "2.56", "25.60", "1225.60"},
      // The dependant's June: due 31/07/2013, paid on it.
      {"dependant's carnê-leão on time", 2, 6, "22233344405", D(31, 7, 2013), hoje, D(31, 7, 2013),
       D(1, 8, 2013), "200.00", "0", "0.00", "0", "0.00", "200.00"},
      // Capital gains of March 2013: 1 500.00 + 300.00; paid 15/08/2014:
      // 471 + 1 = 472 days, months INT(472 / 30) = 15: 20 %, 360.00;
      // interest 1 + May 2013 .. Jul 2014 (0.60 0.61 0.72 0.71 0.71 0.81 0.72
      // 0.79 0.85 0.79 0.77 0.82 0.87 0.82 0.95 = 11.54) = 12.54 %, 225.72.
      {"capital gain paid months late", 3, 3, "", D(15, 8, 2014), hoje, D(30, 4, 2013), D(1, 5, 2013),
       "1800.00", "20.00", "360.00", "12.54", "225.72", "2385.72"},
      // Variable income of February: due 31/03/2013 is a Sunday -> 29/03;
      // paid on 28/03: neither fine nor interest.
      {"variable income on time", 4, 2, "", D(28, 3, 2013), hoje, D(29, 3, 2013), D(1, 4, 2013), "1199.60", "0",
       "0.00", "0", "0.00", "1199.60"},
      // Quota 1 on its due date.
      {"quota 1 on time", 1, 1, "", D(30, 4, 2014), hoje, D(30, 4, 2014), D(1, 5, 2014), "500.00", "0", "0.00", "0",
       "0.00", "500.00"},
      // Quota 1 paid 15/05/2014: the first business day after Wed 30/04 is
      // Thu 01/05: 14 + 1 = 15 days, 4.95 %, 24.75; interest 1 % (April to
      // May, nothing between), 5.00.
      {"quota 1 late", 1, 1, "", D(15, 5, 2014), hoje, D(30, 4, 2014), D(1, 5, 2014), "500.00", "4.95", "24.75",
       "1.00", "5.00", "529.75"},
      // Quota 2 on 30/05/2014: 1 % in the month of payment, nothing else.
      {"quota 2 on time", 1, 2, "", D(30, 5, 2014), hoje, D(30, 5, 2014), D(2, 6, 2014), "500.00", "0", "0.00",
       "1.00", "5.00", "505.00"},
      // Quota 3 on 30/06/2014: 1 + May 0.87 = 1.87 % (April is not added).
      {"quota 3 on time", 1, 3, "", D(30, 6, 2014), hoje, D(30, 6, 2014), D(1, 7, 2014), "500.00", "0", "0.00",
       "1.87", "9.35", "509.35"},
      // Quota 8 on 28/11/2014: 1 + May .. Oct (0.87 0.82 0.95 0.87 0.91 0.95
      // = 5.37) = 6.37 %, 31.85.
      {"quota 8 on time", 1, 8, "", D(28, 11, 2014), hoje, D(28, 11, 2014), D(1, 12, 2014), "500.00", "0", "0.00",
       "6.37", "31.85", "531.85"},
      // Quota 2 paid 10/06/2014: due Fri 30/05, first business day Mon 02/06:
      // 8 + 1 = 9 days, 2.97 %, 14.85; interest 1 + May 0.87 = 1.87 %, 9.35.
      {"quota 2 late", 1, 2, "", D(10, 6, 2014), hoje, D(30, 5, 2014), D(2, 6, 2014), "500.00", "2.97", "14.85",
       "1.87", "9.35", "524.20"},
      // Quota 3 paid in advance in May: 1 % of the month of payment.
      {"quota 3 in advance", 1, 3, "", D(15, 5, 2014), hoje, D(30, 6, 2014), D(1, 7, 2014), "500.00", "0", "0.00",
       "1.00", "5.00", "505.00"},
      // Quota 2 paid in April with the first: no interest at all.
      {"quota 2 paid by the declaration's due date", 1, 2, "", D(25, 4, 2014), hoje, D(30, 5, 2014), D(2, 6, 2014),
       "500.00", "0", "0.00", "0", "0.00", "500.00"},
  };
  const FonteDarf f = contribuinte();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Parametros p = parametros(c.hoje);
    Darf d;
    d.DF_PGTO = c.pagamento;
    ASSERT_FALSE(BUS_IMPO(d, f, c.tipo, c.n, c.dependente, p).has_value());
    d.DF_PGTO = c.pagamento;
    EXPECT_FALSE(CALCJU(d, p));
    EXPECT_EQ(DTOC(d.DF_VCTO), DTOC(c.vcto));
    EXPECT_EQ(DTOC(d.DDATAUTIL), DTOC(c.util));
    EXPECT_EQ(d.IMPO_REAL, V(c.principal));
    EXPECT_EQ(d.DF_MULTA, V(c.multa_pct));
    EXPECT_EQ(d.VAL_MULTA, V(c.multa));
    EXPECT_EQ(d.DF_JURO, V(c.juros_pct));
    EXPECT_EQ(d.VAL_JURO, V(c.juros));
    EXPECT_EQ(d.VAL_TOTAL, V(c.total));
  }
}

TEST(DarfWorked, ValuesAreCutNotRounded) {
  // 333.33 a quota, quota 3 on 30/06/2014: 1.87 % = 6.233271 -> 6.23.
  FonteDarf f = contribuinte();
  f.I13_37 = V("333.33");
  Parametros p = parametros();
  Darf d;
  ASSERT_FALSE(BUS_IMPO(d, f, 1, 3, "", p));
  d.DF_PGTO = D(30, 6, 2014);
  CALCJU(d, p);
  EXPECT_EQ(d.VAL_JURO, V("6.23"));
  // 1 234.56 at 13.53 % = 167.036... -> 167.03.
  d.IMPO_REAL = V("1234.56");
  d.DF_VCTO = D(30, 4, 2013);
  d.DDATAUTIL = D(1, 5, 2013);
  d.tipo = 2;
  d.DF_PGTO = D(10, 6, 2013);
  CALCJU(d, p);
  EXPECT_EQ(d.VAL_MULTA, V("167.03"));
}

TEST(DarfWorked, StaleRegisterIsReported) {
  // The register ends in April 2014; carnê-leão of January 2013 (due
  // 28/02/2013) paid 29/08/2014 with today 15/08/2014: interest as far as
  // the register goes, 11.06 %, and the warning.
  Parametros p = parametros(D(15, 8, 2014));
  p.selic = registro(2014, 4);
  FonteDarf f = contribuinte();
  f.leao[0].I2[5][0] = V("100.00");
  Darf d;
  ASSERT_FALSE(BUS_IMPO(d, f, 2, 1, "", p));
  d.DF_PGTO = D(29, 8, 2014);
  EXPECT_TRUE(CALCJU(d, p));
  EXPECT_EQ(d.DF_JURO, V("11.06"));
  EXPECT_EQ(d.DF_MULTA, V("20.00"));
  Escolha e = escolha(2, 1, 0, D(29, 8, 2014));
  EXPECT_TRUE(FAZ_DARFS(f, e, p).selic_desatualizada);
}

// ---- the late-delivery fine ------------------------------------------------------

TEST(DarfLateDelivery, FloorBetweenAndCap) {
  struct Case {
    const char* what;
    const char* devido;
    Date pagamento;
    const char* multa;
    const char* linha3;
  } cases[] = {
      // 1 000.00 x 2 months = 20.00, below the floor.
      {"below the minimum", "1000.00", D(30, 6, 2014), "165.74", "02 meses de atraso  =         20,00"},
      // 30 000.00 x 4 months = 1 200.00 (the cap is 6 000.00).
      {"between", "30000.00", D(29, 8, 2014), "1200.00", "04 meses de atraso  =      1.200,00"},
      // Paid 29/01/2016: 638 days after 01/05/2014, INT(638 / 30) = 21
      // months: 10 000.00 x 21 % = 2 100.00, above 20 % (2 000.00).
      {"above 20 % of the tax", "10000.00", D(29, 1, 2016), "2000.00", "21 meses de atraso  =      2.100,00"},
      // No tax due, one month late: the minimum.
      {"tax due 0, one month", "0", D(30, 5, 2014), "165.74", "01 mes   de atraso  =              "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FonteDarf f = contribuinte();
    f.I13_23 = V(c.devido);
    Parametros p = parametros();
    Darf d;
    d.DF_PGTO = c.pagamento;
    ASSERT_FALSE(BUS_IMPO(d, f, 5, 0, "", p));
    EXPECT_FALSE(CALCJU(d, p));
    EXPECT_EQ(d.DF_CODIG, "5320");
    EXPECT_EQ(DTOC(d.DF_VCTO), "30/04/2014");
    EXPECT_EQ(d.IMPO_REAL, V(c.multa));
    EXPECT_EQ(d.VAL_MULTA, Decimal());
    EXPECT_EQ(d.VAL_JURO, Decimal());
    EXPECT_EQ(d.VAL_TOTAL, V(c.multa));
    EXPECT_EQ(d.DF_OUTR[2], c.linha3);
    EXPECT_EQ(d.DF_OUTR[1], "Multa minima pelo atraso     165,74");
    EXPECT_EQ(d.DF_OUTR[4], "Multa pelo atraso na entrega       ");
  }
  // On time: nothing to pay.
  FonteDarf f = contribuinte();
  Darf d;
  d.DF_PGTO = D(30, 4, 2014);
  auto why = BUS_IMPO(d, f, 5, 0, "", parametros());
  ASSERT_TRUE(why.has_value());
  // The 20 % line of the 30 000.00 case.
  d.DF_PGTO = D(29, 8, 2014);
  ASSERT_FALSE(BUS_IMPO(d, f, 5, 0, "", parametros()));
  EXPECT_EQ(d.DF_OUTR[0], "Multa maxima pelo atraso   6.000,00");
  EXPECT_EQ(d.DF_OUTR[3], "Valor da multa........     1.200,00");
}

// ---- texts and choices ------------------------------------------------------------

TEST(DarfTexts, LinesOfEachKind) {
  const FonteDarf f = contribuinte();
  const Parametros p = parametros();
  struct Case {
    int tipo, n;
    const char* dependente;
    std::array<const char*, 5> linhas;
    const char* periodo;
  } cases[] = {
      {1, 3, "", {"", "", "Imposto devido..... R$       500,00", "", "Pagto. da quota 3 de 8 do IRPF/2014"},
       "31/12/2013"},
      {2, 3, "", {"Rendimentos....... R$      5.000,00", "Livro Caixa....... R$        200,00",
                  "Deducoes.......... R$        300,00", "Imposto........... R$      1.000,00",
                  "Carne Leao do mes de Marco    /2013"}, "29/03/2013"},
      {2, 4, "", {"", "Valor Devido...... R$      1.000,00", "V. Recolhido...... R$        400,00",
                  "Diferenca......... R$        600,00", "Diferenca no C.Leao de Abril  /2013"}, "30/04/2013"},
      {3, 3, "", {"", "Base de calculo.....R$    12.000,00", "Imposto.............R$     1.800,00", "",
                  "Ganho de capital em Marco    /2013"}, "29/03/2013"},
      {4, 2, "", {"", "Base de calculo.....R$     9.000,00", "Imposto.............R$     1.199,60", "",
                  "Ganho em R. variavel Fevereiro/2013"}, "28/02/2013"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tipo * 100 + c.n);
    Darf d;
    ASSERT_FALSE(BUS_IMPO(d, f, c.tipo, c.n, c.dependente, p));
    EXPECT_EQ(DTOC(d.DF_PERIODO), c.periodo);
    EXPECT_EQ(d.DF_CODIG, codigo_receita(c.tipo));
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(d.DF_OUTR[i], PADR(c.linhas[i], 35)) << "line " << i + 1;
  }
  // Partly paid capital gain and variable income.
  FonteDarf g = contribuinte();
  g.ganhos[0].IMPPAGO = V("500.00");
  LinhaRendaVar r28 = g.renda_variavel[0];
  r28.RVAR_NRO = 28;
  r28.REC_MES[1] = V("199.60");
  g.renda_variavel.push_back(r28);
  Darf d;
  ASSERT_FALSE(BUS_IMPO(d, g, 3, 3, "", p));
  EXPECT_EQ(d.IMPO_REAL, V("1300.00"));
  EXPECT_EQ(d.DF_OUTR[0], "Base de calculo.....R$    12.000,00");
  EXPECT_EQ(d.DF_OUTR[1], "Imposto.............R$     1.800,00");
  EXPECT_EQ(d.DF_OUTR[2], "V. Recolhido........R$       500,00");
  EXPECT_EQ(d.DF_OUTR[3], "Diferenca ..........R$     1.300,00");
  EXPECT_EQ(d.DF_OUTR[4], "Pago menor G. Capital Marco   /2013");
  ASSERT_FALSE(BUS_IMPO(d, g, 4, 2, "", p));
  EXPECT_EQ(d.IMPO_REAL, V("1000.00"));
  EXPECT_EQ(d.DF_OUTR[4], "Pago menor R.Variavel Fevereir/2013");
  // The dependant's DARF carries the dependant's CPF and name.
  ASSERT_FALSE(BUS_IMPO(d, f, 2, 6, "22233344405", p));
  EXPECT_EQ(d.cpf, "22233344405");
  EXPECT_EQ(d.nome, "MARIA DA SILVA");
  EXPECT_TRUE(d.dependente);
}

TEST(DarfChoice, NothingToPayAndRanges) {
  const FonteDarf f = contribuinte();
  const Parametros p = parametros();
  Darf d;
  // Months without tax, with the kind's message.
  EXPECT_EQ(to_utf8(*BUS_IMPO(d, f, 2, 1, "", p)), "Não há carnê Leão a pagar nesse mês.");
  EXPECT_EQ(to_utf8(*BUS_IMPO(d, f, 3, 4, "", p)), "Não há Ganho de Capital a pagar nesse mês.");
  EXPECT_EQ(to_utf8(*BUS_IMPO(d, f, 4, 3, "", p)), "Não há Imposto do Ganho em Renda Variável a pagar nesse mês.");
  EXPECT_EQ(to_utf8(*BUS_IMPO(d, f, 1, 9, "", p)), "Essa quota não existe !!");
  EXPECT_TRUE(BUS_IMPO(d, f, 2, 1, "99999999999", p).has_value());

  // January to December of the holder: only March, April, October and
  // December have something to pay.
  Escolha e = escolha(2, 1, 12, D(15, 4, 2014));
  Lote l = FAZ_DARFS(f, e, p);
  ASSERT_EQ(l.darfs.size(), 4u);
  EXPECT_EQ(l.darfs[0].quota, 3);
  EXPECT_EQ(l.darfs[3].quota, 12);
  EXPECT_TRUE(l.sem_valor.empty());
  // Every person: the holder's four and the dependant's June.
  e.todas_pessoas = true;
  l = FAZ_DARFS(f, e, p);
  ASSERT_EQ(l.darfs.size(), 5u);
  EXPECT_EQ(l.darfs[4].cpf, "22233344405");
  // Nothing at all: the reason.
  e = escolha(2, 1, 2, D(15, 4, 2014));
  l = FAZ_DARFS(f, e, p);
  EXPECT_TRUE(l.darfs.empty());
  ASSERT_EQ(l.sem_valor.size(), 1u);

  // Quotas 2 to 9 of 8: 2 to 8; paid 30/05/2014 without interest on the
  // future ones: quota 2 is due that day, 3 to 8 print without interest.
  e = escolha(1, 2, 9, D(30, 5, 2014));
  e.juros_futuros = false;
  l = FAZ_DARFS(f, e, p);
  ASSERT_EQ(l.darfs.size(), 7u);
  EXPECT_FALSE(l.darfs[0].sem_juros);
  for (std::size_t i = 1; i < l.darfs.size(); ++i) EXPECT_TRUE(l.darfs[i].sem_juros) << i;
  e.juros_futuros = true;
  EXPECT_FALSE(FAZ_DARFS(f, e, p).darfs[3].sem_juros);
  // A quota beyond the declaration's, no balance, automatic debit in a batch.
  e = escolha(1, 9, 0, D(30, 5, 2014));
  EXPECT_EQ(FAZ_DARFS(f, e, p).sem_valor, std::vector<std::string>{kQuotaNaoExiste});
  FonteDarf sem = f;
  sem.QTD_QUOTA = 0;
  sem.I13_37 = Decimal();
  e.de = 1;
  EXPECT_EQ(FAZ_DARFS(sem, e, p).sem_valor, std::vector<std::string>{kSemSaldo});
  FonteDarf debito = f;
  debito.DEBITAUT = "S";
  e.lote = true;
  EXPECT_EQ(FAZ_DARFS(debito, e, p).sem_valor, std::vector<std::string>{kDebitoAutomatico});
  e.lote = false;
  EXPECT_EQ(FAZ_DARFS(debito, e, p).darfs.size(), 1u);
  // The carnê-leão of a taxpayer with automatic debit is still charged.
  e = escolha(2, 3, 0, D(30, 5, 2014));
  e.lote = true;
  EXPECT_EQ(FAZ_DARFS(debito, e, p).darfs.size(), 1u);
}

TEST(DarfChoice, TypedInterestOfTheFreeDarf) {
  Darf d;
  d.tipo = 6;
  d.IMPO_REAL = V("1234.56");
  d.VAL_MULTA = V("10.00");
  d.DF_JURO = V("3.33");
  juros_digitados(d);
  // 1 234.56 x 3.33 % = 41.110848 -> 41.11.
  EXPECT_EQ(d.VAL_JURO, V("41.11"));
  EXPECT_EQ(d.VAL_TOTAL, V("1285.67"));
}

}  // namespace
}  // namespace tx::darf
