// Screen 10, the balance of income against expenses (item 72), and the
// status form of screen 11 (item 62).
#include "base/codepage.hpp"
#include "entry/forms/form_catalogue.hpp"
#include "platform/keys.hpp"

// The tables name only the columns a field uses; the others keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace tx::entry {

namespace {

// Picture shared by the money shows and fields of the balance form.
const char* const kMoney = "@Ez 999,999,999.99";

// Builds the item 72 form. CALCULA_BALANCO runs as its on_enter action before the form is entered.
FormDef balance() {
  FormDef f;
  f.item = 72;
  f.monthly_tool = true;
  f.repeat = true;
  f.on_enter = "CALCULA_BALANCO";
  // Ctrl+Enter opens the MANUTENCAO list on DESPNAO, as that field's hint tells the operator. The
  // loop that follows binds Alt+F1 to Alt+F9 to DETALHE1 to DETALHE9.
  f.lists = {{key::kCtrlEnter, 0, "DESPNAO", "MANUTENCAO"}};
  // Alt+F1 to Alt+F9: the lines behind the totals numbered (1) to (9).
  for (int n = 1; n <= 9; ++n) f.lists.push_back({key::AltF(n), 0, "", "DETALHE" + std::to_string(n)});
  // Receipts sit at column 1 and expenses at column 40 of the same rows. A "(n)" in a label marks
  // the total that Alt+Fn details. Row 13, column 40 has two labels at one spot, one under
  // NAO_FINAL and one under FINAL.
  f.labels = {
      {1, 8, "R E C E I T A S"},
      {1, 48, "D E S P E S A S"},
      {2, 1, "Rendimento tributável(1)"_cp},
      {2, 40, "Impostos pagos no ano(8)"},
      {3, 1, "Rendimentos isentos  (2)"},
      {3, 40, "Imposto de anos anteri."},
      {4, 1, "Rend.tributado fonte (3)"},
      {4, 40, "Despesas declar.     (9)"},
      {5, 1, "Ganho  Renda Variável(4)"_cp},
      {5, 40, "Perda Renda Variável (4)"_cp},
      {6, 1, "Renda oficial Cônjuge(5)"_cp, "NAO_FINAL"},
      {6, 40, "Custo p/manter os bens "},
      {7, 1, "Outras Rendas Cônjuge(5)"_cp, "NAO_FINAL"},
      {7, 40, "Perdas na venda de Bens"},
      {8, 1, "Empréstimos          (7)"_cp},
      {8, 40, "Prejuízo na Ativ. Rural"_cp},
      {9, 1, "Empréstimos Ativ.Rural "_cp},
      {9, 40, "Amortiz. Dívidas Rurais"_cp},
      {10, 1, "Entradas no G.Capital(6)"},
      {10, 40, "Custo Bens Baixados  (6)"},
      {11, 1, "Abat.Isento/Trib. GC (6)"},
      {11, 40, "Custo Ano Bem Vendido(6)"},
      {12, 1, "Redução Patrimonial  (7)"_cp},
      {12, 40, "Aumento Patrimonial  (7)"},
      {13, 1, "Exigibilidade suspensa "},
      {13, 40, "Despesas Pessoais      ", "NAO_FINAL"},
      {13, 40, "Despesas do Espólio    "_cp, "FINAL"},
      {14, 1, "Outras receitas        "},
      {14, 40, "Total das DESPESAS....."},
      {15, 1, "Ganho Cap. Diferido    "},
      {16, 1, "Total das RECEITAS....."},
      {16, 40, " Renda média mensal    "_cp},
      {17, 1, "Valor a receber futuro "},
      {17, 40, " Saldo mensal médio    "_cp},
      {18, 1, std::string(77, '\xC4')},
      {19, 1, "Detalhes use ALT F n onde n é nro ()   Alertar quando o saldo atingir a    % "_cp},
      {20, 1, "Tempo gasto"},
      {20, 23, "Espaço"_cp},  // a blank after the time spent (9 characters from column 13)
      {20, 37, "Kb"},
      {20, 40, "Valor a calculado R$"},
      {21, 1, " Conferir a declaração (SNA)"_cp},
      {21, 40, "Valor a cobrar    R$"},
  };
  // A show may name an expression instead of one field, such as "I13_45-I4_03" or "-ISENTNAO". The
  // row 15 cells at columns 43, 55 and 64 appear three times, one set each under SALDO_NORMAL,
  // SALDO_ALERTA and SALDO_NEGATIVO.
  f.shows = {
      {2, 25, "I13_08", kMoney},
      {2, 64, "IMP_ANO", kMoney},
      {3, 25, "I13_44", kMoney},
      {4, 25, "I13_45-I4_03", kMoney},
      {4, 64, "DESP_DECL", kMoney},
      {5, 25, "LUCRRVA", kMoney},
      {5, 64, "PREJRVA", kMoney},
      {6, 25, "I9_2", kMoney, "NAO_FINAL"},
      {7, 25, "I9_3-I9_2", kMoney, "NAO_FINAL"},
      {8, 25, "EMPREST", kMoney},
      {8, 64, "PREJRUR", kMoney},
      {9, 25, "EMPRUR", kMoney},
      {9, 64, "AMORUR", kMoney},
      {10, 25, "ENTRADGP", kMoney},
      {10, 64, "CUSTOANT", kMoney},
      {11, 25, "-ISENTNAO", kMoney},
      {11, 64, "CUSTOANO", kMoney},
      {12, 25, "I10_2", kMoney},
      {12, 64, "I10_1", kMoney},
      {13, 25, "EXGSUSP", kMoney},
      {14, 64, "DESPESA", kMoney},
      {15, 25, "VALFUT_REC", kMoney},
      {15, 43, "\"   Saldo de ", "", "SALDO_NORMAL"},
      {15, 55, "INDGAS", "@EZ 999.99", "SALDO_NORMAL"},
      {15, 64, "SALDO", kMoney, "SALDO_NORMAL"},
      {15, 43, "\"   Saldo de ", "", "SALDO_ALERTA", 0, "", true},
      {15, 55, "INDGAS", "@EZ 999.99", "SALDO_ALERTA", 0, "", true},
      {15, 64, "SALDO", kMoney, "SALDO_ALERTA", 0, "", true},
      {15, 43, "\"Déficit de  "_cp.str(), "", "SALDO_NEGATIVO", 0, "", true},
      {15, 55, "INDGAS", "@EZ 999.99", "SALDO_NEGATIVO", 0, "", true},
      {15, 64, "SALDO", kMoney, "SALDO_NEGATIVO", 0, "", true},
      {16, 25, "RECEITA", kMoney},
      {16, 64, "REC_MEDIA", kMoney},
      {17, 25, "VALFUT_FUT", kMoney},
      {17, 64, "SALDO_MEDIO", kMoney},
      {20, 13, "TEMPO_GASTO"},
      {20, 29, "ESPACO", "@Ez 9999.9"},
      {20, 61, "VALCALC", "@Ez 99,999,999.99"},
  };
  // Each money field gets kMoney and the BALANCO_CAIXA after-action, so accepting any of them runs
  // that action; only the name, position and hint differ.
  auto money = [](const char* name, int row, int col, std::string hint) {
    return FormField{.name = name, .row = row, .col = col, .picture = kMoney, .after = "BALANCO_CAIXA",
                     .hint = std::move(hint)};
  };
  // SO_SIMPLES can be entered only when SIMPLIFICADO holds, and SOMAG only under GANHO_DIFERIDO.
  // expenses() in the detail lists reads SO_SIMPLES. CONFERE is the only field with a check and
  // the only one without BALANCO_CAIXA.
  f.fields = {
      {.name = "SO_SIMPLES", .row = 4, .col = 58, .picture = "@!", .when = "SIMPLIFICADO",
       .after = "BALANCO_CAIXA",
       .hint = "Se S o BALANÇO usa como despesa só desconto padrão. Se N usa todas lançadas"_cp},
      money("OUTREC", 14, 25, "Informe receitas não previstas ou valor p/compensar despesas."_cp),
      {.name = "SOMAG", .row = 15, .col = 22, .picture = "@!", .when = "GANHO_DIFERIDO", .after = "BALANCO_CAIXA",
       .hint = "Informe com S (sim) ou N (não) deseja a soma desse valor como receita."_cp},
      money("IMPOANTER", 3, 64, "Impostos pagos p/ Receita em 2013 como IRPF, G.Capital atrasado, etc"),
      money("DESPNAO", 6, 64, "Tecle Ctrl Enter para editar as despesas para a manutenção dos bens."_cp),
      money("PREJVEN1", 7, 64,
            "Informe os prejuízos na vendas bens de pequeno valor que não tenha feito Ganho de Capital."_cp),
      money("OUTRDES", 13, 64, "Informe valor de gastos usuais para sua manutenção."_cp),
      {.name = "INDALERTA", .row = 19, .col = 74, .picture = "@z 99", .after = "BALANCO_CAIXA",
       .hint = "Informe o percentual para o alerta."},
      {.name = "VALOREC", .row = 21, .col = 61, .picture = "@Ez 99,999,999.99", .after = "BALANCO_CAIXA",
       .hint = "Informe o valor a ser cobrado por essa declaração."_cp},
      {.name = "CONFERE", .row = 22, .col = 31, .picture = "@!", .width = 1, .valid = "CONFERE",
       .hint = "Digite S para conferir, N para Não ou A para conferência automática."_cp},
  };
  return f;
}

// Builds the item 62 status form, which gives screen_hint 20.
FormDef status() {
  FormDef f;
  f.item = 62;
  f.screen_hint = 20;
  f.labels = {
      {2, 10, "Situação da Declaração"_cp},
      {2, 54, "DDD"},
      {3, 10, "Celular"},
      {3, 29, "Escritório"_cp},
      {3, 51, "Secretária"_cp},
      {4, 10, "última alienação Residencial usando Lei 11.196"_cp},
      {5, 10, "última alienação de imóvel a qualquer título"_cp},
      {6, 10, "Verificar situação:Senha"_cp},
      {6, 51, "Código"_cp},
  };
  f.shows = {{2, 37, "", "", "", 13, "status"}};
  f.shown_on_enter = {{"ESTATUS", "NOME_STATUS"}};  // the status's description as the screen opens
  // ESTATUS goes through the ESTATUS form check, and the three phone numbers through FONE.
  // SENACESSO is entered masked.
  f.fields = {
      {.name = "ESTATUS", .row = 2, .col = 33, .picture = "99", .valid = "ESTATUS"},
      {.name = "DDDFAX", .row = 2, .col = 58, .picture = "@R ##99"},
      {.name = "TELCELU", .row = 3, .col = 18, .picture = "@R #9999-9999", .valid = "FONE"},
      {.name = "TELESCR", .row = 3, .col = 40, .picture = "@R #9999-9999", .valid = "FONE"},
      {.name = "TELSECR", .row = 3, .col = 62, .picture = "@R #9999-9999", .valid = "FONE"},
      {.name = "ULTRESI", .row = 4, .col = 59, .picture = "@D"},
      {.name = "ULTIMOV", .row = 5, .col = 59, .picture = "@D"},
      {.name = "SENACESSO", .row = 6, .col = 35, .picture = "@K", .masked = true},
      {.name = "CODACESSO", .row = 6, .col = 58, .picture = "@ 999999999999"},
  };
  return f;
}

}  // namespace

// Appends the two forms in order, balance first and then status.
void add_balance_forms(std::vector<FormDef>& out) {
  out.push_back(balance());
  out.push_back(status());
}

}  // namespace tx::entry
