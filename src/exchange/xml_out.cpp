/*
 * Builds the declaration file's text by appending to a string the caller owns, through XmlOut, and
 * turns tables of fields into attributes. A Scope answers a name from its own values, then its
 * row, then its parent, and at the root from the declaration record. It converts whatever Value it
 * finds to text, number, date or flag on request. encode() picks a field's text by its encoding,
 * after its `when` test. write_fields() decides for each field whether the attribute is trimmed or
 * kept, and element_ends() and element_closes() wrap the fields in one element.
 */
#include "exchange/xml_out.hpp"

#include "base/xbase.hpp"
#include "exchange/values.hpp"

namespace tx::exchange {

XmlOut& XmlOut::open(std::string_view name) {
  out_ += '<';
  out_ += name;
  return *this;
}

// Only leading and trailing blanks go, through trim(). A value of blanks alone is written as
// name="".
XmlOut& XmlOut::attr(std::string_view name, std::string_view value) { return attr_kept(name, trim(value)); }

// The value goes between double quotes with no escaping, so it must already be free of quotes, "&"
// and "<".
XmlOut& XmlOut::attr_kept(std::string_view name, std::string_view value) {
  out_ += ' ';
  out_ += name;
  out_ += "=\"";
  out_ += value;
  out_ += '"';
  return *this;
}

XmlOut& XmlOut::close() {
  out_ += '>';
  return *this;
}

XmlOut& XmlOut::end() {
  out_ += "/>";
  return *this;
}

XmlOut& XmlOut::end_tag(std::string_view name) {
  out_ += "</";
  out_ += name;
  out_ += '>';
  return *this;
}

XmlOut& XmlOut::raw(std::string_view text) {
  out_ += text;
  return *this;
}

// ---- Scope -------------------------------------------------------------------

Value Scope::get(std::string_view name) const {
  // Only the root scope is built with a record, and only the root has no parent, so the record is
  // asked last and only when it has the name. A name found nowhere gives a default-constructed
  // Value.
  if (auto it = vars_.find(name); it != vars_.end()) return it->second;
  if (row_)
    if (const Value* v = row_->find(name)) return *v;
  if (parent_) return parent_->get(name);
  if (rec_ && rec_->has(name)) {
    screen::GetValue g = rec_->value(name);
    // Each GetValue alternative is converted to Value by the lambda.
    return std::visit([](auto&& x) -> Value { return x; }, g);
  }
  return {};
}

std::string Scope::text(std::string_view name) const {
  Value v = get(name);
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  // A number becomes whole-number text: STR with width 20 and no decimals, blanks trimmed, so 12
  // gives "12".
  if (auto* d = std::get_if<Decimal>(&v)) return ALLTRIM(STR(*d, 20, 0));
  if (auto* t = std::get_if<Date>(&v)) return DTOC(*t);
  if (auto* b = std::get_if<bool>(&v)) return *b ? "T" : "F";
  return {};
}

Decimal Scope::number(std::string_view name) const {
  Value v = get(name);
  if (auto* d = std::get_if<Decimal>(&v)) return *d;
  // A text is read with Decimal::val. A logical gives 1 or 0. A date gives zero.
  if (auto* s = std::get_if<std::string>(&v)) return Decimal::val(*s);
  if (auto* b = std::get_if<bool>(&v)) return Decimal(*b ? 1 : 0);
  return {};
}

Date Scope::date(std::string_view name) const {
  Value v = get(name);
  if (auto* t = std::get_if<Date>(&v)) return *t;
  if (auto* s = std::get_if<std::string>(&v)) return CTOD(*s);
  return {};
}

bool Scope::flag(std::string_view name) const {
  Value v = get(name);
  if (auto* b = std::get_if<bool>(&v)) return *b;
  // A text holds only when, trimmed, it is exactly "S". " S " holds; "s" and "N" do not.
  if (auto* s = std::get_if<std::string>(&v)) return trim(*s) == "S";
  return false;
}

// ---- fields ------------------------------------------------------------------

namespace {

// A sum of names: "A+B-C".
Decimal sum_of(const Scope& s, std::string_view src) {
  // Trace for "A+B-C": at '+', A is added with sign +1 and the sign stays +; at '-', B is added
  // and the sign turns -1; at the end, C is subtracted. A leading '-' leaves an empty name, which
  // is skipped, and negates the first name. An empty src gives zero.
  Decimal total;
  int sign = 1;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= src.size(); ++i) {
    if (i == src.size() || src[i] == '+' || src[i] == '-') {
      std::string_view name = src.substr(start, i - start);
      if (!name.empty()) total += sign > 0 ? s.number(name) : -s.number(name);
      if (i < src.size()) sign = src[i] == '+' ? 1 : -1;
      start = i + 1;
    }
  }
  return total;
}

bool holds(const Scope& s, std::string_view when) {
  if (when.empty()) return true;
  if (when[0] == '!') return !s.flag(when.substr(1));
  if (when[0] == '?') return s.flag(when.substr(1));
  return s.flag(when);
}

}  // namespace

std::string encode(const Scope& s, const Field& f) {
  // A failed condition returns `otherwise` untouched, before any encoding.
  if (!holds(s, f.when)) return std::string(f.otherwise);
  auto cut = [&](std::string t) { return f.len > 0 ? LEFT(t, f.len) : t; };
  switch (f.enc) {
    case Enc::Money: return money(sum_of(s, f.src));
    case Enc::Count: return count(sum_of(s, f.src));
    case Enc::Decimal1: return decimal1(sum_of(s, f.src));
    case Enc::Whole: return whole(sum_of(s, f.src));
    case Enc::Ratio: return ratio(sum_of(s, f.src));
    // The text is cut to len before folding. CONVCAR keeps one byte per byte, so len counts source
    // bytes.
    case Enc::Text: return CONVCAR(cut(s.text(f.src)));
    case Enc::Raw: return cut(s.text(f.src));
    case Enc::Month2: return month2(s.text(f.src));
    // Trimmed before masking, so leading blanks do not shift the digits into the wrong groups.
    case Enc::Cpf: return cpf_mask(trim(s.text(f.src)));
    case Enc::Date:
    // Date and DateKept encode alike; write_fields alone decides whether the result is trimmed.
    case Enc::DateKept: return date_text(s.date(f.src));
    case Enc::Literal: return std::string(f.src);
    case Enc::Kept: return s.text(f.src);
    case Enc::Flag10: return s.flag(f.src) ? "1" : "0";
  }
  return {};
}

void write_fields(XmlOut& x, const Scope& s, std::span<const Field> fields) {
  for (const Field& f : fields) {
    // A "?" field whose flag fails writes no attribute at all. Any other failed condition writes
    // `otherwise`.
    if (!f.when.empty() && f.when[0] == '?' && !holds(s, f.when)) continue;
    // A kept encoding is written untrimmed only when its condition holds. An `otherwise` text goes
    // through attr() and is trimmed.
    const bool as_given = f.enc == Enc::DateKept || f.enc == Enc::Literal || f.enc == Enc::Kept;
    if (as_given && holds(s, f.when)) x.attr_kept(f.name, encode(s, f));
    else x.attr(f.name, encode(s, f));
  }
}

void element_ends(XmlOut& x, std::string_view name, const Scope& s, std::span<const Field> fields) {
  x.open(name);
  write_fields(x, s, fields);
  x.end();
}

void element_closes(XmlOut& x, std::string_view name, const Scope& s, std::span<const Field> fields) {
  x.open(name);
  write_fields(x, s, fields);
  x.close();
}

}  // namespace tx::exchange
