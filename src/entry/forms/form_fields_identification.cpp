// The identification screen (screen 6, item 61).
#include "base/codepage.hpp"
#include "entry/forms/form_catalogue.hpp"

// The tables name only the columns a field uses; the others keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace tx::entry {

// Builds the single FormDef of item 61 from literal tables and appends it, so every position below
// is an exact screen row and column.
void add_identification_forms(std::vector<FormDef>& out) {
  FormDef f;
  f.item = 61;
  f.screen_hint = 11;
  f.on_esc = "ATV_PADRAO";
  // Labels sit just left of their fields: 'Tem Atividade Rural' at column 20 ends at 38 and
  // TEMRURAL is typed at 40; 'no Brasil' ends at 50 and ATV_BRASIL is at 52; EBRASIL at column 2
  // and EXTERIOR at 11 precede the 'Brasil' and 'Exterior' labels at 4 and 13.
  f.labels = {
      {3, 1, "CPF"},
      {3, 20, "Tem Atividade Rural"},
      {3, 42, "no Brasil"},
      {4, 1, "Nome"},
      {5, 1, "Nascimento"},
      {5, 23, "Tit.Eleitor"},
      // The age beside the birth date, a blank between each number and its
      // word (the name's row has no room for them inside the frame).
      {5, 54, "Idade    anos    meses"},
      {7, 1, "Retificadora?"},
      {7, 19, "Nro. do recibo da declaração Anterior de 2014"_cp},
      {8, 1, "Último recibo de 2014"_cp},
      {8, 43, "Último recibo de 2013"_cp},
      {10, 1, "Devolução/débito automat?"_cp},
      {10, 29, "Banco"},
      {10, 40, "Agência"_cp},
      {10, 56, "Conta"},
      {11, 1, "Um dos declarantes é pessoa com doença grave ou deficiente?"_cp},
      {13, 4, "Brasil"},
      {13, 13, "Exterior"},
      {13, 23, "CPF do procurador no Brasil"},
      {14, 1, "Tipo"},
      {14, 18, "Logradouro"},
      {14, 66, "Novo End."},
      {15, 1, "Número"_cp},
      {15, 15, "Complemento"},
      {15, 51, "Bairro"},
      {16, 1, "CEP"},
      {16, 15, "UF"},
      {16, 23, "Município"_cp},
      {16, 66, "Código"_cp},
      {17, 1, "País"_cp},
      {17, 50, "DDD"},
      {17, 59, "Telefone"},
      {18, 1, "Embaixada"},
      {19, 1, "Correio Eletrônico (Email)"_cp},
      {21, 1, "Nat"},
      {22, 1, "Cód"_cp},
  };
  // Entering the screen shows the age (and a birthday close by), and the
  // country's and embassy's names of a taxpayer living abroad.
  f.shown_on_enter = {{"NASCIMENTO", "DIZANOS"}, {"CODPAIS", "VE_PAIS"}};
  // Shows with an empty expression print a named slot instead. The age slots fall in the blanks of
  // the row-5 label at column 54: 'Idade' takes columns 54 to 58, so anos goes at 59; 'anos' ends
  // at 66, so meses goes at 68. CODMUNI shows only in the SE_BRASIL variant, and the country and
  // embassy names only in SE_EXTER.
  f.shows = {
      {3, 5, "CPF", "@r 999.999.999-99"},
      {3, 55, "NOMEAG", "", "", 22},
      {3, 54, "", "", "", 0, "aniversario", true},
      {5, 59, "", "", "", 0, "anos"},
      {5, 68, "", "", "", 0, "meses"},
      {16, 73, "CODMUNI", "", "SE_BRASIL", 4},
      {17, 10, "", "", "SE_EXTER", 0, "pais"},
      {18, 15, "", "", "SE_EXTER", 0, "embaixada"},
  };
  // CEP and MUNICIPIO appear twice at the same spot, once per address variant; only the SE_BRASIL
  // copies run VEESTADO, and only SE_EXTER has the country and embassy codes, whose VE_PAIS check
  // also runs on entering. The yes/no answers share VE_LETRSN, all three receipts share VENROREC,
  // each code and description pair (CODAT/DESCRAT, CDPRO/OCUPACAO) shares one check, and
  // PROCBRASIL passes "mandatory" to VAL_CPF.
  f.fields = {
      {.name = "TEMRURAL", .row = 3, .col = 40, .picture = "!", .valid = "VE_LETRSN", .after = "LIMPA_ATV"},
      {.name = "ATV_BRASIL", .row = 3, .col = 52, .picture = "!", .when = "RURAL", .valid = "MUDA_ATV"},
      {.name = "NOMECONTR", .row = 4, .col = 6, .picture = "@S51"},
      {.name = "NASCIMENTO", .row = 5, .col = 12, .picture = "@d", .valid = "DIZANOS"},
      {.name = "TITULO", .row = 5, .col = 35, .picture = "@r 99999999999-99", .when = "VE_ESPO"},
      {.name = "RETIFICA", .row = 7, .col = 15, .picture = "!", .valid = "VE_RETIF"},
      {.name = "NRORECIBO", .row = 7, .col = 65, .picture = "@r 9999999999-99", .when = "SE_RETIFI",
       .valid = "VENROREC"},
      {.name = "RECIBOATU", .row = 8, .col = 24, .picture = "@r 9999999999-99", .valid = "VENROREC"},
      {.name = "RECIBOANT", .row = 8, .col = 65, .picture = "@r 9999999999-99", .valid = "VENROREC"},
      {.name = "DEBITAUT", .row = 10, .col = 27, .picture = "!", .when = "VE_DEBIT", .valid = "VE_LETRSN"},
      {.name = "BANCO", .row = 10, .col = 35, .picture = "@r ###", .valid = "QUALBAN"},
      {.name = "AGENCIA", .row = 10, .col = 48, .picture = "@r !!!!!-!"},
      {.name = "CONTACO", .row = 10, .col = 62, .picture = "@r !!!!!!!!!!!!!-!!"},
      {.name = "E_INVALIDO", .row = 11, .col = 62, .picture = "!", .valid = "VE_LETRSN"},
      {.name = "EBRASIL", .row = 13, .col = 2, .picture = "!", .valid = "CECK_EXTERIOR"},
      {.name = "EXTERIOR", .row = 13, .col = 11, .picture = "!", .valid = "CECK_EXTERIOR"},
      {.name = "PROCBRASIL", .row = 13, .col = 51, .picture = "@r 999.999.999-99", .when = "SE_EXTER",
       .valid = "VAL_CPF", .arg = "mandatory"},
      {.name = "TIPOEND", .row = 14, .col = 6, .when = "SE_BRASIL", .valid = "VELOGRA"},
      {.name = "ENDERECO", .row = 14, .col = 29, .picture = "@S36"},
      {.name = "NOVOEND", .row = 14, .col = 76, .picture = "!", .valid = "VE_LETRSN"},
      {.name = "NUMERO", .row = 15, .col = 8},
      {.name = "COMPLEM", .row = 15, .col = 28},
      {.name = "BAIRRO", .row = 15, .col = 58, .picture = "@S19"},
      {.name = "CEP", .row = 16, .col = 5, .picture = "@r 99999-999", .variant = "SE_BRASIL"},
      {.name = "UF", .row = 16, .col = 18, .picture = "@!", .valid = "VEESTADO", .variant = "SE_BRASIL"},
      {.name = "MUNICIPIO", .row = 16, .col = 33, .valid = "VEESTADO", .variant = "SE_BRASIL"},
      {.name = "CEP", .row = 16, .col = 5, .picture = "@r 99999-999", .variant = "SE_EXTER"},
      {.name = "MUNICIPIO", .row = 16, .col = 33, .variant = "SE_EXTER"},
      {.name = "CODPAIS", .row = 17, .col = 6, .valid = "VE_PAIS", .variant = "SE_EXTER"},
      {.name = "CODEMB", .row = 18, .col = 11, .valid = "VE_PAIS", .variant = "SE_EXTER"},
      {.name = "DDDTEL", .row = 17, .col = 54, .picture = "@R ##99"},
      {.name = "TELEFO", .row = 17, .col = 68, .picture = "@R #9999-9999", .valid = "FONE"},
      {.name = "EMAIL", .row = 19, .col = 29, .when = "VE_ESPO"},
      {.name = "CODAT", .row = 21, .col = 6, .picture = "99", .valid = "NAT_OCU"},
      {.name = "DESCRAT", .row = 21, .col = 9, .picture = "@k ", .when = "INFO_VAZIA", .valid = "NAT_OCU"},
      {.name = "CDPRO", .row = 22, .col = 5, .picture = "999", .when = "VE_OCUP", .valid = "VERPROF"},
      {.name = "OCUPACAO", .row = 22, .col = 9, .picture = "@K ", .when = "VE_OCUP1", .valid = "VERPROF"},
  };
  out.push_back(std::move(f));
}

}  // namespace tx::entry
