/*
 * Formats numbers, text, dates and logicals through pictures, and reads formatted numbers back.
 * parse_picture splits a picture into function flags after "@" and a template, and every TRANSFORM
 * form and PICTURE_WIDTH start from it. Numbers with a template are built by number_with_template,
 * which fills digit slots right to left and puts the sign in the first free slot; without a
 * template, STR does the formatting. PICTURE_READ reverses number formatting with the same
 * separator choice. PICTURE_FIT and PICTURE_TOO_LARGE combine it with TRANSFORM to test a value or
 * describe a template's maximum.
 */
#include "base/picture.hpp"

#include <cctype>

#include "base/xbase.hpp"

namespace tx {

namespace {

// Function letters accepted after "@". Parsing stops at the first other character, which then
// starts the template.
constexpr std::string_view kFunctionLetters = "EZR!KDSBCX(";

bool is_digit_slot(char c) { return c == '9' || c == '#'; }
bool is_text_slot(char c) {
  return c == '9' || c == '#' || c == 'A' || c == 'N' || c == 'X' || c == 'L' || c == 'Y' || c == '!';
}
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The value's own decimals (trailing zeros dropped), for a number shown
// without template or field size.
int own_decimals(Decimal v) {
  // For a text such as "1.2500", the last non-zero byte is at 3 and the point at 1, giving 2
  // decimals. For "10.0000" the last non-zero byte is the point itself, giving 0.
  std::string t = v.str(Decimal::kScale);
  std::size_t dot = t.find('.');
  std::size_t last = t.find_last_not_of('0');
  return last <= dot ? 0 : static_cast<int>(last - dot);
}

std::string swap_separators(std::string s) {
  for (char& c : s) {
    if (c == '.') c = ',';
    else if (c == ',') c = '.';
  }
  return s;
}

// Layout of a numeric template: where its decimal point is and how many
// digit positions stand on each side.
struct NumLayout {
  std::size_t point = std::string::npos;  // index of the decimal point
  // int_slots counts the '9' and '#' slots before the point, or all of them when there is no
  // point; dec_slots counts those after it.
  int int_slots = 0, dec_slots = 0;
};

NumLayout layout_of(std::string_view t) {
  NumLayout l;
  l.point = t.find('.');
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (!is_digit_slot(t[i])) continue;
    if (l.point == std::string::npos || i < l.point) ++l.int_slots;
    else ++l.dec_slots;
  }
  return l;
}

std::string number_with_template(Decimal v, const Picture& p) {
  const std::string& t = p.tmpl;
  NumLayout l = layout_of(t);
  // Rounding to the template's decimals comes first, so @Z also blanks a value that only rounds to
  // zero.
  Decimal r = v.round(l.dec_slots);
  if (p.blank_zero && r.is_zero()) return std::string(t.size(), ' ');

  bool neg = r.negative();
  std::string plain = r.abs().str(l.dec_slots);  // "1234.50"
  std::string ip = plain.substr(0, plain.find('.'));
  std::string fp = l.dec_slots > 0 ? plain.substr(plain.find('.') + 1) : std::string();
  // Example: 0.5 under ".99" shows ".50" rather than asking for an integer slot.
  if (ip == "0" && l.int_slots == 0) ip.clear();  // ".99" shows no integer digit
  const char dec_ch = p.euro ? ',' : '.';
  const char sep_ch = p.euro ? '.' : ',';

  // Template bytes that are not slots, commas or the point are copied unchanged as literals.
  std::string out(t);
  const std::size_t int_end = l.point == std::string::npos ? t.size() : l.point;
  // The minus needs a slot of its own. -1234.5 in "999,999.99" needs 5 of 6 integer slots and
  // fits, while 1234567 needs 7 and shows "***,***.**".
  const int need = static_cast<int>(ip.size()) + (neg ? 1 : 0);
  if (need > l.int_slots) {
    // Does not fit: every digit position becomes an asterisk.
    for (std::size_t i = 0; i < t.size(); ++i) {
      if (is_digit_slot(t[i])) out[i] = '*';
      else if (i == l.point) out[i] = dec_ch;
      else if (t[i] == ',' && i < int_end) out[i] = sep_ch;
    }
    return out;
  }

  // Integer part, right to left.
  std::size_t left = ip.size();  // digits still to place
  bool sign_done = !neg;
  // Trace -1234.5 in "999,999.99" from index 6 leftward. The slots take 4, 3 and 2, and the comma
  // stays a separator because digits remain. Index 2 takes 1, the next slot gets '-', and the rest
  // are blank: " -1,234.50". A comma with no digits left to place takes the sign or a blank, like
  // a slot.
  for (std::size_t k = int_end; k-- > 0;) {
    char c = t[k];
    if (is_digit_slot(c)) {
      if (left > 0) out[k] = ip[--left];
      else if (!sign_done) { out[k] = '-'; sign_done = true; }
      else out[k] = ' ';
    } else if (c == ',') {
      if (left > 0) out[k] = sep_ch;
      else if (!sign_done) { out[k] = '-'; sign_done = true; }
      else out[k] = ' ';
    }
  }
  if (l.point != std::string::npos) {
    out[l.point] = dec_ch;
    std::size_t next = 0;
    for (std::size_t k = l.point + 1; k < t.size(); ++k)
      if (is_digit_slot(t[k])) out[k] = fp[next++];
  }
  return out;
}

}  // namespace

Picture parse_picture(std::string_view pic) {
  Picture p;
  // A picture without a leading "@" is all template, with no function flags.
  if (pic.empty() || pic[0] != '@') {
    p.tmpl = std::string(pic);
    return p;
  }
  std::size_t i = 1;
  while (i < pic.size()) {
    char c = upper_char(pic[i]);
    // Letters are upper-cased first, so "@e" acts as "@E". A blank ends the letters and is
    // consumed: "@E 999.99" sets euro and leaves "999.99". "@S20" takes the digits after S as the
    // scroll width.
    if (c == ' ') { ++i; break; }
    if (kFunctionLetters.find(c) == std::string_view::npos) break;
    ++i;
    switch (c) {
      case 'E': p.euro = true; break;
      case 'Z': p.blank_zero = true; break;
      case 'R': p.insert = true; break;
      case '!': p.upper = true; break;
      case 'K': p.clear_first = true; break;
      case 'D': p.date = true; break;
      case 'S': {
        int n = 0;
        while (i < pic.size() && is_digit(pic[i])) n = n * 10 + (pic[i++] - '0');
        p.scroll = n;
        break;
      }
      default: break;  // B C X (: accepted, no effect on display here
    }
  }
  p.tmpl = std::string(pic.substr(i));
  return p;
}

std::string TRANSFORM(Decimal v, std::string_view picture) {
  // Without width and decimals, the number is formatted 10 wide with just the decimals it carries.
  return TRANSFORM(v, picture, 10, own_decimals(v));
}

std::string TRANSFORM(Decimal v, std::string_view picture, int width, int dec) {
  Picture p = parse_picture(picture);
  // A template decides the layout by itself; width and dec matter only without one.
  if (!p.tmpl.empty()) return number_with_template(v, p);
  if (p.blank_zero && v.round(dec).is_zero()) return std::string(static_cast<std::size_t>(width), ' ');
  std::string s = STR(v, width, dec);
  return p.euro ? swap_separators(s) : s;
}

std::string TRANSFORM_TEXT(std::string_view text, std::string_view picture) {
  Picture p = parse_picture(picture);
  std::string out;
  if (p.tmpl.empty()) {
    out = std::string(text);
  } else {
    std::size_t next = 0;
    // Trace "99.999" on "12345": without @R the point takes the place of "3", giving "12.45 ".
    // With @R it is inserted, giving "12.345".
    for (char c : p.tmpl) {
      if (is_text_slot(c)) {
        char b = next < text.size() ? text[next] : ' ';
        ++next;
        out += c == '!' ? upper_char(b) : b;
      } else {
        out += c;
        if (!p.insert) ++next;  // the literal stands in the byte's place
      }
    }
  }
  // Upper-casing, the scroll width through PADR and @Z blanking apply after the template, in that
  // order, so @Z blanks the full output width.
  if (p.upper) out = UPPER(out);
  if (p.scroll > 0) out = PADR(out, p.scroll);
  if (p.blank_zero && EMPTY(text)) out = std::string(out.size(), ' ');
  return out;
}

std::string TRANSFORM(Date d, std::string_view picture) {
  Picture p = parse_picture(picture);
  // Only @Z is honoured for dates; any template is ignored and DTOC gives the text.
  if (p.blank_zero && d.empty()) return std::string(10, ' ');
  return DTOC(d);
}

std::string TRANSFORM_LOGICAL(bool v, std::string_view picture) {
  Picture p = parse_picture(picture);
  // A template starting with Y in either case shows Y or N; anything else shows T or F.
  if (!p.tmpl.empty() && upper_char(p.tmpl[0]) == 'Y') return v ? "Y" : "N";
  return v ? "T" : "F";
}

int PICTURE_WIDTH(std::string_view picture, ValueKind kind, int value_width) {
  Picture p = parse_picture(picture);
  switch (kind) {
    case ValueKind::Number:
      if (!p.tmpl.empty()) return static_cast<int>(p.tmpl.size());
      // 10 matches the width TRANSFORM uses when it is given none.
      return value_width > 0 ? value_width : 10;
    case ValueKind::Text:
      // A scroll width wins over the template for text, matching the final padding in
      // TRANSFORM_TEXT.
      if (p.scroll > 0) return p.scroll;
      if (!p.tmpl.empty()) return static_cast<int>(p.tmpl.size());
      return value_width;
    case ValueKind::Date:
      return 10;
    case ValueKind::Logical:
      return 1;
  }
  return 0;
}

PictureRead PICTURE_READ(std::string_view text, std::string_view picture) {
  Picture p = parse_picture(picture);
  // Separators follow @E exactly as TRANSFORM chose them, so its own output reads back: "1.234,50"
  // under "@E 999.999,99" collects "1234.50".
  const char dec_ch = p.euro ? ',' : '.';
  const char sep_ch = p.euro ? '.' : ',';
  std::string num;
  bool stars = false, neg = false, point = false, digits = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (is_digit(c)) { num += c; digits = true; continue; }
    if (c == ' ') continue;
    if (c == '*') { stars = true; continue; }
    if (c == dec_ch && !point) { num += '.'; point = true; continue; }
    // Group separators are skipped only before the decimal point. One after it, or a second
    // decimal point, falls through and is refused.
    if (c == sep_ch && !point) continue;
    // A "-" standing where the template has its own "-" is that literal.
    const bool literal_here = text.size() == p.tmpl.size() && p.tmpl[i] == c;
    // A sign counts only before any digit, only once, and only when a digit or asterisk follows
    // after blanks, so "- 12.50" reads as -12.5.
    if ((c == '-' || c == '+') && !digits && !neg && !literal_here) {
      std::size_t j = i + 1;
      while (j < text.size() && text[j] == ' ') ++j;
      if (j < text.size() && (is_digit(text[j]) || text[j] == '*')) { neg = c == '-'; continue; }
    }
    // Any other byte the template holds, apart from digit slots and separators, is taken as one of
    // its literals and skipped.
    if (!is_digit_slot(c) && c != '.' && c != ',' && p.tmpl.find(c) != std::string::npos)
      continue;  // a literal of the template
    return {ReadStatus::Invalid, Decimal()};
  }
  // Asterisks win over digits: an overflowed field reads as Overflow even when some digits show.
  if (stars) return {ReadStatus::Overflow, Decimal()};
  if (!digits) return {ReadStatus::Blank, Decimal()};
  auto v = Decimal::parse(num);
  if (!v) return {ReadStatus::Invalid, Decimal()};
  return {ReadStatus::Value, neg ? -*v : *v};
}

std::optional<Decimal> PICTURE_VALUE(std::string_view text, std::string_view picture) {
  PictureRead r = PICTURE_READ(text, picture);
  if (!r.ok()) return std::nullopt;
  return r.value;
}

std::optional<std::string> PICTURE_FIT(Decimal v, std::string_view picture) {
  std::string text = TRANSFORM(v, picture);
  // The text is kept only when reading it back reports ok(). An overflowed value's asterisks read
  // as Overflow.
  if (!PICTURE_READ(text, picture).ok()) return std::nullopt;
  return text;
}

std::string PICTURE_TOO_LARGE(std::string_view picture) {
  // The largest value of the picture: every digit position a 9.
  const Picture p = parse_picture(picture);
  std::string digits;
  // Each '9' or '#' contributes a 9 and the point is kept, while commas drop out. So "999,999.99"
  // gives "999999.99", shown under @E as "999.999,99" once leading blanks are trimmed.
  for (char c : p.tmpl)
    if (c == '9' || c == '#' || c == '.') digits += c == '#' ? '9' : c;
  // A template without digit positions leaves nothing to parse; a failed parse falls back to
  // Decimal().
  const Decimal largest = Decimal::parse(digits).value_or(Decimal());
  std::string shown = TRANSFORM(largest, std::string("@E ") + p.tmpl);
  shown.erase(0, shown.find_first_not_of(' '));
  return "Valor grande demais para a célula: o máximo é "_cp.str() + shown + ".";
}

}  // namespace tx
