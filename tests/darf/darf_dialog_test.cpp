// The DARF dialog driven by key scripts over the headless console, on a
// folder made here: what reaches the print for each choice, the date
// checks, the holder or dependant, the due-date table, the batch and the
// stale-SELIC warning.
#include <gtest/gtest.h>

#include "base/codepage.hpp"
#include "darf/darf_compute.hpp"
#include "darf/darf_dialog.hpp"
#include "darf/darf_settings.hpp"
#include "platform/console_headless.hpp"
#include "darf_folder.hpp"

namespace tx::darf {
namespace {

using testing::PastaDarf;
using testing::V;

// The script with two ticks after every key: the program drops what was
// typed ahead whenever a box closes and again when the next one opens, as
// it does for the operator.
std::string com_pausas(std::string_view script) {
  std::string out;
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] == '{') {
      const std::size_t fim = script.find('}', i);
      out += script.substr(i, fim - i + 1);
      i = fim;
    } else {
      out += script[i];
    }
    out += "{Tick}{Tick}";
  }
  return out;
}

// One run of the dialog over a script; what reached the print.
struct Rodada {
  PastaDarf& e;
  std::unique_ptr<platform::HeadlessConsole> con;
  screen::Screen screen;
  platform::Clock relogio;
  ContextoDarf ctx;
  std::vector<std::vector<Darf>> impressos;
  std::vector<OpcoesImpressao> opcoes;

  Rodada(PastaDarf& esc, std::string_view script, const char* cpf, int quecon = 1, Date hoje = Date::ymd(2014, 7, 15))
      : e(esc), con(platform::make_headless_console(com_pausas(script))), screen(*con), ctx(screen, esc.t, relogio) {
    EXPECT_EQ(con->script_error(), "");
    relogio.fix_date(hoje);
    ctx.ARQDEF = ctx.LOCARQ = esc.t.places.ARQDEF;
    ctx.espera = 5;
    ctx.QUECON = quecon;
    ctx.DAT_VENC = vencimentos_padrao();
    std::string escolhido = cpf;
    ctx.escolhe_cpf = [escolhido] { return std::optional<std::string>(escolhido); };
    ctx.imprime = [this](const std::vector<Darf>& d, const OpcoesImpressao& o, const std::string&) {
      impressos.push_back(d);
      opcoes.push_back(o);
      return true;
    };
  }
  void roda() { PREP_DARF(ctx); }
  std::string onde_parou() const { return con->exhausted_message(); }
};

TEST(DarfDialog, OneQuotaOfTheTaxpayer) {
  PastaDarf e;
  // "Só uma Quota", quota 3; the window offers the payment date 31/07/2014
  // (the last business day of July); PgDn, "Sim" to confirm, no other kind.
  Rodada r(e, "{Enter}3{PgDn}{Enter}n", "11144477735");
  r.roda();
  ASSERT_EQ(r.impressos.size(), 1u) << r.onde_parou();
  ASSERT_EQ(r.impressos[0].size(), 1u);
  const Darf& d = r.impressos[0][0];
  // Quota 3 due 30/06/2014, first business day 01/07: 30 + 1 = 31 days,
  // 10.23 % of 138.58 = 14.176734 -> 14.17; interest 1 + May 0.87 + June 0.82
  // = 2.69 %, 3.727802 -> 3.72; total 156.47.
  EXPECT_EQ(d.DF_CODIG, "0211");
  EXPECT_EQ(DTOC(d.DF_VCTO), "30/06/2014");
  EXPECT_EQ(DTOC(d.DF_PGTO), "31/07/2014");
  EXPECT_EQ(d.IMPO_REAL, V("138.58"));
  EXPECT_EQ(d.DF_MULTA, V("10.23"));
  EXPECT_EQ(d.VAL_MULTA, V("14.17"));
  EXPECT_EQ(d.DF_JURO, V("2.69"));
  EXPECT_EQ(d.VAL_JURO, V("3.72"));
  EXPECT_EQ(d.VAL_TOTAL, V("156.47"));
  EXPECT_EQ(d.nome, "CONTRIBUINTE 11144477735");
  EXPECT_EQ(r.ctx.ULT_CPF, "11144477735");
}

TEST(DarfDialog, AQuotaTheDeclarationHasNotIsAskedAgain) {
  PastaDarf e;
  Rodada r(e, "{Enter}9", "11144477735");
  r.roda();
  EXPECT_TRUE(r.impressos.empty());
  EXPECT_NE(r.onde_parou().find("Essa quota não existe !!"), std::string::npos) << r.onde_parou();
}

TEST(DarfDialog, PaymentDatesOnAWeekendOrBeforeTheFirstBusinessDayAreRefused) {
  struct Caso {
    const char* script;
    const char* mensagem;
  } casos[] = {
      {"{Enter}2{Enter}02082014", "O dia lançado para pagamento é um Sabado"},
      {"{Enter}2{Enter}03082014", "O dia lançaado para pagamento é um Domingo"},
      // Quota 2 is due Friday 30/05/2014; the first business day after it
      // is Monday 02/06.
      {"{Enter}2{Enter}31052014", "O dia p/ pagamento deve ser maior ou igual a 02/06/2014"},
      // An emptied date is not refused without a word either.
      {"{Enter}2{Enter}{Ctrl-Y}{Enter}", "Informe a data do pagamento."},
      {"{Enter}2{Ctrl-Y}{Enter}", "Informe a data de vencimento."},
  };
  PastaDarf e;
  for (const auto& c : casos) {
    Rodada r(e, c.script, "11144477735");
    r.roda();
    EXPECT_TRUE(r.impressos.empty());
    EXPECT_NE(r.onde_parou().find(c.mensagem), std::string::npos) << c.script << "\n" << r.onde_parou();
  }
  // Refused, then corrected: the DARF goes with the date typed last.
  Rodada r(e, "{Enter}2{Enter}02082014{Enter}{Ctrl-Y}30052014{Enter}n", "11144477735");
  r.roda();
  ASSERT_EQ(r.impressos.size(), 1u) << r.onde_parou();
  // Quota 2 on its due date: 1 %, 1.3858 -> 1.38.
  EXPECT_EQ(DTOC(r.impressos[0][0].DF_PGTO), "30/05/2014");
  EXPECT_EQ(r.impressos[0][0].VAL_JURO, V("1.38"));
  EXPECT_EQ(r.impressos[0][0].VAL_MULTA, Decimal());
}

TEST(DarfDialog, SeveralQuotasInAdvanceWithoutInterest) {
  PastaDarf e;
  // "Várias Quotas" 2 to 4, not printing interest on future dates, paid
  // 30/05/2014: quota 2 is due that day, 3 and 4 later.
  Rodada r(e, "{Down}{Enter}24n{Enter}{Ctrl-Y}30052014{Enter}n", "11144477735");
  r.roda();
  ASSERT_EQ(r.impressos.size(), 1u) << r.onde_parou();
  const auto& d = r.impressos[0];
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0].quota, 2);
  EXPECT_FALSE(d[0].sem_juros);
  EXPECT_TRUE(d[1].sem_juros);
  EXPECT_TRUE(d[2].sem_juros);
  EXPECT_EQ(DTOC(d[2].DF_VCTO), "31/07/2014");
}

TEST(DarfDialog, CarneLeaoOfTheDependant) {
  PastaDarf e;
  // "Só um Mês" of the carnê-leão; both the holder and the dependant have
  // monthly tax: "Não" for the dependant, whose CPF is offered; January.
  Rodada r(e, "{Down*2}{Enter}n{Enter}01{PgDn}{Enter}n", "52998224725");
  r.roda();
  ASSERT_EQ(r.impressos.size(), 1u) << r.onde_parou();
  const Darf& d = r.impressos[0].at(0);
  // Due 28/02/2013, paid 31/07/2014: 20 %, 25.88; interest 1 + March 2013
  // .. June 2014 (6.83 + 4.92) = 12.75 %, 16.4985 -> 16.49; total 171.77.
  EXPECT_EQ(d.cpf, "12345678909");
  EXPECT_EQ(d.nome, "MARIA");
  EXPECT_EQ(d.DF_CODIG, "0190");
  EXPECT_EQ(DTOC(d.DF_VCTO), "28/02/2013");
  EXPECT_EQ(d.IMPO_REAL, V("129.40"));
  EXPECT_EQ(d.VAL_MULTA, V("25.88"));
  EXPECT_EQ(d.DF_JURO, V("12.75"));
  EXPECT_EQ(d.VAL_TOTAL, V("171.77"));
  EXPECT_EQ(d.DF_OUTR[4], "Carne Leao do mes de Janeiro  /2013");
}

TEST(DarfDialog, AMonthWithoutTaxIsAskedAgain) {
  PastaDarf e;
  Rodada r(e, "{Down*2}{Enter}02", "11144477735");
  r.roda();
  EXPECT_NE(r.onde_parou().find("Não há carnê Leão a pagar nesse mês."), std::string::npos) << r.onde_parou();
}

TEST(DarfDialog, StaleSelicIsToldOnTheStatusLine) {
  PastaDarf e;
  // Today 15/09/2014: the register should have August's rate by now.
  Rodada r(e, "{Enter}3", "11144477735", 1, Date::ymd(2014, 9, 15));
  r.roda();
  EXPECT_NE(r.onde_parou().find("Atenção! O cadastro da Selic esta desatualizado."), std::string::npos)
      << r.onde_parou();
}

TEST(DarfDialog, TheDueDateTableIsStored) {
  PastaDarf e;
  // "Altera data Darf": the second quota's date becomes 02/06/2014.
  Rodada r(e, "{End}{Up}{Enter}{Enter}02062014{PgDn}{Esc}", "11144477735");
  r.roda();
  EXPECT_EQ(DTOC(r.ctx.DAT_VENC[1]), "02/06/2014");
  auto v = le_vencimentos(e.t);
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(DTOC(v->VCTO[1]), "02/06/2014");
  EXPECT_EQ(DTOC(v->VCTO[0]), "30/04/2014");
}

TEST(DarfDialog, TheFreeDarf) {
  PastaDarf e;
  // "Darf Qualquer": period 30/06/2014, code 1234, due and paid on
  // 31/07/2014, 1 000.00, interest 2.5 %, one text line.
  Rodada r(e,
           "{End}{Up*2}{Enter}300620141234{Ctrl-Y}31072014{Enter}1000{Enter}2,5{Enter}"
           "PARCELAMENTO{PgDn}{Enter}n",
           "11144477735");
  r.roda();
  ASSERT_EQ(r.impressos.size(), 1u) << r.onde_parou();
  const Darf& d = r.impressos[0].at(0);
  EXPECT_EQ(d.DF_CODIG, "1234");
  EXPECT_EQ(DTOC(d.DF_PERIODO), "30/06/2014");
  EXPECT_EQ(d.IMPO_REAL, V("1000"));
  EXPECT_EQ(d.VAL_JURO, V("25"));
  EXPECT_EQ(d.VAL_TOTAL, V("1025"));
  EXPECT_EQ(d.DF_OUTR[0].substr(0, 12), "PARCELAMENTO");
}

TEST(DarfDialog, BatchOverEveryTaxpayerOfTheFolder) {
  PastaDarf e;
  // All taxpayers: carnê-leão, months 1 to 12, paid 31/07/2014: A's
  // January, B's March and the dependant's January. Then the summary.
  Rodada r(e, "{Down*3}{Enter}0112{PgDn}{Enter}{Enter}", "", 3);
  r.roda();
  ASSERT_EQ(r.impressos.size(), 1u) << r.onde_parou();
  const auto& d = r.impressos[0];
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0].cpf, "11144477735");
  EXPECT_EQ(d[1].cpf, "52998224725");
  EXPECT_EQ(d[1].quota, 3);
  EXPECT_EQ(d[2].cpf, "12345678909");
  // B's March: 3000 less the dependant's 171.97 = 2828.03 x 0.15 - 320.60
  // = 103.60; due 30/04/2013, paid 31/07/2014: 20 %, 20.72; interest 1 +
  // May 2013 .. June 2014 (0.60 0.61 0.72 0.71 0.71 0.81 0.72 0.79 + 4.92 =
  // 10.59) = 11.59 %, 12.00724 -> 12.00; total 136.32.
  EXPECT_EQ(d[1].IMPO_REAL, V("103.60"));
  EXPECT_EQ(d[1].VAL_MULTA, V("20.72"));
  EXPECT_EQ(d[1].VAL_JURO, V("12.00"));
  EXPECT_EQ(d[1].VAL_TOTAL, V("136.32"));
}

}  // namespace
}  // namespace tx::darf
