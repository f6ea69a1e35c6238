// ACHAJURO: the SELIC interest of a late or deferred payment, in percent,
// from the office's register of monthly rates (table 51 UFIRM), read
// through the register's one reader (tax/selic.hpp).
//
//   ACHAJURO(selic, inicio, fim, hoje)
//       1 (the month of payment) plus the rate of every month after the
//       month `inicio` and before the month `fim` (both year * 12 + month).
//       A month missing from the register adds nothing. When the month of
//       payment has no rate in the register, the register is stale if its
//       last month with a rate is older than the month of 30 days before
//       today (or it has none): `desatualizada` is then set, and the status
//       line says "Atenção! O cadastro da Selic esta desatualizado."
//       Months at the end of the register whose rate is still 0 are not
//       known yet and do not count as present.
//   kSelicDesatualizada   that message (code page 850)
#pragma once

#include <string>
#include <vector>

#include "base/date.hpp"
#include "base/decimal.hpp"
#include "tax/selic.hpp"
#include "tax/snapshot.hpp"

namespace tx::darf {

struct Juros {
  Decimal percentual;
  bool desatualizada = false;
};

Juros ACHAJURO(const std::vector<tax::TaxaSelic>& selic, int inicio, int fim, Date hoje);

using tax::kSelicDesatualizada;

}  // namespace tx::darf
