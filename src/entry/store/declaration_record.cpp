// The declaration record over the layouts of tables 09, 01, 12 and 15, and
// the defaults of a declaration as a table.
#include "entry/store/declaration_record.hpp"

#include <algorithm>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "storage/layout.hpp"
#include "storage/workarea.hpp"

namespace tx::entry {

namespace {

// Upper-cases ASCII letters only, so "cpfdepen" and "CPFDEPEN" reach the same slot; other bytes
// are unchanged.
std::string key_of(std::string_view name) {
  std::string k(name);
  for (char& c : k)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return k;
}

// Blank by field type letter: N zero, D empty date, L false, and C or any other type an empty
// string.
GetValue blank_of(char type) {
  switch (type) {
    case 'N': return Decimal{};
    case 'D': return Date{};
    case 'L': return false;
    default: return std::string{};
  }
}

// The blank of the same kind as an existing value, so clearing a slot never changes its kind.
GetValue blank_like(const GetValue& v) {
  switch (screen::kind_of(v)) {
    case screen::GetKind::Number: return Decimal{};
    case screen::GetKind::Date: return Date{};
    case screen::GetKind::Logical: return false;
    default: return std::string{};
  }
}

// A value carried into a slot of another kind.
GetValue convert(const GetValue& v, const GetValue& kind) {
  if (v.index() == kind.index()) return v;
  std::string as_text;
  if (auto* s = std::get_if<std::string>(&v)) as_text = *s;
  else if (auto* n = std::get_if<Decimal>(&v)) as_text = n->str(4);
  else if (auto* d = std::get_if<Date>(&v)) as_text = DTOS(*d);
  else as_text.assign(1, std::get<bool>(v) ? 'T' : 'F');
  switch (screen::kind_of(kind)) {
    case screen::GetKind::Number: return Decimal::val(TRIM(as_text));
    case screen::GetKind::Date: return STOD(TRIM(as_text));
    case screen::GetKind::Logical: return !as_text.empty() && (as_text[0] == 'T' || as_text[0] == 'S');
    default: return as_text;
  }
}

// The values every declaration starts with.
struct Default {
  std::string_view name;
  GetValue value;
};

// DEFAULTS applies these through set, so each value takes its slot's kind. A name outside the four
// layouts (TELA, PIC_USU ...) becomes a computed value of the kind given here.
const std::vector<Default>& start_defaults() {
  static const std::vector<Default> kDefaults = {
      {"I1_11", std::string("S")},      {"EBRASIL", std::string("S")},
      {"EXTERIOR", std::string("N")},   {"TEMRURAL", std::string("N")},
      {"ATV_BRASIL", std::string(" ")}, {"CAL_AUTO", Decimal(1)},
      {"USAPADRAO", std::string("S")},  {"SO_SIMPLES", std::string("S")},
      {"INDALERTA", Decimal(10)},       {"I9_4", std::string("N")},
      {"I9_5", std::string("N")},       {"I9_6", std::string("S")},
      {"DECFINAL", std::string("N")},   {"DECSAIDA", std::string("N")},
      {"DECJUDI", std::string("S")},    {"MORTE2", std::string("N")},
      {"INVCONJ", std::string("N")},    {"E_INVALIDO", std::string("N")},
      {"USA_ART31", std::string("N")},  {"USU_440", std::string("N")},
      {"PEQ_VALOR", std::string("N")},  {"VEN_VISTA", std::string("N")},
      {"DAY_TRADE", std::string("1")},  {"TIPO_BEM", Decimal(1)},
      {"BEM_NRO", Decimal(1)},          {"RVAR_NRO", Decimal(1)},
      {"OPT_20", std::string("N")},     {"OPT_20E", std::string("N")},
      {"SIMB_MOED", std::string("R$ ")}, {"TELA", Decimal(1)},
      {"OPCIR_1", Decimal(1)},          {"PIC_USU", std::string("@Ez 99,999,999,999.9999")},
  };
  return kDefaults;
}

// What a new declaration has besides blanks (LIMPVAR).
const std::vector<Default>& new_defaults() {
  static const std::vector<Default> kNew = {
      {"ESTATUS", Decimal(2)},         {"CAL_AUTO", Decimal(1)},
      {"EBRASIL", std::string("S")},   {"EXTERIOR", std::string("N")},
      {"TEMRURAL", std::string("N")},  {"I9_4", std::string("N")},
      {"I9_5", std::string("N")},      {"I9_6", std::string("S")},
      {"E_INVALIDO", std::string("N")}, {"SO_SIMPLES", std::string("S")},
      {"USAPADRAO", std::string("S")}, {"INDALERTA", Decimal(10)},
      {"DECFINAL", std::string("N")},  {"DECSAIDA", std::string("N")},
      {"DECJUDI", std::string("S")},   {"MORTE2", std::string("N")},
      {"INVCONJ", std::string("N")},   {"OPT_20", std::string("N")},
      {"OPT_20E", std::string("N")},
  };
  return kNew;
}

// Order matters: a name found in more than one layout takes the kind of the first table listing
// it, and later duplicates are skipped.
constexpr int kRecordTables[] = {9, 1, 12, 15};

}  // namespace

// An empty date comes back unchanged. Example: a month ending on a Sunday (dow 1) steps back
// through Saturday (dow 7) to Friday.
Date last_business_day(Date d) {
  if (d.empty()) return d;
  Date last = Date::ymd(d.year(), d.month(), Date::days_in_month(d.year(), d.month()));
  while (last.dow() == 1 || last.dow() == 7) last = last - 1;  // Sunday 1, Saturday 7
  return last;
}

// A table with no layout adds nothing; every slot created here is marked as a field.
DeclarationRecord::DeclarationRecord() {
  for (int n : kRecordTables) {
    const auto* layout = storage::table_layout(n);
    if (!layout) continue;
    for (const auto& f : *layout) {
      std::string k = key_of(f.name);
      if (values_.count(k)) continue;
      values_.emplace(std::move(k), Slot{blank_of(f.type), true});
    }
  }
}

const DeclarationRecord::Slot* DeclarationRecord::find(std::string_view name) const {
  auto it = values_.find(key_of(name));
  return it == values_.end() ? nullptr : &it->second;
}

// A new name becomes a computed slot (field false) holding the blank of kind_if_new's kind, never
// that value itself.
DeclarationRecord::Slot& DeclarationRecord::slot(std::string_view name, const GetValue& kind_if_new) {
  std::string k = key_of(name);
  auto it = values_.find(k);
  if (it == values_.end()) it = values_.emplace(std::move(k), Slot{blank_like(kind_if_new), false}).first;
  return it->second;
}

bool DeclarationRecord::has(std::string_view name) const { return find(name) != nullptr; }
bool DeclarationRecord::is_field(std::string_view name) const {
  const Slot* s = find(name);
  return s && s->field;
}

// A non-text value is read through convert; for example, a logical true reads "T".
std::string DeclarationRecord::text(std::string_view name) const {
  const Slot* s = find(name);
  if (!s) return {};
  if (auto* t = std::get_if<std::string>(&s->v)) return *t;
  return std::get<std::string>(convert(s->v, std::string{}));
}

Decimal DeclarationRecord::number(std::string_view name) const {
  const Slot* s = find(name);
  if (!s) return {};
  if (auto* n = std::get_if<Decimal>(&s->v)) return *n;
  return std::get<Decimal>(convert(s->v, Decimal{}));
}

Date DeclarationRecord::date(std::string_view name) const {
  const Slot* s = find(name);
  if (!s) return {};
  if (auto* d = std::get_if<Date>(&s->v)) return *d;
  return std::get<Date>(convert(s->v, Date{}));
}

bool DeclarationRecord::logical(std::string_view name) const {
  const Slot* s = find(name);
  if (!s) return false;
  if (auto* b = std::get_if<bool>(&s->v)) return *b;
  return std::get<bool>(convert(s->v, false));
}

std::string DeclarationRecord::trimmed(std::string_view name) const { return TRIM(text(name)); }

// Looks at the first character after trimming; "S" and "s" both count, anything else, or empty,
// does not.
bool DeclarationRecord::yes(std::string_view name) const {
  std::string t = ALLTRIM(text(name));
  return !t.empty() && (t[0] == 'S' || t[0] == 's');
}

// For a new name the slot already has v's kind, so convert returns v unchanged; an existing slot
// converts v into its own kind.
void DeclarationRecord::set(std::string_view name, const GetValue& v) {
  Slot& s = slot(name, v);
  s.v = convert(v, s.v);
}

void DeclarationRecord::set_text(std::string_view name, std::string_view v) { set(name, std::string(v)); }
void DeclarationRecord::set_number(std::string_view name, Decimal v) { set(name, v); }
void DeclarationRecord::set_date(std::string_view name, Date v) { set(name, v); }
void DeclarationRecord::set_logical(std::string_view name, bool v) { set(name, v); }

// An unknown name reads as empty text, whatever kind the caller expects.
GetValue DeclarationRecord::value(std::string_view name) const {
  const Slot* s = find(name);
  return s ? s->v : GetValue{std::string{}};
}

// The slot is created first (as text when new), so both lambdas always find it; they hold `this`,
// so the binding must not outlive the record.
screen::GetBinding DeclarationRecord::binding(std::string_view name) {
  std::string k = key_of(name);
  slot(k, std::string{});
  return {[this, k] { return value(k); }, [this, k](const GetValue& v) { set(k, v); }};
}

// Computed values are blanked too, each keeping its kind, before the fixed defaults and DF_PAGTO
// are set.
void DeclarationRecord::DEFAULTS(Date today) {
  for (auto& [name, s] : values_) s.v = blank_like(s.v);
  for (const Default& d : start_defaults()) set(d.name, d.value);
  set_date("DF_PAGTO", last_business_day(today));
}

// Only field slots are cleared; computed values, CPF and NOMEAG keep what they hold.
void DeclarationRecord::LIMPVAR() {
  for (auto& [name, s] : values_)
    if (s.field && name != "CPF" && name != "NOMEAG") s.v = blank_like(s.v);
  for (const Default& d : new_defaults()) set(d.name, d.value);
}

// Walks the table's own fields, so a field absent from the four layouts becomes a computed value.
// Text is stored trimmed, and types other than N, D, L and C are ignored. A closed table changes
// nothing.
void DeclarationRecord::load_from(const storage::WorkArea& area, std::initializer_list<std::string_view> keep) {
  const storage::DbfTable& t = area.table();
  if (!t.is_open()) return;
  for (int i = 0; i < t.field_count(); ++i) {
    const storage::FieldDef& f = t.field(i);
    if (std::any_of(keep.begin(), keep.end(), [&](std::string_view k) { return key_of(k) == key_of(f.name); }))
      continue;
    switch (f.type) {
      case 'N': set_number(f.name, t.get_number(i)); break;
      case 'D': set_date(f.name, t.get_date(i)); break;
      case 'L': set_logical(f.name, t.get_logical(i)); break;
      case 'C': set_text(f.name, TRIM(std::string(t.get_text(i)))); break;
      default: break;
    }
  }
}

// Fields the record lacks are left as they are. The first failed write stops the walk, and fields
// already replaced stay written.
storage::DbfStatus DeclarationRecord::store_into(storage::WorkArea& area,
                                                 std::initializer_list<std::string_view> skip) const {
  storage::DbfTable& t = area.table();
  if (!t.is_open()) return storage::DbfStatus::fail(storage::DbfCode::Invalid, "Área de trabalho não está em uso"_cp.str());
  for (int i = 0; i < t.field_count(); ++i) {
    const storage::FieldDef& f = t.field(i);
    if (std::any_of(skip.begin(), skip.end(), [&](std::string_view k) { return key_of(k) == key_of(f.name); }))
      continue;
    if (!has(f.name)) continue;
    storage::DbfStatus st;
    switch (f.type) {
      case 'N': st = area.replace_number(f.name, number(f.name)); break;
      case 'D': st = area.replace_date(f.name, date(f.name)); break;
      case 'L': st = area.replace_logical(f.name, logical(f.name)); break;
      case 'C': st = area.replace_text(f.name, text(f.name)); break;
      default: break;
    }
    if (!st) return st;
  }
  return {};
}

}  // namespace tx::entry
