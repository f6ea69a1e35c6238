#include "tax/sheet_cell.hpp"

#include "base/codepage.hpp"
#include "base/picture.hpp"

namespace tx::tax {

LimiteCelula::LimiteCelula(std::string_view picture) : picture_(picture) {
  // Digits of the template before and after its decimal point.
  std::string_view tmpl = picture;
  if (!tmpl.empty() && tmpl.front() == '@') {
    const auto blank = tmpl.find(' ');
    tmpl = blank == std::string_view::npos ? std::string_view() : tmpl.substr(blank + 1);
  }
  int inteiros = 0;
  bool fracao = false;
  for (char c : tmpl) {
    if (c == '.') fracao = true;
    else if (c == '9' || c == '#') ++(fracao ? decimais_ : inteiros);
  }
  // Two integer digits to spare: neither the rounding nor a minus sign can
  // reach the picture's width, so such a value fits and reads back rounded.
  if (inteiros >= 3 && inteiros <= 18) {
    long long folga = 1;
    for (int i = 2; i < inteiros; ++i) folga *= 10;
    folga_ = Decimal(folga);
  }
}

bool LimiteCelula::cabe(Decimal v) const {
  return v.abs() < folga_ || texto_celula(v, picture_).has_value();
}

std::optional<Decimal> LimiteCelula::guarda(Decimal v) const {
  if (v.abs() < folga_) return v.round(decimais_);
  auto text = texto_celula(v, picture_);
  if (!text) return std::nullopt;
  return le_celula(*text, picture_);
}

bool cabe_celula(Decimal v, std::string_view picture) { return LimiteCelula(picture).cabe(v); }

std::optional<std::string> texto_celula(Decimal v, std::string_view picture) {
  std::string text = TRANSFORM(v, picture);
  if (!PICTURE_READ(text, picture).ok()) return std::nullopt;
  return text;
}

std::optional<Decimal> guarda_celula(Decimal v, std::string_view picture) {
  return LimiteCelula(picture).guarda(v);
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
