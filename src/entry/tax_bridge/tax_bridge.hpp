// The open declaration and the tax engine: the declaration record and this
// terminal's working copies become the engine's snapshot, and what the
// engine computes goes back into the record and into the rows it writes
// (the payments' non-deducted parts and the carnê-leão sheets). The screens,
// the save and `tx2014 --recalcula` all recompute through here.
//
// Interface
//   FOTO(rec, tables, selic)   the snapshot: the single values from the
//       record; the lists from the working copies in areas 22 (income
//       items), 23 (dependants), 24 (assets), 25 (debts), 26 (payments) and
//       32 (carnê-leão rows of the dependants; the titular's row is the
//       record's), each in the order its rows were keyed. A working copy
//       that is not open gives an empty list.
//   GUARDA_TOTAIS(calc, rec, tables)  every computed value into the record
//       by its name (fields rounded to their cents; the values without a
//       field, such as DESCON and LIMMAX, as computed); I6_5 of each payment
//       row and every carnê-leão sheet (months and the year, column 13) into
//       its row of the working copy - a sheet with values gets a row when it
//       has none - and the titular's sheet into the record too. Returns
//       false when a working copy refused a write (its message in `erro`).
//   RECALCULA(rec, tables, hoje, selic, erro)   the rural, variable-income
//       and capital-gain totals (TOTAIS_PARTES, tax_bridge_parts.hpp), FOTO,
//       BALANCO, GUARDA_TOTAIS; the computation, or none when a part or a
//       write was refused
//   The credit for tax paid abroad: the computation reads the operator's
//   value (I13_32D, a field of table 01; the stored I13_32 while it is
//   0) and writes the credit it counts into I13_32 (limited in the
//   complete model, 0 in the simplified one), so a model switch never loses
//   what was typed.
//   EXTERIOR_DIGITADO(rec)     the I13_32 just typed on the calculation
//       screen becomes the operator's value
//   taxas_selic(area)          the SELIC register (table 51: ANOMES "YYYYMM",
//       TJM) as the engine reads it; empty when the area is not open
//   ImpostoModelos             the tax due in each model (RRA tax included),
//       from one computation
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/date.hpp"
#include "entry/store/declaration_record.hpp"
#include "storage/tables.hpp"
#include "tax/balanco.hpp"

namespace tx::entry {

tax::Declaracao FOTO(const DeclarationRecord& rec, storage::Tables& tables,
                     const std::vector<tax::TaxaSelic>& selic);
bool GUARDA_TOTAIS(const tax::Calculo& calc, DeclarationRecord& rec, storage::Tables& tables,
                   std::string& erro);
std::optional<tax::Calculo> RECALCULA(DeclarationRecord& rec, storage::Tables& tables, Date hoje,
                                      const std::vector<tax::TaxaSelic>& selic, std::string& erro);
std::vector<tax::TaxaSelic> taxas_selic(storage::WorkArea& area);
void EXTERIOR_DIGITADO(DeclarationRecord& rec);

struct ImpostoModelos {
  Decimal completo, simplificado;
};
ImpostoModelos imposto_modelos(const tax::Totais& t);

}  // namespace tx::entry
