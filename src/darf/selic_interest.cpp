#include "darf/selic_interest.hpp"

#include <map>

#include "base/codepage.hpp"
#include "darf/darf_dates.hpp"

namespace tx::darf {

const std::string kSelicDesatualizada = "Atenção! O cadastro da Selic esta desatualizado."_cp.str();

Juros ACHAJURO(const std::vector<tax::TaxaSelic>& selic, int inicio, int fim, Date hoje) {
  // One rate a month (a month stored twice counts once, the later record).
  std::map<int, Decimal> taxas;
  for (const auto& s : selic)
    if (s.mes >= 1 && s.mes <= 12) taxas[s.ano * 12 + s.mes] = s.taxa;
  Juros j;
  j.percentual = Decimal(1);
  int ultimo = 0;  // the last month with a known rate
  bool tem_fim = false;
  for (const auto& [ym, taxa] : taxas) {
    if (taxa.is_zero()) continue;
    ultimo = ym;
    if (ym == fim) tem_fim = true;
    if (ym > inicio && ym < fim) j.percentual += taxa;
  }
  if (!tem_fim && !hoje.empty() && ultimo < ano_mes(hoje - 30)) j.desatualizada = true;
  return j;
}

}  // namespace tx::darf
