// The monthly-values window (list 7): a matrix of thirteen rows - the
// twelve months and their total - with the month's name, the amount in
// reais and the amount in US dollars at the month's rate.
//
//   monthly_matrix(amounts, rate)  the matrix prefilled with the amounts;
//                                  the dollar column is amount / rate of the
//                                  month cut to 2 decimals (0 when the rate
//                                  is unknown), row 13 the totals; an amount
//                                  or total too large for its cell leaves
//                                  the matrix's `refused` message set (the
//                                  window is then not opened)
//   monthly_descriptor(rate, current)  its list: one frozen column, the
//                                  total row refused, every edit recomputed
//                                  (dollars typed give the month's reais,
//                                  dollars x rate cut to 2 decimals), the
//                                  calculator (Alt-S);
//                                  Alt-B puts `current` (the value of the
//                                  field the window was opened from) into
//                                  the month's REAL cell, or converted by
//                                  the month's rate into its DOLAR cell
//   monthly_recompute(m, row, col, rate)  an edit of a month's amount sets
//                                  its dollar amount; the totals are summed
//
// The domestic employer's window (a payment to a domestic employee): the
// same thirteen rows with " Mês ", "   GPS  " and " Patronal" - the GPS
// paid each month and the employer's part of it, GPS / 0.20 x 0.12 cut to
// 2 decimals, which cannot be typed ("Digite o valor na outra coluna GPS").
//   employer_matrix(gps)           the matrix prefilled with the GPS paid
//   employer_descriptor(current)   its list (Alt-B puts `current` into the
//                                  month's GPS)
//   employer_part(gps)             the employer's part of one GPS
#pragma once

#include <array>
#include <functional>

#include "items/matrix.hpp"

namespace tx::items {

using MonthRate = std::function<Decimal(int month)>;

inline constexpr int kMonthlyTotalRow = 13;

Matrix monthly_matrix(const std::array<Decimal, 12>& amounts, const MonthRate& rate);
MatrixDescriptor monthly_descriptor(MonthRate rate, Decimal current = Decimal(0));
void monthly_recompute(Matrix& m, int row, int col, const MonthRate& rate);

Decimal employer_part(Decimal gps);
Matrix employer_matrix(const std::array<Decimal, 12>& gps);
MatrixDescriptor employer_descriptor(Decimal current = Decimal(0));

}  // namespace tx::items
