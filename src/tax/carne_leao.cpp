/*
 * Builds the monthly carnê-leão sheets of a declaration, one row for the holder and one for each
 * dependent with a CPF, and derives each month's tax, its late-payment correction and the yearly
 * totals. FDE_LEAO fills the rows either from the income items (modes 1 and 3) or from the typed
 * rows, then runs VE_LEAO on every month, CORR_DARF on the row, and leao::confere_celulas to find
 * the first row whose cells overflow. LEAO_INVERSO works the other way, rewriting a month's income
 * from a typed tax.
 */
#include "tax/carne_leao.hpp"

#include "tax/carne_leao_sheet.hpp"
#include "tax/parameters_2013.hpp"
#include "tax/selic.hpp"
#include "tax/tax_table.hpp"

namespace tx::tax {

namespace {

// The cash-book expenses a month may deduct: its own and those carried from
// the earlier months, up to the month's receipts; what exceeds the receipts
// goes on to the following months, up to December (Lei 8.134/90, art. 6 § 3).
Decimal livro_caixa_do_mes(const LinhaMensal& row, std::size_t mes) {
  // Expenses left over after a month's receipts are carried forward. For example, January with
  // receipts 100 and expenses 150 uses 100 and carries 50; February with receipts 80 and no
  // expenses of its own then uses 50. The loop returns only when m reaches mes, so mes must be
  // 0..11.
  Decimal transportado;
  for (std::size_t m = 0;; ++m) {
    const Decimal receitas = max(row.I2[PES_FISICA][m] + row.I2[EXTERIOR][m], Decimal());
    const Decimal despesas = row.I2[LIVRO_CAIXA][m] + transportado;
    const Decimal usadas = max(min(despesas, receitas), Decimal());
    if (m == mes) return usadas;
    transportado = despesas - usadas;
  }
}

}  // namespace

Decimal VE_LEAO(const LinhaMensal& row, int month) {
  if (month < 1 || month > 12) return Decimal();
  const auto m = static_cast<std::size_t>(month - 1);
  // The taxable base is the month's receipts, minus the cash-book expenses it may use and minus
  // its deductions, taxed on the monthly table.
  Decimal base = row.I2[PES_FISICA][m] + row.I2[EXTERIOR][m] - livro_caixa_do_mes(row, m) -
                 row.I2[DEDUCOES][m];
  return CALC_IMPOS(MENSAL, base);
}

// Tries the brackets from the highest rate down. For each it solves tax = (base − expenses)·rate −
// deduction for base, and it accepts the first base whose recomputed tax rounds to the typed one.
// With made-up figures tax 100, rate 0.15, deduction 300 and no expenses, the base is 400/0.15 =
// 2666.67.
bool LEAO_INVERSO(LinhaMensal& row, int month) {
  if (month < 1 || month > 12) return false;
  const auto k = static_cast<std::size_t>(month - 1);
  struct Faixa { Decimal taxa, parcela; };
  const Faixa faixas[] = {{ALIQ4, NDEDUME4}, {ALIQ3, NDEDUME3}, {ALIQ2, NDEDUME2}, {ALIQ1, NDEDUME1}};
  Decimal imposto = row.I2[LEAO_PAGO][k];
  const Decimal despesas = row.I2[LIVRO_CAIXA][k] + row.I2[DEDUCOES][k];
  Decimal base;
  bool achou = false;
  for (const Faixa& f : faixas) {
    base = ((imposto + f.parcela + despesas * f.taxa) / f.taxa).round(2);
    if (CALC_IMPOS(MENSAL, base - despesas).round(0) == imposto.round(0)) {
      achou = true;
      break;
    }
  }
  // No bracket gives the typed tax: the lowest one's income, with its tax.
  if (!achou) imposto = CALC_IMPOS(MENSAL, base - despesas);
  // The row is changed through a copy, so it stays as it was when the cells overflow and false is
  // returned.
  LinhaMensal work = row;
  work.I2[LEAO_PAGO][k] = imposto;
  // Foreign income is taken out so that the two receipt columns add up to the found base.
  work.I2[PES_FISICA][k] = max(base - row.I2[EXTERIOR][k], Decimal());
  work.I2[LEAO_DEVIDO][k] = VE_LEAO(work, month);
  if (leao::confere_celulas(work)) return false;
  row = work;
  return true;
}

namespace {

bool weekend(Date d) { return d.dow() == 1 || d.dow() == 7; }

// Due date of month m's carnê-leão (1..12 of 2013).
Date due_date(int month) {
  // The due date is the last weekday of the following month, and December's falls in January of
  // the next year.
  const int y = month == 12 ? ANO_BASE + 1 : ANO_BASE;
  const int m = month == 12 ? 1 : month + 1;
  Date d = Date::ymd(y, m, Date::days_in_month(y, m));
  while (weekend(d)) d = d - 1;
  if (d.month() == 12) d = d - 1;
  return d;
}

}  // namespace

// Only months whose tax due exceeds the tax paid get a value; an empty payment date leaves every
// month at zero.
Meses CORR_DARF(const LinhaMensal& row, Date pagamento, const std::vector<TaxaSelic>& selic) {
  Meses out{};
  if (pagamento.empty()) return out;
  const RegistroSelic registro(selic);
  for (int month = 1; month <= 12; ++month) {
    const auto k = static_cast<std::size_t>(month - 1);
    const Decimal diff = row.I2[LEAO_DEVIDO][k] - row.I2[LEAO_PAGO][k];
    if (diff <= Decimal()) continue;
    const Date due = due_date(month);
    Date start = due + 1;
    while (weekend(start)) start = start + 1;
    const long days = pagamento - start + 1;
    // A payment on or before the first weekday after the due date carries the bare difference.
    if (days <= 0) { out[k] = diff; continue; }
    // The fine is 0.33% a day, capped at 20%: 10 days give 3.30%.
    const Decimal fine = min(Decimal(days) * Decimal::from_units(33, 2), Decimal(20));
    const int due_ym = due.year() * 12 + due.month();
    const int pay_ym = pagamento.year() * 12 + pagamento.month();
    Decimal interest;
    // Interest is accumulated SELIC across the months when payment comes in a later month, 1% in
    // the due month itself, and nothing when payment comes in an earlier month.
    if (due_ym < pay_ym) {
      interest = registro.juros(due_ym, pay_ym);
    } else if (due_ym == pay_ym) {
      interest = Decimal(1);
    }
    out[k] = (diff + diff * fine / Decimal(100) + diff * interest / Decimal(100)).round(2);
  }
  return out;
}

namespace {

bool is_leao_item(const ItemRendimento& it) {
  return it.I1_1 == "F" || it.I1_1 == "E" || it.I1_1 == "L" || it.I1_1 == "P" || it.I1_1 == "I";
}

bool belongs_to(const ItemRendimento& it, const std::string& cpf) {
  // An empty CPF stands for the holder's row, which takes the items whose I1_11 is set. A
  // dependent's row takes unflagged items whose I1_8 matches the CPF.
  if (cpf.empty()) return sim(it.I1_11);
  return !sim(it.I1_11) && it.I1_8 == cpf;
}

// One person's sheet from the items (modes 1 and 3). Returns the person's
// official social security.
Decimal build_from_items(const Declaracao& d, LinhaMensal& row, Meses& inss) {
  Decimal total_inss;
  for (const auto& it : d.rendimentos) {
    if (!is_leao_item(it) || !belongs_to(it, row.CPFdepen)) continue;
    // In mode 3, F and L items put their whole amount I1_4 into the month of DT_LC, and those
    // without that date are skipped.
    const bool dated = d.CAL_AUTO == 3 && (it.I1_1 == "F" || it.I1_1 == "L");
    Meses values = it.I1_4mm;
    if (dated) {
      if (it.DT_LC.empty()) continue;
      values = Meses{};
      values[static_cast<std::size_t>(it.DT_LC.month() - 1)] = it.I1_4;
    }
    if (it.I1_1 == "P") total_inss += it.I1_4;  // counted once, from the item's total
    for (std::size_t m = 0; m < 12; ++m) {
      if (it.I1_1 == "F") row.I2[PES_FISICA][m] += values[m];
      else if (it.I1_1 == "E") row.I2[EXTERIOR][m] += values[m];
      else if (it.I1_1 == "L") row.I2[LIVRO_CAIXA][m] += values[m];
      else if (it.I1_1 == "P") inss[m] += values[m];
      else row.I2[LEAO_PAGO][m] += values[m];
    }
  }
  return total_inss;
}

Decimal sum(const Meses& v) {
  Decimal s;
  for (auto x : v) s += x;
  return s;
}

}  // namespace

CarneLeao FDE_LEAO(const Declaracao& d, int n_depen) {
  CarneLeao r;
  const bool from_items = d.CAL_AUTO == 1 || d.CAL_AUTO == 3;
  if (from_items) {
    LinhaMensal tit;
    Meses inss{}, pensao{};
    r.CARNEINSS = build_from_items(d, tit, inss);
    for (const auto& p : d.pagamentos)
      if (p.I6_3 >= 30 && p.I6_3 <= 34)
        for (std::size_t m = 0; m < 12; ++m) pensao[m] += p.I6_4mm[m];
    r.PENSAOM = sum(pensao);
    const Decimal per_month = Decimal(n_depen) * NVALDEPEN;
    for (std::size_t m = 0; m < 12; ++m) {
      Decimal ded = inss[m] + pensao[m];
      // The dependents' allowance is deducted only in months whose receipts reach it: with 2
      // dependents, months below 2·NVALDEPEN get none.
      if (n_depen > 0 && tit.I2[PES_FISICA][m] + tit.I2[EXTERIOR][m] >= per_month) {
        ded += per_month;
        r.NTOTDEP += per_month;
      }
      tit.I2[DEDUCOES][m] = ded;
    }
    r.linhas.push_back(tit);
    for (const auto& dep : d.dependentes) {
      // Dependents coded 98 or above, or without a CPF, get no row.
      if (dep.CODIDEPEN >= 98 || dep.CPFDEPEN.empty()) continue;
      LinhaMensal row;
      row.CPFdepen = dep.CPFDEPEN;
      Meses dinss{};
      r.CARNEDEPEN += build_from_items(d, row, dinss);
      row.I2[DEDUCOES] = dinss;
      r.linhas.push_back(row);
    }
  } else {
    r.CARNEINSS = d.CARNEINSS;
    r.CARNEDEPEN = d.CARNEDEPEN;
    LinhaMensal tit;
    bool have_tit = false;
    for (const auto& row : d.mensal)
      if (row.CPFdepen.empty() && !have_tit) { tit = row; have_tit = true; }
    r.linhas.push_back(tit);
    for (const auto& row : d.mensal)
      if (!row.CPFdepen.empty()) r.linhas.push_back(row);
  }

  for (auto& row : r.linhas) {
    // Mode 4 derives the income from the typed tax; its tax column stays as typed.
    if (d.CAL_AUTO != 4)
      for (int m = 1; m <= 12; ++m) row.I2[LEAO_DEVIDO][static_cast<std::size_t>(m - 1)] = VE_LEAO(row, m);
    row.I2[CORRIGIDO] = CORR_DARF(row, d.DF_PAGTO, d.selic);
    const bool titular = row.CPFdepen.empty();
    Decimal leao;
    for (std::size_t m = 0; m < 12; ++m)
      leao += d.SO_REC ? row.I2[LEAO_PAGO][m] : max(row.I2[LEAO_PAGO][m], row.I2[LEAO_DEVIDO][m]);
    (titular ? r.I13_03 : r.I13_04) += sum(row.I2[PES_FISICA]);
    (titular ? r.I13_49 : r.I13_50) += sum(row.I2[EXTERIOR]);
    (titular ? r.I13_29 : r.I13_30) += leao;
    r.I13_18 += sum(row.I2[LIVRO_CAIXA]);
    // Only the first overflowing row is reported.
    if (r.ok) {
      if (auto bad = leao::confere_celulas(row)) {
        r.ok = false;
        r.CPF_estouro = row.CPFdepen;
        r.estouro = *bad;
      }
    }
  }
  return r;
}

}  // namespace tx::tax
