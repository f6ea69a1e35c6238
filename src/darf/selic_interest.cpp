/*
 * Computes a late payment's SELIC interest percentage from the monthly rate list, flagging a stale
 * register when the payment month lacks a rate.
 */
#include "darf/selic_interest.hpp"

#include "darf/darf_dates.hpp"

namespace tx::darf {

Juros ACHAJURO(const std::vector<tax::TaxaSelic>& selic, int inicio, int fim, Date hoje) {
  const tax::RegistroSelic registro(selic);
  Juros j;
  j.percentual = registro.juros(inicio, fim);
  // Stale only when today is given and the last known month is older than the month thirty days
  // ago.
  if (!registro.conhece(fim) && !hoje.empty() && registro.ultimo_conhecido() < ano_mes(hoje - 30))
    j.desatualizada = true;
  return j;
}

}  // namespace tx::darf
