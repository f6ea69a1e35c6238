// A cell of a monthly sheet (rural receipts and expenses, variable income,
// carnê-leão): every value is kept as the text of the cell's picture and read
// back from that text, so each computed value is rounded to the cent before
// the next step uses it. A value whose digits do not fit the picture is
// refused: its text would be asterisks, and asterisks are never read back
// as 0.
//
// Interface
//   texto_celula(v, pic)    the cell text of v; none when it does not fit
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
std::optional<Decimal> guarda_celula(Decimal v, std::string_view picture);
std::optional<Decimal> le_celula(std::string_view text, std::string_view picture);
std::string mensagem_estouro(std::string_view picture);

}  // namespace tx::tax
