// The capital gains of the open declaration into its totals: every sale with
// its cost lines, as the sale form left them, summed by SOMA_NTRIB.
#include <map>

#include "base/xbase.hpp"
#include "entry/tax_bridge/gain_sale_rows.hpp"
#include "entry/tax_bridge/tax_bridge_parts.hpp"
#include "tax/gain_engine.hpp"

namespace tx::entry {

namespace {

namespace gain = tax::gain;
using storage::DbfStatus;
using storage::WorkArea;

// Working copies of tables 07 (sales) and 08 (cost lines).
constexpr int kOperacoes = 27, kCustos = 28;

// Truncates a numeric column to int through to_long.
int inteiro(const WorkArea& wa, const char* nome) { return static_cast<int>(wa.get_number(nome).to_long()); }

}  // namespace

void GANHOS_TOTAIS(DeclarationRecord& rec, storage::Tables& tables, Decimal retido_linha24) {
  std::vector<gain::Ganho> vendas;
  detail::cada_linha(tables, kOperacoes, [&](WorkArea& wa) {
    const int tipo = inteiro(wa, "TIPO_BEM");
    // Only rows of kinds 1 to 3 are sales; the area-27 rows of other kinds, such as the TIPO_BEM 4
    // sheets, are skipped.
    if (tipo >= 1 && tipo <= 3) vendas.push_back(sale_from_row(wa));
    return DbfStatus{};
  });
  std::map<int, std::vector<gain::CustoGanho>> custos;
  detail::cada_linha(tables, kCustos, [&](WorkArea& wa) {
    gain::CustoGanho c = cost_from_row(wa);
    // Cost lines are grouped by BEM_NRO, each group in keyed order.
    custos[c.BEM_NRO].push_back(c);
    return DbfStatus{};
  });
  for (auto& g : vendas)
    if (auto it = custos.find(g.BEM_NRO); it != custos.end()) g.custos = it->second;

  gain::SomaEntrada in;
  // I3_04D is the sum of the four typed fields and is stored below alongside the computed totals.
  for (const char* nome : {"I3_04GCPV", "I3_04UNIC", "I3_04REDU", "I3_04EXTR"}) in.I3_04D += rec.number(nome);
  in.retido_rv_linha24 = retido_linha24;
  in.ULTRESI = rec.date("ULTRESI");
  in.ULTIMOV = rec.date("ULTIMOV");
  const gain::SomaSaida s = gain::SOMA_NTRIB(vendas, in);

  detail::guarda(rec, {{"I3_04GCPVC", s.I3_04GCPVC}, {"I3_04UNICC", s.I3_04UNICC}, {"I3_04REDUC", s.I3_04REDUC},
                       {"I3_04C", s.I3_04C},         {"I3_04D", in.I3_04D},        {"I3_04", s.I3_04},
                       {"I4_02", s.I4_02},           {"I13_46", s.I13_46},         {"I13_48", s.I13_48},
                       {"CUSTOANO", s.CUSTOANO},     {"CUSTOANT", s.CUSTOANT},     {"TOTCORRET", s.TOTCORRET},
                       {"ENTRADGP", s.ENTRADGP},     {"VALFUTUR", s.VALFUTUR},     {"ISENTNAO", s.ISENTNAO}});
  // The five-year dates come back from SOMA_NTRIB and replace the ones passed in through in.
  rec.set_date("ULTRESI", s.ULTRESI);
  rec.set_date("ULTIMOV", s.ULTIMOV);
}

}  // namespace tx::entry
