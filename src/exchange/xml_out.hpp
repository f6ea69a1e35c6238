// The declaration file's writer: elements and attributes appended to one
// text in the exact form of the official program's files - no line break,
// one blank before each attribute, values between double quotes and
// trimmed of blanks - except the format's own fixed texts (Enc::Literal,
// Enc::Kept, Enc::DateKept), which are written as the format gives them,
// a single space included - "/>" closing an empty element, ">" a start tag.
//
// Values reach here already folded (values.hpp), so nothing is escaped: a
// text value is printable ASCII without quotes, "&" or "<".
//
// Fields: an attribute as data - its name, its encoding and where its value
// comes from - so each element of the file is a table that write_fields()
// reads against a Scope:
//   src        a name (a field of the current row, a value the writer set,
//              or the declaration record, looked up in that order), or a sum
//              "I13_03+I13_49" / difference "I13_23-I13_24" of names; for
//              Enc::Literal the text itself
//   when       a flag name (true when its text is "S" or it is a true
//              logical); "!NAME" for its negation; "?NAME": the attribute
//              is written only when the flag holds; empty: always
//   otherwise  the text written when `when` fails
//   len        only the first len characters of the value (0: all)
#pragma once

#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "exchange/export_data.hpp"

namespace tx::exchange {

class XmlOut {
 public:
  explicit XmlOut(std::string& out) : out_(out) {}
  XmlOut& open(std::string_view name);                            // "<name"
  XmlOut& attr(std::string_view name, std::string_view value);    // value trimmed
  XmlOut& attr_kept(std::string_view name, std::string_view value);  // as given
  XmlOut& close();                                                // ">"
  XmlOut& end();                                                  // "/>"
  XmlOut& end_tag(std::string_view name);                         // "</name>"
  XmlOut& raw(std::string_view text);
  std::string& text() { return out_; }

 private:
  std::string& out_;
};

// Where names are looked up: values set here, then the current row, then
// the enclosing scope, and at the top the declaration record.
class Scope {
 public:
  explicit Scope(const entry::DeclarationRecord& rec) : rec_(&rec) {}
  Scope(const Scope& parent, const Row* row) : parent_(&parent), row_(row) {}

  void set(std::string_view name, Value v) { vars_[std::string(name)] = std::move(v); }
  void set_row(const Row* row) { row_ = row; }
  Value get(std::string_view name) const;
  std::string text(std::string_view name) const;
  Decimal number(std::string_view name) const;
  Date date(std::string_view name) const;
  bool flag(std::string_view name) const;

 private:
  const Scope* parent_ = nullptr;
  const entry::DeclarationRecord* rec_ = nullptr;
  const Row* row_ = nullptr;
  std::map<std::string, Value, std::less<>> vars_;
};

enum class Enc {
  Money, Count, Decimal1, Whole, Ratio, Text, Raw, Month2, Cpf,
  Date,      // trimmed, as every value
  DateKept,  // "  /  /    " kept whole for an empty date
  Literal,   // the text itself, written as given (blanks kept)
  Kept,      // a text the writer set from the format's own texts (a single
             // space, " / / "), written as given; never a table's value
  Flag10,    // "1" when the flag holds, else "0"
};

struct Field {
  std::string_view name;
  Enc enc;
  std::string_view src;
  std::string_view when = {};
  std::string_view otherwise = {};
  int len = 0;
};

std::string encode(const Scope& s, const Field& f);
void write_fields(XmlOut& x, const Scope& s, std::span<const Field> fields);

// An element of fields: "<name" + fields + "/>" (ends) or ">" (closes).
void element_ends(XmlOut& x, std::string_view name, const Scope& s, std::span<const Field> fields);
void element_closes(XmlOut& x, std::string_view name, const Scope& s, std::span<const Field> fields);

}  // namespace tx::exchange
