#include "tax/sheet_cell.hpp"

#include "base/codepage.hpp"
#include "base/picture.hpp"

namespace tx::tax {

std::optional<std::string> texto_celula(Decimal v, std::string_view picture) {
  std::string text = TRANSFORM(v, picture);
  if (!PICTURE_READ(text, picture).ok()) return std::nullopt;
  return text;
}

std::optional<Decimal> guarda_celula(Decimal v, std::string_view picture) {
  auto text = texto_celula(v, picture);
  if (!text) return std::nullopt;
  return le_celula(*text, picture);
}

std::optional<Decimal> le_celula(std::string_view text, std::string_view picture) {
  return PICTURE_VALUE(text, picture);
}

std::string mensagem_estouro(std::string_view picture) {
  // The largest value of the picture: every digit position a 9.
  const Picture p = parse_picture(picture);
  std::string digits;
  for (char c : p.tmpl)
    if (c == '9' || c == '#' || c == '.') digits += c == '#' ? '9' : c;
  const Decimal maximo = Decimal::parse(digits).value_or(Decimal());
  std::string shown = TRANSFORM(maximo, std::string("@E ") + p.tmpl);
  shown.erase(0, shown.find_first_not_of(' '));
  return "Valor grande demais para a célula: o máximo é "_cp.str() + shown + ".";
}

}  // namespace tx::tax
