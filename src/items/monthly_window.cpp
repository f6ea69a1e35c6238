// The monthly-values window.
#include "items/monthly_window.hpp"

#include "base/codepage.hpp"
#include "base/helpers.hpp"
#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "platform/keys.hpp"

namespace tx::items {

namespace {

// The picture of both amount columns; totals and refusals are measured against it.
constexpr std::string_view kAmount = "@Ez 9999,999.99";

Decimal in_dollars(Decimal amount, int month, const MonthRate& rate) {
  // With no rate or a rate of 0 the dollars are 0. Example: 1000 at 5.25 gives 190.476..., cut to
  // 190.47.
  Decimal r = rate ? rate(month) : Decimal(0);
  if (r == Decimal(0)) return Decimal(0);
  return (amount / r).trunc(2);
}

void totals(Matrix& m) {
  for (int col = 2; col <= 3; ++col) {
    Decimal sum(0);
    for (int row = 1; row <= 12; ++row) {
      auto v = m.number(row, col);
      if (!v) {
        // A month that does not read back stops the sum, leaving that column's total and any later
        // one as they were. Only the first message is kept.
        if (m.refused.empty()) m.refused = PICTURE_TOO_LARGE(kAmount);
        return;
      }
      sum += *v;
    }
    // A total too large for its cell is refused by set_number, which sets refused.
    m.set_number(kMonthlyTotalRow, col, sum);
  }
}

// Both windows: the months and their total, the month's name first.
Matrix twelve_months(std::vector<std::string> headings) {
  Matrix m;
  m.headings = std::move(headings);
  m.pictures = {"@s10", std::string(kAmount), std::string(kAmount)};
  // The month names are padded to 10 characters to match the "@s10" picture of the first column.
  for (int month = 1; month <= 12; ++month) m.rows.push_back({PADR(NOME_MES(month), 10), "", ""});
  m.rows.push_back({PADR("Total", 10), "", ""});
  return m;
}

std::string total_row_refusal(int row) {
  return row == kMonthlyTotalRow ? "Não é permitido inserir valor nesse campo."_cp.str() : std::string();
}

void employer_recompute(Matrix& m, int row) {
  // Only a month's row derives its employer part; the totals are summed for any row.
  if (row >= 1 && row <= 12)
    if (auto gps = m.number(row, 2)) m.set_number(row, 3, employer_part(*gps));
  totals(m);
}

}  // namespace

Matrix monthly_matrix(const std::array<Decimal, 12>& amounts, const MonthRate& rate) {
  Matrix m = twelve_months({" Mês "_cp.str(), "  REAL  ", "  DOLAR  "});
  for (int month = 1; month <= 12; ++month) {
    Decimal a = amounts[static_cast<std::size_t>(month - 1)];
    m.set_number(month, 2, a);
    m.set_number(month, 3, in_dollars(a, month, rate));
  }
  totals(m);
  return m;
}

void monthly_recompute(Matrix& m, int row, int col, const MonthRate& rate) {
  // Only an edit of the reais column rederives that month's dollars; an edit of column 3 only
  // resums the totals.
  if (col == 2 && row >= 1 && row <= 12)
    if (auto amount = m.number(row, 2)) m.set_number(row, 3, in_dollars(*amount, row, rate));
  totals(m);
}

MatrixDescriptor monthly_descriptor(MonthRate rate, Decimal current) {
  MatrixDescriptor d;
  d.code = 7;
  d.title = "Valores Mensais - Alt B busca valor";
  d.window = {4, 11, 20, 51};
  d.frame = 2;
  d.frozen = 1;
  d.calculator = true;
  d.refuse = [](const Matrix&, int row, int) { return total_row_refusal(row); };
  // Dollars typed set the reais first; monthly_recompute with col 3 then leaves the dollars as
  // typed. Example: 100 dollars at rate 5 gives 500.00.
  d.recompute = [rate](Matrix& m, int row, int col) {
    // Dollars typed for a month give its reais at the month's rate.
    if (col == 3 && row >= 1 && row <= 12)
      if (auto dollars = m.number(row, 3); dollars && rate && rate(row) != Decimal(0))
        m.set_number(row, 2, (*dollars * rate(row)).trunc(2));
    monthly_recompute(m, row, col, rate);
  };
  d.key_actions[key::Alt('B')] = [rate, current](Matrix& m, int row, int col) {
    // Alt-B works only on a month's row and in one of the two amount columns.
    if (row < 1 || row > 12) return;
    if (col == 2) m.set_number(row, 2, current);
    else if (col == 3) m.set_number(row, 3, in_dollars(current, row, rate));
    else return;
    monthly_recompute(m, row, col, rate);
  };
  return d;
}

// Example: a GPS of 200 gives 200 / 0.20 = 1000, times 0.12 = 120.00.
Decimal employer_part(Decimal gps) { return (gps / Decimal::val("0.20") * Decimal::val("0.12")).trunc(2); }

Matrix employer_matrix(const std::array<Decimal, 12>& gps) {
  Matrix m = twelve_months({" Mês "_cp.str(), "   GPS  ", " Patronal"});
  for (int month = 1; month <= 12; ++month) {
    Decimal a = gps[static_cast<std::size_t>(month - 1)];
    m.set_number(month, 2, a);
    m.set_number(month, 3, employer_part(a));
  }
  totals(m);
  return m;
}

MatrixDescriptor employer_descriptor(Decimal current) {
  // Built from the monthly list with no rate; the refusal, the recomputation and Alt-B are
  // replaced so only the GPS column takes values.
  MatrixDescriptor d = monthly_descriptor({}, current);
  d.refuse = [](const Matrix&, int row, int col) {
    if (col == 3 && row != kMonthlyTotalRow) return "Digite o valor na outra coluna GPS"_cp.str();
    return total_row_refusal(row);
  };
  d.recompute = [](Matrix& m, int row, int) { employer_recompute(m, row); };
  d.key_actions[key::Alt('B')] = [current](Matrix& m, int row, int col) {
    if (row < 1 || row > 12 || col != 2) return;
    m.set_number(row, 2, current);
    employer_recompute(m, row);
  };
  return d;
}

}  // namespace tx::items
