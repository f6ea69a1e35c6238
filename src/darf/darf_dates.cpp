/*
 * Works out the DARF calendar dates: month-end due dates and periods moved off weekends (and, in
 * December, back one more business day), the next business day after a date, and the default
 * payment date. Every month-end result passes through regra_util, applied to fim_do_mes.
 */
#include "darf/darf_dates.hpp"

namespace tx::darf {

namespace {

constexpr int kDomingo = 1, kSabado = 7;

// The weekend and December rules on the last day of a month.
Date regra_util(Date d) {
  // With Sunday as 1, Sunday 31 Mar 2013 goes back to Friday 29 Mar; Tuesday 31 Dec 2013 is not a
  // weekend, but December moves it to Monday 30 Dec.
  if (d.dow() == kDomingo) d = d - 2;
  else if (d.dow() == kSabado) d = d - 1;
  if (d.month() == 12) {
    d = d - 1;
    while (fim_de_semana(d)) d = d - 1;
  }
  return d;
}

Date fim_do_mes(int ano, int mes) { return Date::ymd(ano, mes, Date::days_in_month(ano, mes)); }

}  // namespace

bool fim_de_semana(Date d) { return !d.empty() && (d.dow() == kDomingo || d.dow() == kSabado); }

Date ULTIMO_DIA(int mes, int ano) {
  if (mes < 1 || mes > 12) return {};
  // A month outside 1..12 gives an empty date. The tax of month m is due at the end of m + 1, so m
  // = 12 rolls into January of the next year.
  return mes == 12 ? regra_util(fim_do_mes(ano + 1, 1)) : regra_util(fim_do_mes(ano, mes + 1));
}

Date MES_ANTER(int mes) {
  if (mes < 1 || mes > 12) return {};
  return regra_util(fim_do_mes(kAnoBase, mes));
}

Date PROX_DIA(Date d) {
  if (d.empty()) return d;
  Date n = d + 1;
  // Only weekends are skipped: Friday + 1 is Saturday, which moves on to Monday.
  if (n.dow() == kSabado) n = n + 2;
  else if (n.dow() == kDomingo) n = n + 1;
  return n;
}

Date pagamento_padrao(Date hoje) {
  if (hoje.empty()) return hoje;
  // In January the month before is December of last year, whose due date is the end of this
  // January.
  return hoje.month() == 1 ? ULTIMO_DIA(12, hoje.year() - 1) : ULTIMO_DIA(hoje.month() - 1, hoje.year());
}

}  // namespace tx::darf
