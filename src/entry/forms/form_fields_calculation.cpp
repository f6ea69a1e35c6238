// Screen 7, the calculation, in its two layouts: simplified and complete,
// and the complete layout's simulator window.
#include <cstdio>

#include "base/codepage.hpp"
#include "entry/forms/form_catalogue.hpp"
#include "platform/keys.hpp"

// The tables name only the columns a field uses; the others keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace tx::entry {

namespace {

// Picture of every value column in both layouts; the two narrower pictures below are used by the
// simplified layout's simulator box and by the separate simulator window.
const char* const kMoney = "@Ez 999,999,999.99";
// kSimple and kFull tag each label, show and field with its layout, so both layouts can share the
// one FormDef built in add_calculation_forms.
const char* const kSimple = "SIMPLIFICADO";
const char* const kFull = "COMPLETO";
const char* const kSimulated = "@Ez 9999,999.99";
const char* const kWide = "@Ez 99,999,999.99";

// Zero-pads a number to two digits, e.g. 7 gives "07"; it supplies both the printed line numbers
// and the I13_nn names of the complete layout.
std::string two(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}

void simplified(FormDef& f) {
  struct Line {
    const char* value;
    std::string label;
  };
  // One entry per declaration line, 01 to 22, in screen order; value is the expression shown in
  // the money column, and an empty value leaves that line with no shown value.
  const std::vector<Line> lines = {
      {"I13_01", "Rend.Tributável P.Jurídica do Titular       "_cp},
      {"I13_02", "Rend.Tributável P.Jurídica dependentes      "_cp},
      {"I13_03+I13_49", "Rend.Tributável P.Física/Exterior do Titular"_cp},
      {"I13_04+I13_50", "Rend.Tributável P.Física/Exterior do Depend."_cp},
      {"I13_05", "Rend.Recebidos Acumuladamente do Titular    "},
      {"I13_06", "Rend.Recebidos Acumuladamente do Dependente "},
      {"I13_07", "Rend.Tributável da Atividade Rural          "_cp},
      {"I13_08", "      TOTAL DOS RENDIMENTOS ................"},
      {"DESPADRAO", "Desconto Simplificado                       "},
      {"I13_20", "Base de Cálculo do Imposto                  "_cp},
      {"I13_25", "Imposto devido Recebido Acumuladamente      "},
      {"I13_26", "      TOTAL DO IMPOSTO DEVIDO .............."},
      {"I13_27", "Imp.Renda Retido na fonte do titular        "},
      {"I13_28", "Imp.Renda Retido na fonte dos dependentes   "},
      {"I13_29+I13_30", "Carnê Leão recolhido do titular+dependentes "_cp},
      {"", "Imposto complementar                        "},
      {"", "Imposto Lei 11.033/2004                     "},
      {"I13_34", "Imposto retido RRA                          "},
      {"I13_35", "       TOTAL DO IMPOSTO PAGO .............. "},
      {"I13_36", "                 saldo do imposto  a  PAGAR "},
      {"I13_37", " quotas (até 8) "_cp},
      {"I13_38", "               saldo do imposto  a  RECEBER "},
  };
  for (int n = 1; n <= 22; ++n) {
    const Line& l = lines[static_cast<std::size_t>(n - 1)];
    f.labels.push_back({n + 1, 45, two(n), kSimple});
    f.labels.push_back({n + 1, 1, l.label, kSimple});
    if (*l.value) f.shows.push_back({n + 1, 49, l.value, kMoney, kSimple});
  }
  // Right of the quota and balance values, clear of them and of the frame.
  f.labels.push_back({22, 64, " Mudar para o ", kSimple});
  f.labels.push_back({23, 64, "   completo   ", kSimple});
  // Rows 10 to 12 at column 65, tagged PROBLEMA_CAIXA_SIMPLES rather than kSimple; the next notice
  // starts at row 14, so the two never overlap.
  const std::string alert[] = {"  ATENÇAO!!  "_cp, " PROBLEMAS   ", "  NO CAIXA   "};
  for (int i = 0; i < 3; ++i)
    f.shows.push_back({10 + i, 65, "\"" + alert[i], "", "PROBLEMA_CAIXA_SIMPLES", 0, "", true});
  // The complete model would be cheaper.
  const std::string better[] = {"  ATENÇAO!!  "_cp, " Melhor opção"_cp, "  Formulario ", "   Completo  "};
  for (int i = 0; i < 4; ++i)
    f.shows.push_back({14 + i, 65, "\"" + better[i], "", "CONSELHO_COMPLETO", 0, "", true});
  // Row 24, column 28 is also where the complete layout puts its CONSELHO_SIMPLES notice.
  f.shows.push_back({24, 28, "\"ATENÇÃO! É mais vantajoso usar o formulário completo"_cp.str(), "", "PREJUIZO_RURAL",
                     0, "", true});
  // The simulator: the income needed for a given tax, in a box of its own
  // titled in the window's frame, so its values are not read as lines of
  // the declaration.
  f.labels.push_back({1, 63, "\xC2" + "Simulação"_cp.str(), kSimple});
  // The frame sits at column 63, with its title on row 1, a side on rows 2 to 7 and the bottom on
  // row 8; the bottom's 14 inner characters match the 14-character texts at column 64.
  for (int row = 2; row <= 7; ++row) f.labels.push_back({row, 63, "\xB3", kSimple});
  f.labels.push_back({8, 63, "\xC0" + std::string(14, '\xC4') + "\xB4", kSimple});
  f.labels.push_back({2, 64, "  Para pagar  ", kSimple});
  f.labels.push_back({3, 64, "um imposto de ", kSimple});
  f.labels.push_back({5, 64, "A renda devera", kSimple});
  f.labels.push_back({6, 64, "    ser de    ", kSimple});
  // Row 4 holds the typed tax, NSIMPOSTO below, checked by SIMULA_SIMPLES; row 7 shows NSRECEITA
  // under the texts of rows 5 and 6.
  f.shows.push_back({7, 65, "NSRECEITA", kSimulated, kSimple});
  // This one-letter switch sits at row 23, column 76, inside the trailing blanks of the 'completo'
  // label; the complete layout's TROCA uses the same spot with the same when and valid names.
  f.fields.push_back({.name = "NUSACOMP", .row = 23, .col = 76, .picture = "@!", .width = 1,
                      .when = "TROCA_MODELO", .valid = "MODELO", .variant = kSimple});
  f.fields.push_back({.name = "I13_31", .row = 17, .col = 49, .picture = kMoney, .after = "CALCULA_MODELO",
                      .variant = kSimple});
  f.fields.push_back({.name = "I13_33", .row = 18, .col = 49, .picture = kMoney, .after = "CALCULA_MODELO",
                      .variant = kSimple});
  f.fields.push_back({.name = "QTD_QUOTA", .row = 22, .col = 24, .picture = "@Z 9", .when = "QUOTAS",
                      .after = "CALCULA_MODELO", .variant = kSimple});
  f.fields.push_back({.name = "NSIMPOSTO", .row = 4, .col = 65, .picture = kSimulated, .valid = "SIMULA_SIMPLES",
                      .variant = kSimple});
}

void complete(FormDef& f) {
  const std::vector<std::string> labels = {
      "Rend. PJ Titular", "Rend. PJ Dependente", "Rend. PF/Ext.Titular", "Rend. PF/Ext.Depend.",
      "Acumulados do titular", "Acumulados do Depend.", "Resul.Trib.Ativ.Rural", "TOTAL...............",
      "Prev.Oficial/Funpresp", "Prev.oficial no RRA  ", "Prev.Privada/FAPI    ", "Dependentes          ",
      "Despesas c/ Instrução"_cp, "Despesas médicas     "_cp, "Pensão Judicial      "_cp,
      "Pensão Escritura Pub."_cp, "Pensão Judicial (RRA)"_cp, "Livro Caixa          ",
      "TOTAL................", "Base de cálculo     "_cp, "Imposto devido      ", "Deduções  Incentivo "_cp,
      "Imposto devido I    ", "INSS empr.Domestico ", "Imposto devido RRA  ", "TOTAL IMPOSTO DEVIDO",
      "Imp.Retido Titular  ", "Imp.Retido Dependen.", "Carne Leão Titular  "_cp, "Carne Leão Dependen."_cp,
      "Imposto Complementar", "Imposto pg. Exterior", "IR Retido Lei 11.033", "Imposto Retido RRA  ",
      "TOTAL IMPOSTO PAGO  ", "IMPOSTO A PAGAR.....", "Em   Quotas  de     ", "IMPOSTO A RECEBER...",
  };
  for (int n = 1; n <= 38; ++n) {
    int row = 0, num_col = 0, label_col = 0, value_col = 0;
    if (n <= 19) {
      row = n <= 8 ? n + 1 : n + 2;
      num_col = 1;
      label_col = 4;
      value_col = 25;  // a blank before the next column's number
    } else {
      row = n <= 26 ? n - 18 : n - 17;
      num_col = 40;
      label_col = 42;
      value_col = 65;
    }
    f.labels.push_back({row, num_col, two(n), kFull});
    f.labels.push_back({row, label_col, labels[static_cast<std::size_t>(n - 1)], kFull});
    std::string value = "I13_" + two(n);
    if (n == 3) value = "I13_03+I13_49";
    if (n == 4) value = "I13_04+I13_50";
    if (n != 31 && n != 32 && n != 33) f.shows.push_back({row, value_col, value, kMoney, kFull});
  }
  // The four boxes' titles: two on the top line, two under the first boxes.
  f.labels.push_back({1, 4, "RENDIME.TRIBUTÁVEIS"_cp, kFull});
  f.labels.push_back({1, 42, "IMPOSTO DEVIDO", kFull});
  f.labels.push_back({10, 4, "DEDUÇÕES "_cp, kFull});
  f.labels.push_back({9, 42, "IMPOSTO PAGO", kFull});
  f.labels.push_back({23, 1, "Simulador", kFull});
  f.labels.push_back({23, 57, "Mudar para Simples", kFull});
  // Row 23, column 20 lies between the simulator switch at column 11 and the 'Mudar para Simples'
  // label at column 57.
  f.shows.push_back({23, 20, "\"ATENÇÃO!! PROBLEMA DE CAIXA"_cp.str(), "", "PROBLEMA_CAIXA_COMPLETO", 0, "", true});
  // The simplified model would be cheaper: on the status line, left of
  // where the rural activity's own notice ends.
  const std::string simpler = "\"ATENÇÃO! É mais vantajoso usar o formulário simples"_cp.str();
  f.shows.push_back({24, 28, simpler, "", "CONSELHO_SIMPLES", 0, "", true});
  f.shows.push_back({24, 20, simpler, "", "CONSELHO_SIMPLES_RURAL", 0, "", true});
  f.fields.push_back({.name = "I13_31", .row = 14, .col = 65, .picture = kMoney, .after = "CALCULA_MODELO",
                      .variant = kFull});
  f.fields.push_back({.name = "I13_32", .row = 15, .col = 65, .picture = kMoney, .when = "RENDA_EXTERIOR",
                      .after = "CALCULA_EXTERIOR", .variant = kFull});
  f.fields.push_back({.name = "I13_33", .row = 16, .col = 65, .picture = kMoney, .after = "CALCULA_MODELO",
                      .variant = kFull});
  f.fields.push_back({.name = "QTD_QUOTA", .row = 20, .col = 44, .picture = "@Z 9", .when = "QUOTAS",
                      .after = "CALCULA_MODELO", .variant = kFull});
  f.fields.push_back({.name = "TROCA", .row = 23, .col = 76, .picture = "@!", .width = 1, .when = "TROCA_MODELO",
                      .valid = "MODELO", .variant = kFull});
  f.fields.push_back({.name = "CCALCINV", .row = 23, .col = 11, .picture = "@!", .width = 1, .valid = "SIMULADOR",
                      .variant = kFull});
}

// The complete layout's simulator: an extra deduction gives the balance,
// a balance gives the taxable income (the inverse calculation).
FormDef simulator() {
  FormDef f;
  f.item = kSimulatorWindow;
  f.repeat = true;
  f.labels = {
      {1, 7, "Simulador"},
      {2, 3, "Usando desconto de"},
      {4, 3, " o imposto ser"},
      {6, 3, "Cálculo inverso"_cp},
      {7, 3, "Para um imposto de"},
      {9, 3, " A receita deve ser"},
      {12, 3, "Use Esc para sair"},
  };
  // NSIMPOSTO is shown at row 5, under the deduction typed at row 3, and typed at row 8 for the
  // inverse calculation, whose income shows at row 10; both uses read the same variable.
  f.shows = {{5, 5, "NSIMPOSTO", kWide}, {10, 3, "NSRECEITA", kWide}};
  f.fields = {
      {.name = "NSDEDUCAO", .row = 3, .col = 5, .picture = kWide, .valid = "SIMULA_DEDUCAO"},
      {.name = "NSIMPOSTO", .row = 8, .col = 5, .picture = kWide, .valid = "SIMULA_INVERSO"},
  };
  return f;
}

}  // namespace

void add_calculation_forms(std::vector<FormDef>& out) {
  FormDef f;
  // Item 71 carries both layouts at once; each of their entries keeps the kSimple or kFull tag
  // that the two builders give it.
  f.item = 71;
  f.monthly_tool = true;
  f.repeat = true;
  f.on_enter = "ENTRA_CALCULO";
  // Alt-M switches the model from anywhere on the screen (the hint line says so).
  f.lists.push_back({.key = key::Alt('M'), .after = "MUDA_MODELO", .restarts = true});
  simplified(f);
  complete(f);
  out.push_back(std::move(f));
  out.push_back(simulator());
}

}  // namespace tx::entry
