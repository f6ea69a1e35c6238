// The date rules of the DARFs.
//
//   ULTIMO_DIA(m, y)   due date of a month's tax: the last day of month m + 1
//                      (January of y + 1 for m = 12); a Sunday goes back two
//                      days, a Saturday one; a date in December goes back one
//                      more day (the banks' closing of the year) and, should
//                      that land on a weekend, on to the Friday before
//   MES_ANTER(m)       the period of month m of 2013: its last day by the
//                      same rules
//   PROX_DIA(d)        the first business day after d: d + 1, a Saturday or
//                      a Sunday moved on to Monday
//   fim_de_semana(d)   Saturday or Sunday
//   pagamento_padrao(hoje)  the payment date offered: the last business day
//                      of today's month (ULTIMO_DIA of the month before)
//   ano_mes(d)         year * 12 + month, to compare and count months
#pragma once

#include "base/date.hpp"

namespace tx::darf {

inline constexpr int kAnoBase = 2013;

Date ULTIMO_DIA(int mes, int ano);
Date MES_ANTER(int mes);
Date PROX_DIA(Date d);
bool fim_de_semana(Date d);
Date pagamento_padrao(Date hoje);
inline int ano_mes(Date d) { return d.year() * 12 + d.month(); }

}  // namespace tx::darf
