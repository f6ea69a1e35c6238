/*
 * Writes one value, stored in the bytes of a source field, into the same-named field of the
 * current record of a work area laid out differently. carry_field finds the target by name and
 * copies the bytes unchanged when type, width and decimals all match. Otherwise it picks a case
 * from the pair of type codes, trims blanks, and reads the value with trimmed, date_of and
 * logical_of. A value it cannot read as the target kind is written as empty raw bytes, which
 * leaves the field blank.
 */
#include "storage/field_convert.hpp"

#include "base/date.hpp"
#include "base/decimal.hpp"

namespace tx::storage {

namespace {

// Strips only spaces, not tabs. The result is a view into the caller's buffer.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

Date date_of(std::string_view text) {
  text = trimmed(text);
  // Two forms are accepted after trimming: exactly eight digits, read by STOD as yyyymmdd, or ten
  // characters read by CTOD. Anything else gives the empty Date.
  if (text.size() == 8 && text.find_first_not_of("0123456789") == std::string_view::npos) return STOD(text);
  // Only the slashes at positions 2 and 5 are checked here. Whether the other characters are
  // digits is left to CTOD.
  if (text.size() == 10 && text[2] == '/' && text[5] == '/') return CTOD(text);
  return {};
}

// -1 not a logical, 0 false, 1 true.
int logical_of(std::string_view text) {
  text = trimmed(text);
  // Exactly one character must remain after trimming, so a longer word such as "SIM" gives -1 and
  // the target is left blank.
  if (text.size() != 1) return -1;
  switch (text[0]) {
    case 'S': case 's': case 'T': case 't': case 'Y': case 'y': return 1;
    case 'N': case 'n': case 'F': case 'f': return 0;
    default: return -1;
  }
}

}  // namespace

DbfStatus carry_field(WorkArea& dst, const FieldDef& to, const FieldDef& from, std::string_view raw) {
  int j = dst.table().field_index(to.name);
  // A field missing from the destination layout is skipped with success, so a dropped column
  // carries nothing and stops nothing.
  if (j < 0) return DbfStatus::ok();
  if (to.type == from.type && to.len == from.len && to.dec == from.dec) return dst.replace_raw(j, raw);
  // Builds the source code followed by the target code; for example, N into C gives "NC". The view
  // takes only the two letters, not the trailing zero.
  const char pair[] = {from.type, to.type, 0};
  const std::string_view kinds(pair, 2);
  std::string_view value = trimmed(raw);
  if (kinds == "CC") return dst.replace_raw(j, raw);
  if (kinds == "NN" || kinds == "CN") {
    // Empty text is not parsed. Empty or unparsable input blanks the field. A parsed number goes
    // through replace_number, which fits it to the new width and decimals.
    std::optional<Decimal> n = value.empty() ? std::nullopt : Decimal::parse(value);
    return n ? dst.replace_number(to.name, *n) : dst.replace_raw(j, "");
  }
  if (kinds == "NC") {
    // The trimmed text must fit the text width and parse as a number. For example, "1234.50" (7
    // characters) into a C5 field is left blank rather than cut.
    if (value.size() > static_cast<std::size_t>(to.len) || !Decimal::parse(value)) return dst.replace_raw(j, "");
    return dst.replace_text(to.name, value);
  }
  if (kinds == "DC") {
    // Reads the untrimmed raw bytes as yyyymmdd. A target of 10 or more characters gets the DTOC
    // form; a narrower one gets the eight-character DTOS form.
    Date d = STOD(raw);
    if (d.empty()) return dst.replace_raw(j, "");
    return dst.replace_text(to.name, to.len >= 10 ? DTOC(d) : DTOS(d));
  }
  if (kinds == "CD") return dst.replace_date(to.name, date_of(value));
  if (kinds == "LC" || kinds == "CL") {
    int v = logical_of(value);
    if (v < 0) return dst.replace_raw(j, "");
    return kinds == "LC" ? dst.replace_text(to.name, v ? "S" : "N") : dst.replace_logical(to.name, v == 1);
  }
  // Every other pair, for example D into N or anything involving memos, leaves the target blank.
  return dst.replace_raw(j, "");
}

}  // namespace tx::storage
