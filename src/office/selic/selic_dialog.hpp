// CAD_UFIR: the dialog "Cadastro da Selic Mensal" in which the operator adds
// or corrects one month of the SELIC register.
//
//   CAD_UFIR(screen, tables, hoje)
//     The register (table 51) is opened shared when it is not open already
//     (and closed again after); when it cannot be opened the operator is
//     told and nothing else happens. The month proposed is that of
//     mes_proposto (selic_register.hpp); month, year and rate are typed;
//     a month outside 1 to 12 is refused; changing the month or the year
//     shows that month's stored rate (1 when it is not stored).
//     "Confirma a alteração ?": "N" types again, "I" leaves without storing,
//     "S" stores the month under its record lock (grava_mes); a refusal is
//     told and the typing goes on. Esc leaves without storing.
//     Returns true when a month was stored.
#pragma once

#include "base/date.hpp"
#include "screen/screen.hpp"
#include "storage/tables.hpp"

namespace tx::office::selic {

bool CAD_UFIR(screen::Screen& screen, storage::Tables& tables, Date hoje);

}  // namespace tx::office::selic
