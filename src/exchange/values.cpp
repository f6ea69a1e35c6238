#include "exchange/values.hpp"

#include <array>

#include "base/codepage.hpp"

namespace tx::exchange {

namespace {

// Digits of |v| rounded to `dec` places, with "." every three integer digits
// when `group`, and `point` before the decimals.
std::string grouped(Decimal v, int dec, bool group, char point) {
  Decimal r = v.round(dec);
  bool neg = r.negative();
  std::string plain = r.abs().str(dec);  // "1234.50"
  std::string ip = dec > 0 ? plain.substr(0, plain.find('.')) : plain;
  std::string out;
  for (std::size_t i = 0; i < ip.size(); ++i) {
    if (group && i > 0 && (ip.size() - i) % 3 == 0) out += '.';
    out += ip[i];
  }
  if (dec > 0) {
    out += point;
    out += plain.substr(plain.find('.') + 1);
  }
  return neg ? "-" + out : out;
}

// The letter without its accent of each Unicode character from U+00C0 to
// U+00FF; a blank for the two signs among them (× is written "x" below).
constexpr std::string_view kLatinLetters =
    "AAAAAAACEEEEIIIIDNOOOOO OUUUUYTs"
    "aaaaaaaceeeeiiiidnooooo ouuuuyty";

constexpr char fold_of(unsigned char b) {
  // ASCII: printable kept, save the characters XML would need escaped and
  // the ones the official program does not take.
  if (b < 0x80) {
    switch (b) {
      case '&': return 'e';
      case '<': case '>': case '_': return '-';
      case '"': case '\'': case '#': return ' ';
      default: return b >= 0x20 && b < 0x7F ? static_cast<char>(b) : ' ';
    }
  }
  char32_t u = cp850_to_unicode(b);
  if (u >= 0xC0 && u <= 0xFF) {
    if (u == 0xD7) return 'x';
    return kLatinLetters[u - 0xC0];
  }
  switch (u) {
    case 0xAA: return 'a';   // ª
    case 0xBA: return 'o';   // º
    case 0x131: return 'i';  // dotless i
    case 0x192: return 'f';  // ƒ
    case 0xB2: return '2';
    case 0xB3: return '3';
    case 0xA3: return 'L';   // £
    default: return ' ';
  }
}

constexpr std::array<char, 256> make_fold() {
  std::array<char, 256> t{};
  for (int b = 0; b < 256; ++b) t[b] = fold_of(static_cast<unsigned char>(b));
  return t;
}

constexpr std::array<char, 256> kFold = make_fold();

}  // namespace

std::string money(Decimal v) { return grouped(v, 2, true, ','); }

std::string count(Decimal v) { return grouped(v, 0, true, ','); }

std::string decimal1(Decimal v) { return v.round(1).is_zero() ? "0" : grouped(v, 1, true, ','); }

std::string whole(Decimal v) { return grouped(v, 0, false, ','); }

std::string ratio(Decimal v) { return v.round(6).is_zero() ? "" : grouped(v, 6, false, ','); }

std::string month2(std::string_view text) {
  std::string t = trim(text);
  Decimal n = Decimal::val(t);
  if (n < Decimal(10)) return n <= Decimal() ? "00" : "0" + std::to_string(n.to_long());
  return t;
}

std::string cpf_mask(std::string_view text) {
  std::string d(text.substr(0, std::min<std::size_t>(text.size(), 11)));
  d.resize(11, ' ');
  return d.substr(0, 3) + "." + d.substr(3, 3) + "." + d.substr(6, 3) + "-" + d.substr(9, 2);
}

std::string date_text(Date d) { return DTOC(d); }

char fold_byte(unsigned char b) { return kFold[b]; }

std::string CONVCAR(std::string_view text) {
  std::string out(text.size(), ' ');
  for (std::size_t i = 0; i < text.size(); ++i) out[i] = kFold[static_cast<unsigned char>(text[i])];
  return out;
}

std::string SEMPONTO(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '.' || c == ',' || c == '/' || c == '\\' || c == ')' || c == '(') c = ' ';
  return out;
}

std::string digits_of(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c >= '0' && c <= '9') out += c;
  return out;
}

std::string trim(std::string_view text) {
  std::size_t b = text.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  std::size_t e = text.find_last_not_of(' ');
  return std::string(text.substr(b, e - b + 1));
}

}  // namespace tx::exchange
