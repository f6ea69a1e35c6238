// The capital-gain sale form: its fields, where they stand, and the checks
// of each field as the operator leaves it.
#include "entry/forms/gain_sale_fields.hpp"

// The form is data in designated initialisers: unnamed members keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <optional>

#include "base/codepage.hpp"
#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "entry/forms/form_run.hpp"
#include "entry/tax_bridge/gain_sale_rows.hpp"
#include "entry/checks/item_checks.hpp"
#include "storage/layout.hpp"
#include "storage/tables.hpp"

namespace tx::entry {

namespace {

namespace gain = tax::gain;

// The form's pictures: kMoney for keyed amounts, kShort for the results, and kPercent with six
// decimals.
constexpr const char* kMoney = "@E 999,999,999.99";
constexpr const char* kShort = "@E 9,999,999.99";
constexpr const char* kPercent = "@EZ 999.999999";
// Sales after this year are refused by VEIND_VEN; earlier years are handled as instalments of a
// past sale.
constexpr int kAnoBase = 2013;

std::string t(const DeclarationRecord& rec, const char* name) { return ALLTRIM(rec.text(name)); }
bool is(const DeclarationRecord& rec, const char* name, const char* v) { return t(rec, name) == v; }
int kind_of(const DeclarationRecord& rec) { return rec.integer("TIPO_BEM"); }
// VENDAANT "S" marks a sale of an earlier year whose instalments are received now, as VEIND_VEN
// sets it.
bool anterior(const DeclarationRecord& rec) { return is(rec, "VENDAANT", "S"); }
// The seller is the holder when CPFALIEN is blank or equals the taxpayer's own CPF.
bool titular(const DeclarationRecord& rec) {
  return t(rec, "CPFALIEN").empty() || t(rec, "CPFALIEN") == t(rec, "CPF");
}

// The width of a text field of the sale's row.
int width_of(const std::string& name) {
  // Looks up the text field's length in layout 7. A number, a date or an unknown name gets width
  // 0.
  if (const auto* layout = storage::table_layout(7))
    for (const auto& f : *layout)
      if (f.type == 'C' && f.name == name) return f.len;
  return 0;
}

// Returns work area n only while a table is open in it. No tables, or an unused area, give null,
// and callers then skip their table work.
storage::WorkArea* area(storage::Tables* tables, int n) {
  if (!tables) return nullptr;
  storage::WorkArea& wa = tables->area(n);
  return wa.used() ? &wa : nullptr;
}

int integer(const storage::WorkArea& wa, const char* name) { return static_cast<int>(wa.get_number(name).to_long()); }

// A two-digit month suffix: 3 gives "03", as in REC_MES03.
std::string month_name(int m) { return STRZERO(Decimal(m), 2); }

// ----------------------------------------------------------------- the form

FormField field(const char* name, int row, int col, std::string picture = {}, std::string when = {},
                std::string valid = {}, std::string arg = {}) {
  // Every field takes its width from the row layout and runs GP_CALCULA after it is left, so the
  // results follow each change.
  FormField f;
  f.name = name;
  f.row = row;
  f.col = col;
  f.picture = std::move(picture);
  f.width = width_of(name);
  f.when = std::move(when);
  f.valid = std::move(valid);
  f.arg = std::move(arg);
  f.after = "GP_CALCULA";
  return f;
}

const std::string kDicaVarios =
    "Para vários adquirentes digite o CPF/CNPJ com os pontos separando-o do nome com uma virgula (,) Ex:             "
    "111.111.111-11,Nome um,222.222.222-22,Nome dois,"_cp.str();

// The acquirers (rows 4 to 6) and the results and deferral lines (rows 20 to
// 23), the same on the three forms.
void acquirers(FormDef& f) {
  // Two labels share row 4, column 2 under the opposite conditions GP_UM_ADQ and GP_VARIOS, so
  // only one of them shows. The single-acquirer fields and CPFNOME follow the same two conditions.
  f.labels.push_back({4, 2, "CPF/CNPJ do adquirente", "GP_UM_ADQ"});
  f.labels.push_back({4, 2, "CPF/CNPJ (vários)     "_cp.str(), "GP_VARIOS"});
  f.labels.push_back({4, 44, "Nome"});
  f.labels.push_back({6, 1, "Adquirentes"});
  f.fields.push_back(field("CPFADQ", 4, 25, "", "GP_UM_ADQ", "GP_CPFADQ"));
  f.fields.push_back(field("NOME_ADQ", 4, 49, "@S28", "GP_UM_ADQ"));
  f.fields.push_back(field("CPFNOME", 6, 13, "@S66", "GP_VARIOS", "CHECANOME"));
}

// The rows under the heading's frame are cleared before the labels are drawn.
std::vector<FormLabel> cleared() {
  std::vector<FormLabel> out;
  // Rows 6 to 23, 80 blanks each, are listed first so they are drawn before the labels.
  for (int row = 6; row <= 23; ++row) out.push_back({row, 0, SPACE(80)});
  return out;
}

void results(FormDef& f) {
  const struct {
    int row, col;
    std::string label;
    const char* value;
  } cells[] = {
      {20, 1, "Ganho", "GP_GANHO"},    {20, 21, "Redução"_cp.str(), "REDUCAO"},  {20, 41, "Fat.FR1", "FATOR1"},
      {20, 61, "Fat.FR2", "FATOR2"},   {21, 1, "Reinv.", "GP_REINV"},   {21, 21, "Tribut.", "GAN_TRIV"},
      {21, 41, "Imposto", "VAL_IMPOSV"}, {21, 61, "Isento", "VAL_NAOTRI"},
  };
  // Each result value shows 7 columns to the right of its label, with kShort.
  for (const auto& c : cells) {
    f.labels.push_back({c.row, c.col, c.label});
    f.shows.push_back({c.row, c.col + 7, c.value, kShort});
  }
  // The deferral table: the year of the sale, the deferred part, what was
  // received and paid in 2013 and what is left for the years after.
  const struct {
    int row, col;
    const char* label;
    const char* value;
    const char* tax;
  } lines[] = {
      {22, 1, "Ano venda", "DIF_VALOR", "DIF_IMPOSTO"},
      {22, 41, "Diferido", "DIF_VALDIF", "DIF_IMPDIF"},
      {23, 1, "Rec./pago", "DIF_RECEB", "DIF_PAGO"},
      {23, 41, "A diferir", "DIF_ARECEB", "DIF_APAGAR"},
  };
  // On each deferral line the amount shows 10 columns and the tax 23 columns to the right of the
  // label.
  for (const auto& l : lines) {
    f.labels.push_back({l.row, l.col, l.label});
    f.shows.push_back({l.row, l.col + 10, l.value, kShort});
    f.shows.push_back({l.row, l.col + 23, l.tax, kShort});
  }
}

// The form of kind 3, item 83. The holding's participation type, quantities and costs take the
// place of the item number, the nature and the reinvestment block of the other kinds.
FormDef shares_form() {
  FormDef f;
  f.item = 83;
  f.labels = cleared();
  f.labels.insert(f.labels.end(), {
      {3, 2, "Tipo de participação"_cp.str()},
      {3, 27, "Alíquota      %"_cp.str()},
      {3, 52, "Mais de um adquirente?"},
      {8, 1, "Data da Alienação"_cp.str()},
      {8, 40, "% Tributável"_cp.str()},
      {9, 1, "Nome da Sociedade"},
      {10, 1, "CNPJ"},
      {10, 27, "UF"},
      {10, 34, "Cidade"},
      {11, 1, "Data de Aquisição"_cp.str()},
      {11, 40, "Quantidade Possuída"_cp.str()},
      {12, 1, "Custo da Quantidade"},
      {12, 40, "Quantidade Vendida"},
      {13, 1, "Valor da Alienacao"},
      {13, 40, "Corretagem"},
      {14, 1, "Venda a prazo?"},
      {14, 40, "Ganho diferido?"},
      {15, 1, "Valor no ano venda"},
      {15, 40, "Valor diferido"},
      {16, 1, "Imposto Retido"},
      {16, 40, "Imposto Pago"},
      {17, 1, "Custo de Aquisição"_cp.str()},
  });
  // GP_ALIQ and CUS_ATUAL are only shown here; put_results writes both from the computed sale.
  f.shows = {{3, 37, "GP_ALIQ", "", "", 2}, {17, 22, "CUS_ATUAL", kMoney}};
  f.fields.push_back(field("TIPOPART", 3, 24, "@z9", "", "GP_TIPOPART"));
  f.fields.push_back(field("MAISDE1", 3, 75, "!", "", "VARIOSCPF"));
  acquirers(f);
  f.fields.push_back(field("DATA_ALI", 8, 22, "@D", "", "VEIND_VEN"));
  f.fields.push_back(field("PER_TRI", 8, 56, kPercent, "GP_ANTERIOR"));
  f.fields.push_back(field("ESPC_BEM", 9, 22, "@S50"));
  f.fields.push_back(field("CGC_SOCIE", 10, 6, "@R 99.999.999/9999-99", "", "GP_CNPJ"));
  f.fields.push_back(field("EST_SOCIE", 10, 30, "!!", "", "GP_UF"));
  // The city check takes EST_SOCIE as its argument, the state to search in.
  f.fields.push_back(field("CID_SOCIE", 10, 41, "", "", "GP_CIDADE", "EST_SOCIE"));
  f.fields.push_back(field("DATA_ADQ", 11, 22, "@D"));
  // The quantities and the cost of the holding are keyed only under GP_QTD, that is, while the
  // sale has no cost lines of its own.
  f.fields.push_back(field("QTD_SALDO", 11, 62, "@Ez 9,999,999", "GP_QTD"));
  f.fields.push_back(field("CUS_SALDO", 12, 22, kMoney, "GP_QTD"));
  f.fields.push_back(field("QTD_VENDA", 12, 62, "@Ez 9,999,999", "GP_QTD"));
  f.fields.push_back(field("VAL_ALI", 13, 22, kMoney, "GP_DO_ANO", "CHECK_VAL"));
  f.fields.push_back(field("VAL_CORR", 13, 56, kMoney, "GP_DO_ANO"));
  f.fields.push_back(field("VEN_PRAZO", 14, 22, "!", "GP_DO_ANO", "VE_LETRAN"));
  f.fields.push_back(field("FOIDIFE", 14, 56, "!", "GP_ANTERIOR", "VE_LETRAN"));
  f.fields.push_back(field("VAL_ANTE", 15, 22, kMoney, "GP_ANTERIOR"));
  f.fields.push_back(field("VAL_DIFE", 15, 56, kMoney, "GP_ANTERIOR"));
  f.fields.push_back(field("VAL_PARTE", 16, 22, kMoney, "GP_RETIDO"));
  f.fields.push_back(field("IMPPAGO", 16, 56, kMoney, "GP_A_VISTA"));
  results(f);
  return f;
}

}  // namespace

// Kind 3 gives the shares form. Any other kind builds item 80 + kind: kind 1 (81) gets the
// reinvestment and address block, and every other kind gets the SUJREG flag. Both forms run
// GP_CALCULA on entering and offer the monthly tool.
FormDef sale_form(int kind) {
  if (kind == 3) {
    FormDef f = shares_form();
    f.on_enter = "GP_CALCULA";
    f.monthly_tool = true;
    return f;
  }
  FormDef f;
  f.item = 80 + kind;
  f.on_enter = "GP_CALCULA";
  f.monthly_tool = true;
  f.labels = cleared();
  // Pairs of labels at the same place under GP_TORNA and GP_NAO_TORNA change the captions of the
  // sale value and the cost when kind 1 has the NATUOPER kPermutaTorna.
  f.labels.insert(f.labels.end(), {
      {3, 2, "Item"},
      {3, 12, "Natureza"},
      {3, 52, "Mais de um adquirente?"},
      {9, 1, "Descrição"_cp.str()},
      {10, 1, "Data de Aquisição"_cp.str()},
      {10, 40, "Data da Alienação"_cp.str()},
      {11, 1, "% Tributável"_cp.str()},
      {11, 40, "Valor da Alienacao", "GP_NAO_TORNA"},
      {11, 40, "Valor da Torna    ", "GP_TORNA"},
      {12, 1, "Custo de Aquisição"_cp.str(), "GP_NAO_TORNA"},
      {12, 1, "Custo da Torna    ", "GP_TORNA"},
      {12, 40, "Corretagem"},
      {17, 40, "Venda a prazo?"},
      {18, 1, "Ganho diferido?"},
      {18, 40, "Imposto Pago"},
      {19, 1, "Valor no ano venda"},
      {19, 40, "Valor diferido"},
  });
  f.fields.push_back(field("NRO_ITEM", 3, 7, "@Z 999", "", "ACHA_BEM"));
  f.fields.push_back(field("NATUOPER", 3, 21, "@S30", "", "GP_NATUOPER"));
  f.fields.push_back(field("MAISDE1", 3, 75, "!", "", "VARIOSCPF"));
  acquirers(f);
  f.fields.push_back(field("ESPC_BEM", 9, 12, "@S66"));
  f.fields.push_back(field("DATA_ADQ", 10, 22, "@D", "", "GP_DATA_ADQ"));
  f.fields.push_back(field("DATA_ALI", 10, 60, "@D", "", "VEIND_VEN"));
  f.fields.push_back(field("PER_TRI", 11, 22, kPercent, "GP_ANTERIOR"));
  f.fields.push_back(field("VAL_ALI", 11, 60, kMoney, "GP_DO_ANO", "CHECK_VAL"));
  f.fields.push_back(field("CUS_ATUAL", 12, 22, kMoney));
  f.fields.push_back(field("VAL_CORR", 12, 60, kMoney, "GP_DO_ANO"));
  // Only kind 1 asks for reinvestment and the new property's address; the other kinds ask SUJREG
  // instead.
  if (kind == 1) {
    f.labels.push_back({13, 1, "Reinvestimento em outro imóvel?"_cp.str()});
    f.labels.push_back({13, 40, "Valor aplicado"});
    f.labels.push_back({14, 1, "Tipo"});
    f.labels.push_back({14, 20, "Endereço"_cp.str()});
    f.labels.push_back({14, 65, "Nº"_cp.str()});
    f.labels.push_back({15, 1, "Complemento"});
    f.labels.push_back({15, 40, "Bairro"});
    f.labels.push_back({16, 1, "CEP"});
    f.labels.push_back({16, 17, "UF"});
    f.labels.push_back({16, 24, "Município"_cp.str()});
    f.labels.push_back({17, 1, "Aquisição parcelada?"_cp.str()});
    f.shows.push_back({13, 69, "PERART31", kPercent});
    f.fields.push_back(field("USA_ART31", 13, 33, "!", "GP_ART31", "AVISO_ART31"));
    // VAL_PARTE is keyed only when USA_ART31 is "S". CHECK_PARTE derives PERART31, which is shown
    // at column 69.
    f.fields.push_back(field("VAL_PARTE", 13, 55, "@E 99,999,999.99", "GP_REINVESTE", "CHECK_PARTE"));
    f.fields.push_back(field("RUAIMO", 14, 6, "@!", "", "GP_LOGRA"));
    f.fields.push_back(field("ENDEIMO", 14, 30));
    f.fields.push_back(field("NUMIMO", 14, 68));
    f.fields.push_back(field("COMPIMO", 15, 13));
    f.fields.push_back(field("BAIRIMO", 15, 47));
    f.fields.push_back(field("CEPIMO", 16, 5, "@R 99999-999"));
    f.fields.push_back(field("UFIMO", 16, 20, "!!", "", "GP_UF"));
    f.fields.push_back(field("MUNICIMO", 16, 34, "", "", "GP_CIDADE", "UFIMO"));
    f.fields.push_back(field("PARCOMPRA", 17, 25, "!", "", "VE_LETRAN"));
  } else {
    f.labels.push_back({13, 1, "Sujeito a registro?"});
    f.fields.push_back(field("SUJREG", 13, 25, "!", "", "VE_LETRAN"));
  }
  f.fields.push_back(field("VEN_PRAZO", 17, 60, "!", "GP_DO_ANO", "VE_LETRAN"));
  f.fields.push_back(field("FOIDIFE", 18, 25, "!", "GP_ANTERIOR", "VE_LETRAN"));
  f.fields.push_back(field("IMPPAGO", 18, 60, kMoney, "GP_A_VISTA"));
  f.fields.push_back(field("VAL_ANTE", 19, 22, kMoney, "GP_ANTERIOR"));
  f.fields.push_back(field("VAL_DIFE", 19, 60, kMoney, "GP_ANTERIOR"));
  results(f);
  return f;
}

// ------------------------------------------------------- record <-> engine

gain::Ganho sale_of(const DeclarationRecord& rec, storage::Tables* tables) {
  // The engine's sale is read from the record through three accessors: text (trimmed), number and
  // date.
  gain::Ganho g = sale_from({[&](const std::string& n) { return t(rec, n.c_str()); },
                             [&](const std::string& n) { return rec.number(n); },
                             [&](const std::string& n) { return rec.date(n); }});
  const long held = rec.number("QTD_SALDO").to_long(), sold = rec.number("QTD_VENDA").to_long();
  // For shares without lines of their own but with a quantity, two cost lines come from the form.
  // The holding is operation 1, QTD_SALDO at CUS_SALDO dated DATA_ADQ; the sale is operation 3,
  // QTD_VENDA dated DATA_ALI. TIPOPART 1 gives share type 1 and any other part gives 3.
  if (g.TIPO_BEM == 3 && !is(rec, "GP_LINHAS", "S") && (held > 0 || sold > 0)) {
    // shares keyed on the form: the balance held and the sale are the lines
    gain::CustoGanho h, s;
    h.BEM_NRO = s.BEM_NRO = g.BEM_NRO;
    h.TIPO_ACAO = s.TIPO_ACAO = g.TIPOPART == 1 ? 1 : 3;
    h.LOTE = s.LOTE = g.TIPOPART == 1 ? "Ação P.Nominativa"_cp.str() : "Quotas";
    h.TIPO_OPER = 1;
    h.MOV_ACAO = held;
    h.VALOR_CUST = rec.number("CUS_SALDO");
    h.DATA_CUST = g.DATA_ADQ;
    s.TIPO_OPER = 3;
    s.MOV_ACAO = sold;
    s.DATA_CUST = g.DATA_ALI;
    g.custos = {h, s};
  } else if (storage::WorkArea* wa = area(tables, kAreaCosts)) {
    for (std::uint32_t row : cost_rows(*wa, g.BEM_NRO))
      if (wa->go(row)) g.custos.push_back(cost_from_row(*wa));
  }
  return g;
}

// Writes g's values, the engine's results, the twelve months' six fields each and the SOMADIFE
// deferral totals back into the record.
void put_results(DeclarationRecord& rec, gain::Ganho& g, const gain::ResultadoGanho& res) {
  const std::pair<const char*, Decimal> values[] = {
      {"VAL_ALI", g.VAL_ALI},       {"CUS_ATUAL", g.CUS_ATUAL},   {"PER_TRI", g.PER_TRI},
      {"REDUCAO", g.REDUCAO},       {"FATOR1", g.FATOR1},         {"FATOR2", g.FATOR2},
      {"FR1", g.FR1},               {"FR2", g.FR2},               {"GAN_TRIV", g.GAN_TRIV},
      {"GAN_TRIP", g.GAN_TRIP},     {"VAL_NAOTRI", g.VAL_NAOTRI}, {"VAL_IMPOSV", g.VAL_IMPOSV},
      {"VAL_IMPOSP", g.VAL_IMPOSP}, {"VAL_RECOL", g.VAL_RECOL},   {"VAL_TRIBU", g.VAL_TRIBU},
      {"IMPPAGO", g.IMPPAGO},       {"VAL_PARTE", g.VAL_PARTE},   {"GP_GANHO", res.ganho},
      {"GP_REINV", res.reinvestido}, {"GP_CUSTO", res.custo},
  };
  for (const auto& [name, v] : values) rec.set_number(name, v);
  if (!g.DATA_ALI.empty()) rec.set_date("DATA_ALI", g.DATA_ALI);
  // The rate text is 20 when g.fundo() and 15 otherwise, the same rule GP_TIPOPART uses for part
  // 3.
  rec.set_text("GP_ALIQ", g.fundo() ? "20" : "15");
  for (int m = 1; m <= 12; ++m) {
    const gain::MesGanho& mes = g.meses[static_cast<std::size_t>(m - 1)];
    const std::string mm = month_name(m);
    rec.set_number("REC_MES" + mm, mes.REC_MES);
    rec.set_number("VAL_TRI" + mm, mes.VAL_TRI);
    rec.set_number("DIA_REC" + mm, Decimal(mes.DIA_REC));
    rec.set_number("IMP_DEV" + mm, mes.IMP_DEV);
    rec.set_number("IMP_PAG" + mm, mes.IMP_PAG);
    rec.set_number("IMP_LEI" + mm, mes.IMP_LEI);
  }
  const gain::Diferimento d = gain::SOMADIFE(g);
  const std::pair<const char*, Decimal> deferral[] = {
      {"DIF_VALOR", d.valor},       {"DIF_IMPOSTO", d.imposto},         {"DIF_VALDIF", d.valor_diferido},
      {"DIF_IMPDIF", d.imposto_diferido}, {"DIF_RECEB", d.recebido},   {"DIF_PAGO", d.pago},
      {"DIF_ARECEB", d.valor_a_receber},  {"DIF_APAGAR", d.imposto_a_pagar},
  };
  for (const auto& [name, v] : deferral) rec.set_number(name, v);
  // Only for an earlier-year sale do the deferral's tax and deferred tax become IMP_ANTE and
  // IMP_DIFE, both in g and in the record; otherwise those fields keep their values.
  if (g.anterior()) {
    g.IMP_ANTE = d.imposto;
    g.IMP_DIFE = d.imposto_diferido;
    rec.set_number("IMP_ANTE", g.IMP_ANTE);
    rec.set_number("IMP_DIFE", g.IMP_DIFE);
  }
}

// FCALGAN runs first and FECHA_RECEBIMENTOS second, on the same g. Their warnings are returned in
// that order, and the record is written only after both have run.
std::vector<std::string> compute_sale(DeclarationRecord& rec, storage::Tables* tables) {
  gain::Ganho g = sale_of(rec, tables);
  gain::ContextoGanho ctx;
  ctx.exterior = rec.yes("EXTERIOR");
  gain::ResultadoGanho res = gain::FCALGAN(g, ctx);
  std::vector<std::string> avisos = res.avisos;
  for (auto& l : gain::FECHA_RECEBIMENTOS(g, ctx)) avisos.push_back(std::move(l));
  put_results(rec, g, res);
  return avisos;
}

// Gives 0 when the costs area is not open.
int count_cost_lines(storage::Tables* tables, int bem) {
  storage::WorkArea* wa = area(tables, kAreaCosts);
  return wa ? static_cast<int>(cost_rows(*wa, bem).size()) : 0;
}

namespace {

// ------------------------------------------------------------------ checks

// An identifier typed for an acquirer: the CPF (11 digits) or CNPJ (14) with
// its punctuation, checked by the context's check digits.
struct Identifier {
  bool ok = false;
  std::string punctuated;
  std::vector<std::string> message;
};

// Only 11 or 14 digits are accepted; any other length returns the format message with ok false.
// For example, 12345678909 is punctuated as 123.456.789-09. Without a checker in the context, the
// verdict is IdVerdict's default.
Identifier identifier(const FormContext& ctx, const std::string& digits) {
  Identifier id;
  const bool cpf = digits.size() == 11, cnpj = digits.size() == 14;
  if (!cpf && !cnpj) {
    id.message = {" Digite o CPF/CNPJ com número correto "_cp.str(), "de dígitos, 11 para CPF e 14 para CNPJ,"_cp.str(),
                  "ou coloque os separadores no lugar correto."_cp.str(), "CPF=nnn.nnn.nnn-nn CNPJ=nn.nnn.nnn/nnnn-nn "};
    return id;
  }
  id.punctuated = TRANSFORM(digits, cpf ? "@R 999.999.999-99" : "@R 99.999.999/9999-99");
  const CpfCheck& check = cpf ? ctx.cpf : ctx.cnpj;
  IdVerdict v = check ? check(digits, true) : IdVerdict{};
  id.ok = v.ok;
  id.message = v.message;
  return id;
}

CheckResult assigning(std::vector<Assign> sets) {
  CheckResult r;
  r.sets = std::move(sets);
  return r;
}

// Every month field of the sale blank: nothing received yet.
std::vector<Assign> no_receipts() {
  std::vector<Assign> sets;
  for (int m = 1; m <= 12; ++m)
    for (const char* name : {"REC_MES", "VAL_TRI", "DIA_REC", "IMP_DEV", "IMP_PAG", "IMP_LEI"})
      sets.push_back({name + month_name(m), Decimal()});
  return sets;
}

// The sale date: 2013, or an earlier year whose instalments are received now.
CheckResult VEIND_VEN(FormInput& in) {
  DeclarationRecord& rec = in.rec;
  const Date sold = rec.date("DATA_ALI");
  if (sold.empty()) return refusal({"Informe a data da alienação."_cp.str()});
  if (sold.year() > kAnoBase)
    return refusal({"Atenção! O cálculo para o ganho de capital"_cp.str(),
                    " só é válido para o ano base de 2013.    "_cp.str()});
  CheckResult r;
  // A 2013 sale sets VENDAANT "N". An earlier year not yet marked asks whether instalments are
  // received now: "no" refuses without text; "yes" blanks the months and sets VENDAANT, VEN_PRAZO
  // and USU_440 to "S", PARCOMPRA to "N" and clears VAL_CORR. An earlier year already marked keeps
  // its values.
  if (sold.year() == kAnoBase) {
    r.sets.push_back({"VENDAANT", std::string("N")});
  } else if (!anterior(rec)) {
    const bool earlier = in.ctx.ask_yes({"A data informada para esse ganho de capital    ",
                                         "indica que esse bem foi vendido em outro exercício e "_cp.str(),
                                         "parcelas estão sendo pagas este ano?                 "_cp.str(),
                                         "Nesse caso deve apenas informar abaixo apenas valor  ",
                                         "do diferimento calculado no ano da venda multiplicado",
                                         "pelo percentual não usado, se optou por usar parte do"_cp.str(),
                                         "ganho para aquisição de outro imóvel."_cp.str()});
    if (!earlier) return refusal({});
    r.sets = no_receipts();
    r.sets.insert(r.sets.end(), {{"VENDAANT", std::string("S")}, {"VEN_PRAZO", std::string("S")},
                                 {"PARCOMPRA", std::string("N")}, {"USU_440", std::string("S")},
                                 {"VAL_CORR", Decimal()}});
  }
  const int kind = kind_of(rec);
  const Date bought = rec.date("DATA_ADQ");
  // Shares, or a purchase date not yet typed, end the check here.
  if (kind == 3 || bought.empty()) return r;
  if (bought.year() == sold.year()) {
    // PARCOMPRA as it will stand after this check: the record's value, unless the check has just
    // set it.
    bool payments = is(rec, "PARCOMPRA", "S");
    for (const Assign& a : r.sets)
      if (a.field == "PARCOMPRA") payments = std::get<std::string>(a.value) == "S";
    // Bought and sold in the same year: kind 1 must be an instalment purchase and is switched to
    // one, with a notice. Kind 2 with an item number gets its notice only once, remembered by
    // GP_AVISOU_ANO.
    if (kind == 1 && !payments) {
      in.ctx.show_box({"Atenção! Para compra e venda no mesmo exercício"_cp.str(),
                       "é necessário informar como aquisição parcelada "_cp.str(),
                       "mesmo que aquisição tenha apenas uma parcela."_cp.str()});
      r.sets.push_back({"PARCOMPRA", std::string("S")});
    } else if (kind == 2 && rec.integer("NRO_ITEM") > 0 && !is(rec, "GP_AVISOU_ANO", "S")) {
      in.ctx.show_box({"Atenção! Para compra e venda no mesmo exercício"_cp.str(),
                       "Basta informar o valor no custo de aquisição"_cp.str()});
      r.sets.push_back({"GP_AVISOU_ANO", std::string("S")});
    }
  }
  // This is only a warning; a sale date before the purchase is kept.
  if (sold < bought) in.ctx.show_box({"Confira! A data de aquisição está posterior a da alienação!"_cp.str()});
  return r;
}

// The item of the assets list the sale comes from.
CheckResult ACHA_BEM(FormInput& in) {
  const int item = in.rec.integer("NRO_ITEM");
  // Item 0 is allowed with a reminder and changes nothing.
  if (item == 0) {
    in.ctx.show_box({"Digitando 0 o texto e o valor do custo deve ser ",
                     "igual ao declarado na relação dos bens"_cp.str()});
    return {};
  }
  storage::WorkArea* wa = area(in.ctx.tables, kAreaAssets);
  bool found = false;
  std::string text;
  std::optional<Decimal> value;
  if (wa)
    for (storage::DbfStatus st = wa->go_top(); st && !wa->eof(); st = wa->skip()) {
      if (wa->deleted() || integer(*wa, "I7_1") != item) continue;
      if (!found) text = TRIM(std::string(wa->get_text("I7_2")));
      found = true;
      if (!value && wa->get_number("I7_3") > Decimal()) value = wa->get_number("I7_3");
    }
  if (!found) return refusal({"Item não localizado"_cp.str()});
  CheckResult r;
  // The description is filled only when empty, cut to 152 characters.
  if (t(in.rec, "ESPC_BEM").empty()) r.sets.push_back({"ESPC_BEM", text.substr(0, 152)});
  // The cost is taken only for a kind other than shares, bought in cash, in a current-year sale.
  // When no value is found the check passes with a message.
  if (kind_of(in.rec) != 3 && !is(in.rec, "PARCOMPRA", "S") && !anterior(in.rec)) {
    if (value) r.sets.push_back({"CUS_ATUAL", *value});
    else r.message = {"ATENÇÃO! Valor de aquisiÇÃo nao localizado."_cp.str()};
  }
  return r;
}

// The nature of the operation, chosen in a list box.
CheckResult GP_NATUOPER(FormInput& in) {
  // Kind 1 lists every nature; other kinds leave out the last two. Each key picks the line at its
  // own position.
  const std::size_t count = kind_of(in.rec) == 1 ? kNaturezas.size() : kNaturezas.size() - 2;
  ChoiceBox box;
  box.row = in.field ? in.field->row + 1 : 4;
  box.col = in.field ? in.field->col : 20;
  box.keys = std::string("1234567890").substr(0, count);
  for (std::size_t i = 0; i < count; ++i) box.lines.push_back(kNaturezas[i]);
  if (auto key = pick_choice(in.ctx.screen, box)) {
    const std::size_t i = box.keys.find(*key);
    return assigning({{"NATUOPER", std::string(kNaturezas[i])}});
  }
  // Left without choosing: a nature of the list stays, none becomes a sale.
  const std::string now = t(in.rec, "NATUOPER");
  // A blank nature becomes the first of the list.
  if (now.empty()) return assigning({{"NATUOPER", std::string(kNaturezas[0])}});
  for (std::size_t i = 0; i < count; ++i)
    if (now == kNaturezas[i]) return {};
  return refusal({"Escolha a natureza da operação na lista."_cp.str()});
}

CheckResult VARIOSCPF(FormInput& in) {
  const std::string v = t(in.rec, "MAISDE1");
  if (v != "S" && v != "N")
    return refusal({"Informe com S (Sim) ou N(Não)  "_cp.str(), "se serão mais que um adquirente"_cp.str()});
  CheckResult r;
  // How the list is typed, in lines of 56.
  if (v == "S")
    for (std::size_t i = 0; i < kDicaVarios.size(); i += 56) r.message.push_back(kDicaVarios.substr(i, 56));
  return r;
}

// The acquirers' list: CPF or CNPJ, comma, name, comma, repeated.
CheckResult CHECANOME(FormInput& in) {
  // The list is split at each comma and every piece is reduced to digits, so name pieces give no
  // digits and are passed over; "111.111.111-11,Nome um" checks 11111111111 and skips "Nome um". A
  // piece with 1 to 10 digits refuses, and longer ones go to identifier.
  const std::string list = in.rec.text("CPFNOME");
  std::size_t from = 0;
  // Using <= makes the piece after the last comma, or an empty list, still visited. `from` then
  // passes the size and ends the loop.
  while (from <= list.size()) {
    std::size_t comma = list.find(',', from);
    if (comma == std::string::npos) comma = list.size();
    const std::string digits = digits_of(list.substr(from, comma - from));
    from = comma + 1;
    if (digits.empty()) continue;
    if (digits.size() < 11)
      return refusal({"A quantidade de digitos para o CPF esta errada", "ou tem numeros no Nome. Corrija!"});
    Identifier id = identifier(in.ctx, digits);
    if (!id.ok) return refusal(id.message);
  }
  return {};
}

CheckResult GP_CPFADQ(FormInput& in) {
  const std::string digits = digits_of(in.rec.text("CPFADQ"));
  // A blank identifier passes; a valid one is stored back punctuated.
  if (digits.empty()) return {};
  Identifier id = identifier(in.ctx, digits);
  if (!id.ok) return refusal(id.message);
  return assigning({{"CPFADQ", id.punctuated}});
}

CheckResult GP_DATA_ADQ(FormInput& in) {
  if (in.rec.date("DATA_ADQ").empty()) return refusal({"Informe a data de aquisição."_cp.str()});
  return {};
}

// The sale value: the small-value question and the single property of the
// last 5 years.
CheckResult CHECK_VAL(FormInput& in) {
  DeclarationRecord& rec = in.rec;
  // The sale is read without the tables, so no cost lines are loaded for these questions.
  gain::Ganho g = sale_of(rec, nullptr);
  // When the engine asks the small-value question, the sale's month/year and the engine's limit
  // are shown and the answer goes back through RESPOSTA_PEQ_VALOR. Otherwise PEQ_VALOR becomes
  // "N".
  if (gain::PERGUNTA_PEQ_VALOR(g)) {
    const Date d = g.DATA_ALI;
    const std::string when = d.empty() ? std::string() : month_name(d.month()) + "/" + std::to_string(d.year());
    const bool above =
        in.ctx.ask_yes({"O valor do conjunto dos bens ou direitos da mesma natureza,",
                        "alienados em " + when + ", é superior a "_cp.str() + " R$ " +
                            ALLTRIM(TRANSFORM(gain::LIMITE_PEQ_VALOR(g), kMoney)) + "?"});
    gain::RESPOSTA_PEQ_VALOR(g, above ? "S" : "N");
  } else {
    g.PEQ_VALOR = "N";
  }
  // Bloqueado only warns. Perguntar asks about another property sale in the last 5 years, worded
  // for a dependant when the seller is not the holder, and sets USU_440 from the answer.
  switch (gain::CHECA_UNICO_IMOVEL(g, is(rec, "UNIC_IMOV", "S"), rec.date("ULTIMOV"))) {
    case gain::Unico::Bloqueado:
      in.ctx.show_box({"ATENÇÃO! Embora sendo o único imóvel existe    "_cp.str(),
                       "o registro de outra alienação a menos de 5 anos"_cp.str(),
                       "logo ele não estará livre da tributação."_cp.str(), "Confira essa informação na Tela F11"_cp.str()});
      break;
    case gain::Unico::Perguntar: {
      std::vector<std::string> q = {"Nos últimos 5 anos foi efetuada outra alienação"_cp.str(),
                                    "de imóvel a qualquer título, tributada ou não?"_cp.str()};
      if (!titular(rec)) {
        q[1] = "de imóvel a qualquer título, tributada ou não"_cp.str();
        q.push_back("no CPF desse dependente? ");
      }
      g.USU_440 = in.ctx.ask_yes(q) ? "S" : "N";
      break;
    }
    case gain::Unico::NaoSeAplica: break;
  }
  // Both flags are assigned on every path; USU_440 keeps the sale's value when no question was
  // asked.
  return assigning({{"PEQ_VALOR", g.PEQ_VALOR}, {"USU_440", g.USU_440}});
}

// The reinvestment flag: not offered abroad or for an exempt sale.
bool reinvestment_open(const DeclarationRecord& rec) {
  // Only kind 1 and not abroad; even then, neither of the engine's two exemptions may apply.
  if (kind_of(rec) != 1 || rec.yes("EXTERIOR")) return false;
  const gain::Ganho g = sale_of(rec, nullptr);
  return !gain::isencao_unico_imovel(g) && !gain::isencao_pequeno_valor(g);
}

std::vector<Assign> no_reinvestment() {
  return {{"USA_ART31", std::string("N")}, {"VAL_PARTE", Decimal()}, {"PERART31", Decimal()}};
}

CheckResult AVISO_ART31(FormInput& in) {
  const std::string v = t(in.rec, "USA_ART31");
  // "S" stays and "N" clears the reinvestment. Any other value lets the engine decide: Bloqueado
  // clears it with the engine's message, Perguntar asks, and anything else clears it.
  if (v == "S") return {};
  if (v == "N") return assigning(no_reinvestment());
  gain::Ganho g = sale_of(in.rec, in.ctx.tables);
  gain::ContextoGanho ctx;
  ctx.exterior = in.rec.yes("EXTERIOR");
  const gain::ResultadoGanho res = gain::FCALGAN(g, ctx);
  // PODE_31 gets the full computation with cost lines, the ULTRESI date and the computed gain.
  const gain::Art31Decisao d = gain::PODE_31(g, ctx, in.rec.date("ULTRESI"), res.ganho);
  if (d.estado == gain::Art31::Bloqueado) {
    CheckResult r = assigning(no_reinvestment());
    r.message = d.mensagem;
    return r;
  }
  if (d.estado != gain::Art31::Perguntar) return assigning(no_reinvestment());
  const bool used = in.ctx.ask_yes({"Se o recurso ou parte dele obtido na venda desse imóvel,  "_cp.str(),
                                    "sendo a única vez nos últimos 5 anos e se em até 180 dias ele"_cp.str(),
                                    "for usado na aquisição de outro imóvel residencial ele será "_cp.str(),
                                    "isento de imposto ou tributado proporcionalmente ao valor usado."_cp.str(),
                                    "Art. 39 da lei 11.196. Ele será usado ?"_cp.str()});
  if (!used) return assigning(no_reinvestment());
  return assigning({{"USA_ART31", std::string("S")}});
}

// The amount reinvested and its percentage of the sale value.
CheckResult CHECK_PARTE(FormInput& in) {
  const Decimal part = in.rec.number("VAL_PARTE"), sale = in.rec.number("VAL_ALI");
  // A part above the sale value refuses. The percentage is part / sale × 100 to 6 decimals, so
  // 30,000 of 120,000 gives 25. Abroad, or with no sale value, it is 0, and a 0 percentage sets
  // USA_ART31 to "N".
  if (part > sale) return refusal({"O valor não pode ser maior do que o da alienação!"_cp.str()});
  const Decimal pct =
      in.rec.yes("EXTERIOR") || sale.is_zero() ? Decimal() : (part / sale * Decimal(100)).round(6);
  CheckResult r = assigning({{"PERART31", pct}});
  if (pct.is_zero()) r.sets.push_back({"USA_ART31", std::string("N")});
  return r;
}

// S/N flags; switching payments off deletes the cost lines, once confirmed.
CheckResult VE_LETRAN(FormInput& in) {
  const std::string name = in.field ? in.field->name : "";
  // Any value other than "S" is stored as "N". was_yes needs a text value from before the field
  // was entered.
  const std::string v = t(in.rec, name.c_str()) == "S" ? "S" : "N";
  const bool was_yes = in.before && std::holds_alternative<std::string>(*in.before) &&
                       ALLTRIM(std::get<std::string>(*in.before)) == "S";
  // VEN_PRAZO turning to "S" blanks every month's receipts. With no previous value this is not
  // done.
  if (name == "VEN_PRAZO" && v == "S" && in.before && !was_yes) {
    // A cash sale turned into a sale on credit: the month the form put the
    // whole sale in is no receipt; the receipts are keyed month by month.
    std::vector<Assign> sets = no_receipts();
    sets.push_back({name, v});
    return assigning(sets);
  }
  // PARCOMPRA turning off with more than one cost line asks first, and a single line is kept as it
  // is. "No" puts back "S" and refuses; "yes" deletes all the item's cost rows and commits. The
  // first failed step stops the rest, and its message refuses.
  if (name == "PARCOMPRA" && v == "N" && was_yes) {
    const int bem = in.rec.integer("BEM_NRO");
    const int lines = count_cost_lines(in.ctx.tables, bem);
    if (lines > 1) {
      const bool yes = in.ctx.ask_yes({"Já  existem "_cp.str() + std::to_string(lines) + " lançamentos de aquisição parcelada"_cp.str(),
                                       "ao mudar para aquisição à vista esses lançamentos serão excluidos. "_cp.str(),
                                       "         Confirma ? "});
      if (!yes) {
        in.rec.set_text("PARCOMPRA", "S");
        return refusal({});
      }
      storage::WorkArea* wa = area(in.ctx.tables, kAreaCosts);
      storage::DbfStatus st;
      for (std::uint32_t row : cost_rows(*wa, bem)) {
        if (st) st = wa->go(row);
        if (st) st = wa->delete_record();
      }
      if (st) st = wa->commit();
      if (!st) return refusal({st.message});
    }
  }
  return assigning({{name, v}});
}

CheckResult GP_TIPOPART(FormInput& in) {
  const int part = in.rec.integer("TIPOPART");
  if (part < 1 || part > 3)
    return refusal({"  Informe com o número      "_cp.str(), " 1 se Ações                 "_cp.str(),
                    " 2 se Quotas ou Outros      ", " 3 se Fundo de Investimento "});
  // A valid part also sets the rate text (20 for part 3, 15 otherwise) and sets PARCOMPRA to "S".
  return assigning({{"GP_ALIQ", std::string(part == 3 ? "20" : "15")}, {"PARCOMPRA", std::string("S")}});
}

CheckResult GP_CNPJ(FormInput& in) {
  const std::string digits = digits_of(in.rec.text("CGC_SOCIE"));
  // A blank CNPJ passes. A CNPJ that is not 14 digits refuses before the check digits are tested.
  if (digits.empty()) return {};
  if (digits.size() != 14)
    return refusal({"ATENÇÃO! CNPJ da sociedade incompleto."_cp.str()});
  IdVerdict v = in.ctx.cnpj ? in.ctx.cnpj(digits, true) : IdVerdict{};
  if (!v.ok) return refusal(v.message);
  return {};
}

CheckResult GP_UF(FormInput& in) {
  const std::string name = in.field ? in.field->name : "";
  const std::string uf = t(in.rec, name.c_str());
  // A blank value, or a known state, passes.
  if (uf.empty() || state_code(uf)) return {};
  return refusal({"Estado (UF) inválido: "_cp.str() + uf});
}

// The city of a state (the state's field is the check's argument), as the
// municipalities table writes it; not found, the table is offered.
CheckResult GP_CIDADE(FormInput& in) {
  const std::string name = in.field ? in.field->name : "";
  const std::string city = t(in.rec, name.c_str());
  // A blank city passes, as does a context without reference tables or a state the tables do not
  // know.
  if (city.empty() || !in.ctx.refs) return {};
  const std::string uf = in.field ? t(in.rec, in.field->arg.c_str()) : "";
  if (!in.ctx.refs->knows_state(uf)) return {};  // nothing to check it against
  // A city that is found is stored as the table writes it. One that is not found is refused, and
  // the TABMUNI list is offered limited to the state.
  if (auto m = in.ctx.refs->municipality(uf, city)) return assigning({{name, ALLTRIM(m->name)}});
  CheckResult r = refusal({"Município não localizado no Estado "_cp.str() + uf + ": " + city});
  r.choose = "TABMUNI";
  r.choose_scope = uf;
  return r;
}

CheckResult GP_LOGRA(FormInput& in) {
  const std::string typed = t(in.rec, "RUAIMO");
  CheckResult r;
  if (typed.empty() || !in.ctx.refs) return r;
  // A known street type is stored in the table's spelling. An unknown one opens TABLOGR without
  // refusing.
  if (auto s = in.ctx.refs->street_type(UPPER(typed))) r.sets.push_back({"RUAIMO", ALLTRIM(*s)});
  else r.choose = "TABLOGR";
  return r;
}

}  // namespace

// -------------------------------------------------------------- registration

void add_sale_conditions(std::map<std::string, FormCondition, std::less<>>& c) {
  // Each condition reads the record; of them, only GP_ART31 writes to it.
  c["GP_UM_ADQ"] = [](DeclarationRecord& r, const FormContext&) { return !is(r, "MAISDE1", "S"); };
  c["GP_VARIOS"] = [](DeclarationRecord& r, const FormContext&) { return is(r, "MAISDE1", "S"); };
  c["GP_DO_ANO"] = [](DeclarationRecord& r, const FormContext&) { return !anterior(r); };
  c["GP_ANTERIOR"] = [](DeclarationRecord& r, const FormContext&) { return anterior(r); };
  c["GP_TORNA"] = [](DeclarationRecord& r, const FormContext&) {
    return kind_of(r) == 1 && t(r, "NATUOPER") == gain::kPermutaTorna;
  };
  c["GP_NAO_TORNA"] = [](DeclarationRecord& r, const FormContext&) {
    return !(kind_of(r) == 1 && t(r, "NATUOPER") == gain::kPermutaTorna);
  };
  // Not offered (and "N") abroad or for a sale exempt as the single property
  // or a small value.
  c["GP_ART31"] = [](DeclarationRecord& r, const FormContext&) {
    // When the reinvestment is not offered it is also cleared in the record, so the hidden flag
    // reads "N".
    if (reinvestment_open(r)) return true;
    for (const Assign& a : no_reinvestment()) r.set(a.field, a.value);
    return false;
  };
  c["GP_REINVESTE"] = [](DeclarationRecord& r, const FormContext&) { return is(r, "USA_ART31", "S"); };
  // Tax withheld: shares sold for cash and not exempt.
  c["GP_RETIDO"] = [](DeclarationRecord& r, const FormContext&) {
    return r.integer("TIPOPART") == 1 && !is(r, "VEN_PRAZO", "S") && !is(r, "PEQ_VALOR", "S");
  };
  // Shares: the quantities on the form make the cost lines unless the sale
  // has other lines of its own.
  c["GP_QTD"] = [](DeclarationRecord& r, const FormContext&) { return !is(r, "GP_LINHAS", "S"); };
  c["GP_A_VISTA"] = [](DeclarationRecord& r, const FormContext&) { return !is(r, "VEN_PRAZO", "S"); };
}

// Each check is registered under the name the fields give in their valid text.
void add_sale_checks(std::map<std::string, FormCheck, std::less<>>& c) {
  c["VEIND_VEN"] = VEIND_VEN;
  c["ACHA_BEM"] = ACHA_BEM;
  c["GP_NATUOPER"] = GP_NATUOPER;
  c["VARIOSCPF"] = VARIOSCPF;
  c["CHECANOME"] = CHECANOME;
  c["GP_CPFADQ"] = GP_CPFADQ;
  c["GP_DATA_ADQ"] = GP_DATA_ADQ;
  c["CHECK_VAL"] = CHECK_VAL;
  c["AVISO_ART31"] = AVISO_ART31;
  c["CHECK_PARTE"] = CHECK_PARTE;
  c["VE_LETRAN"] = VE_LETRAN;
  c["GP_TIPOPART"] = GP_TIPOPART;
  c["GP_CNPJ"] = GP_CNPJ;
  c["GP_UF"] = GP_UF;
  c["GP_CIDADE"] = GP_CIDADE;
  c["GP_LOGRA"] = GP_LOGRA;
}

// Runs the checks that neither ask nor open a list again, over every field whose condition now
// holds. Each field whose check refuses gets back the value it has in `before`.
void undo_refused(FormContext& ctx, DeclarationRecord& rec, const DeclarationRecord& before, const FormDef& def) {
  // The checks that only look at the value: no question, no list.
  static const std::map<std::string, FormCheck, std::less<>> kAgain = {
      {"GP_CPFADQ", GP_CPFADQ}, {"CHECANOME", CHECANOME}, {"GP_CNPJ", GP_CNPJ},
      {"GP_UF", GP_UF},         {"GP_DATA_ADQ", GP_DATA_ADQ}, {"CHECK_PARTE", CHECK_PARTE},
      {"VARIOSCPF", VARIOSCPF},
  };
  for (const FormField& f : def.fields) {
    auto check = kAgain.find(f.valid);
    if (check == kAgain.end()) continue;
    // A field whose condition is missing from form_conditions is checked anyway.
    if (!f.when.empty()) {
      auto cond = form_conditions().find(f.when);
      if (cond != form_conditions().end() && !cond->second(rec, ctx)) continue;
    }
    // The box of the refusal was shown when the field was left.
    FormContext quiet = ctx;
    // The copy's box does nothing, so the re-check shows no message.
    quiet.box = [](const std::vector<std::string>&) {};
    FormInput in{quiet, rec, before, &f, std::nullopt};
    if (!check->second(in).ok) rec.set(f.name, before.value(f.name));
  }
}

void add_sale_actions(std::map<std::string, FormAction, std::less<>>& a) {
  // The results and the deferral table follow every change.
  a["GP_CALCULA"] = [](FormInput& in) {
    // The warnings from compute_sale are dropped, and true lets the form go on.
    compute_sale(in.rec, in.ctx.tables);
    return true;
  };
}

}  // namespace tx::entry
