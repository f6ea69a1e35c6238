#include "tax/sheet_cell.hpp"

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

std::optional<std::string> texto_celula(Decimal v, std::string_view picture) { return PICTURE_FIT(v, picture); }

std::optional<Decimal> guarda_celula(Decimal v, std::string_view picture) {
  return LimiteCelula(picture).guarda(v);
}

std::optional<Decimal> le_celula(std::string_view text, std::string_view picture) {
  return PICTURE_VALUE(text, picture);
}

std::string mensagem_estouro(std::string_view picture) { return PICTURE_TOO_LARGE(picture); }

}  // namespace tx::tax
