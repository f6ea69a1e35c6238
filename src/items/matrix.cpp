// Matrix cells as text and as numbers.
#include "items/matrix.hpp"

#include "base/helpers.hpp"
#include "base/picture.hpp"

namespace tx::items {

namespace {
// Cells outside the matrix are returned as a reference to this one empty string.
const std::string kNone;
}

// Rows and columns count from 1; a column past the end of its own row reads as empty, even if
// other rows are longer.
const std::string& Matrix::at(int row, int col) const {
  if (row < 1 || row > row_count()) return kNone;
  const auto& r = rows[static_cast<std::size_t>(row - 1)];
  if (col < 1 || col > static_cast<int>(r.size())) return kNone;
  return r[static_cast<std::size_t>(col - 1)];
}

// Rows are never added here, only columns: set(2, 5, t) on a row of 3 cells resizes it to 5,
// leaving cell 4 empty.
void Matrix::set(int row, int col, std::string text) {
  if (row < 1 || row > row_count() || col < 1) return;
  auto& r = rows[static_cast<std::size_t>(row - 1)];
  if (static_cast<int>(r.size()) < col) r.resize(static_cast<std::size_t>(col));
  r[static_cast<std::size_t>(col - 1)] = std::move(text);
}

namespace {
std::string picture_of(const Matrix& m, int col) {
  return col >= 1 && col <= static_cast<int>(m.pictures.size()) ? m.pictures[static_cast<std::size_t>(col - 1)] : "";
}
}  // namespace

// Numeric means the picture's template has a 9 or # and does not scroll.
bool Matrix::numeric(int col) const {
  Picture p = parse_picture(picture_of(*this, col));
  return !p.tmpl.empty() && p.tmpl.find_first_of("9#") != std::string::npos && p.scroll == 0;
}

// For a text column, '*' in the cell gives no value rather than a number.
std::optional<Decimal> Matrix::number(int row, int col) const {
  const std::string& t = at(row, col);
  if (numeric(col)) return PICTURE_VALUE(t, picture_of(*this, col));
  if (t.find('*') != std::string::npos) return std::nullopt;
  return CAR_TO_VAL(t);
}

// Only the first refusal's message is kept in `refused`; the cell stays as it was and false is
// returned.
bool Matrix::set_number(int row, int col, Decimal v) {
  const std::string pic = picture_of(*this, col);
  auto text = PICTURE_FIT(v, pic);
  if (!text) {
    if (refused.empty()) refused = PICTURE_TOO_LARGE(pic);
    return false;
  }
  set(row, col, std::move(*text));
  return true;
}

}  // namespace tx::items
