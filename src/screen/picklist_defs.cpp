// The pick lists of the entry fields, as one table chosen by field name.
#include <algorithm>
#include <map>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "screen/picklist.hpp"

namespace tx::screen {

namespace {

using F = PickFooting;

// Picture shared by the CPF columns; with @R the punctuation is only shown, so the field keeps its
// digits.
const std::string kCpfPicture = "@R 999.999.999-99";
// The name a register field keeps of a street type or a municipality.
const std::string kStreetStored = "IIF(EMPTY(ABREV),NOMELOGRA,ABREV)";
// Like kStreetStored, written through a put whose target is "=", so it lands in the field the list
// is for and not in a column.
const std::string kTownStored = "IIF(EMPTY(ABREV),NOMEMUNI,ABREV)";
// With @E the number shows with a comma before the decimals and periods between thousands; used by
// every money column, including the three totals of the capital gains lists.
const std::string kMoney = "@E 99,999,999.99";

// Columns of the taxpayer list with its footings.
std::vector<PickColumn> taxpayer_columns() {
  // Only the first six columns carry a footing; the width-0 ones take their width from the value.
  return {
      {"Nome do Contribuinte", "LEFT(NOMECONTR,21)", "", 21, F::Declarations},
      {"CPF", "CPF", kCpfPicture, 0, F::SimplePercent},
      {"Descrição"_cp, "STATUSNAME", "", 13, F::CompletePercent},
      {"AAR", "TEMRURAL", "", 3, F::Rural},
      {"Sim", "USAPADRAO", "", 3, F::Simple},
      {"Impo/Rest.", "IMPPGRE", kMoney, 0, F::SimpleComplete},
      {" % ->", "INDGAS", "@E 999.99", 0},
      {"Qt", "NRQUOTA", "9", 2},
      {"Quota IR", "DFQUOTA", kMoney, 0},
      {"Qt", "NRCLEAO", "99", 2},
      {"Carnê Leao"_cp, "DFCLEAO", kMoney, 0},
      {"Qt", "NRGCAPIT", "99", 2},
      {"Gan.Capital", "DFGCAPIT", kMoney, 0},
      {"Qt", "NRRVARIV", "99", 2},
      {"R.Variável"_cp, "DFRVARIV", kMoney, 0},
      {"Operador", "NOMEAG", "", 22},
  };
}

// Taxpayer lists on table 9: shown in order 2, typed digits search order 1 and typed letters order
// 2, with F6/F11 on. Unlike code_list, the window keeps the default rect whatever the columns'
// width.
PickDef taxpayers(std::string_view name, std::vector<std::string_view> fields, std::vector<PickPut> puts) {
  PickDef d;
  d.name = name;
  d.fields = std::move(fields);
  d.table = 9;
  d.columns = taxpayer_columns();
  d.puts = std::move(puts);
  d.order = 2;
  d.digit_order = 1;
  d.letter_order = 2;
  d.taxpayer = true;
  return d;
}

// Lists of codes: no typed-character jump unless the caller sets digit_order or letter_order
// afterwards, since both stay -1.
PickDef code_list(std::string_view name, std::vector<std::string_view> fields, int table,
                  std::vector<PickColumn> columns, std::vector<PickPut> puts, int order = 1) {
  PickDef d;
  d.name = name;
  d.fields = std::move(fields);
  d.table = table;
  d.columns = std::move(columns);
  d.puts = std::move(puts);
  d.order = order;
  // A list whose columns do not fit the usual window (a code beside a long
  // name: payments, occupations) gets the screen's width, so the name is in
  // view without panning.
  int width = 0;
  // Each column counts its width, or 10 when the width comes from the value, plus one separator.
  // Occupations: (3+1)+(69+1) = 74.
  for (const auto& c : d.columns) width += (c.width > 0 ? c.width : 10) + 1;
  // The last separator is dropped before comparing with the default window's 65 columns (70-6+1).
  // Occupations: 73 > 65, so the window widens; banks: (4+1)+(48+1)-1 = 53 stays as it is.
  if (width - 1 > d.rect.right - d.rect.left + 1) d.rect = {8, 1, 21, 78};
  return d;
}

std::vector<PickDef> build() {
  std::vector<PickDef> t;

  // With mode 1, find_pick_list returns this entry at once for M->CPF and M->NOMECONTR. For any
  // other mode it is skipped and the "taxpayers" entry below, with the same fields and mode 0, is
  // used.
  PickDef choice;
  choice.name = "taxpayer choice";
  choice.fields = {"M->CPF", "M->NOMECONTR"};
  choice.mode = 1;
  choice.table = 9;
  choice.columns = {{"Nome do Contribuinte", "NOMECONTR", "", 53}, {"CPF", "CPF", kCpfPicture}};
  choice.puts = {{"M->CPF", "CPF"}};
  choice.order = 2;
  choice.digit_order = 1;
  choice.letter_order = 2;
  choice.taxpayer = true;
  t.push_back(choice);

  t.push_back(taxpayers("taxpayers", {"M->CPF", "M->NOMECONTR"}, {{"M->CPF", "CPF"}}));
  // The target "=" lets one definition serve both CPF1 and CPF2: the CPF goes into whichever is
  // being edited.
  t.push_back(taxpayers("taxpayers for a CPF field", {"M->CPF1", "M->CPF2"}, {{"=", "CPF"}}));
  t.push_back(taxpayers("spouse's folder", {"M->DIRCONJU"}, {{"M->CPFCONJU", "CPF"}}));
  t.push_back(taxpayers("e-mail", {"M->CPFEMAIL"}, {{"M->CPFEMAIL", "CPF"}, {"M->CEMAIL_ENV", "EMAIL"}}));

  // It keeps the taxpayer orders and keys but gets its own three columns, so this list shows no
  // footings.
  PickDef slips = taxpayers("billing slips", {"M->CPFSAC"},
                            {{"M->CPFSAC", "CPF"}, {"M->NOMESAC", "LEFT(NOMECONTR,30)"}, {"M->VALORDOC", "VALOREC"}});
  slips.columns = {{"Nome do Contribuinte", "LEFT(NOMECONTR,30)", "", 30},
                   {"CPF", "CPF", kCpfPicture},
                   {"Cobrar", "VALOREC", kMoney}};
  t.push_back(slips);

  // Order 0 shows the records in natural order, and typed characters do not jump.
  PickDef payers = code_list("paying firms", {"M->CGCPAGADOR"}, 22,
                             {{" Firma pagadora ", "LEFT(I1_2,28)", "", 28},
                              {"CGC/CPF", "I1_3", "", 18},
                              {"Valor", "I1_4", kMoney}},
                             {{"=", "I1_3"}}, 0);
  // The definition's own filter, applied besides any filter the caller sets on PickList.
  payers.filter = "I1_1 == \"J\"";
  t.push_back(payers);

  PickDef occupations = code_list("occupations", {"M->CDPRO", "M->OCUPACAO"}, 58,
                                  {{"Cód"_cp, "CDPRO", "", 3}, {" Nome da Ocupacao ", "LEFT(OCUPACAO,69)", "", 69}},
                                  {{"M->CDPRO", "CDPRO"}, {"M->OCUPACAO", "OCUPACAO"}});
  // Digits search the code order and letters the name order.
  occupations.digit_order = 1;
  occupations.letter_order = 2;
  t.push_back(occupations);

  PickDef dependants = code_list("dependants", {"M->CPFDEPEN"}, 23,
                                 {{"Nome Dependente ", "LEFT(NOMEDEPEN,28)", "", 28}, {"CPF", "CPFDEPEN", kCpfPicture}},
                                 {{"=", "CPFDEPEN"}}, 0);
  // Table 23 is split at 98: this list takes codes below it, and the alimony list copied below
  // takes 98 and up.
  dependants.filter = "CODIDEPEN < 98";
  t.push_back(dependants);
  // The copy keeps table 23, the columns, natural order and the filter; only the fields and puts
  // change.
  PickDef income = dependants;
  income.name = "dependant of an income line";
  income.fields = {"I1_8"};
  income.puts = {{"=", "CPFDEPEN"}, {"I1_1", "\"D\""}};  // the line becomes a dependant's
  t.push_back(income);
  PickDef alimony = dependants;
  alimony.name = "alimony recipients";
  alimony.fields = {"M->CPFALIEN"};
  alimony.filter = "CODIDEPEN >= 98";
  t.push_back(alimony);

  t.push_back(code_list("natures", {"M->CODAT", "M->DESCRAT"}, 59,
                        {{"Cód"_cp, "CODAT", "", 3}, {" Nome da Ocupacao ", "LEFT(DESCRAT,58)", "", 58}},
                        {{"M->CODAT", "CODAT"}, {"M->DESCRAT", "DESCRAT"}}));
  // Shown in order 2, with no jump on typing.
  t.push_back(code_list("banks", {"M->BANCO"}, 55,
                        {{"Nro.", "NUMBAN", "", 4}, {" Nome do Banco ", "LEFT(NOMEBAN,48)", "", 48}},
                        {{"=", "NUMBAN"}}, 2));
  t.push_back(code_list("relationships", {"CODIDEPEN"}, 47,
                        {{"Cod.", "CODDEP", "999", 4}, {"Relação de dependência"_cp, "LEFT(DESCRICAO,60)", "", 60}},
                        {{"=", "CODDEP"}}));
  t.push_back(code_list("asset codes", {"I7_5", "nDesIni", "nDesFim"}, 46,
                        {{"Cod.", "CODBEM", "999", 4}, {"Bens e Direitos", "LEFT(DESCBENS,45)", "", 45}},
                        {{"=", "CODBEM"}}));
  t.push_back(code_list("debt codes", {"I8_5"}, 48,
                        {{"Cod.", "CODDIV", "999", 4}, {"Dividas e Onus", "LEFT(DESCDIV,45)", "", 45}},
                        {{"=", "CODDIV"}}));
  t.push_back(code_list("payment codes", {"I6_3", "CODIGO"}, 49,
                        {{"Cod.", "CODDES", "999", 4}, {"Doação ou Pagamento"_cp, "LEFT(DESCDOA,65)", "", 65}},
                        {{"=", "CODDES"}}));
  // TRIM so the folder name goes into the field without the table's trailing blanks.
  t.push_back(code_list("folders", {"M->ORIGEM", "M->DESTINO"}, 50,
                        {{"Nome dos diretórios"_cp, "LEFT(DIRETOR,40)", "", 40}}, {{"=", "TRIM(DIRETOR)"}}));
  t.push_back(code_list("countries", {"I7_8", "CODPAIS", "I8R_3"}, 60,
                        {{"Cod.", "CODPAIS", "", 4}, {"Nome do País"_cp, "LEFT(NOMPAIS,40)", "", 40}},
                        {{"=", "CODPAIS"}}));
  t.push_back(code_list("embassies", {"M->CODEMB"}, 61,
                        {{"Cod.", "CD_EX", "", 4},
                         {"Cidade", "NM_CIDADE", "", 0},
                         {"Nome do País"_cp, "NM_PAIS", "", 0},
                         {"Representaçao"_cp, "NM_REP", "", 0}},
                        {{"=", "CD_EX"}}));
  // The same table 66 that the taxpayer list's STATUSNAME column looks statuses up in.
  t.push_back(code_list("statuses", {"M->ESTATUS", "M->OPC_TRAN"}, 66,
                        {{"Cod.", "COD", "", 4}, {"Estatus", "DESCRICAO", "", 0}}, {{"=", "COD"}}));

  // A type wider than the register's field goes in the shorter form the
  // table gives it.
  PickDef streets = code_list("street types", {"M->TIPOEND", "M->RUAIMO"}, 65,
                              {{"Tipo Endereço"_cp, "NOMELOGRA", "", 0}}, {{"=", kStreetStored}});
  // The chained assignment sets both to 1, so digits and letters search the same order.
  streets.digit_order = streets.letter_order = 1;
  t.push_back(streets);

  // The municipalities by state and name (the caller scopes the list to the
  // state); the state lines ("SP - SÃO PAULO": a blank, then "-") are not
  // municipalities. A name wider than the register's field goes in the
  // shorter form the table gives it.
  auto towns = [](std::string_view name, std::vector<std::string_view> fields, std::vector<PickPut> puts) {
    // Order 1 is what the caller's scope works through: scope holds the state and the index finds
    // its municipalities.
    PickDef d = code_list(name, std::move(fields), 64, {{"Nome dos municípios"_cp, "NOMEMUNI", "", 0}},
                          std::move(puts), 1);
    // Characters 3 and 4 of "SP - SÃO PAULO" are " -", so state lines fail this test and only
    // municipalities are shown.
    d.filter = "SUBSTR(NOMEMUNI,3,2) <> \" -\"";
    d.digit_order = d.letter_order = 1;
    return d;
  };
  // The plain municipality list also writes the municipality number into M->CODMUNI; the company
  // list below writes only the name.
  t.push_back(towns("municipalities", {"M->MUNICIPIO"}, {{"=", kTownStored}, {"M->CODMUNI", "NROMUNI"}}));
  t.push_back(towns("property municipalities", {"M->MUNICIMO", "MUNICIMO"},
                    {{"=", kTownStored}, {"M->CODMIMO", "NROMUNI"}}));
  t.push_back(towns("company municipalities", {"M->CID_SOCIE"}, {{"=", kTownStored}}));
  // Only the state lines, in the table's order: a municipality with "-" as
  // its fourth character (SEM-PEIXE) is not one.
  PickDef states = code_list("states", {"M->UF"}, 64, {{"Nome dos Estados", "NOMEMUNI", "", 0}},
                             {{"=", "LEFT(NOMEMUNI,2)"}}, 0);
  states.filter = "SUBSTR(NOMEMUNI,3,2) == \" -\"";
  // No index order fits natural order, so a typed character scans the first column instead.
  states.digit_order = states.letter_order = 0;
  t.push_back(states);

  // The funds by state and city (the caller scopes the list to the state).
  PickDef funds = code_list("donation funds", {"M->CIDDOA"}, 75, {{"Nome dos municípios"_cp, "CIDADE", "", 0}},
                            {{"=", "CIDADE"}, {"M->CNPJDOA", "CNPJ"}}, 2);
  // Typed digits and letters both search order 2, the same order the list is shown in.
  funds.digit_order = funds.letter_order = 2;
  t.push_back(funds);
  t.push_back(code_list("accounts", {"M->CDCONTA", "CDCONTA"}, 62,
                        {{"Código"_cp, "CDCONTA", "", 0}, {"Descriçao"_cp, "LEFT(NMDESCRICA,60)", "", 60}},
                        {{"=", "CDCONTA"}}));
  t.push_back(code_list("rural asset codes", {"CODIGOA"}, 69,
                        {{"Cod.", "CODBEM", "999", 4}, {"  Tipo  ", "DESCBENS", "", 0}}, {{"=", "CODBEM"}}));
  // The capital gains of the kind typed (working copy of table 07), with
  // their totals; the sales are opened, added and removed from the list.
  auto gains = [](std::string_view name, std::vector<std::string_view> fields, std::string kinds,
                  std::vector<PickColumn> first) {
    // Table 27 shown in natural order with no puts: Enter goes to hooks.operation (the kinds set
    // operations), or does nothing (the look-only list). The given columns come first, then the
    // three summed ones.
    PickDef d = code_list(name, std::move(fields), 27, std::move(first), {}, 0);
    d.columns.push_back({"Tributado", "GAN_TRIV", kMoney, 0, F::Total});
    d.columns.push_back({"Nao Tribu.", "VAL_NAOTRI", kMoney, 0, F::Total});
    d.columns.push_back({"Imposto", "VAL_IMPOSV", kMoney, 0, F::Total});
    d.filter = std::move(kinds);
    // Always full width and drawn in the panel, whatever the columns' widths.
    d.rect = {8, 1, 21, 78};
    d.in_panel = true;
    return d;
  };
  const PickColumn number{"Nr", "BEM_NRO", "999", 3};
  const PickColumn item{"Item", "NRO_ITEM", "@Z 999", 4};
  auto described = [](std::string heading) {
    // The description column carries the fixed footing text, so "Totais........" lines up with the
    // sums beside it.
    return PickColumn{std::move(heading), "LEFT(ESPC_BEM,20)", "", 20, F::None, "Totais........"};
  };
  // One definition per kind, all named "capital gains". find_pick_list picks the one whose value
  // equals the typed M->TIPO_BEM, and its filter shows only rows of that kind.
  for (const char* kind : {"1", "2", "3"}) {
    PickDef d = gains("capital gains", {"M->TIPO_BEM"}, std::string("TIPO_BEM = ") + kind,
                      {number, item, described(kind[0] == '3' ? std::string("Nome da Sociedade") : "Descrição do Bem"_cp.str())});
    d.value = kind;
    d.operations = true;
    t.push_back(d);
  }
  // No value is set, so it applies whatever M->I3_04 holds. It shows kinds 1 to 3 together,
  // without the item column and without Ins/Del.
  PickDef exempt = gains("capital gains of exempt line 04", {"M->I3_04"}, "TIPO_BEM >= 1 .AND. TIPO_BEM <= 3",
                         {number, described("Descrição do Bem"_cp.str())});
  exempt.look_only = true;
  t.push_back(exempt);
  // Every list is a framed box titled with what it lists.
  static const std::map<std::string_view, std::string> titles = {
      {"taxpayer choice", "Contribuintes"},
      {"taxpayers", "Contribuintes"},
      {"taxpayers for a CPF field", "Contribuintes"},
      {"spouse's folder", "Contribuintes"},
      {"e-mail", "Contribuintes"},
      {"billing slips", "Contribuintes"},
      {"paying firms", "Fontes pagadoras"},
      {"occupations", "Ocupações"_cp.str()},
      {"dependants", "Dependentes"},
      {"dependant of an income line", "Dependentes"},
      {"alimony recipients", "Alimentandos"},
      {"natures", "Natureza da ocupação"_cp.str()},
      {"banks", "Bancos"},
      {"relationships", "Relações de dependência"_cp.str()},
      {"asset codes", "Códigos de bens e direitos"_cp.str()},
      {"debt codes", "Códigos de dívidas e ônus"_cp.str()},
      {"payment codes", "Códigos de pagamentos e doações"_cp.str()},
      {"folders", "Pastas"},
      {"countries", "Países"_cp.str()},
      {"embassies", "Embaixadas"},
      {"statuses", "Estatus"},
      {"street types", "Tipos de logradouro"},
      {"municipalities", "Municípios"_cp.str()},
      {"property municipalities", "Municípios"_cp.str()},
      {"company municipalities", "Municípios"_cp.str()},
      {"states", "Estados"},
      {"donation funds", "Fundos dos direitos da criança e do idoso"_cp.str()},
      {"accounts", "Contas"},
      {"rural asset codes", "Códigos de bens da atividade rural"_cp.str()},
      {"capital gains", "Ganhos de capital"},
      {"capital gains of exempt line 04", "Ganhos de capital"},
  };
  // Looked up by name, so the three capital gains definitions share one entry; a name missing from
  // the map leaves the title empty.
  for (PickDef& d : t)
    if (auto it = titles.find(d.name); it != titles.end()) d.title = it->second;
  return t;
}

}  // namespace

// Built on the first call only. The entries never move afterwards, so pointers from find_pick_list
// stay valid.
const std::vector<PickDef>& pick_definitions() {
  static const std::vector<PickDef> table = build();
  return table;
}

const PickDef* find_pick_list(std::string_view field, int mode, std::string_view value) {
  // Trimmed and upper-cased, and each definition's field names are upper-cased too, so "m->cpf "
  // finds "M->CPF".
  const std::string wanted = UPPER(ALLTRIM(field));
  // Trimmed so that a padded value such as " 2" still matches the kind "2".
  const std::string typed = ALLTRIM(value);
  const PickDef* fallback = nullptr;
  for (const auto& d : pick_definitions()) {
    bool named = std::any_of(d.fields.begin(), d.fields.end(), [&](std::string_view f) { return UPPER(f) == wanted; });
    // A definition tied to one value is skipped for any other value, including an empty one.
    if (!named || (!d.value.empty() && d.value != typed)) continue;
    // The first definition, in table order, whose mode equals the one asked for wins at once.
    if (d.mode == mode) return &d;
    // Otherwise the first mode-0 match is kept. A definition with a nonzero mode is never returned
    // for a different mode.
    if (d.mode == 0 && !fallback) fallback = &d;
  }
  // nullptr when no definition names the field, or when only definitions for other values or modes
  // do.
  return fallback;
}

}  // namespace tx::screen
