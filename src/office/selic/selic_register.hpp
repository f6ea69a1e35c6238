// The SELIC register as the operator keeps it: table 51 UFIRM, one record a
// month, key ANOMES "YYYYMM" (so key order is time order), the rate TJM in
// percent; a month whose rate is 0 is not known yet.
//
// The area given is table 51 opened shared with its ANOMES order; every
// function leaves it positioned as it was only where said.
//
//   MesSelic                  a month (year, month 1..12) and its rate
//   mes_proposto(area, hoje)  the month offered for typing: from the last
//       record step back over the months whose rate is still 0 (never before
//       the first record); the record after the last month with a rate, or
//       that month itself when it is the last record. A register with no
//       rate at all proposes its first record; an empty register proposes
//       the month of `hoje` with rate 1.
//   taxa_guardada(area, ano, mes)  the stored rate of that month, or 1 when
//       the month is not stored (what the dialog shows and would store)
//   grava_mes(tables, area_no, mes, erro)  the month's record (appended when
//       missing) receives ANOMES, SIMB_MOED "R$  " where the table has it,
//       and TJM, under its record lock; false with the reason in `erro`
//       when the record cannot be locked, appended or written
//   nome_do_mes(mes)          "Janeiro" .. "Dezembro" (code page 850); ""
//       outside 1..12
#pragma once

#include <string>

#include "base/date.hpp"
#include "base/decimal.hpp"
#include "storage/tables.hpp"

namespace tx::office::selic {

struct MesSelic {
  int ano = 0, mes = 0;
  Decimal taxa;
};

MesSelic mes_proposto(storage::WorkArea& area, Date hoje);
Decimal taxa_guardada(storage::WorkArea& area, int ano, int mes);
bool grava_mes(storage::Tables& tables, int area_no, const MesSelic& m, std::string& erro);
std::string nome_do_mes(int mes);

inline constexpr int kTabelaSelic = 51;

}  // namespace tx::office::selic
