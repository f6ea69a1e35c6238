// The cost lines and the receipts of a capital-gain sale: the sale's row in
// the working copy of table 07 and its lines in table 08, read into the gain
// engine, edited in the item editor and written back as the engine computed
// them.
#include "entry/gain_sale_lists.hpp"

#include <memory>

#include "base/codepage.hpp"
#include "base/helpers.hpp"
#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "items/catalogue_lists.hpp"
#include "items/field_value.hpp"
#include "items/item_editor.hpp"
#include "items/matrix.hpp"

namespace tx::entry {

namespace {

namespace gain = tax::gain;
using storage::DbfStatus;
using storage::WorkArea;

constexpr int kAreaSales = 27;  // working copy of table 07
constexpr int kAreaCosts = 28;  // working copy of table 08

// ---- the sale's fields ----------------------------------------------------------

struct TextField {
  const char* name;
  std::string gain::Ganho::*field;
};
constexpr TextField kSaleTexts[] = {
    {"CPF", &gain::Ganho::CPF},             {"CPFALIEN", &gain::Ganho::CPFALIEN},
    {"NATUOPER", &gain::Ganho::NATUOPER},   {"MAISDE1", &gain::Ganho::MAISDE1},
    {"CPFNOME", &gain::Ganho::CPFNOME},     {"CPFADQ", &gain::Ganho::CPFADQ},
    {"NOME_ADQ", &gain::Ganho::NOME_ADQ},   {"ESPC_BEM", &gain::Ganho::ESPC_BEM},
    {"PARCOMPRA", &gain::Ganho::PARCOMPRA}, {"VEN_PRAZO", &gain::Ganho::VEN_PRAZO},
    {"VENDAANT", &gain::Ganho::VENDAANT},   {"FOIDIFE", &gain::Ganho::FOIDIFE},
    {"PEQ_VALOR", &gain::Ganho::PEQ_VALOR}, {"USU_440", &gain::Ganho::USU_440},
    {"USA_ART31", &gain::Ganho::USA_ART31}, {"SUJREG", &gain::Ganho::SUJREG},
};

template <class Owner>
struct NumberField {
  const char* name;
  Decimal Owner::*field;
};
constexpr NumberField<gain::Ganho> kSaleNumbers[] = {
    {"VAL_ALI", &gain::Ganho::VAL_ALI},       {"VAL_CORR", &gain::Ganho::VAL_CORR},
    {"CUS_ATUAL", &gain::Ganho::CUS_ATUAL},   {"PER_TRI", &gain::Ganho::PER_TRI},
    {"VAL_ANTE", &gain::Ganho::VAL_ANTE},     {"VAL_DIFE", &gain::Ganho::VAL_DIFE},
    {"IMP_ANTE", &gain::Ganho::IMP_ANTE},     {"IMP_DIFE", &gain::Ganho::IMP_DIFE},
    {"VAL_PARTE", &gain::Ganho::VAL_PARTE},   {"PERART31", &gain::Ganho::PERART31},
    {"REDUCAO", &gain::Ganho::REDUCAO},       {"FATOR1", &gain::Ganho::FATOR1},
    {"FATOR2", &gain::Ganho::FATOR2},         {"FR1", &gain::Ganho::FR1},
    {"FR2", &gain::Ganho::FR2},               {"GAN_TRIV", &gain::Ganho::GAN_TRIV},
    {"GAN_TRIP", &gain::Ganho::GAN_TRIP},     {"VAL_NAOTRI", &gain::Ganho::VAL_NAOTRI},
    {"VAL_IMPOSV", &gain::Ganho::VAL_IMPOSV}, {"VAL_IMPOSP", &gain::Ganho::VAL_IMPOSP},
    {"IMPPAGO", &gain::Ganho::IMPPAGO},       {"VAL_RECOL", &gain::Ganho::VAL_RECOL},
    {"VAL_TRIBU", &gain::Ganho::VAL_TRIBU},
};
// The month fields: the name followed by the two-digit month.
constexpr NumberField<gain::MesGanho> kMonthNumbers[] = {
    {"REC_MES", &gain::MesGanho::REC_MES}, {"VAL_TRI", &gain::MesGanho::VAL_TRI},
    {"IMP_DEV", &gain::MesGanho::IMP_DEV}, {"IMP_PAG", &gain::MesGanho::IMP_PAG},
    {"IMP_LEI", &gain::MesGanho::IMP_LEI},
};
constexpr NumberField<gain::CustoGanho> kLineNumbers[] = {
    {"VALOR_CUST", &gain::CustoGanho::VALOR_CUST}, {"PER_RED1", &gain::CustoGanho::PER_RED1},
    {"PER_RED2", &gain::CustoGanho::PER_RED2},     {"PER_CUST", &gain::CustoGanho::PER_CUST},
    {"VALOR_REDU", &gain::CustoGanho::VALOR_REDU}, {"CUST_UNI", &gain::CustoGanho::CUST_UNI},
    {"RESUL_2", &gain::CustoGanho::RESUL_2},       {"RESUL_3", &gain::CustoGanho::RESUL_3},
    {"CM_PONDER", &gain::CustoGanho::CM_PONDER},   {"CMED_COEF", &gain::CustoGanho::CMED_COEF},
};
struct IntField {
  const char* name;
  int gain::CustoGanho::*field;
};
constexpr IntField kLineInts[] = {
    {"RVAR_NRO", &gain::CustoGanho::RVAR_NRO},
    {"PER_RED", &gain::CustoGanho::PER_RED},
    {"TIPO_OPER", &gain::CustoGanho::TIPO_OPER},
    {"TIPO_ACAO", &gain::CustoGanho::TIPO_ACAO},
};

int whole(const WorkArea& wa, const char* name) { return static_cast<int>(wa.get_number(name).to_long()); }

std::string month_name(const char* field, int m) { return field + STRZERO(Decimal(m), 2); }

// The live rows of area 28 that are the cost lines of sale `bem`, in the
// order they were keyed.
std::vector<std::uint32_t> cost_rows(WorkArea& costs, int bem) {
  std::vector<std::uint32_t> rows;
  if (!costs.used()) return rows;
  const std::uint32_t n = costs.reccount();
  for (std::uint32_t r = 1; r <= n; ++r) {
    if (!costs.go(r) || costs.eof()) break;
    if (!costs.deleted() && whole(costs, "BEM_NRO") == bem && whole(costs, "RVAR_NRO") == 0) rows.push_back(r);
  }
  return rows;
}

std::uint32_t find_sale(WorkArea& sales, int kind, int bem) {
  if (!sales.used()) return 0;
  const std::uint32_t n = sales.reccount();
  for (std::uint32_t r = 1; r <= n; ++r) {
    if (!sales.go(r) || sales.eof()) break;
    if (!sales.deleted() && whole(sales, "BEM_NRO") == bem && whole(sales, "TIPO_BEM") == kind) return r;
  }
  return 0;
}

std::uint32_t load(WorkArea& sales, WorkArea& costs, int kind, int bem, gain::Ganho& g) {
  const std::uint32_t recno = find_sale(sales, kind, bem);
  if (!recno) return 0;
  g = {};
  g.BEM_NRO = whole(sales, "BEM_NRO");
  g.TIPO_BEM = whole(sales, "TIPO_BEM");
  g.NRO_ITEM = whole(sales, "NRO_ITEM");
  g.TIPOPART = whole(sales, "TIPOPART");
  g.DATA_ADQ = sales.get_date("DATA_ADQ");
  g.DATA_ALI = sales.get_date("DATA_ALI");
  for (const auto& t : kSaleTexts) g.*t.field = TRIM(std::string(sales.get_text(t.name)));
  for (const auto& v : kSaleNumbers) g.*v.field = sales.get_number(v.name);
  for (int m = 1; m <= 12; ++m) {
    gain::MesGanho& mes = g.meses[static_cast<std::size_t>(m - 1)];
    for (const auto& v : kMonthNumbers) mes.*v.field = sales.get_number(month_name(v.name, m));
    mes.DIA_REC = whole(sales, month_name("DIA_REC", m).c_str());
  }
  for (std::uint32_t r : cost_rows(costs, bem)) {
    costs.go(r);
    gain::CustoGanho c;
    c.BEM_NRO = bem;
    c.DATA_CUST = costs.get_date("DATA_CUST");
    c.LOTE = TRIM(std::string(costs.get_text("LOTE")));
    c.MOV_ACAO = costs.get_number("MOV_ACAO").to_long();
    c.SALDO_ACAO = costs.get_number("SALDO_ACAO").to_long();
    for (const auto& v : kLineNumbers) c.*v.field = costs.get_number(v.name);
    for (const auto& v : kLineInts) c.*v.field = whole(costs, v.name);
    g.custos.push_back(c);
  }
  sales.go(recno);
  return recno;
}

DbfStatus write_line(WorkArea& costs, const std::string& cpf, int bem, const gain::CustoGanho& c) {
  DbfStatus st = costs.replace_text("CPF", cpf);
  if (st) st = costs.replace_number("BEM_NRO", Decimal(bem));
  if (st) st = costs.replace_date("DATA_CUST", c.DATA_CUST);
  if (st) st = costs.replace_text("LOTE", c.LOTE);
  if (st) st = costs.replace_number("MOV_ACAO", Decimal(static_cast<long long>(c.MOV_ACAO)));
  if (st) st = costs.replace_number("SALDO_ACAO", Decimal(static_cast<long long>(c.SALDO_ACAO)));
  for (const auto& v : kLineNumbers)
    if (st) st = costs.replace_number(v.name, c.*v.field);
  for (const auto& v : kLineInts)
    if (st) st = costs.replace_number(v.name, Decimal(c.*v.field));
  return st;
}

// The sale into its row, and its cost lines over the ones it has (in
// place, so that a list running over them keeps its rows; lines added are
// appended, lines gone deleted).
std::string store(WorkArea& sales, WorkArea& costs, std::uint32_t recno, const gain::Ganho& g) {
  DbfStatus st = sales.go(recno);
  if (st && sales.eof()) return "Ganho de Capital não existente"_cp.str();
  if (st) st = sales.replace_number("BEM_NRO", Decimal(g.BEM_NRO));
  if (st) st = sales.replace_number("TIPO_BEM", Decimal(g.TIPO_BEM));
  if (st) st = sales.replace_number("NRO_ITEM", Decimal(g.NRO_ITEM));
  if (st) st = sales.replace_number("TIPOPART", Decimal(g.TIPOPART));
  if (st) st = sales.replace_date("DATA_ADQ", g.DATA_ADQ);
  if (st) st = sales.replace_date("DATA_ALI", g.DATA_ALI);
  for (const auto& t : kSaleTexts)
    if (st) st = sales.replace_text(t.name, g.*t.field);
  for (const auto& v : kSaleNumbers)
    if (st) st = sales.replace_number(v.name, g.*v.field);
  for (int m = 1; m <= 12 && st; ++m) {
    const gain::MesGanho& mes = g.meses[static_cast<std::size_t>(m - 1)];
    for (const auto& v : kMonthNumbers)
      if (st) st = sales.replace_number(month_name(v.name, m), mes.*v.field);
    if (st) st = sales.replace_number(month_name("DIA_REC", m), Decimal(mes.DIA_REC));
  }
  if (st) st = sales.commit();
  if (st && costs.used()) {
    const std::vector<std::uint32_t> rows = cost_rows(costs, g.BEM_NRO);
    for (std::size_t i = 0; st && i < g.custos.size(); ++i) {
      st = i < rows.size() ? costs.go(rows[i]) : costs.append_blank();
      if (st) st = write_line(costs, g.CPF, g.BEM_NRO, g.custos[i]);
    }
    for (std::size_t i = g.custos.size(); st && i < rows.size(); ++i) {
      st = costs.go(rows[i]);
      if (st) st = costs.delete_record();
    }
    if (st) st = costs.commit();
  }
  if (st) sales.go(recno);
  return st ? std::string() : st.message;
}

// How the lists show a box: the screen's own, or the message box.
using Show = std::function<void(items::ItemEditor&, const std::vector<std::string>&)>;
Show shower(const SheetScreen& s) {
  return [box = s.box](items::ItemEditor& ed, const std::vector<std::string>& lines) {
    if (box) box(lines);
    else ed.screen().AVISOSN(lines);
  };
}

// ---- list 10 ---------------------------------------------------------------------

// The lines keyed in the list are the cost of the sale: real estate and
// other assets take them as an acquisition in payments (each line with its
// date, the cost their sum), never collapsed into the single cost.
gain::ResultadoGanho compute(gain::Ganho& g, bool abroad) {
  gain::ContextoGanho ctx;
  ctx.exterior = abroad;
  const std::string payments = g.PARCOMPRA;
  if (g.TIPO_BEM != 3) g.PARCOMPRA = "S";
  gain::ResultadoGanho r = gain::FCALGAN(g, ctx);
  g.PARCOMPRA = payments;
  return r;
}

// What the checks of list 10 share: the sale's kind and whether the
// taxpayer lives abroad. Copied into each check, so that nothing of the
// caller is kept once the list has ended.
struct CostSetup {
  int kind = 1;
  bool abroad = false;
  Show show;
};

// The current line's sale, recomputed with the line as it now stands and
// written back with every line; the cursor stays on the line.
void recompute(items::EditContext& c, const CostSetup& setup, bool warnings) {
  WorkArea* sales = c.editor.area(kAreaSales);
  if (!sales) return;
  const std::uint32_t here = c.area.recno();
  const int bem = whole(c.area, "BEM_NRO");
  gain::Ganho g;
  const std::uint32_t recno = load(*sales, c.area, setup.kind, bem, g);
  if (recno) {
    const gain::ResultadoGanho r = compute(g, setup.abroad);
    const std::string err = store(*sales, c.area, recno, g);
    if (!err.empty()) setup.show(c.editor, {err});
    else if (warnings && !r.avisos.empty()) setup.show(c.editor, r.avisos);
  }
  c.area.go(here);
  c.refresh_all = true;
}

// The typed value stored first (on the append row the line is created),
// then the sale recomputed.
bool store_and_recompute(items::EditContext& c, const CostSetup& setup) {
  if (!c.editor.F_TROCA(c.value)) return false;
  recompute(c, setup, c.column && c.column->field == "DATA_CUST");
  return true;
}

int typed(const GetValue& v) {
  if (const auto* d = std::get_if<Decimal>(&v)) return static_cast<int>(d->to_long());
  return -1;
}

// The kinds of share a kind of participation admits, and the box that
// refuses any other.
struct ShareKinds {
  int first, last;
  std::vector<std::string> message;
};
ShareKinds share_kinds(int participation) {
  switch (participation) {
    case 1: return {1, 2, {"1=Ação P.Nominativa 2=Ação O.Nominativa"_cp.str()}};
    case 2: return {3, 4, {"3=Quotas            4=Outras          "}};
    case 3: return {3, 3, {"3=Quotas           "}};
    default: return {1, 4, {}};
  }
}

std::string share_name(int kind) {
  switch (kind) {
    case 1: return "Ação P.Nominativa"_cp.str();
    case 2: return "Ação O.Nominativa"_cp.str();
    case 3: return "Quotas";
    case 4: return "Outras";
    default: return {};
  }
}

void install_cost_checks(items::Registry& reg, const CostSetup& setup) {
  reg.add_check("GAN_CALCULADO", [setup](items::EditContext& c) {
    setup.show(c.editor, {"Os valores aqui são calculados. Não pode editar."_cp.str()});
    return false;
  });
  reg.add_check("GAN_CUSTO_VENDA", [setup](items::EditContext& c) {
    if (!c.area.eof() && whole(c.area, "TIPO_OPER") == 3)
      setup.show(c.editor, {"No movimento 3 = venda NÃO coloque valor no Custo"_cp.str()});
    return true;
  });
  reg.add_check("GAN_RECALCULA", [setup](items::EditContext& c) { return store_and_recompute(c, setup); });
  reg.add_check("GAN_OPER", [setup](items::EditContext& c) {
    const int op = typed(c.value);
    if (op < 1 || op > 3) {
      setup.show(c.editor, {"1=Saldo                ", "2=Aquisição/Bonificação"_cp.str(), "3=Alienação           "_cp.str()});
      return false;
    }
    return store_and_recompute(c, setup);
  });
  reg.add_check("GAN_ACAO", [setup](items::EditContext& c) {
    WorkArea* sales = c.editor.area(kAreaSales);
    const int bem = c.area.eof() ? 0 : whole(c.area, "BEM_NRO");
    int participation = 0;
    if (sales && bem && find_sale(*sales, setup.kind, bem)) participation = whole(*sales, "TIPOPART");
    const ShareKinds k = share_kinds(participation);
    const int kind = typed(c.value);
    if (kind < k.first || kind > k.last) {
      if (!k.message.empty()) setup.show(c.editor, k.message);
      return false;
    }
    if (!c.editor.F_TROCA(c.value) || !c.editor.F_TROCA("LOTE", share_name(kind))) return false;
    recompute(c, setup, false);
    return true;
  });
}

}  // namespace

std::uint32_t read_sale(storage::Tables& t, int kind, int bem, gain::Ganho& g) {
  return load(t.area(kAreaSales), t.area(kAreaCosts), kind, bem, g);
}

std::string write_sale(storage::Tables& t, std::uint32_t recno, const gain::Ganho& g) {
  return store(t.area(kAreaSales), t.area(kAreaCosts), recno, g);
}

bool edit_sale_costs(SheetScreen& s, int kind, int bem) {
  if (kind < 1 || kind > 3) return false;
  WorkArea& costs = s.tables.area(kAreaCosts);
  gain::Ganho g;
  if (!costs.used() || !read_sale(s.tables, kind, bem, g)) return false;
  CostSetup setup{kind, s.rec.yes("EXTERIOR"), shower(s)};
  install_cost_checks(s.items.registry, setup);
  items::CatalogueContext ctx;
  ctx.kind = static_cast<char>('0' + kind);
  items::ListDescriptor d = items::catalogue_list(10, ctx);
  const std::string n = std::to_string(bem);
  d.filter = "BEM_NRO = " + n + " .AND. RVAR_NRO = 0";
  d.defaults = {{"BEM_NRO", Decimal(bem)}, {"RVAR_NRO", Decimal(0)}};
  s.items.CPF = s.rec.trimmed("CPF");
  s.items.EDITA(d);
  // Whatever was changed (lines deleted too), the sale as it now stands.
  const std::uint32_t recno = read_sale(s.tables, kind, bem, g);
  if (!recno) return false;
  compute(g, setup.abroad);
  const std::string err = write_sale(s.tables, recno, g);
  if (!err.empty()) {
    setup.show(s.items, {err});
    return false;
  }
  return true;
}

// ---- list 12 ---------------------------------------------------------------------

namespace {

constexpr const char* kCell = "@Ez 999,999,999.99";
constexpr const char* kDay = "@z 99";
constexpr int kTotals = 13;

// The receipts matrix of a sale: its columns by the kind of sale.
class Receipts {
 public:
  explicit Receipts(const gain::Ganho& g) : g_(g), withheld_(g.acoes()) {
    paid_ = withheld_ ? 7 : 6;
  }

  // The matrix as the sale's months give it; false (the message in
  // m.refused) when a stored value does not fit its cell.
  bool fill(items::Matrix& m) const {
    m.headings = {"   Tributável"_cp.str(), "Imposto Devido", "Mês"_cp.str(), "Dia", "Valor Recebido"};
    m.pictures = {kCell, kCell, "", kDay, kCell};
    if (withheld_) {
      m.headings.push_back("Imposto Retido");
      m.pictures.push_back(kCell);
    }
    m.headings.push_back("  Imposto Pago");
    m.pictures.push_back(kCell);
    m.rows.assign(kTotals, std::vector<std::string>(m.headings.size()));
    bool ok = true;
    int row = 1;
    for (const gain::LinhaRecebimento& l : gain::MATRIZ_RECEBIMENTOS(g_)) {
      m.set(row, kMonth, l.rotulo);
      ok = m.set_number(row, kTaxable, l.VAL_TRI) && ok;
      ok = m.set_number(row, kDue, l.IMP_DEV) && ok;
      if (row < kTotals) ok = m.set_number(row, kDayCol, Decimal(l.DIA_REC)) && ok;
      ok = m.set_number(row, kReceived, l.REC_MES) && ok;
      if (withheld_) ok = m.set_number(row, kWithheld, l.IMP_LEI) && ok;
      ok = m.set_number(row, paid_, l.IMP_PAG) && ok;
      ++row;
    }
    return ok;
  }

  items::MatrixDescriptor descriptor() {
    items::MatrixDescriptor d;
    d.code = 12;
    d.window = {3, 0, 20, 79};
    d.frame = 2;
    d.frozen = 3;
    d.calculator = true;
    d.refuse = [](const items::Matrix&, int row, int col) {
      if (row >= kTotals || col <= kMonth) return "Não é permitido inserir valor nesse campo."_cp.str();
      return std::string();
    };
    d.recompute = [this](items::Matrix& m, int row, int col) { month(m, row, col); };
    return d;
  }

  // The months of the matrix into the sale.
  void take(const items::Matrix& m, gain::Ganho& g) const {
    for (int row = 1; row < kTotals; ++row) g.meses[static_cast<std::size_t>(row - 1)] = read(m, row);
    for (int row = 1; row < kTotals; ++row) gain::FX_GANHO(g, row);
  }

 private:
  static constexpr int kTaxable = 1, kDue = 2, kMonth = 3, kDayCol = 4, kReceived = 5, kWithheld = 6;

  gain::MesGanho read(const items::Matrix& m, int row) const {
    gain::MesGanho mes;
    mes.DIA_REC = static_cast<int>(m.number(row, kDayCol).value_or(Decimal()).to_long());
    mes.REC_MES = m.number(row, kReceived).value_or(Decimal());
    if (withheld_) mes.IMP_LEI = m.number(row, kWithheld).value_or(Decimal());
    mes.IMP_PAG = m.number(row, paid_).value_or(Decimal());
    return mes;
  }

  // A typed cell: the day must exist in the month; the month's taxable
  // amount and tax are recomputed and the totals summed again.
  void month(items::Matrix& m, int row, int col) const {
    if (row < 1 || row >= kTotals) return;
    const gain::MesGanho typed = read(m, row);
    std::string warning;
    if (col == kDayCol && !gain::CONF_DIA(row, typed.DIA_REC, &warning)) {
      m.refused = warning;
      return;
    }
    gain::Ganho g = g_;
    g.meses[static_cast<std::size_t>(row - 1)] = typed;
    gain::FX_GANHO(g, row);
    const gain::MesGanho& done = g.meses[static_cast<std::size_t>(row - 1)];
    m.set_number(row, kTaxable, done.VAL_TRI);
    m.set_number(row, kDue, done.IMP_DEV);
    for (int c : {kTaxable, kDue, kReceived, withheld_ ? kWithheld : 0, paid_}) {
      if (c == 0) continue;
      Decimal sum;
      for (int r = 1; r < kTotals; ++r) sum += m.number(r, c).value_or(Decimal());
      m.set_number(kTotals, c, sum);
    }
  }

  gain::Ganho g_;
  bool withheld_;
  int paid_;
};

}  // namespace

bool edit_sale_receipts(SheetScreen& s, int kind, int bem) {
  if (kind < 1 || kind > 3) return false;
  gain::Ganho g;
  const std::uint32_t recno = read_sale(s.tables, kind, bem, g);
  if (!recno) return false;
  const Show show = shower(s);
  gain::ContextoGanho ctx;
  ctx.exterior = s.rec.yes("EXTERIOR");
  if (g.a_prazo()) {
    Receipts receipts(g);
    items::Matrix m;
    if (!receipts.fill(m)) {
      // What is stored cannot be shown: the matrix is not opened, so that
      // nothing typed over it could lose the stored months.
      show(s.items, {m.refused});
      return false;
    }
    const items::MatrixDescriptor d = receipts.descriptor();
    s.items.MOSBROW(m, d);
    receipts.take(m, g);
  }
  const std::vector<std::string> warning = gain::FECHA_RECEBIMENTOS(g, ctx);
  if (!warning.empty()) show(s.items, warning);
  const std::string err = write_sale(s.tables, recno, g);
  if (!err.empty()) {
    show(s.items, {err});
    return false;
  }
  return true;
}

}  // namespace tx::entry
