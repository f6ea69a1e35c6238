/*
 * Lists every taxpayer in the folder's register with a nonzero IMPPGRE, showing the refund or the
 * per-quota tax beside its value corrected by the SELIC interest. correction_percent supplies the
 * percent that fill_corrected applies to each row. It writes the rows into the emptied corrected
 * table, and IMPOSTO_CORRIGIDO then shows them in catalogue list 26. The rates table and the
 * register are opened only when they are not already open, and only what was opened here is
 * closed. The work area that was selected is selected again at the end.
 */
#include "entry/session/corrected_tax.hpp"

#include <algorithm>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "entry/session/declara.hpp"
#include "entry/tax_bridge/tax_bridge.hpp"
#include "items/catalogue_lists.hpp"
#include "items/item_editor.hpp"

namespace tx::entry {

namespace {

constexpr int kSelicTable = 51;
constexpr int kDueYm = 2014 * 12 + 4;  // April 2014, the month of the due date

int year_month(int year, int month) { return year * 12 + month; }

void box(DeclaraSession& s, const std::vector<std::string>& lines) { s.ctx.screen.AVISOSN(lines); }

}  // namespace

// Starts at 1 and adds each rate whose month falls strictly after April 2014 and strictly before
// today's month; for a date in July 2014, only the May and June rates are added.
Decimal correction_percent(Date today, const std::vector<tax::TaxaSelic>& selic) {
  const int now = year_month(today.year(), today.month());
  Decimal percent(1);
  for (const auto& t : selic) {
    const int ym = year_month(t.ano, t.mes);
    if (ym > kDueYm && ym < now) percent += t.taxa;
  }
  return percent;
}

// True when the latest month in the table is at least the month before today's; an empty table
// leaves last at 0 and fails.
bool selic_up_to_date(Date today, const std::vector<tax::TaxaSelic>& selic) {
  int last = 0;
  for (const auto& t : selic) last = std::max(last, year_month(t.ano, t.mes));
  return last >= year_month(today.year(), today.month()) - 1;
}

bool fill_corrected(storage::WorkArea& register_rows, storage::WorkArea& corrected, Date today,
                    const std::vector<tax::TaxaSelic>& selic) {
  const Decimal percent = correction_percent(today, selic);
  // The register's position is kept and restored after the scan, but only when it names an
  // existing record.
  const std::uint32_t recno = register_rows.recno();
  bool ok = true;
  for (auto st = register_rows.go_top(); ok && st.is_ok() && !register_rows.eof(); st = register_rows.skip(1)) {
    const Decimal due = register_rows.get_number("IMPPGRE");
    // A zero tax gives no row.
    if (due == Decimal()) continue;
    const Decimal quotas = register_rows.get_number("QTD_QUOTA");
    Decimal value;
    storage::DbfStatus w = corrected.append_blank();
    if (w.is_ok()) w = corrected.replace_text("CPF", register_rows.get_text("CPF"));
    if (w.is_ok()) w = corrected.replace_text("NOMECONTR", register_rows.get_text("NOMECONTR"));
    if (w.is_ok()) w = corrected.replace_number("IMPPGRE", due);
    if (w.is_ok()) w = corrected.replace_number("QTD_QUOTA", quotas);
    // A negative IMPPGRE is a refund: its absolute value goes to RESTITU and is corrected as well.
    if (due < Decimal()) {
      value = -due;
      if (w.is_ok()) w = corrected.replace_number("RESTITU", value);
    } else {
      // A tax recorded without its number of quotas is one quota.
      value = (due / (quotas > Decimal() ? quotas : Decimal(1))).round(2);
      if (w.is_ok()) w = corrected.replace_number("IMPOSTO", value);
    }
    // For example, a value of 100.00 at 3.5 percent gives 103.50.
    if (w.is_ok()) w = corrected.replace_number("CORRIGI", (value + value * percent / Decimal(100)).round(2));
    if (w.is_ok()) w = corrected.commit();
    // The first write that fails ends the scan, and the function returns false.
    ok = w.is_ok();
  }
  if (recno >= 1 && recno <= register_rows.reccount()) register_rows.go(recno);
  return ok;
}

void IMPOSTO_CORRIGIDO(DeclaraSession& s) {
  DeclaraContext& c = s.ctx;
  storage::Tables& t = c.tables;
  const Date today = c.clock.DATE();
  if (today < Date::ymd(2014, 5, 1)) {
    box(s, {"Função só utilizavel após mês de Maio de 2014"_cp.str()});
    return;
  }
  std::vector<tax::TaxaSelic> selic;
  storage::WorkArea& rates = t.area(kSelicTable);
  // If the table cannot be opened, selic stays empty and the up-to-date check below refuses.
  const bool rates_opened = !rates.used();
  if (!rates_opened || t.ABERTURA(kSelicTable)) {
    selic = taxas_selic(rates);
    if (rates_opened) rates.close();
  }
  if (!selic_up_to_date(today, selic)) {
    box(s, {"Atenção! A tabela da Selic não está atualizada."_cp.str(), "Atualize-a para o cálculo ficar correto!"_cp.str()});
    return;
  }
  const int selected = t.selected();
  storage::WorkArea& corrected = t.area(items::kCorrectedTable);
  if (corrected.used()) corrected.close();
  // A table that cannot be opened or emptied is reported as in use on another terminal.
  if (!t.ABERTURA(items::kCorrectedTable, true) || !corrected.zap().is_ok()) {
    if (corrected.used()) corrected.close();
    t.SELECT(selected);
    box(s, {"Opção sendo usada em outro terminal"_cp.str()});
    return;
  }
  storage::WorkArea& master = t.area(items::kTaxpayerTable);
  const bool master_opened = !master.used();
  bool filled = false;
  if (!master_opened || t.ABERTURA(items::kTaxpayerTable)) {
    // The filter is lifted so that every taxpayer is counted, then put back.
    const std::string filter = master.filter_text();
    if (!filter.empty()) master.clear_filter();
    filled = fill_corrected(master, corrected, today, selic);
    if (!filter.empty()) master.set_filter(filter);
    if (master_opened) master.close();
  }
  if (!filled) {
    box(s, {"Não foi possível calcular o imposto corrigido."_cp.str()});
  } else {
    items::ListDescriptor list = items::catalogue_list(26);
    list.title = "Imposto Corrigido";
    items::ItemEditor ed(c.screen, [&t](int n) { return &t.area(n); });
    corrected.go_top();
    ed.EDITA(list);
  }
  corrected.close();
  t.SELECT(selected);
}

}  // namespace tx::entry
