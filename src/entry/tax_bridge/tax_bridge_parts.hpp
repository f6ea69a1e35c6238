// The parts of the open declaration that compute their own totals before the
// tax: the rural activity, the variable-income sheets and the capital gains.
// Each reads the declaration record and this terminal's working copies, runs
// its engine and leaves its totals in the record under their field names,
// where FOTO (tax_bridge.hpp) reads them; RECALCULA runs the three, in this
// order, before BALANCO - as a load, each screen and the save recompute.
//
// Interface
//   RURAL_TOTAIS(rec, tables, erro)   the shown activity (ATV_BRASIL "N"
//       abroad, otherwise Brazil) from the rural main record in the record
//       and the working copies 36 (properties), 38 (debts) and 39 (cash
//       book): in Brazil the monthly values (rebuilt from the cash book with
//       the property shares unless SO_TOTAL, each property's VALITR written
//       back), abroad each property's RESUS/OPC20US/OPC20RS at the year's
//       dollar rate (the record's NVALDOLAR, else the default rate); the
//       result lines I4R_01..I4R_07, I5_08, I6_10, the herd's final stocks
//       I7_T1..I7_T5, and the consolidation with the other activity's
//       results kept in the register (TRIB_/NTRIB_/PREJU_/DIVAD_ BR and EX):
//       I13_07, I3_11, PREJRUR, AMORUR, EMPRUR. The other activity's
//       start-of-year debts are not stored: until it is consolidated in this
//       sitting they count as equal to its end-of-year debts. Without
//       TEMRURAL "S" the five declaration totals and the per-activity
//       results of both places are 0. False, with `erro`,
//       when a value does not fit its cell or a working copy refused a write.
//   RENDA_VARIAVEL_TOTAIS(rec, tables)   the annual totals of every person's
//       sheets (table 07 rows of TIPO_BEM 4 in working copy 27): I3_20,
//       I4_03, I13_47, LUCRRVA, PREJRVA; returns the row-24 withholding of
//       the common sheets that the capital gains add to I13_48
//   GANHOS_TOTAIS(rec, tables, retido_linha24)   SOMA_NTRIB over the sales
//       (table 07 rows of TIPO_BEM 1 to 3 in working copy 27, their cost
//       lines in 28): I3_04GCPVC, I3_04UNICC, I3_04REDUC, I3_04C, I3_04D (the
//       typed I3_04GCPV + I3_04UNIC + I3_04REDU + I3_04EXTR), I3_04, I4_02,
//       I13_46, I13_48, CUSTOANO, CUSTOANT, TOTCORRET, ENTRADGP, VALFUTUR,
//       ISENTNAO and the five-year dates ULTRESI, ULTIMOV
//   TOTAIS_PARTES(rec, tables, erro)   the three, in this order
//   detail::guarda(rec, {{name, value} ...})   each value into the record,
//       rounded to the cent
//   detail::cada_linha(tables, n, fn)   fn over every visible row of working
//       copy n in the order the rows were keyed, with any filter of a list
//       lifted; order, filter and position restored afterwards
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "base/decimal.hpp"
#include "entry/store/declaration_record.hpp"
#include "storage/tables.hpp"

namespace tx::entry {

bool RURAL_TOTAIS(DeclarationRecord& rec, storage::Tables& tables, std::string& erro);
Decimal RENDA_VARIAVEL_TOTAIS(DeclarationRecord& rec, storage::Tables& tables);
void GANHOS_TOTAIS(DeclarationRecord& rec, storage::Tables& tables, Decimal retido_linha24);
bool TOTAIS_PARTES(DeclarationRecord& rec, storage::Tables& tables, std::string& erro);

namespace detail {

struct ValorNomeado {
  const char* nome;
  Decimal valor;
};
inline void guarda(DeclarationRecord& rec, std::initializer_list<ValorNomeado> valores) {
  for (const auto& v : valores) rec.set_number(v.nome, ROUND(v.valor, 2));
}

template <class Fn>
storage::DbfStatus cada_linha(storage::Tables& tables, int n, Fn&& fn) {
  storage::WorkArea& wa = tables.area(n);
  if (!wa.used()) return {};
  const int order = wa.order();
  const std::uint32_t recno = wa.recno();
  const std::string filtro = wa.filter_text();
  wa.clear_filter();
  storage::DbfStatus st = wa.set_order(0);
  if (st.is_ok()) st = wa.go_top();
  while (st.is_ok() && !wa.eof()) {
    st = fn(wa);
    if (st.is_ok()) st = wa.skip(1);
  }
  storage::DbfStatus back = wa.set_order(order);
  if (back.is_ok() && !filtro.empty()) back = wa.set_filter(filtro);
  if (back.is_ok() && recno >= 1 && recno <= wa.reccount()) back = wa.go(recno);
  return st.is_ok() ? back : st;
}

}  // namespace detail

}  // namespace tx::entry
