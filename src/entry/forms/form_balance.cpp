/*
 * Derives the balance screen's values from the declaration record and keeps the
 * maintenance-expenses working copy (area 30) filled from the assets' working copy (area 24).
 * balance_values writes its results back into the record, so balance_screen_values calls it first
 * and then adds the time, size and fee lines from the context's callbacks.
 * fill_maintenance_expenses writes only into a list with no live rows.
 * rebuild_maintenance_expenses deletes every row first so that the fill accepts the list.
 * edit_maintenance_expenses fills the list before opening it over a saved part of the screen,
 * which it restores afterwards.
 */
#include "entry/forms/form_balance.hpp"

#include <algorithm>
#include <cstdio>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "entry/forms/form_run.hpp"
#include "entry/checks/item_checks.hpp"
#include "entry/checks/item_checks_totals.hpp"
#include "items/catalogue_lists.hpp"
#include "items/item_editor.hpp"
#include "screen/colour.hpp"
#include "storage/tables.hpp"

namespace tx::entry {

namespace {
Decimal n(const DeclarationRecord& rec, const char* name) { return rec.number(name); }
const Decimal kZero{0};
}  // namespace

void balance_values(DeclarationRecord& rec) {
  // Patrimony variation from the asset and debt totals of both years.
  const Decimal assets12 = n(rec, "I13_39"), assets13 = n(rec, "I13_40");
  const Decimal debts12 = n(rec, "I13_41"), debts13 = n(rec, "I13_42");
  // For example, assets going from 100 to 150 and debts from 20 to 50 give (150 + 20) - (100 + 50)
  // = 20.
  const Decimal varpatr = (assets13 + debts12) - (assets12 + debts13);
  const Decimal vb = assets13 - assets12, vd = debts13 - debts12;
  Decimal emprest, i10_2;
  // The case depends on the signs of the asset change vb and the debt change vd. With both
  // non-negative, debt growth beyond asset growth counts as loan (vb 50, vd 80 gives EMPREST 30).
  // With assets down and debts not down, the debt growth is loan and the asset drop is I10_2. With
  // both down, I10_2 is vd - vb when positive. With assets up and debts down, both stay 0.
  if (!(vb < kZero) && !(vd < kZero)) {
    emprest = vd > vb ? vd - vb : kZero;
  } else if (vb < kZero && !(vd < kZero)) {
    emprest = vd;
    i10_2 = kZero - vb;
  } else if (vb < kZero && vd < kZero) {
    const Decimal r = vd - vb;
    i10_2 = r > kZero ? r : kZero;
  }
  rec.set_number("VARPATR", varpatr);
  rec.set_number("EMPREST", emprest);
  rec.set_number("I10_2", i10_2);
  rec.set_number("I10_1", varpatr > kZero ? varpatr : kZero);

  // SOMAG "N" keeps the deferred gain VALFUTUR out of the income and shows it as a future receipt
  // in VALFUT_FUT instead.
  const bool somag_no = ALLTRIM(rec.text("SOMAG")) == "N";
  const Decimal valfutur = n(rec, "VALFUTUR");
  const Decimal receita = n(rec, "I9_3") + i10_2 + emprest + n(rec, "EMPRUR") + n(rec, "OUTREC") +
                          n(rec, "ENTRADGP") - n(rec, "ISENTNAO") + n(rec, "EXGSUSP") + n(rec, "I13_08") +
                          n(rec, "I13_44") + n(rec, "I13_45") - n(rec, "I4_03") + n(rec, "LUCRRVA") +
                          (somag_no ? kZero : valfutur);

  Decimal declared;
  // The complete model (USAPADRAO not "S") adds I13_12. The simplified one takes DESPADRAO plus
  // DESPSIMP when SO_SIMPLES is "S", else the complete sum without I13_12.
  if (ALLTRIM(rec.text("USAPADRAO")) != "S")
    declared = n(rec, "DESPDECLA") + n(rec, "I13_09") + n(rec, "I13_12") + n(rec, "I13_18");
  else if (ALLTRIM(rec.text("SO_SIMPLES")) == "S")
    declared = n(rec, "DESPADRAO") + n(rec, "DESPSIMP");
  else
    declared = n(rec, "DESPDECLA") + n(rec, "I13_09") + n(rec, "I13_18");
  const Decimal taxes = n(rec, "I13_35") + n(rec, "I13_46") + n(rec, "I13_47") + n(rec, "I13_48");
  const Decimal despesa = n(rec, "IMPOANTER") + taxes + n(rec, "I10_1") + n(rec, "AMORUR") + n(rec, "PREJRVA") +
                          n(rec, "PREJVEN1") + n(rec, "PREJRUR") + n(rec, "DESPNAO") + n(rec, "OUTRDES") +
                          n(rec, "CUSTOANO") + n(rec, "CUSTOANT") + declared;
  const Decimal saldo = receita - despesa;
  // For example, income 1000 and expenses 800 give 200 / 1000 x 100 = 20.00. With no income the
  // division is skipped and the result is 0.
  Decimal indgas = receita == kZero ? kZero : ROUND(saldo / receita * Decimal(100), 2);
  if (indgas < Decimal::val("-99.99")) indgas = Decimal::val("-99.99");
  if (indgas > Decimal(1000)) indgas = Decimal(999);

  rec.set_number("RECEITA", receita);
  rec.set_number("DESPESA", despesa);
  rec.set_number("SALDO", saldo);
  rec.set_number("INDGAS", indgas);
  rec.set_number("DESP_DECL", declared);
  rec.set_number("IMP_ANO", taxes);
  rec.set_number("REC_MEDIA", receita / Decimal(12));
  rec.set_number("SALDO_MEDIO", saldo / Decimal(12));
  rec.set_number("VALFUT_REC", somag_no ? kZero : valfutur);
  rec.set_number("VALFUT_FUT", somag_no ? valfutur : kZero);
}

// True when the balance is zero or negative, or when it is positive but its percentage is under
// INDALERTA.
bool cash_problem(const DeclarationRecord& rec) {
  return !(rec.number("SALDO") > kZero) || rec.number("INDGAS") < rec.number("INDALERTA");
}

Decimal fee(long seconds, long bytes, Decimal per_minute, Decimal per_kb, Decimal minimum) {
  // For example, 50000 bytes and 120 seconds at 0.01 per KB and 0.50 per minute give 50 x 0.01 + 2
  // x 0.50 = 1.50, raised to the minimum when below it.
  const Decimal v = Decimal(bytes) / Decimal(1000) * per_kb + Decimal(seconds) / Decimal(60) * per_minute;
  return v < minimum ? minimum : v;
}

std::string time_spent(long seconds) {
  // Negative times show as zero, and days are capped at 99 to fit two digits; 90061 seconds give
  // "01D01h01m".
  if (seconds < 0) seconds = 0;
  const long days = seconds / 86400, hours = seconds % 86400 / 3600, minutes = seconds % 3600 / 60;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02ldD%02ldh%02ldm", std::min(days, 99L), hours, minutes);
  return buf;
}

void balance_screen_values(FormContext& ctx, DeclarationRecord& rec) {
  balance_values(rec);
  const long secs = ctx.seconds_spent ? ctx.seconds_spent() : 0;
  const long bytes = ctx.data_size ? ctx.data_size() : 0;
  rec.set_text("TEMPO_GASTO", time_spent(secs));
  // The size is shown in kilobytes, the unit its label names and the fee
  // counts in.
  rec.set_number("ESPACO", ROUND(Decimal(bytes) / Decimal(1000), 1));
  rec.set_number("VALCALC", fee(secs, bytes, ctx.VAL_SEG, ctx.VAL_BYTE, ctx.VAL_MIN));
}

namespace {
constexpr int kAreaAssets = 24;    // working copy of table 04
constexpr int kAreaExpenses = 30;  // working copy of table 10
}  // namespace

int fill_maintenance_expenses(storage::Tables& tables, const std::string& cpf) {
  storage::WorkArea& expenses = tables.area(kAreaExpenses);
  storage::WorkArea& assets = tables.area(kAreaAssets);
  // Nothing is done unless both copies are open and every expense row is marked deleted. Deleted
  // rows do not count, which is what lets the rebuild refill the list.
  if (!expenses.used() || !assets.used()) return 0;
  for (storage::DbfStatus st = expenses.go_top(); st && !expenses.eof(); st = expenses.skip())
    if (!expenses.deleted()) return 0;
  std::vector<AssetLine> lines;
  for (storage::DbfStatus st = assets.go_top(); st && !assets.eof(); st = assets.skip())
    if (!assets.deleted())
      lines.push_back({static_cast<int>(assets.get_number("I7_1").to_long()),
                       static_cast<int>(assets.get_number("I7_5").to_long()), std::string(assets.get_text("I7_2")),
                       assets.get_number("I7_4")});
  // The scan leaves the assets area at its end, so it is put back on its first row.
  assets.go_top();
  // An asset code without a CODBENS row gets an empty expense description.
  auto expense_of = [&tables](int code) {
    return code_table_text(tables, "CODBENS", std::to_string(code), "DESPBEM").value_or(std::string());
  };
  int added = 0;
  for (const ExpenseRow& row : BUSCA_DESP(lines, expense_of)) {
    // A failed append stops the filling, and the count then holds only the rows written.
    if (!expenses.append_blank()) break;
    expenses.replace_text("CPF", cpf);
    expenses.replace_number("CODDESP", Decimal(row.CODDESP));
    expenses.replace_text("DESCRITEM", row.DESCRITEM);
    expenses.replace_text("DESCDESP", row.DESCDESP);
    expenses.replace_number("VALODESP", row.VALODESP);
    expenses.commit();
    ++added;
  }
  expenses.go_top();
  return added;
}

int rebuild_maintenance_expenses(storage::Tables& tables, const std::string& cpf) {
  storage::WorkArea& expenses = tables.area(kAreaExpenses);
  if (!expenses.used()) return 0;
  // Every live row is marked deleted and committed before the refill, so fill_maintenance_expenses
  // sees an empty list.
  for (storage::DbfStatus st = expenses.go_top(); st && !expenses.eof(); st = expenses.skip())
    if (!expenses.deleted()) expenses.delete_record();
  expenses.commit();
  return fill_maintenance_expenses(tables, cpf);
}

void edit_maintenance_expenses(FormContext& ctx) {
  if (!ctx.items) return;
  // The fill only happens when the list is empty, so values already typed stay.
  if (ctx.tables) fill_maintenance_expenses(*ctx.tables, ctx.items->CPF);
  // The list under the text that tells what it is for; what they cover
  // comes back afterwards.
  auto& con = ctx.screen.console();
  constexpr int kTop = 2, kLeft = 1, kBottom = 22, kRight = 77;  // inside the balance screen's frame
  // The area is saved before it is blanked in the say colour, and it is restored once the list
  // closes.
  const auto under = con.save(kTop + platform::kScreenTop, kLeft, kBottom + platform::kScreenTop, kRight);
  const auto attr = static_cast<unsigned char>(screen::ACHACOR(ctx.screen.colours.COR_SAY));
  con.fill(kTop + platform::kScreenTop, kLeft, kBottom + platform::kScreenTop, kRight, ' ', attr);
  const char* const text[] = {
      "Anote o valor MENSAL das despesas que existem normalmente nos ",
      "bens declarados, mas não são obrigatórias serem relacionadas. ",
      "O programa irá anualizar e verificar se a receita declarada é ",
      "suficiente para manter esses bens. Tecle ALT B.O TX2014 busca ",
      "as depesas usando 10% do valor do bem. Ajuste-o se errado.    ",
  };
  int row = kTop + 1;
  for (const char* line : text) con.put_text(row++ + platform::kScreenTop, 10, from_utf8(line), attr);
  ctx.items->EDITA(items::catalogue_list(15, {}));
  con.restore(kTop + platform::kScreenTop, kLeft, kBottom + platform::kScreenTop, kRight, under);
}

}  // namespace tx::entry
