// The rural result form of screen 14 (103): the earlier losses, the taxable
// result (result I, the 20 % option, the compensation), the loss carried to
// the next year and the non-taxable result, in Brazil or abroad.
#include <string>

#include "base/codepage.hpp"
#include "entry/forms/form_catalogue.hpp"

// The tables name only the columns a field uses; the others keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace tx::entry {

namespace {

const char* const kMoney = "@Ez 999,999,999.99";
constexpr int kValueCol = 63;
constexpr int kLabelEnd = 61;  // the labels' column ends before the values

// A box title centred in the window (columns 1 to 77).
FormLabel title(int row, const std::string& text) {
  return {row, 1 + (77 - static_cast<int>(text.size())) / 2, text};
}

// A total's caption right-aligned in the labels' column.
FormLabel total(int row, const std::string& text) {
  return {row, kLabelEnd - static_cast<int>(text.size()) + 1, text};
}

FormDef rural_result() {
  FormDef f;
  f.item = 103;
  f.monthly_tool = true;
  f.repeat = true;
  f.on_enter = "CALCRUR";
  f.labels = {
      {5, 2, " Saldo de prejuízo(s) de Exercício(s) Anterior(es)"_cp, "COMPLETO"},
      {5, 2, " Prejuízo Anterior (não dispon. c/ dec. simplificada )"_cp, "SIMPLIFICADO"},
      title(7, "APURAÇÃO DO RESULTADO TRIBUTÁVEL"_cp),
      {7, kValueCol, " Valor em R$", "RURAL_BRASIL"},
      {7, kValueCol, " Valor em US$", "RURAL_EXTERIOR"},
      {8, 2, "    Receita Bruta Total", "RURAL_BRASIL"},
      {9, 2, "    Despesas de Custeio e Investimentos", "RURAL_BRASIL"},
      {10, 2, "    Resultado I", "RURAL_BRASIL"},
      {8, 2, "    Resultado I em US$", "RURAL_EXTERIOR"},
      {8, 59, "02", "RURAL_EXTERIOR"},
      {9, 2, std::string(60, '\xC4'), "RURAL_EXTERIOR"},
      {9, kValueCol, "Valor em R$ ", "RURAL_EXTERIOR"},
      {10, 2, "    Resultado I em R$ (item 02x", "RURAL_EXTERIOR"},
      {11, 2, "    Opção pelo limite de 20% sobre a Receita Bruta"_cp},
      {12, 2, "    Compensação de prejuízo(s) anterior(es)"_cp},
      total(13, "RESULTADO TRIBUTAVEL"),
      title(15, "INFORMAÇÕES PARA O EXERCÍCIO SEGUINTE"_cp),
      {16, 2, "     Saldo de prejuízo(s) a compensar"_cp},
      title(18, "APURAÇÃO DO RESULTADO NAO TRIBUTÁVEL"_cp),
      {19, 2, "   Adiantamento rec.em 2013 de vendas p/entrega futura"},
      {20, 2, "   Receita de produtos entregues em 2013 de adiantamento"},
      total(21, "RESULTADO NAO TRIBUTAVEL"),
  };
  f.shows = {
      {8, kValueCol, "I4R_01", kMoney, "RURAL_BRASIL"},
      {9, kValueCol, "I4R_02", kMoney, "RURAL_BRASIL"},
      {8, kValueCol, "NTOTUS", kMoney, "RURAL_EXTERIOR"},
      {10, 33, "CVALDOLAR", "", "RURAL_EXTERIOR"},
      {10, kValueCol, "I4R_03", kMoney},
      {11, kValueCol, "I4R_06", kMoney},
      {12, kValueCol, "I4R_05", kMoney},
      {13, kValueCol, "I4R_07", kMoney},
      {16, kValueCol, "I5_08", kMoney},
      {21, kValueCol, "I6_10", kMoney},
  };
  f.fields = {
      {.name = "I4R_04", .row = 5, .col = kValueCol, .picture = kMoney, .when = "COMPLETO", .after = "CALCRUR"},
      {.name = "OPT_20", .row = 11, .col = 56, .picture = "@!", .valid = "OPTOU20", .after = "CALCRUR",
       .variant = "RURAL_BRASIL"},
      {.name = "OPT_20E", .row = 11, .col = 56, .picture = "@!", .valid = "OPTOU20", .after = "CALCRUR",
       .variant = "RURAL_EXTERIOR"},
      {.name = "I5_09", .row = 19, .col = kValueCol, .picture = kMoney, .after = "CALCRUR"},
      {.name = "I5_10", .row = 20, .col = kValueCol, .picture = kMoney, .after = "CALCRUR"},
  };
  return f;
}

}  // namespace

void add_rural_forms(std::vector<FormDef>& out) { out.push_back(rural_result()); }

}  // namespace tx::entry
