/*
 * Looks up a carnê-leão sheet by CPFdepen, giving the first match or null, and tests whether any
 * value in a sheet's first six I2 columns is nonzero.
 */
#include "darf/darf_source.hpp"

namespace tx::darf {

const tax::LinhaMensal* leao_de(const FonteDarf& f, const std::string& cpf) {
  for (const auto& s : f.leao)
    if (s.CPFdepen == cpf) return &s;
  return nullptr;
}

bool tem_leao(const tax::LinhaMensal& sheet) {
  for (std::size_t x = 0; x < 6; ++x)
    for (const Decimal& v : sheet.I2[x])
      if (!v.is_zero()) return true;
  return false;
}

}  // namespace tx::darf
