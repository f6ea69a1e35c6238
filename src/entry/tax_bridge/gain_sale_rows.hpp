// The capital-gain sales as rows of the declaration's working copies: a sale
// is a table 07 row (area 27, TIPO_BEM 1 to 3) and its cost lines the table
// 08 rows (area 28) with its BEM_NRO and RVAR_NRO 0, read into and written
// from the gain engine's Ganho and CustoGanho.
//
//   sale_from(fields)       a sale's own fields (the month fields included; no
//                           cost lines) read by name through `fields`; a
//                           blank text keeps the engine's default
//   sale_from_row(wa)       the same from the current row of area 27
//   cost_from_row(wa)       the cost line the current row of area 28 holds
//   find_sale(sales, kind, bem)  the record number of sale `bem` of kind
//                           `kind` (0: none); the area stands on it
//   cost_rows(costs, bem)   the record numbers of its cost lines, in the
//                           order they were keyed
//   read_sale(t, kind, bem, g)   the sale and its cost lines into g; the
//                           sale's record number, 0 when not found
//   write_sale(t, recno, g) the sale into its row and its cost lines over
//                           the ones it has, in place (lines added are
//                           appended, lines gone deleted), so that a list
//                           running over them keeps its rows; the error
//                           text, empty when stored
// read_sale and write_sale also come over the two areas themselves.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "storage/tables.hpp"
#include "tax/gain_engine.hpp"

namespace tx::entry {

inline constexpr int kGainSalesArea = 27;  // working copy of table 07
inline constexpr int kGainCostsArea = 28;  // working copy of table 08

struct SaleFields {
  std::function<std::string(const std::string&)> text;  // trimmed
  std::function<Decimal(const std::string&)> number;
  std::function<Date(const std::string&)> date;
};
tax::gain::Ganho sale_from(const SaleFields& fields);
tax::gain::Ganho sale_from_row(const storage::WorkArea& sales);
tax::gain::CustoGanho cost_from_row(const storage::WorkArea& costs);
std::uint32_t find_sale(storage::WorkArea& sales, int kind, int bem);
std::vector<std::uint32_t> cost_rows(storage::WorkArea& costs, int bem);

std::uint32_t read_sale(storage::WorkArea& sales, storage::WorkArea& costs, int kind, int bem,
                        tax::gain::Ganho& g);
std::string write_sale(storage::WorkArea& sales, storage::WorkArea& costs, std::uint32_t recno,
                       const tax::gain::Ganho& g);
std::uint32_t read_sale(storage::Tables& t, int kind, int bem, tax::gain::Ganho& g);
std::string write_sale(storage::Tables& t, std::uint32_t recno, const tax::gain::Ganho& g);

}  // namespace tx::entry
