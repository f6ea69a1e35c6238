// The cost lines and the receipts of a capital-gain sale: the sale's row in
// the working copy of table 07 and its lines in table 08, read into the gain
// engine (gain_sale_rows.hpp), edited in the item editor and written back as
// the engine computed them.
#include "entry/gains/gain_sale_lists.hpp"

#include <variant>

#include "base/codepage.hpp"
#include "items/catalogue_lists.hpp"
#include "items/item_editor.hpp"
#include "items/matrix.hpp"

namespace tx::entry {

namespace {

namespace gain = tax::gain;
using storage::DbfStatus;
using storage::WorkArea;

constexpr int kAreaSales = kGainSalesArea;
constexpr int kAreaCosts = kGainCostsArea;

int whole(const WorkArea& wa, const char* name) { return static_cast<int>(wa.get_number(name).to_long()); }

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

// What the checks of list 10 share: whether the taxpayer lives abroad and
// how a box is shown. Copied into each check, so that nothing of the caller
// is kept once the list has ended.
struct CostSetup {
  bool abroad = false;
  Show show;
};

// The sale of a cost line (sale numbers are unique across the kinds): its
// record number in area 27, 0 when none; `kind` gets its kind.
std::uint32_t sale_of(WorkArea& sales, int bem, int& kind) {
  for (kind = 1; kind <= 3; ++kind)
    if (const std::uint32_t recno = find_sale(sales, kind, bem)) return recno;
  return 0;
}

// Sale `bem` recomputed with its lines as they now stand and written back
// with every line; the cursor stays on the line it stood on.
void recompute(items::EditContext& c, const CostSetup& setup, bool warnings, int bem) {
  WorkArea* sales = c.editor.area(kAreaSales);
  if (!sales) return;
  const std::uint32_t here = c.area.recno();
  gain::Ganho g;
  int kind = 0;
  const std::uint32_t recno = sale_of(*sales, bem, kind) ? read_sale(*sales, c.area, kind, bem, g) : 0;
  if (recno) {
    const gain::ResultadoGanho r = compute(g, setup.abroad);
    const std::string err = write_sale(*sales, c.area, recno, g);
    if (!err.empty()) setup.show(c.editor, {err});
    else if (warnings && !r.avisos.empty()) setup.show(c.editor, r.avisos);
  }
  c.area.go(here);
  c.refresh_all = true;
}
void recompute(items::EditContext& c, const CostSetup& setup, bool warnings) {
  recompute(c, setup, warnings, whole(c.area, "BEM_NRO"));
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

}  // namespace

void install_sale_list_checks(items::Registry& reg, bool abroad,
                              std::function<void(const std::vector<std::string>&)> box) {
  CostSetup setup{abroad, [box](items::ItemEditor& ed, const std::vector<std::string>& lines) {
                    if (box) box(lines);
                    else ed.screen().AVISOSN(lines);
                  }};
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
    int participation = 0, kind = 0;
    if (sales && bem && sale_of(*sales, bem, kind)) participation = whole(*sales, "TIPOPART");
    const ShareKinds k = share_kinds(participation);
    const int share = typed(c.value);
    if (share < k.first || share > k.last) {
      if (!k.message.empty()) setup.show(c.editor, k.message);
      return false;
    }
    if (!c.editor.F_TROCA(c.value) || !c.editor.F_TROCA("LOTE", gain::nome_acao(share))) return false;
    recompute(c, setup, false);
    return true;
  });
  // Del: the line deleted once confirmed, then the sale recomputed.
  reg.add_action("GAN_EXCLUI", [setup](items::EditContext& c) {
    if (c.area.eof()) return items::ActionResult::Stay;
    const screen::AvisoResult yes = c.editor.screen().AVISOSN("Confirma a Exclusão dessa linha?"_cp.str(), 1);
    if (!std::holds_alternative<bool>(yes) || !std::get<bool>(yes) || !c.editor.lock(c.area))
      return items::ActionResult::Refresh;
    const int bem = whole(c.area, "BEM_NRO");
    DbfStatus st = c.area.delete_record();
    if (st) st = c.area.commit();
    c.area.unlock();
    if (!st) {
      setup.show(c.editor, {st.message});
      return items::ActionResult::Refresh;
    }
    c.area.skip(1);
    if (c.area.eof()) c.area.go_bottom();
    recompute(c, setup, false, bem);
    return items::ActionResult::Refresh;
  });
}

bool edit_sale_costs(SheetScreen& s, int kind, int bem) {
  if (kind < 1 || kind > 3) return false;
  WorkArea& costs = s.tables.area(kAreaCosts);
  gain::Ganho g;
  if (!costs.used() || !read_sale(s.tables, kind, bem, g)) return false;
  const bool abroad = s.rec.yes("EXTERIOR");
  install_sale_list_checks(s.items.registry, abroad, s.box);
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
  compute(g, abroad);
  const std::string err = write_sale(s.tables, recno, g);
  if (!err.empty()) {
    shower(s)(s.items, {err});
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
