/*
 * Builds the SELIC register from its rows and sums rates from it. Rows are gathered per month
 * first, so a later row for the same month replaces an earlier one. `juros` then adds the known
 * rates between two months to 1.
 */
#include "tax/selic.hpp"

#include <algorithm>

#include "base/codepage.hpp"

namespace tx::tax {

const std::string kSelicDesatualizada = "Atenção! O cadastro da Selic esta desatualizado."_cp.str();

RegistroSelic::RegistroSelic(const std::vector<TaxaSelic>& taxas) {
  std::map<int, Decimal> todos;
  for (const auto& s : taxas)
    if (s.mes >= 1 && s.mes <= 12) todos[mes_selic(s.ano, s.mes)] = s.taxa;
  for (const auto& [ym, taxa] : todos) {
    ultimo_registro_ = std::max(ultimo_registro_, ym);
    if (taxa.is_zero()) continue;
    taxas_[ym] = taxa;
    ultimo_conhecido_ = std::max(ultimo_conhecido_, ym);
  }
}

Decimal RegistroSelic::juros(int inicio, int fim) const {
  Decimal soma(1);
  // `upper_bound` skips `inicio` itself and the loop stops before `fim`, so `juros(m, m + 2)` adds
  // only month m + 1, if it is known. An empty range returns 1.
  for (auto it = taxas_.upper_bound(inicio); it != taxas_.end() && it->first < fim; ++it) soma += it->second;
  return soma;
}

bool RegistroSelic::conhece(int mes) const { return taxas_.count(mes) != 0; }

}  // namespace tx::tax
