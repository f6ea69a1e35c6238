// The variable-income sheets of the open declaration into its annual totals.
#include <cstdio>

#include "base/xbase.hpp"
#include "entry/tax_bridge/tax_bridge_parts.hpp"
#include "tax/rvar_engine.hpp"

namespace tx::entry {

namespace {

// Working copy of table 07 (capital gains and variable income).
constexpr int kOperacoes = 27;

// Builds the column name of month m with a two-digit, zero-padded number, so 3 gives "REC_MES03"
// and 12 gives "REC_MES12".
std::string campo_mes(int m) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "REC_MES%02d", m);
  return buf;
}

}  // namespace

Decimal RENDA_VARIAVEL_TOTAIS(DeclarationRecord& rec, storage::Tables& tables) {
  namespace rvar = tax::rvar;
  std::vector<rvar::Registro07> registros;
  detail::cada_linha(tables, kOperacoes, [&](storage::WorkArea& wa) {
    const int tipo = static_cast<int>(wa.get_number("TIPO_BEM").to_long());
    // A row of any other kind returns an empty status, so the walk moves on to the next row.
    if (tipo != rvar::kTipoBemRendaVariavel) return storage::DbfStatus{};
    rvar::Registro07 r;
    r.CPF = TRIM(wa.get_text("CPF"));
    r.BEM_NRO = static_cast<int>(wa.get_number("BEM_NRO").to_long());
    r.RVAR_NRO = static_cast<int>(wa.get_number("RVAR_NRO").to_long());
    r.DAY_TRADE = TRIM(wa.get_text("DAY_TRADE"));
    r.TIPO_BEM = tipo;
    r.CPF_DEPE = TRIM(wa.get_text("CPF_DEPE"));
    // REC_MES is indexed 0 to 11, so month m lands at m - 1 (January at 0, December at 11).
    for (int m = 1; m <= 12; ++m) r.REC_MES[static_cast<std::size_t>(m - 1)] = wa.get_number(campo_mes(m));
    registros.push_back(std::move(r));
    return storage::DbfStatus{};
  });
  const rvar::TotaisRendaVariavel t = rvar::totais_anuais(registros);
  detail::guarda(rec, {{"I3_20", t.I3_20}, {"I4_03", t.I4_03}, {"I13_47", t.I13_47}, {"LUCRRVA", t.LUCRRVA},
                       {"PREJRVA", t.PREJRVA}});
  return t.retido_linha24;
}

}  // namespace tx::entry
