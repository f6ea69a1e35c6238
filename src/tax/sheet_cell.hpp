// A cell of a monthly sheet (rural receipts and expenses, variable income,
// carnê-leão): every value is kept as the text of the cell's picture and read
// back from that text, so each computed value is rounded to the cent before
// the next step uses it. A value whose digits do not fit the picture is
// refused: its text would be asterisks, and asterisks are never read back
// as 0.
//
// Interface
//   texto_celula(v, pic)    the cell text of v; none when it does not fit
//   cabe_celula(v, pic)     whether v fits: the same answer as texto_celula,
//                           without building the text for values far from
//                           the picture's limit
//   LimiteCelula(pic)       the same check with the picture read once, for
//                           a whole sheet: cabe(v), guarda(v)
//   guarda_celula(v, pic)   v as the cell keeps it; none when it does not fit
//   le_celula(text, pic)    a cell text read back: blank -> 0; none for
//                           asterisks or for text that is not one number
//   mensagem_estouro(pic)   the operator's message refusing a value too
//                           large for a cell of that picture
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/decimal.hpp"

namespace tx::tax {

std::optional<std::string> texto_celula(Decimal v, std::string_view picture);
bool cabe_celula(Decimal v, std::string_view picture);

class LimiteCelula {
 public:
  explicit LimiteCelula(std::string_view picture);
  bool cabe(Decimal v) const;
  std::optional<Decimal> guarda(Decimal v) const;

 private:
  std::string_view picture_;
  Decimal folga_;     // values below this (in magnitude) surely fit
  int decimais_ = 0;
};
std::optional<Decimal> guarda_celula(Decimal v, std::string_view picture);
std::optional<Decimal> le_celula(std::string_view text, std::string_view picture);
std::string mensagem_estouro(std::string_view picture);

}  // namespace tx::tax
