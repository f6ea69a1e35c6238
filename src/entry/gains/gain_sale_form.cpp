// The capital-gain sale form: one sale of real estate or of another asset,
// keyed over a scratch record, computed by the gain engine and kept in
// table 07 (the sale) and table 08 (its cost lines).
#include "entry/gains/gain_sale_form.hpp"

#include "entry/forms/form_screens.hpp"
#include "entry/forms/gain_sale_fields.hpp"
#include "entry/forms/navigation.hpp"
#include "entry/gains/gain_sale_lists.hpp"
#include "entry/tax_bridge/gain_sale_rows.hpp"

#include <vector>

#include "base/codepage.hpp"
#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "platform/keys.hpp"
#include "screen/picklist.hpp"
#include "storage/layout.hpp"
#include "tax/gain_engine.hpp"

namespace tx::entry {

namespace {

namespace gain = tax::gain;

constexpr const char* kMoney = "@E 999,999,999.99";

int number(const storage::WorkArea& wa, const char* name) { return static_cast<int>(wa.get_number(name).to_long()); }

// The sales in the list (number and sale date).
std::vector<gain::Ganho> numbered(storage::WorkArea& wa) {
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
  storage::DbfStatus st;
  if (!wa.used()) return st;
  for (st = wa.go_top(); st && !wa.eof(); st = wa.skip())
    if (!wa.deleted() && number(wa, "BEM_NRO") == bem && TRIM(std::string(wa.get_text("DAY_TRADE"))).empty())
      st = wa.delete_record();
  return st;
}

// Removes the sale in row `recno` and its cost lines; the box on failure.
bool remove_sale(SheetScreen& s, std::uint32_t recno, int bem) {
  storage::WorkArea& sales = s.tables.area(kAreaSales);
  storage::DbfStatus st = sales.go(recno);
  if (st) st = sales.delete_record();
  if (st) st = sales.commit();
  storage::WorkArea& costs = s.tables.area(kAreaCosts);
  if (st) st = drop_costs(costs, bem);
  if (st && costs.used()) st = costs.commit();
  if (!st) {
    s.form->show_box({st.message});
    return false;
  }
  return true;
}

// At most one property (codes 1 to 19 with values in both years) in the
// assets list.
bool single_property(storage::Tables& tables) {
  storage::WorkArea& wa = tables.area(kAreaAssets);
  if (!wa.used()) return false;
  int properties = 0;
  for (storage::DbfStatus st = wa.go_top(); st && !wa.eof(); st = wa.skip()) {
    const int code = number(wa, "I7_5");
    if (!wa.deleted() && code >= 1 && code <= 19 && wa.get_number("I7_3") > Decimal() &&
        wa.get_number("I7_4") > Decimal())
      ++properties;
  }
  return properties <= 1;
}

class SaleForm {
 public:
  SaleForm(SheetScreen& s, int kind, std::string seller)
      : s_(s), ctx_(*s.form), kind_(kind), seller_(std::move(seller)) {
    ctx_.tables = &s.tables;
  }

  bool run(std::uint32_t recno) {
    storage::WorkArea& sales = s_.tables.area(kAreaSales);
    if (!sales.used()) return false;
    if (recno && (!sales.go(recno) || sales.eof())) return false;
    DeclarationRecord r = scratch(recno);
    const FormDef def = sale_form(kind_);
    for (;;) {
      FormRun form(ctx_, r, def, 8);
      const int k = form.run();
      if (s_.screen.quitting()) return false;
      undo_refused(ctx_, r, form.on_entry(), def);
      const Date sold = r.date("DATA_ALI");
      // A new sale without a sale date keeps nothing; an existing one keeps
      // what it had.
      if (sold.empty()) return false;
      const int part = r.integer("TIPOPART");
      if (kind_ == 3 && (part < 1 || part > 3)) {
        ctx_.show_box({"  Informe com o número      "_cp.str(), " 1 se Ações                 "_cp.str(),
                       " 2 se Quotas ou Outros      ", " 3 se Fundo de Investimento "});
        if (k == key::kEsc) return false;
        continue;
      }
      if (sold.year() > 2013 || (sold.year() < 2013 && !r.yes("VENDAANT"))) {
        ctx_.show_box({"Atenção! O cálculo para o ganho de capital"_cp.str(),
                       " só é válido para o ano base de 2013.    "_cp.str()});
        // Left with Esc on a date that cannot be kept: nothing is stored.
        if (k == key::kEsc) return false;
        continue;
      }
      const bool several = r.yes("MAISDE1");
      if (TRIM(r.text(several ? "CPFNOME" : "CPFADQ")).empty()) {
        if (!ctx_.ask_yes({"Falta o CPF adquirente! Termina esse ganho incompleto?"})) continue;
        // The incomplete sale goes: a stored one with its cost lines.
        if (recno && remove_sale(s_, recno, r.integer("BEM_NRO")) && s_.recompute) s_.recompute();
        return false;
      }
      break;
    }
    return store(r, recno);
  }

 private:
  // The sale's row (or a new sale's blank fields) with what the checks need
  // from the declaration.
  DeclarationRecord scratch(std::uint32_t recno) {
    storage::WorkArea& sales = s_.tables.area(kAreaSales);
    DeclarationRecord r;
    for (const auto& f : *storage::table_layout(7)) {
      if (f.type == 'N') r.set_number(f.name, Decimal());
      else if (f.type == 'D') r.set_date(f.name, Date());
      else if (f.type == 'L') r.set_logical(f.name, false);
      else r.set_text(f.name, "");
    }
    for (const char* name : {"QTD_SALDO", "CUS_SALDO", "QTD_VENDA"}) r.set_number(name, Decimal());
    if (recno && sales.go(recno) && !sales.eof()) {
      r.load_from(sales);
      if (kind_ == 3) load_shares(r, number(sales, "BEM_NRO"));
    } else {
      r.set_text("CPF", s_.rec.trimmed("CPF"));
      r.set_text("CPFALIEN", seller_);
      r.set_number("TIPO_BEM", Decimal(kind_));
      r.set_number("BEM_NRO", Decimal(gain::PROXIMO_BEM_NRO(numbered(sales))));
      r.set_text("NATUOPER", gain::Ganho{}.NATUOPER);
      for (const char* flag : {"MAISDE1", "PARCOMPRA", "VEN_PRAZO", "VENDAANT", "USA_ART31", "FOIDIFE", "SUJREG",
                               "PEQ_VALOR"})
        r.set_text(flag, "N");
      r.set_text("USU_440", gain::Ganho{}.USU_440);
      if (kind_ == 3) r.set_text("PARCOMPRA", "S");
    }
    r.set_text("EXTERIOR", s_.rec.trimmed("EXTERIOR"));
    r.set_date("ULTRESI", s_.rec.date("ULTRESI"));
    r.set_date("ULTIMOV", s_.rec.date("ULTIMOV"));
    r.set_text("UNIC_IMOV", single_property(s_.tables) ? "S" : "N");
    r.set_text("GP_ALIQ", r.integer("TIPOPART") == 3 ? "20" : "15");
    return r;
  }

  // The balance, its cost and the quantity sold from the sale's cost lines
  // when they are the two the form makes (a balance, then the sale); other
  // lines (several purchases, sales) stay as they are and the form's
  // quantities are closed (GP_LINHAS).
  void load_shares(DeclarationRecord& r, int bem) {
    storage::WorkArea& costs = s_.tables.area(kAreaCosts);
    std::vector<gain::CustoGanho> lines;
    for (std::uint32_t row : cost_rows(costs, bem))
      if (costs.go(row)) lines.push_back(cost_from_row(costs));
    if (lines.empty()) return;
    if (lines.size() != 2 || lines[0].TIPO_OPER == 3 || lines[1].TIPO_OPER != 3) {
      r.set_text("GP_LINHAS", "S");
      return;
    }
    r.set_number("QTD_SALDO", Decimal(lines[0].MOV_ACAO));
    r.set_number("CUS_SALDO", lines[0].VALOR_CUST);
    r.set_number("QTD_VENDA", Decimal(lines[1].MOV_ACAO));
  }

  bool store(DeclarationRecord& r, std::uint32_t recno) {
    storage::WorkArea& sales = s_.tables.area(kAreaSales);
    gain::Ganho g = sale_of(r, &s_.tables);
    gain::ContextoGanho ctx;
    ctx.exterior = r.yes("EXTERIOR");
    gain::ResultadoGanho res = gain::FCALGAN(g, ctx);
    if (!res.avisos.empty()) ctx_.show_box(res.avisos);
    if (g.permuta())
      ctx_.show_box({"Atenção! Ao informar o valor do Bem objeto dessa torna"_cp.str(),
                     "na coluna de 2013 o valor deve  ser R$ " + ALLTRIM(TRANSFORM(res.custo, kMoney))});
    // A cash sale: the whole sale is received, and taxed, in its month.
    const std::vector<std::string> received = gain::FECHA_RECEBIMENTOS(g, ctx);
    if (!received.empty()) ctx_.show_box(received);
    put_results(r, g, res);

    // The row takes every field of the form, then the sale and its cost
    // lines as computed.
    storage::DbfStatus st = recno ? sales.go(recno) : sales.append_blank();
    const std::uint32_t row = st ? sales.recno() : 0;
    if (st) st = r.store_into(sales);
    if (st) st = sales.commit();
    const std::string err = st ? write_sale(s_.tables, row, g) : st.message;
    if (!err.empty()) {
      ctx_.show_box({err});
      return false;
    }
    // The cost lines of an acquisition in payments and of shares, then the
    // receipts of a sale on credit; each list stores the sale recomputed,
    // which is then read back.
    const bool payments = kind_ == 3 || g.PARCOMPRA == "S";
    if (payments) edit_sale_costs(s_, kind_, g.BEM_NRO);
    if (g.a_prazo()) edit_sale_receipts(s_, kind_, g.BEM_NRO);
    if (payments || g.a_prazo()) {
      read_sale(s_.tables, kind_, g.BEM_NRO, g);
      gain::Ganho again = g;
      res = gain::FCALGAN(again, ctx);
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
};

}  // namespace

bool edit_sale(SheetScreen& s, int kind, const std::string& seller, std::uint32_t recno) {
  if (!s.form || kind < 1 || kind > 3) return false;
  // The form's window: what was under it (the list of sales) comes back.
  auto window = s.screen.LDLGSHOW(2, 0, 24, 79, "", s.screen.colours.COR_SAY);
  SaleForm form(s, kind, seller);
  const bool stored = form.run(recno);
  if (window) window->close();
  return stored;
}

bool delete_sale(SheetScreen& s, std::uint32_t recno) {
  storage::WorkArea& sales = s.tables.area(kAreaSales);
  if (!s.form || !sales.used() || !sales.go(recno) || sales.eof()) return false;
  const int bem = number(sales, "BEM_NRO");
  const bool listed = !sales.deleted() && number(sales, "TIPO_BEM") >= 1 && number(sales, "TIPO_BEM") <= 3;
  std::vector<gain::Ganho> list = numbered(sales);
  const bool yes = listed && s.form->ask_yes({gain::kPerguntaExclusao});
  Date ULTRESI = s.rec.date("ULTRESI"), ULTIMOV = s.rec.date("ULTIMOV");
  const gain::ResultadoExclusao res = gain::DEL_GP(list, listed ? bem : -1, yes ? "S" : "N", ULTRESI, ULTIMOV);
  if (res.estado == gain::Exclusao::Inexistente) {
    s.form->show_box({res.mensagem});
    return false;
  }
  if (res.estado != gain::Exclusao::Excluido) return false;
  if (!remove_sale(s, recno, bem)) return false;
  s.rec.set_date("ULTRESI", ULTRESI);
  s.rec.set_date("ULTIMOV", ULTIMOV);
  if (s.recompute) s.recompute();
  return true;
}

int gain_sales_screen(SheetScreen& s, int item) {
  const int kind = (item - 81) % 3 + 1;
  if (!s.form || item < 81 || item > 86) return 0;
  std::string seller = s.rec.trimmed("CPF");
  if (item >= 84) {
    seller = choose_dependant(s);
    if (seller.empty()) return key::kEsc;
  }
  const screen::PickDef* def = screen::find_pick_list("M->TIPO_BEM", 0, std::to_string(kind));
  if (!def) return 0;
  // The screen's heading in its window above the list of sales.
  if (const ScreenPage* page = find_page(8, item)) {
    DeclFlags flags;
    flags.lives_abroad = s.rec.yes("EXTERIOR");
    const auto hs = headings(*page, item, flags, Zoom::kAssets);
    const Window& w = page->window;
    draw_window(*s.form, w.top, w.left, w.bottom, w.right);
    if (!hs.empty()) {
      const std::string h = from_utf8(ALLTRIM(hs.front()));
      put_text(*s.form, w.top + 1, w.left + 1, PADC(h, w.right - w.left - 1), s.screen.colours.COR_TEL1);
    }
  }
  screen::PickDef list = *def;
  list.filter += " .AND. CPFALIEN = \"" + seller + "\"";
  screen::PickList pick(s.screen, s.tables);
  pick.QUALHLP = "M->TIPO_BEM";
  pick.TEMHLP = true;
  pick.hooks.value = [kind] { return GetValue(std::to_string(kind)); };
  pick.hooks.operation = [&](int k, storage::WorkArea& area) {
    if (k == key::kIns) edit_sale(s, kind, seller, 0);
    else if (area.eof()) return;
    else if (k == key::kEnter) edit_sale(s, kind, seller, area.recno());
    else if (k == key::kDel) delete_sale(s, area.recno());
  };
  pick.show(list);
  return key::kEsc;
}

}  // namespace tx::entry
