/*
 * Derives a declaration record's cash-balance figures: patrimony variation, income, outgoings,
 * their balance and the spending index. balance_screen_values runs balance_values first and then
 * adds the session figures from the form context: time spent, data size and the fee.
 */
#include "entry/form_balance.hpp"

#include <algorithm>
#include <cstdio>

#include "base/xbase.hpp"
#include "entry/form_run.hpp"

namespace tx::entry {

namespace {
Decimal n(const DeclarationRecord& rec, const char* name) { return rec.number(name); }
const Decimal kZero{0};
}  // namespace

void balance_values(DeclarationRecord& rec) {
  // Patrimony variation from the asset and debt totals of both years.
  const Decimal assets12 = n(rec, "I13_39"), assets13 = n(rec, "I13_40");
  const Decimal debts12 = n(rec, "I13_41"), debts13 = n(rec, "I13_42");
  // Example: assets 100 -> 150 and debts 40 -> 70 give (150 + 40) - (100 + 70) = 20.
  const Decimal varpatr = (assets13 + debts12) - (assets12 + debts13);
  const Decimal vb = assets13 - assets12, vd = debts13 - debts12;
  Decimal emprest, i10_2;
  // When neither total falls, debt growth beyond asset growth counts as EMPREST (vb 50, vd 80
  // gives 30). Assets falling alone gives EMPREST = vd and I10_2 = the fall. When both fall, I10_2
  // is how much more assets fell, never negative. Debts falling alone matches no branch.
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

  const bool somag_no = ALLTRIM(rec.text("SOMAG")) == "N";
  const Decimal valfutur = n(rec, "VALFUTUR");
  const Decimal receita = n(rec, "I9_3") + i10_2 + emprest + n(rec, "EMPRUR") + n(rec, "OUTREC") +
                          n(rec, "ENTRADGP") - n(rec, "ISENTNAO") + n(rec, "EXGSUSP") + n(rec, "I13_08") +
                          n(rec, "I13_44") + n(rec, "I13_45") - n(rec, "I4_03") + n(rec, "LUCRRVA") +
                          (somag_no ? kZero : valfutur);

  Decimal declared;
  if (ALLTRIM(rec.text("USAPADRAO")) != "S")
    declared = n(rec, "DESPDECLA") + n(rec, "I13_09") + n(rec, "I13_12") + n(rec, "I13_18");
  else if (ALLTRIM(rec.text("SO_SIMPLES")) == "S")
    declared = n(rec, "DESPADRAO") + n(rec, "DESPSIMP");
  else
    declared = n(rec, "DESPDECLA") + n(rec, "I13_09") + n(rec, "I13_18");
  const Decimal taxes = n(rec, "I13_35") + n(rec, "I13_46") + n(rec, "I13_47") + n(rec, "I13_48");
  // I10_1 is read back from the record, so it is the value set just above.
  const Decimal despesa = n(rec, "IMPOANTER") + taxes + n(rec, "I10_1") + n(rec, "AMORUR") + n(rec, "PREJRVA") +
                          n(rec, "PREJVEN1") + n(rec, "PREJRUR") + n(rec, "DESPNAO") + n(rec, "OUTRDES") +
                          n(rec, "CUSTOANO") + n(rec, "CUSTOANT") + declared;
  const Decimal saldo = receita - despesa;
  // The balance as a percentage of income, to 2 places, is zero without income. It is floored at
  // -99.99, and a value above 1000 becomes 999.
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

bool cash_problem(const DeclarationRecord& rec) {
  // A balance of zero or less, or an index below INDALERTA, is a cash problem.
  return !(rec.number("SALDO") > kZero) || rec.number("INDGAS") < rec.number("INDALERTA");
}

Decimal fee(long seconds, long bytes, Decimal per_minute, Decimal per_kb, Decimal minimum) {
  // Example: 120 s and 5000 bytes at 0.5 per minute and 0.2 per KB give 1 + 1 = 2, then raised to
  // `minimum` if below it.
  const Decimal v = Decimal(bytes) / Decimal(1000) * per_kb + Decimal(seconds) / Decimal(60) * per_minute;
  return v < minimum ? minimum : v;
}

std::string time_spent(long seconds) {
  if (seconds < 0) seconds = 0;
  // Example: 90061 s is "01D01h01m"; negatives count as zero and days stop at 99.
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
  rec.set_number("ESPACO", Decimal(bytes));
  rec.set_number("VALCALC", fee(secs, bytes, ctx.VAL_SEG, ctx.VAL_BYTE, ctx.VAL_MIN));
}

}  // namespace tx::entry
