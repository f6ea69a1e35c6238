// The special-declaration forms of screen 5: spouse (56), estate (57) and
// definitive departure (58).
#include "base/codepage.hpp"
#include "entry/forms/form_catalogue.hpp"

// The tables name only the columns a field uses; the others keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace tx::entry {

namespace {

// The money picture of the spouse's values and result and of the donation's available value and
// amount.
const char* const kMoney = "@Ez 999,999,999.99";
// The CPF mask of the spouse, the estate's executor and partner, and the departure's attorney.
const char* const kCpfPic = "@r 999.999.999-99";

// Item 56: the spouse's CPF, a search or manual entry, whether the spouse filed, and five values.
// The values are typed only under the MANUAL condition and are summed into the result shown at row
// 13.
FormDef spouse() {
  FormDef f;
  f.item = 56;
  // With monthly_tool set, FormRun::run binds Alt-U to the monthly tool. With repeat set, the form
  // is entered again until Esc, Tab, Shift+Tab or a screen key ends it.
  f.monthly_tool = true;
  f.repeat = true;
  f.labels = {
      {4, 20, "CPF"},
      {4, 39, "Busca"},
      {4, 48, "Manual"},
      {5, 20, "O conjuge entregou declaração 2014"_cp},
      {7, 20, "+Base de cálculo"_cp},
      {8, 20, "-Total de imposto pago"},
      {9, 20, "Rend.Isent e N.Trib."},
      {10, 20, "Rend.Trib Exclusiva"},
      {11, 20, "Rend.PJ (Exig.Suspensa)"},
      {13, 20, " Resultado"},
  };
  // I9_2 is only displayed. It is redrawn after each accepted field, because check_field calls
  // draw.
  f.shows = {{13, 44, "I9_2", kMoney}};
  // The five value fields differ only in name and row: each sits in column 44 and is checked by
  // SOMA_CONJ.
  auto value = [](const char* name, int row) {
    return FormField{.name = name, .row = row, .col = 44, .picture = kMoney, .when = "MANUAL",
                     .valid = "SOMA_CONJ"};
  };
  // The search field opens only under CONJUGE, the manual choice under PMANU, and the "filed"
  // answer under INF_VAZ. Each of them has its own check.
  f.fields = {
      {.name = "CPFCONJU", .row = 4, .col = 24, .picture = kCpfPic, .valid = "CPF_CONJU"},
      {.name = "I9_4", .row = 4, .col = 45, .picture = "@!", .when = "CONJUGE", .valid = "BUSCA_CONJU"},
      {.name = "I9_5", .row = 4, .col = 55, .picture = "@!", .when = "PMANU", .valid = "PRENC_MANU"},
      {.name = "I9_6", .row = 5, .col = 55, .picture = "@!", .when = "INF_VAZ", .valid = "ESIMOUNAO"},
      value("I13_1C", 7),
      value("I13_4C", 8),
      value("I13_2C", 9),
      value("I13_3C", 10),
      value("I13_5C", 11),
  };
  return f;
}

// Item 57: the executor, whether this is the closing declaration, the deceased partner, and then
// either the judicial or the public-deed details of the closing.
FormDef estate() {
  FormDef f;
  f.item = 57;
  f.repeat = true;
  // DATA_ESPOLIO runs whenever an entry ends. If it returns false, FormRun::run enters the form
  // again even after an end key.
  f.leave_check = "DATA_ESPOLIO";
  // Labels with a variant are drawn only while that condition holds. The JUDICIAL and ESCRITURA
  // labels share rows 16 to 19, so the two conditions pick which set shows there.
  f.labels = {
      {4, 11, " Indentificação do inventariante"_cp},
      {5, 11, " CPF"},
      {6, 11, " Nome"},
      {7, 11, " Endereço"_cp},
      {8, 11, " Declaração de encerramento ?"_cp},
      {9, 11, " Informação do conjugue ou companheiro falecido."_cp},
      {10, 11, " Morte de ambos?     Inventario em conjunto?"},
      {11, 11, " CPF                Nome"},
      {12, 11, " Judicial     Escritura pública"_cp},
      {14, 11, " Informações sobre o Encerramento do Espólio "_cp, "FINAL"},
      {15, 11, "Ano do óbito"_cp, "FINAL"},
      {16, 11, "Nro. do processo judicial", "JUDICIAL"},
      {17, 11, "Vara Cível      Comarca                           UF"_cp, "JUDICIAL"},
      {18, 11, "Data da decisão judicial da partilha"_cp, "JUDICIAL"},
      {19, 11, "Data do trânsito em julgado da decisão"_cp, "JUDICIAL"},
      {16, 11, "Nome Cartório"_cp, "ESCRITURA"},
      {17, 11, "Município                                         UF"_cp, "ESCRITURA"},
      {18, 11, "Livro         Folhas          CNPJ", "ESCRITURA"},
      {19, 11, "Data da Lavratura", "ESCRITURA"},
  };
  // The leading "!" makes shown_value show the other letter of DECJUDI: "S" shows "N", "N" shows
  // "S", and anything else shows a space. It is placed beside the public-deed label while FINAL
  // holds.
  f.shows = {{12, 43, "!DECJUDI", "", "FINAL", 1}};
  // UFPROCES appears twice at the same place, once for JUDICIAL and once for ESCRITURA; each copy
  // is built only while its variant holds. The "mandatory" arg reaches the validator as
  // CheckInput::arg.
  f.fields = {
      {.name = "CPFINVENT", .row = 5, .col = 16, .picture = kCpfPic, .valid = "VAL_CPF", .arg = "mandatory"},
      {.name = "NOMINVENT", .row = 6, .col = 21, .when = "INVENT"},
      {.name = "ENDINVENT", .row = 7, .col = 21, .picture = "@S46", .when = "INVENT"},
      {.name = "DECFINAL", .row = 8, .col = 41, .picture = "@!", .when = "INVENT", .valid = "VESEFINAL",
       .after = "ESPOLIO_FINAL"},
      {.name = "MORTE2", .row = 10, .col = 28, .picture = "@!", .valid = "VEMORTE", .variant = "FINAL"},
      {.name = "INVCONJ", .row = 10, .col = 56, .picture = "@!", .when = "MORTE2", .valid = "ESIMOUNAO",
       .variant = "FINAL"},
      {.name = "CPFCOMPA", .row = 11, .col = 16, .picture = kCpfPic, .when = "COMPANHEIRO", .valid = "VAL_CPF",
       .arg = "mandatory", .variant = "FINAL"},
      {.name = "NOMCOMPA", .row = 11, .col = 36, .picture = "@S31", .when = "COMPANHEIRO", .variant = "FINAL"},
      {.name = "DECJUDI", .row = 12, .col = 21, .picture = "@!", .when = "VE_JUDI", .valid = "VESEFINAL"},
      {.name = "ANOOBITO", .row = 15, .col = 24, .picture = "@z 9999", .variant = "FINAL"},
      {.name = "NROPROCES", .row = 16, .col = 37, .variant = "JUDICIAL"},
      {.name = "VARACIVIL", .row = 17, .col = 22, .variant = "JUDICIAL"},
      {.name = "COMARCA", .row = 17, .col = 35, .variant = "JUDICIAL"},
      {.name = "UFPROCES", .row = 17, .col = 64, .picture = "@!", .valid = "VESIGLA", .variant = "JUDICIAL"},
      {.name = "DATAPARTI", .row = 18, .col = 50, .picture = "@D", .variant = "JUDICIAL"},
      {.name = "DATADECIS", .row = 19, .col = 50, .picture = "@D", .valid = "VAL_DATDEC", .variant = "JUDICIAL"},
      {.name = "NOMECARTO", .row = 16, .col = 25, .picture = "@S39", .variant = "ESCRITURA"},
      {.name = "MUNICARTO", .row = 17, .col = 21, .variant = "ESCRITURA"},
      {.name = "UFPROCES", .row = 17, .col = 64, .picture = "@!", .valid = "VESIGLA", .variant = "ESCRITURA"},
      {.name = "LIVRCARTO", .row = 18, .col = 16, .picture = "@ 9999999", .variant = "ESCRITURA"},
      {.name = "FOLHCARTO", .row = 18, .col = 31, .picture = "@ 9999999", .variant = "ESCRITURA"},
      {.name = "CNPJCARTO", .row = 18, .col = 46, .picture = "@r 99.999.999/9999-99", .valid = "VAL_CGC",
       .arg = "mandatory", .variant = "ESCRITURA"},
      {.name = "DATALAVRA", .row = 19, .col = 28, .picture = "@D", .variant = "ESCRITURA"},
  };
  return f;
}

// Item 58: whether this is a definitive departure, then the attorney and the two residence dates.
// Every field after DECSAIDA opens only under SAIDA.
FormDef departure() {
  FormDef f;
  f.item = 58;
  f.repeat = true;
  // DATA_SAIDA plays the role that DATA_ESPOLIO plays for the estate form: a false result
  // re-enters the form.
  f.leave_check = "DATA_SAIDA";
  f.labels = {
      {4, 11, " Declaração de Saída definitiva do país?"_cp},
      {5, 11, " Indentificação do Procurador  (se houver)"_cp},
      {6, 11, " CPF"},
      {7, 11, " Nome"},
      {8, 11, " Endereco"},
      {9, 11, " Data da caracterização de não residente"_cp},
      {10, 11, " Data da caracterização de residente"_cp},
  };
  // CPFINVENT, NOMINVENT, ENDINVENT and DATADECIS have the same names as in the estate form, so
  // both forms read and write the same record fields. Here the CPF check is given "optional".
  f.fields = {
      {.name = "DECSAIDA", .row = 4, .col = 52, .picture = "@!", .valid = "VESESAIDA"},
      {.name = "CPFINVENT", .row = 6, .col = 16, .picture = kCpfPic, .when = "SAIDA", .valid = "VAL_CPF",
       .arg = "optional"},
      {.name = "NOMINVENT", .row = 7, .col = 21, .when = "SAIDA"},
      {.name = "ENDINVENT", .row = 8, .col = 21, .picture = "@S46", .when = "SAIDA"},
      {.name = "DATASAIDA", .row = 9, .col = 53, .picture = "@D", .when = "SAIDA", .valid = "ANO_CERTO"},
      {.name = "DATADECIS", .row = 10, .col = 53, .picture = "@D", .when = "SAIDA", .valid = "ANO_CERTO"},
  };
  return f;
}

// The direct donation to children's funds (screen 4, item 44), entered
// again until Tab or Shift+Tab; the kind of fund is typed as 1, 2 or 3.
FormDef donation() {
  FormDef f;
  f.item = 44;
  f.monthly_tool = true;
  f.repeat = true;
  f.labels = {
      {3, 1, "Tipo de Fundo"},
      {4, 2, "1 Nacional"},
      {5, 2, "2 Estadual"},
      {6, 2, "3 Municipal"},
      {4, 20, "UF"},
      {4, 32, "Valor Disponivel para doação"_cp},
      {5, 20, "Cidade"},
      {6, 20, "Valor"},
  };
  // The value still available for donation, recomputed on each redraw.
  f.shows = {{4, 62, "DOACAO_DIRETA", kMoney}};
  // These widths are given explicitly. Fields with width 0 take the length of a matching character
  // column of the record tables instead. TIPODOA is a single digit. The state is asked only under
  // DOA_ESTADO and the city only under DOA_MUNICIPIO. An accepted amount runs the DOACAO action.
  f.fields = {
      {.name = "TIPODOA", .row = 3, .col = 15, .picture = "9", .width = 1, .valid = "XOUNAO"},
      {.name = "UFDOA", .row = 4, .col = 25, .picture = "@!", .width = 2, .when = "DOA_ESTADO", .valid = "FUNDO"},
      {.name = "CIDDOA", .row = 5, .col = 29, .picture = "@!", .width = 47, .when = "DOA_MUNICIPIO"},
      {.name = "VALDOA", .row = 6, .col = 29, .picture = kMoney, .valid = "VALDOA", .after = "DOACAO"},
  };
  return f;
}

}  // namespace

// The spouse, estate and departure forms are the ones GTELA's screen 5 looks up by item. Screen 4
// goes to run_direct_donation instead.
void add_special_forms(std::vector<FormDef>& out) {
  out.push_back(donation());
  out.push_back(spouse());
  out.push_back(estate());
  out.push_back(departure());
}

}  // namespace tx::entry
