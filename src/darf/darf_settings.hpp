// What the DARFs read from the office's tables: the quota due dates and the
// year's dollar rate of the settings record (table 43 DEFINE: VCTO1..VCTO8,
// VAL_DOLAR), and the SELIC register (table 51 UFIRM).
//
//   le_vencimentos(t)        the due-date table; none when DEFINE cannot be
//                            opened. Blank dates stay blank (the DARFs then
//                            use the year's defaults).
//   grava_vencimentos(t, v)  kind 7: the eight dates and the dollar rate into
//                            the settings record under a record lock (five
//                            seconds); false when it was refused
//   le_selic(t)              the register as the interest reads it; empty
//                            when it cannot be opened
// Each opens the table when it is closed and closes it again.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "base/date.hpp"
#include "base/decimal.hpp"
#include "storage/tables.hpp"
#include "tax/snapshot.hpp"

namespace tx::darf {

inline constexpr int kTabelaDefine = 43;
inline constexpr int kTabelaSelic = 51;

struct TabelaVencimentos {
  std::array<Date, 8> VCTO{};
  Decimal VAL_DOLAR;
};

std::optional<TabelaVencimentos> le_vencimentos(storage::Tables& t);
bool grava_vencimentos(storage::Tables& t, const TabelaVencimentos& v);
std::vector<tax::TaxaSelic> le_selic(storage::Tables& t);

}  // namespace tx::darf
