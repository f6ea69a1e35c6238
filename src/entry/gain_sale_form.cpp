// The capital-gain sale form: one sale of real estate or of another asset,
// keyed over a scratch record, computed by the gain engine and kept in
// table 07 (the sale) and table 08 (its cost lines).
#include "entry/gain_sale_form.hpp"

// The form is data in designated initialisers: unnamed members keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <vector>

#include "base/codepage.hpp"
#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "platform/keys.hpp"
#include "screen/picklist.hpp"
#include "tax/gain_engine.hpp"

namespace tx::entry {

namespace {

namespace gain = tax::gain;

constexpr int kAreaSales = 27;  // working copy of table 07
constexpr int kAreaCosts = 28;  // working copy of table 08
constexpr const char* kMoney = "@E 999,999,999.99";

// The form's fields: the sale's values typed on it.
FormDef sale_form(int kind) {
  FormDef f;
  // Items 81 to 83 stand for kinds 1 to 3. The dependant items 84 to 86 open these same forms,
  // since gain_sales_screen maps them back to kinds 1 to 3.
  f.item = 80 + kind;
  if (kind == 3) {
    // shares: the balance held before the sale and the quantity sold make
    // the cost lines; the weighted average cost of what was sold is the cost
    f.labels = {
        {4, 3, "Nome da Sociedade"},
        {6, 3, "Tipo (1 Ações 2 Quotas 3 Fundo)"_cp.str()},
        {7, 3, "Data de Aquisição"_cp.str()},
        {8, 3, "Data da Alienação"_cp.str()},
        {9, 3, "Quantidade Possuída"_cp.str()},
        {10, 3, "Custo da Quantidade"},
        {11, 3, "Quantidade Vendida"},
        {12, 3, "Valor da Alienacao"},
        {13, 3, "Corretagem"},
        {14, 3, "Imposto Retido"},
    };
    // The shares form has no CUS_ATUAL field, so an edited share sale stores back the CUS_ATUAL it
    // was read with, and a new one stores zero. The field labelled "Imposto Retido" is VAL_PARTE.
    f.fields = {
        {.name = "ESPC_BEM", .row = 5, .col = 3, .picture = "@S50", .width = 152},
        {.name = "TIPOPART", .row = 6, .col = 36, .picture = "@z9"},
        {.name = "DATA_ADQ", .row = 7, .col = 36, .picture = "@D"},
        {.name = "DATA_ALI", .row = 8, .col = 36, .picture = "@D"},
        {.name = "QTD_SALDO", .row = 9, .col = 36, .picture = "@Ez 9,999,999"},
        {.name = "CUS_SALDO", .row = 10, .col = 36, .picture = kMoney},
        {.name = "QTD_VENDA", .row = 11, .col = 36, .picture = "@Ez 9,999,999"},
        {.name = "VAL_ALI", .row = 12, .col = 36, .picture = kMoney},
        {.name = "VAL_CORR", .row = 13, .col = 36, .picture = kMoney},
        {.name = "VAL_PARTE", .row = 14, .col = 36, .picture = kMoney},
    };
    return f;
  }
  f.labels = {
      {4, 3, kind == 1 ? "Descrição do Imóvel"_cp.str() : "Descrição do Bem"_cp.str()},
      {6, 3, "Data de Aquisição"_cp.str()},
      {7, 3, "Data da Alienação"_cp.str()},
      {8, 3, "Valor da Alienacao"},
      {9, 3, "Custo de Aquisição"_cp.str()},
      {10, 3, "Corretagem"},
  };
  f.fields = {
      {.name = "ESPC_BEM", .row = 5, .col = 3, .picture = "@S74", .width = 152},
      {.name = "DATA_ADQ", .row = 6, .col = 24, .picture = "@D"},
      {.name = "DATA_ALI", .row = 7, .col = 24, .picture = "@D"},
      {.name = "VAL_ALI", .row = 8, .col = 24, .picture = kMoney},
      {.name = "CUS_ATUAL", .row = 9, .col = 24, .picture = kMoney},
      {.name = "VAL_CORR", .row = 10, .col = 24, .picture = kMoney},
  };
  return f;
}

// These are exactly the fields of the real-estate and other-asset form. They are copied from a
// stored row into the scratch record. The share-only values come from load_shares instead.
const char* const kTyped[] = {"ESPC_BEM", "DATA_ADQ", "DATA_ALI", "VAL_ALI", "CUS_ATUAL", "VAL_CORR"};

// Fractions are truncated by to_long, so a stored 2.9 reads as 2.
int number(const storage::WorkArea& wa, const char* name) { return static_cast<int>(wa.get_number(name).to_long()); }

// The sales in the list (number and sale date).
std::vector<gain::Ganho> numbered(storage::WorkArea& wa) {
  // Deleted rows and rows whose TIPO_BEM is outside 1 to 3 are skipped. Only BEM_NRO and DATA_ALI
  // are filled, which is what PROXIMO_BEM_NRO and DEL_GP are given here. The walk leaves the area
  // at end of file, so callers must reposition before writing.
  std::vector<gain::Ganho> out;
  for (storage::DbfStatus st = wa.go_top(); st && !wa.eof(); st = wa.skip()) {
    const int kind = number(wa, "TIPO_BEM");
    if (wa.deleted() || kind < 1 || kind > 3) continue;
    gain::Ganho g;
    g.BEM_NRO = number(wa, "BEM_NRO");
    g.DATA_ALI = wa.get_date("DATA_ALI");
    out.push_back(g);
  }
  return out;
}

// Removes the cost lines of sale `bem` from area 28.
storage::DbfStatus drop_costs(storage::WorkArea& wa, int bem) {
  // Only lines whose DAY_TRADE is blank are removed, so day-trade lines of the same sale survive.
  // On an unused area the default status comes back untouched. The loop stops at the first failed
  // delete.
  storage::DbfStatus st;
  if (!wa.used()) return st;
  for (st = wa.go_top(); st && !wa.eof(); st = wa.skip())
    if (!wa.deleted() && number(wa, "BEM_NRO") == bem && TRIM(std::string(wa.get_text("DAY_TRADE"))).empty())
      st = wa.delete_record();
  return st;
}

// SaleForm keys one sale into a scratch DeclarationRecord, checks the sale date and the
// participation kind, and passes the sale to the gain engine. The engine's results go into the
// area 27 row and the area 28 lines. small_ carries the stored small-value answer so that a
// re-store keeps it unless the question is asked again.
class SaleForm {
 public:
  SaleForm(SheetScreen& s, int kind, std::string seller)
      : s_(s), ctx_(*s.form), kind_(kind), seller_(std::move(seller)) {}

  bool run(std::uint32_t recno) {
    storage::WorkArea& sales = s_.tables.area(kAreaSales);
    if (!sales.used()) return false;
    DeclarationRecord r;
    // The share-only fields start at zero, so every form sees them defined. store reads them only
    // for kind 3.
    for (const char* name : {"TIPOPART", "VAL_PARTE", "QTD_SALDO", "CUS_SALDO", "QTD_VENDA"})
      r.set_number(name, Decimal());
    if (recno) {
      if (!sales.go(recno)) return false;
      for (const char* name : kTyped) r.set(name, field_value(sales, name));
      // The PEQ_VALOR answer is kept outside the form. It goes back unchanged unless
      // PERGUNTA_PEQ_VALOR asks again.
      small_ = TRIM(std::string(sales.get_text("PEQ_VALOR")));
      if (kind_ == 3) load_shares(r, number(sales, "BEM_NRO"));
    } else {
      r.set_text("ESPC_BEM", "");
      r.set_date("DATA_ADQ", Date());
      r.set_date("DATA_ALI", Date());
      for (const char* name : {"VAL_ALI", "CUS_ATUAL", "VAL_CORR"}) r.set_number(name, Decimal());
    }
    const FormDef def = sale_form(kind_);
    for (;;) {
      // The form is rebuilt on each pass over the same record r, so a refused entry reopens with
      // everything typed so far still in place.
      FormRun form(ctx_, r, def, 8);
      const int k = form.run();
      if (s_.screen.quitting()) return false;
      const Date sold = r.date("DATA_ALI");
      // A new sale without a sale date keeps nothing; an existing one keeps
      // what it had.
      if (sold.empty()) return false;
      const int part = r.integer("TIPOPART");
      // For shares, a participation outside 1 to 3 shows the choices. Esc then leaves without
      // storing; any other key reopens the form.
      if (kind_ == 3 && (part < 1 || part > 3)) {
        ctx_.show_box({"  Informe com o número      "_cp.str(), " 1 se Ações                 "_cp.str(),
                       " 2 se Quotas ou Outros      ", " 3 se Fundo de Investimento "});
        if (k == key::kEsc) return false;
        continue;
      }
      // Only sale dates in 2013 are accepted. For example, a sale dated in March 2012 shows the
      // warning and reopens the form, unless it was left with Esc.
      if (sold.year() == 2013) break;
      ctx_.show_box({"Atenção! O cálculo para o ganho de capital"_cp.str(),
                     " só é válido para o ano base de 2013.    "_cp.str()});
      // Left with Esc on a date that cannot be kept: nothing is stored.
      if (k == key::kEsc) return false;
    }
    return store(r, recno);
  }

 private:
  static GetValue field_value(const storage::WorkArea& wa, const char* name) {
    // A field missing from the table gives index -1 and is read as character, that is, as trimmed
    // text.
    const int i = wa.table().field_index(name);
    const char type = i < 0 ? 'C' : wa.table().field(i).type;
    if (type == 'N') return wa.get_number(name);
    if (type == 'D') return wa.get_date(name);
    return TRIM(std::string(wa.get_text(name)));
  }

  // The balance, its cost and the quantity sold from the sale's cost lines.
  void load_shares(DeclarationRecord& r, int bem) {
    // If area 28 is not open, TIPOPART stays zero and the form then insists on a participation
    // kind. The sale's TIPOPART and VAL_PARTE are read from the row that run positioned.
    storage::WorkArea& costs = s_.tables.area(kAreaCosts);
    if (!costs.used()) return;
    r.set("TIPOPART", s_.tables.area(kAreaSales).get_number("TIPOPART"));
    r.set("VAL_PARTE", s_.tables.area(kAreaSales).get_number("VAL_PARTE"));
    for (storage::DbfStatus st = costs.go_top(); st && !costs.eof(); st = costs.skip()) {
      if (costs.deleted() || number(costs, "BEM_NRO") != bem) continue;
      // Operation 3 lines give the quantity sold. Every other line gives the balance and its cost,
      // and when several match, the last one read wins.
      if (number(costs, "TIPO_OPER") == 3) {
        r.set_number("QTD_VENDA", costs.get_number("MOV_ACAO"));
      } else {
        r.set_number("QTD_SALDO", costs.get_number("MOV_ACAO"));
        r.set_number("CUS_SALDO", costs.get_number("VALOR_CUST"));
      }
    }
  }

  bool store(const DeclarationRecord& r, std::uint32_t recno) {
    storage::WorkArea& sales = s_.tables.area(kAreaSales);
    gain::Ganho g;
    g.TIPO_BEM = kind_;
    g.CPF = s_.rec.trimmed("CPF");
    g.CPFALIEN = seller_;
    // An existing sale keeps its number. A new one takes the next free number over the listed
    // sales.
    if (recno && sales.go(recno)) g.BEM_NRO = number(sales, "BEM_NRO");
    else g.BEM_NRO = gain::PROXIMO_BEM_NRO(numbered(sales));
    g.ESPC_BEM = r.trimmed("ESPC_BEM");
    g.DATA_ADQ = r.date("DATA_ADQ");
    g.DATA_ALI = r.date("DATA_ALI");
    g.VAL_ALI = r.number("VAL_ALI");
    g.CUS_ATUAL = r.number("CUS_ATUAL");
    g.VAL_CORR = r.number("VAL_CORR");
    if (!small_.empty()) g.PEQ_VALOR = small_;
    if (kind_ == 3) {
      g.TIPOPART = r.integer("TIPOPART");
      g.VAL_PARTE = r.number("VAL_PARTE");
      gain::CustoGanho held, sold;
      held.BEM_NRO = sold.BEM_NRO = g.BEM_NRO;
      // Participation 1 makes share kind 1 ("Ação P.Nominativa"). Participation 2 or 3 both make
      // kind 3 ("Quotas").
      held.TIPO_ACAO = sold.TIPO_ACAO = g.TIPOPART == 1 ? 1 : 3;
      held.LOTE = sold.LOTE = g.TIPOPART == 1 ? "Ação P.Nominativa"_cp.str() : "Quotas";
      // The balance line is operation 1, dated at acquisition and carrying the cost. The sold line
      // is operation 3, dated at the sale, with no cost of its own.
      held.TIPO_OPER = 1;
      held.MOV_ACAO = r.number("QTD_SALDO").to_long();
      held.VALOR_CUST = r.number("CUS_SALDO");
      held.DATA_CUST = g.DATA_ADQ;
      sold.TIPO_OPER = 3;
      sold.MOV_ACAO = r.number("QTD_VENDA").to_long();
      sold.DATA_CUST = g.DATA_ALI;
      g.custos = {held, sold};
    }
    if (gain::PERGUNTA_PEQ_VALOR(g)) {
      // The month and year of the sale form the question's text. For example, a sale on 5 August
      // 2013 gives "08/2013". The engine records the S or N answer in g.
      const std::string when = STRZERO(Decimal(g.DATA_ALI.month()), 2) + "/" + std::to_string(g.DATA_ALI.year());
      const bool above = ctx_.ask_yes({"O valor do conjunto dos bens ou direitos da mesma natureza,",
                                       "alienados em " + when + ", é superior a "_cp.str() + " R$ " +
                                           ALLTRIM(TRANSFORM(gain::LIMITE_PEQ_VALOR(g), kMoney)) + "?"});
      gain::RESPOSTA_PEQ_VALOR(g, above ? "S" : "N");
    }
    gain::ContextoGanho ctx;
    ctx.exterior = s_.rec.yes("EXTERIOR");
    // FCALGAN fills the computed fields of g that are written below. Its warnings are only shown;
    // they never stop the store.
    const gain::ResultadoGanho res = gain::FCALGAN(g, ctx);
    if (!res.avisos.empty()) ctx_.show_box(res.avisos);
    // A cash sale: the whole sale is received, and taxed, in its month.
    const std::vector<std::string> received = gain::FECHA_RECEBIMENTOS(g, ctx);
    if (!received.empty()) ctx_.show_box(received);

    storage::DbfStatus st;
    // A new sale is appended. An edited one is revisited by record number before the writes.
    if (recno) st = sales.go(recno);
    else st = sales.append_blank();
    // Each writer does nothing once a write has failed, so st keeps the first failure's message
    // for the box below.
    auto text = [&](const char* name, const std::string& v) {
      if (st) st = sales.replace_text(name, v);
    };
    auto num = [&](const char* name, Decimal v) {
      if (st) st = sales.replace_number(name, v);
    };
    auto date = [&](const char* name, Date v) {
      if (st) st = sales.replace_date(name, v);
    };
    text("CPF", g.CPF);
    text("CPFALIEN", g.CPFALIEN);
    num("BEM_NRO", Decimal(g.BEM_NRO));
    num("TIPO_BEM", Decimal(g.TIPO_BEM));
    // A new row gets NATUOPER and USU_440 as g holds them, and every listed flag set to "N". An
    // edited row keeps the flags it had.
    if (!recno) {
      text("NATUOPER", g.NATUOPER);
      for (const char* flag : {"MAISDE1", "PARCOMPRA", "VEN_PRAZO", "VENDAANT", "USA_ART31", "FOIDIFE", "SUJREG"})
        text(flag, "N");
      text("USU_440", g.USU_440);
    }
    text("PEQ_VALOR", g.PEQ_VALOR);
    num("TIPOPART", Decimal(g.TIPOPART));
    num("VAL_PARTE", g.VAL_PARTE);
    text("ESPC_BEM", g.ESPC_BEM);
    date("DATA_ADQ", g.DATA_ADQ);
    date("DATA_ALI", g.DATA_ALI);
    const struct { const char* name; Decimal v; } values[] = {
        {"VAL_ALI", g.VAL_ALI},       {"CUS_ATUAL", g.CUS_ATUAL},   {"VAL_CORR", g.VAL_CORR},
        {"REDUCAO", g.REDUCAO},       {"FATOR1", g.FATOR1},         {"FATOR2", g.FATOR2},
        {"FR1", g.FR1},               {"FR2", g.FR2},               {"GAN_TRIV", g.GAN_TRIV},
        {"GAN_TRIP", g.GAN_TRIP},     {"VAL_NAOTRI", g.VAL_NAOTRI}, {"VAL_IMPOSV", g.VAL_IMPOSV},
        {"VAL_IMPOSP", g.VAL_IMPOSP}, {"VAL_RECOL", g.VAL_RECOL},   {"VAL_TRIBU", g.VAL_TRIBU},
    };
    for (const auto& v : values) num(v.name, v.v);
    // The month fields carry a two-digit suffix. For month 3, for example, they are REC_MES03,
    // VAL_TRI03, IMP_DEV03 and DIA_REC03.
    for (int m = 1; m <= 12; ++m) {
      const gain::MesGanho& mes = g.meses[static_cast<std::size_t>(m - 1)];
      const std::string mm = STRZERO(Decimal(m), 2);
      num(("REC_MES" + mm).c_str(), mes.REC_MES);
      num(("VAL_TRI" + mm).c_str(), mes.VAL_TRI);
      num(("IMP_DEV" + mm).c_str(), mes.IMP_DEV);
      num(("DIA_REC" + mm).c_str(), Decimal(mes.DIA_REC));
    }
    // The sale row is committed before its cost lines are touched. A failure in area 28 therefore
    // still leaves the sale row stored.
    if (st) st = sales.commit();

    storage::WorkArea& costs = s_.tables.area(kAreaCosts);
    if (st && costs.used()) {
      // The sale's existing non-day-trade lines are removed first. Then whatever g.custos holds
      // after the engine is appended. If area 28 is not open, the sale is stored without lines.
      st = drop_costs(costs, g.BEM_NRO);
      for (const auto& c : g.custos) {
        if (st) st = costs.append_blank();
        if (st) st = costs.replace_text("CPF", g.CPF);
        if (st) st = costs.replace_number("BEM_NRO", Decimal(g.BEM_NRO));
        if (st) st = costs.replace_number("RVAR_NRO", Decimal(c.RVAR_NRO));
        if (st) st = costs.replace_date("DATA_CUST", c.DATA_CUST);
        if (st) st = costs.replace_text("LOTE", c.LOTE);
        const struct { const char* name; Decimal v; } lines[] = {
            {"VALOR_CUST", c.VALOR_CUST}, {"PER_RED", Decimal(c.PER_RED)}, {"PER_RED1", c.PER_RED1},
            {"PER_RED2", c.PER_RED2},     {"PER_CUST", c.PER_CUST},        {"VALOR_REDU", c.VALOR_REDU},
            {"CUST_UNI", c.CUST_UNI},     {"RESUL_2", c.RESUL_2},          {"RESUL_3", c.RESUL_3},
            {"TIPO_OPER", Decimal(c.TIPO_OPER)}, {"TIPO_ACAO", Decimal(c.TIPO_ACAO)},
            {"MOV_ACAO", Decimal(c.MOV_ACAO)},   {"CM_PONDER", c.CM_PONDER},
            {"SALDO_ACAO", Decimal(c.SALDO_ACAO)}, {"CMED_COEF", c.CMED_COEF},
        };
        for (const auto& l : lines)
          if (st) st = costs.replace_number(l.name, l.v);
      }
      if (st) st = costs.commit();
    }
    // On failure only the message is shown. There is no result box and no recompute, even if the
    // sale row was already committed.
    if (!st) {
      ctx_.show_box({st.message});
      return false;
    }
    ctx_.show_box({"Ganho de Capital   " + TRANSFORM(res.ganho, kMoney),
                   "Ganho Tributável   "_cp.str() + TRANSFORM(g.GAN_TRIV, kMoney),
                   "Parcela Isenta     " + TRANSFORM(g.VAL_NAOTRI, kMoney),
                   "Imposto Devido     " + TRANSFORM(g.VAL_IMPOSV, kMoney)});
    if (s_.recompute) s_.recompute();
    return true;
  }

  SheetScreen& s_;
  FormContext ctx_;
  int kind_;
  std::string seller_;
  std::string small_;
};

}  // namespace

bool edit_sale(SheetScreen& s, int kind, const std::string& seller, std::uint32_t recno) {
  if (!s.form || kind < 1 || kind > 3) return false;
  SaleForm form(s, kind, seller);
  return form.run(recno);
}

bool delete_sale(SheetScreen& s, std::uint32_t recno) {
  storage::WorkArea& sales = s.tables.area(kAreaSales);
  // The row must exist and not be past end of file before anything is asked.
  if (!s.form || !sales.used() || !sales.go(recno) || sales.eof()) return false;
  const int bem = number(sales, "BEM_NRO");
  // A row that is deleted or of an unknown kind is not confirmed. DEL_GP receives -1 and the
  // answer "N" for it.
  const bool listed = !sales.deleted() && number(sales, "TIPO_BEM") >= 1 && number(sales, "TIPO_BEM") <= 3;
  std::vector<gain::Ganho> list = numbered(sales);
  const bool yes = listed && s.form->ask_yes({gain::kPerguntaExclusao});
  Date ULTRESI = s.rec.date("ULTRESI"), ULTIMOV = s.rec.date("ULTIMOV");
  const gain::ResultadoExclusao res = gain::DEL_GP(list, listed ? bem : -1, yes ? "S" : "N", ULTRESI, ULTIMOV);
  // Only the Inexistente state shows its message. Every other state except Excluido, such as a
  // refused confirmation, returns false silently.
  if (res.estado == gain::Exclusao::Inexistente) {
    s.form->show_box({res.mensagem});
    return false;
  }
  if (res.estado != gain::Exclusao::Excluido) return false;
  // numbered left the area at end of file, so the row is found again before it is deleted.
  storage::DbfStatus st = sales.go(recno);
  if (st) st = sales.delete_record();
  if (st) st = sales.commit();
  storage::WorkArea& costs = s.tables.area(kAreaCosts);
  if (st) st = drop_costs(costs, bem);
  // Area 28 is committed only when it is open, since drop_costs does nothing on an unused area.
  if (st && costs.used()) st = costs.commit();
  if (!st) {
    s.form->show_box({st.message});
    return false;
  }
  // The dates as DEL_GP left them are written back into the declaration only after every delete
  // has committed.
  s.rec.set_date("ULTRESI", ULTRESI);
  s.rec.set_date("ULTIMOV", ULTIMOV);
  if (s.recompute) s.recompute();
  return true;
}

int gain_sales_screen(SheetScreen& s, int item) {
  // The kind cycles over the six items: 81 and 84 give 1, 82 and 85 give 2, 83 and 86 give 3. It
  // is computed before the range check, which discards anything outside 81 to 86.
  const int kind = (item - 81) % 3 + 1;
  if (!s.form || item < 81 || item > 86) return 0;
  std::string seller = s.rec.trimmed("CPF");
  // Dependant items ask whose sales to list. If no dependant is chosen, the function returns Esc
  // without opening the list.
  if (item >= 84) {
    seller = choose_dependant(s);
    if (seller.empty()) return key::kEsc;
  }
  const screen::PickDef* def = screen::find_pick_list("M->TIPO_BEM", 0, std::to_string(kind));
  if (!def) return 0;
  screen::PickDef list = *def;
  // The list's own filter is narrowed to the chosen seller's CPFALIEN, so the titular and each
  // dependant see only their own sales.
  list.filter += " .AND. CPFALIEN = \"" + seller + "\"";
  screen::PickList pick(s.screen, s.tables);
  pick.QUALHLP = "M->TIPO_BEM";
  pick.TEMHLP = true;
  pick.hooks.value = [kind] { return GetValue(std::to_string(kind)); };
  // Ins adds a sale even on an empty list. Enter and Del need a current row. The results of
  // edit_sale and delete_sale are ignored, and the list simply shows the rows again.
  pick.hooks.operation = [&](int k, storage::WorkArea& area) {
    if (k == key::kIns) edit_sale(s, kind, seller, 0);
    else if (area.eof()) return;
    else if (k == key::kEnter) edit_sale(s, kind, seller, area.recno());
    else if (k == key::kDel) delete_sale(s, area.recno());
  };
  pick.show(list);
  // Esc is always returned once the list is closed.
  return key::kEsc;
}

}  // namespace tx::entry
