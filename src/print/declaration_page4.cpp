// Pages 4 and 5 of the printed declaration: the summary of the model, the
// bank, the patrimony or the balance, and the risk analysis.
#include <cstdio>

#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "entry/forms/form_balance.hpp"
#include "entry/tax_bridge/tax_bridge.hpp"
#include "print/declaration_layout.hpp"
#include "print/declaration_print.hpp"
#include "tax/deductions.hpp"

namespace tx::print {

namespace {

// A value of the layouts: record names added or subtracted ("I13_03+I13_49",
// "-ISENTNAO").
Decimal value_of(const entry::DeclarationRecord& rec, std::string_view formula) {
  // Reads a formula left to right. Each operator sets the sign for the names after it, a leading
  // name is added, and an empty formula gives zero. For example, "I9_3-I9_2" with 500 and 200
  // gives 300, and "-ISENTNAO" gives the negated value.
  Decimal v;
  int sign = 1;
  std::size_t i = 0;
  while (i < formula.size()) {
    if (formula[i] == '+' || formula[i] == '-') {
      sign = formula[i] == '-' ? -1 : 1;
      ++i;
      continue;
    }
    // A name runs to the next + or -, so spaces would become part of the looked-up name.
    std::size_t j = formula.find_first_of("+-", i);
    if (j == std::string_view::npos) j = formula.size();
    const Decimal x = rec.number(formula.substr(i, j - i));
    v = sign > 0 ? v + x : v - x;
    i = j;
  }
  return v;
}

// Rows with an empty left_value are printed as label-only headings, and an empty right label
// leaves the right column blank.
struct Pair {
  std::string_view left, left_value, right, right_value;
};

constexpr Pair kSimplified[] = {
    {"-REND. TRIBUTAVEIS/DESC. SIMPLIFICADO-  --------  IMPOSTO PAGOS --------------", "", "", ""},
    {"Rec.P.Juridica Titular  ", "I13_01", "Imposto Retido Titular  ", "I13_27"},
    {"Rec.P.Jurid. Dependente ", "I13_02", "Imp.Retido Dependente   ", "I13_28"},
    {"Rec.PF /Exterior Titular", "I13_03+I13_49", "Carne Leao titular      ", "I13_29"},
    {"Rec.P.F /Ext. Dependente", "I13_04+I13_50", "Carne Leao dependente   ", "I13_30"},
    {"Acumulados do Titular   ", "I13_05", "Imposto complementar    ", "I13_31"},
    {"Acumulados do Dependente", "I13_06", "Imp. Lei 11.033/2004    ", "I13_33"},
    {"Resul da Atividade Rural", "I13_07", "Imposto retido RRA      ", "I13_34"},
    {"    TOTAL RENDIMENTO....", "I13_08", "", ""},
    {"Desconto Simplificado   ", "DESPADRAO", "", ""},
    {"Base de calculo         ", "I13_20", "", ""},
    {"Imposto devido RRA      ", "I13_25", "", ""},
    {"  TOTAL IMPOSTO DEVIDO..", "I13_26", "  TOTAL IMPOSTO PAGO....", "I13_35"},
};

constexpr Pair kComplete[] = {
    {"---- RENDIMENTOS TRIBUTAVEIS ---------- --------  IMPOSTOS DEVIDOS  ----------", "", "", ""},
    {"Rec.P.Juridica Titular  ", "I13_01", "Base de calculo         ", "I13_20"},
    {"Rec.P.Jurid. Dependente ", "I13_02", "Imposto devido          ", "I13_21"},
    {"Rec.PF /Exterior Titular", "I13_03+I13_49", "Deducoes de Incentivo   ", "I13_22"},
    {"Rec.P.F /Ext. Dependente", "I13_04+I13_50", "Imposto devido I        ", "I13_23"},
    {"Acumulados do Titular   ", "I13_05", "INSS Empregado Domestico", "I13_24"},
    {"Acumulados do Dependente", "I13_06", "Imposto devido II       ", "I13_23-I13_24"},
    {"Resul da Atividade Rural", "I13_07", "Imposto devido RRA      ", "I13_25"},
    {"    TOTAL RENDIMENTO....", "I13_08", "    TOTAL IMP.DEVIDO....", "I13_26"},
    {"------ DEDUCOES ----------------------- ---------- IMPOSTO PAGO --------------", "", "", ""},
    {"Previd. Oficial/Funpresp", "I13_09", "Imposto Retido Titular  ", "I13_27"},
    {"Contri. Previd. RRA     ", "I13_10", "Imp.Retido Dependente   ", "I13_28"},
    {"Contri.Prev.Privada/FAPI", "I13_11", "Carne Leao titular      ", "I13_29"},
    {"Dependentes             ", "I13_12", "Carne Leao dependente   ", "I13_30"},
    {"Despesas com Instrucao  ", "I13_13", "Imposto complementar    ", "I13_31"},
    {"Despesas medicas        ", "I13_14", "Imposto pg. Exterior    ", "I13_32"},
    {"Pensao alime. Judicial  ", "I13_15", "Imp. Lei 11.033/2004    ", "I13_33"},
    {"Pensao alime. Escritura ", "I13_16", "Imposto retido RRA      ", "I13_34"},
    {"Pensao alime. RRA       ", "I13_17", "    TOTAL IMPOSTO PAGO..", "I13_35"},
};

// The balance: receipts at col 0 / 26, expenses at col 41 / 64.
constexpr Pair kBalance[] = {
    {"Rendimentos tributaveis ", "I13_08", "Impostos pagos no ano", "I13_35+I13_46+I13_47+I13_48"},
    {"Rendimentos isentos", "I13_44", "Imposto de anos anteri.", "IMPOANTER"},
    {"Rend.tributado na fonte ", "I13_45+I13_46-I4_03", "Despesas declaradas", "DESP_DECL"},
    {"Ganho na Renda Variavel", "LUCRRVA", "Perda na Renda Variavel", "PREJRVA"},
    {"Renda oficial do Conjuge", "I9_2", "Custo p/manter os Bens", "DESPNAO"},
    {"Outras rendas Conjuge", "I9_3-I9_2", "Perdas na venda de Bens", "PREJVEN1"},
    {"Emprestimos", "EMPREST", "Prejuizo na Ativ. Rural", "PREJRUR"},
    {"Emprestimos Ativ.Rural", "EMPRUR", "Amortiz. Dividas Rural ", "AMORUR"},
    {"Entradas no G.de Capital", "ENTRADGP", "Custo dos Bens vendidos", "CUSTOANT"},
    {"Abat.Isento e Trib. GC", "-ISENTNAO", "Custo ano Bens vendidos", "CUSTOANO"},
    {"Diminuicao patrimonial", "I10_2", "Aumento  Patrimonial", "I10_1"},
    {"Exigibilidade suspensa", "EXGSUSP", "Gastos pessoais  ", "OUTRDES"},
    {"Outras receitas         ", "OUTREC", "", ""},
};

// The risk analysis: label, value; `shown_if_positive` rows only when above 0.
struct Risk {
  // Rows with an empty value are printed as subheadings with no amount or percentage.
  std::string_view label, value;
  bool only_positive = false;
};

constexpr Risk kRiskReceipts[] = {
    {"Rendimentos tributaveis ...................", "I13_08"},
    {"Rendimentos Isentos e nao tributados ......", "I13_44"},
    {"Rendimentos Tributacao exclusiva...........", "I13_45+I13_46-I4_03"},
    {"Ganhos na Renda Variavel...................", "LUCRRVA"},
    {"Diminuicao Patrimonial ....................", "I10_2"},
    {"Rendimento do conjuge .....................", "I9_2"},
    {"Outras Rendas ou Despesas do conjuge ......", "I9_3-I9_2"},
    {"Emprestimos................................", "EMPREST"},
    {"Emprestimos na atividade Rural.............", "EMPRUR"},
    {"Entradas no Ganho de Capital ..............", "ENTRADGP"},
    {"Abatimento de Isentos/Tributados G.Capital.", "-ISENTNAO"},
    {"Exigibilidade suspensa.....................", "EXGSUSP"},
    {"Outras receitas ...........................", "OUTREC"},
};

constexpr Risk kRiskComplete[] = {
    {"Pagamentos Declarados ", ""},
    {"    Contribuicoes previdenciarias..........", "I13_09+I13_10+I13_11T"},
    {"    Abatimento com Dependentes.............", "I13_12"},
    {"    Despesas com instrucao.................", "I13_13T"},
    {"    Despesas medicas e/ou hospitalares.....", "I13_14"},
    {"    Pensao alimenticia.....................", "I13_15+I13_16+I13_17"},
    {"    Livro Caixa............................", "I13_18"},
    {"    Doacoes e incentivos a cultura.........", "I13_22T"},
    {"    Salario Anual do Empr.Domestico+INSS...", "NTOTEMPREG"},
    {"    Doacoes em dinheiro ou bens............", "NDOABENS"},
    {"    Doacoes a Partidos/Candidatos Politicos", "NPARTIDO"},
    {"    Advogados, Engenheiros etc.............", "NADVOGADO"},
    {"    Alugueis e Arrendamentos rurais........", "NALUGUEL"},
    {"    Outros ................................", "NOUTROS"},
    {"    Valor usado para ajustes no caixa......", "NAJUSTE"},
    {"Impostos pagos", ""},
    {"    Ref.anos anteriores pago em 2013.......", "IMPOANTER", true},
    {"    IR Pagos no exterior ..................", "I13_32"},
};

constexpr Risk kRiskSimplified[] = {
    {"Total do abatimento .......................", "DESPADRAO"},
    {"Impostos pagos", ""},
    {"    Ref.anos anteriores pago em 2013.......", "IMPOANTER", true},
};

constexpr Risk kRiskCommon[] = {
    {"    IR Lei 11033/ Ir RRA ..................", "I13_33+I13_34+I13_48", true},
    {"    Retido na fonte titular e dependentes..", "I13_27+I13_28"},
    {"    Carne leao do Titular e Dependentes....", "I13_29+I13_30"},
    {"    Ir Complementar / IR retido RRA .......", "I13_31+I13_34"},
    {"    IR Sobre Ganho de Capital...............", "I13_46", true},
    {"    IR Sobre a Renda Variavel...............", "I13_47", true},
    {"Custo Anterior dos Bens Baixados ..........", "CUSTOANT"},
    {"Custo no Ano dos Bens Vendidos.............", "CUSTOANO"},
    {"Aumento do patrimonio......................", "I10_1"},
    {"Amortizacao de dividas na Atividade Rural..", "AMORUR", true},
    {"Prejuizo na renda Variavel ................", "PREJRVA", true},
    {"Prejuizo na venda bens de pequeno valor....", "PREJVEN1", true},
    {"Prejuizo na atividade Rural................", "PREJRUR", true},
    {"Gastos para manutencao do patrimonio ......", "DESPNAO"},
    {"Gastos pessoais ...........................", "OUTRDES"},
};

// Returns zero when the whole is zero; for example, 250 of 1000 gives 25.
Decimal percent(Decimal part, Decimal whole) {
  if (whole == Decimal()) return Decimal();
  return part / whole * Decimal(100);
}

}  // namespace

// The payment sums of the balance gathered again from the payments, the
// suspended income of every income item, and the balance computed afresh.
void DeclarationReport::refresh_balance() {
  // Builds a tax snapshot of the record and its totals. Payments with code 50 have their
  // domestic-employee cost summed. All of these are written into rec_ before balance_values runs,
  // so the balance is computed from the refreshed sums.
  tax::Declaracao d = entry::FOTO(rec_, tables_, {});
  tax::Totais sums;
  tax::FDE_TUDO(d, sums);
  Decimal domestic;
  for (const auto& p : d.pagamentos)
    if (p.I6_3 == 50) domestic += tax::custo_domestico(p);
  const struct {
    const char* name;
    Decimal v;
  } gathered[] = {{"DESPDECLA", sums.DESPDECLA}, {"DESPSIMP", sums.DESPSIMP}, {"I13_11T", sums.I13_11T},
                  {"I13_13T", sums.I13_13T},     {"I13_22T", sums.I13_22T},   {"NTOTEMPREG", domestic},
                  {"NDOABENS", sums.NDOABENS},   {"NPARTIDO", sums.NPARTIDO}, {"NADVOGADO", sums.NADVOGADO},
                  {"NALUGUEL", sums.NALUGUEL},   {"NOUTROS", sums.NOUTROS},   {"NAJUSTE", sums.NAJUSTE}};
  for (const auto& g : gathered) rec_.set_number(g.name, g.v);
  Decimal suspended;
  // EXGSUSP is the sum of I1_19 over every income row, whatever its kind or holder.
  for (const Row& r : income_) suspended += r.number("I1_19");
  rec_.set_number("EXGSUSP", suspended);
  entry::balance_values(rec_);
}

void DeclarationReport::PAGINA4() {
  new_sheet_with_header();
  if (style1()) {
    line("RESUMO");
    normal();
    div1();
  }
  next();
  // Any USAPADRAO other than "N", including blank, selects the simplified layout.
  const bool simplified = ALLTRIM(t("USAPADRAO")) != "N";
  // A positive I13_36 means tax to pay; otherwise the refund, I13_38, is shown, even when it is
  // zero.
  const bool to_pay = n("I13_36") > Decimal();
  auto pairs = [this](const Pair* rows, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      const Pair& p = rows[i];
      put(0, p.left);
      // The amount at column 25 is printed only for rows with a formula.
      if (!p.left_value.empty()) put(25, value_of(rec_, p.left_value), kMoney);
      if (!p.right.empty()) money_line(40, p.right, 64, value_of(rec_, p.right_value));
      next();
    }
  };
  if (simplified) {
    pairs(kSimplified, std::size(kSimplified));
    next();
    if (to_pay) money_line(0, "SALDO IMPOSTO A PAGAR", 25, n("I13_36"));
    else money_line(0, "IMPOSTO A RESTITUIR..", 25, n("I13_38"));
    next();
    if (to_pay) {
      put(0, "Em");
      // The number of instalments and the amount of each are shown only when there is tax to pay.
      put(3, n("QTD_QUOTA"), "@z9");
      put(5, "Quotas de");
      put(25, n("I13_37"), kMoney);
      next();
    }
  } else {
    normal();
    pairs(kComplete, std::size(kComplete));
    money_line(0, "Livro Caixa             ", 25, n("I13_18"));
    if (to_pay) money_line(40, "    IMPOSTO A PAGAR.....", 64, n("I13_36"));
    else money_line(40, "    IMPOSTO A RESTITUIR ", 64, n("I13_38"));
    next();
    money_line(0, "    TOTAL...............", 25, n("I13_19"));
    if (to_pay) {
      put(50, "Em");
      put(53, n("QTD_QUOTA"), "@z9");
      put(55, "Quotas de");
      put(64, n("I13_37"), kMoney);
    }
    next();
  }
  line("INFORMACOES BANCARIAS");
  auto account = [this](const char* kind) {
    put(0, "Banco");
    put_text(7, t("BANCO"), "@R ###");
    put(11, "Agencia");
    put_text(20, t("AGENCIA"), "@R #####-#");
    next();
    put(3, kind);
    next();
    put_text(0, t("CONTACO"), "@R !!!!!!!!!!!!!-!!");
    next();
  };
  // With tax to pay, an account block appears only for automatic debit. Otherwise the credit block
  // is printed, followed by a debit block when DEBITAUT is set. Every block reads BANCO, AGENCIA
  // and CONTACO.
  if (to_pay) {
    put(0, "Debito Automatico:");
    put(20, yes("DEBITAUT") ? "SIM" : "NAO");
    next();
  } else {
    account("Conta para credito");
  }
  if (yes("DEBITAUT")) account("Conta para debito");
  // Without LIMPBAL the page shows the patrimony evolution from the stored totals; with it, the
  // full balance is recomputed and shown.
  if (!LIMPBAL) {
    div1();
    line("--------------- EVOLUCAO PATRIMONIAL E OUTRAS INFORMACOES -------------------");
    money_line(0, "Bens    em 31/12/2012  ", 25, n("I13_39"));
    money_line(45, "Bens    em 31/12/2013  ", 64, n("I13_40"));
    next();
    money_line(0, "Dividas em 31/12/2012  ", 25, n("I13_41"));
    money_line(45, "Dividas em 31/12/2013  ", 64, n("I13_42"));
    next();
    money_line(0, "Rendimentos isentos     ", 25, n("I13_44"));
    money_line(40, "Imposto pago G. Capital ", 64, n("I13_46"));
    next();
    money_line(0, "Ren.tributacao exclusiva", 25, n("I13_45"));
    money_line(40, "Imposto pago R. Variavel", 64, n("I13_47"));
    next();
    condensed();
    div2();
  } else {
    MOSBALAN();
  }
  end_sheet();
}

void DeclarationReport::MOSBALAN() {
  // The balance is refreshed first, so RECEITA, DESPESA, SALDO and VALFUTUR reflect the current
  // payments and income.
  refresh_balance();
  normal();
  div1();
  line("                           B A L A N C O");
  line("   R E C E I T A S                         D E S P E S A S                      ");
  for (const Pair& p : kBalance) {
    money_line(0, p.left, 26, value_of(rec_, p.left_value));
    if (!p.right.empty()) money_line(41, p.right, 64, value_of(rec_, p.right_value));
    next();
  }
  // SOMAG "N" moves the capital-gain-to-receive line below the totals, next to the balance line,
  // instead of above them.
  const bool somag_no = ALLTRIM(t("SOMAG")) == "N";
  if (!somag_no) {
    money_line(0, "G.Capital a receber ", 26, n("VALFUTUR"));
    next();
  }
  money_line(0, "Total das RECEITAS......", 26, n("RECEITA"));
  money_line(41, "Total das DESPESAS.....", 64, n("DESPESA"));
  next();
  const Decimal saldo = n("SALDO");
  if (somag_no) money_line(0, "G.Capital a receber ", 26, n("VALFUTUR"));
  // A zero balance is labelled "Deficit".
  money_line(48, saldo > Decimal() ? "Saldo  ......." : "Deficit.......", 64, saldo);
  next();
  // The yearly amounts are divided by 12; for example, RECEITA 120000 gives a monthly average of
  // 10000.
  money_line(41, "Renda media mensal", 64, n("RECEITA") / Decimal(12));
  next();
  money_line(41, "Saldo mensal medio", 64, saldo / Decimal(12));
  next();
  normal();
  div1();
  if (saldo < Decimal()) {
    line("*  MUITA ATENCAO!!  DECLARACAO COM PROBLEMAS DE CAIXA *");
    div1();
  }
}

void DeclarationReport::PAGINA5() {
  new_sheet_with_header();
  // The balance is refreshed here too, so this page does not depend on MOSBALAN having run before
  // it.
  refresh_balance();
  const Decimal receita = n("RECEITA"), despesa = n("DESPESA");
  put(10, "CALCULO DA MALHA FINA IR PESSOA FISICA 2014/2013 ");
  next();
  put(5, "      RECEITAS                              SITUACAO ATUAL % total      ");
  next();
  for (const Risk& r : kRiskReceipts) {
    const Decimal v = value_of(rec_, r.value);
    put(5, r.label);
    put(49, v, kMoney);
    put(64, percent(v, receita), "@Z 999.99");
    next();
  }
  const bool somag_no = ALLTRIM(t("SOMAG")) == "N";
  auto future = [this] {
    put(5, "Valor a receber no proximo exercicio ......");
    put(49, n("VALFUTUR"), kMoney);
    next();
  };
  if (!somag_no) future();
  put(5, "      TOTAL DAS RECEITAS ..................");
  put(49, receita, kMoney);
  // 100% is printed on the total line only when there are receipts.
  if (receita > Decimal()) put(64, Decimal(100), "@Z 999.99");
  next();
  if (somag_no) future();
  normal();
  div1();
  put(5, "     DESPESAS                              SITUACAO ATUAL  % Desp.  %Rec.");
  next();
  auto expenses = [&](const Risk* rows, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      const Risk& r = rows[i];
      if (r.value.empty()) {
        put(5, r.label);
        next();
        continue;
      }
      const Decimal v = value_of(rec_, r.value);
      // Rows flagged only_positive are dropped when their value is zero or negative.
      if (r.only_positive && !(v > Decimal())) continue;
      put(5, r.label);
      put(49, v, kMoney);
      put(64, percent(v, despesa), "@Z 999.99");
      put(71, percent(v, receita), "@Z 999.99");
      next();
    }
  };
  // USAPADRAO "N" selects the complete list of payments, matching the choice made in PAGINA4; the
  // common rows follow either list.
  if (ALLTRIM(t("USAPADRAO")) == "N") expenses(kRiskComplete, std::size(kRiskComplete));
  else expenses(kRiskSimplified, std::size(kRiskSimplified));
  expenses(kRiskCommon, std::size(kRiskCommon));
  put(5, "     TOTAL DOS GASTOS .....................");
  put(49, despesa, kMoney);
  if (despesa > Decimal()) put(64, Decimal(100), "@Z 999.99");
  put(71, percent(despesa, receita), "@Z 999.99");
  next();
  // The balance is taken as RECEITA minus DESPESA, not read from SALDO.
  const Decimal saldo = receita - despesa;
  // For example, receipts of 100000 and expenses of 90000 give a balance of 10000 and a reserve of
  // 10%.
  const Decimal reserve = percent(saldo, receita);
  put(27, saldo > Decimal() ? "RESERVA ........." : "DEFICIT .........");
  put(49, saldo, kMoney);
  put(71, reserve, "@Z 999.99");
  next();
  const Decimal alert = n("INDALERTA");
  // INDALERTA is compared with the reserve percentage. With alert 5, a reserve of 3 takes the
  // warning branch, while a reserve of 10 gives 20 > 5 and prints the high-reserve advice. With
  // both at 0, nothing is printed.
  if (alert > reserve) {
    // A positive balance under the threshold warns with the threshold itself; a zero or negative
    // balance prints the cash-problem message.
    if (saldo > Decimal()) {
      put(5, "Atencao. O valor esta inferior aos ");
      put(40, alert, "@z 99.99");
      put(45, "% ,estabelecido.");
      next();
    } else {
      put(5, "ATENCAO!  ESSA DECLARACAO ESTA COM PROBLEMAS DE CAIXA. VERIFIQUE O MOTIVO");
      next();
      put(5, "ENTREGA-LA NESSAS CONDICOES PODE CAUSAR-LHE PROBLEMAS FUTUROS.");
      next();
    }
  } else if (reserve * Decimal(2) > alert) {
    put(5, "O valor da reserva de ");
    put(27, reserve, "999.99");
    put(34, "% da receita esta alto.");
    next();
    const bool despnao = n("DESPNAO") != Decimal(), outrdes = n("OUTRDES") != Decimal();
    auto say = [this](std::string_view text) {
      put(5, text);
      next();
    };
    // The advice depends on which of DESPNAO (upkeep costs) and OUTRDES (personal spending) are
    // nonzero; upkeep is suggested only when some asset has a code from 1 to 28.
    if (despnao && outrdes) {
      say("Use dinheiro em poder do contribuinte. Pode precisar nas proximas declaracoes");
    } else if (!despnao) {
      bool property = false;
      for (const Row& a : assets_) {
        const int code = a.integer("I7_5");
        if (code >= 1 && code <= 28) property = true;
      }
      if (property) say("Recomenda-se lancar as despesas para a manutencao do patrimonio.");
      if (!outrdes) say("Recomenda-se lancar despesas nao declaradas nos gastos pessoais.");
    } else {
      say("Recomenda-se lancar despesas nao declaradas nos gastos para viver.");
    }
    // Medical expenses above a quarter of the receipts draw a warning; for example, receipts of
    // 40000 set the limit at 10000.
    if (n("I13_14") > receita * Decimal::parse("0.25").value()) {
      say("Despesas medicas c/ % alto. A Receita pode chamar p/mostrar os recibos.");
    }
  }
  next();
  end_sheet();
}

}  // namespace tx::print
