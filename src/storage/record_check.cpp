/*
 * Checks the raw bytes of one table record against its field types before any value is read, and
 * reports the first bad field. record_damage walks the header's fields with their offsets and
 * sends each slice to the single-field rule for its type. The CPF rule applies only when the
 * caller asks for it. damage_message turns a finding into the operator's text. cpf_may_be serves
 * another purpose: matching a damaged CPF key to a known taxpayer.
 */
#include "storage/record_check.hpp"

#include "base/codepage.hpp"
#include "base/date.hpp"

namespace tx::storage {

namespace {

bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }
bool digit(char c) { return c >= '0' && c <= '9'; }

// Assumes two ASCII digits; every caller checks the digits first.
int two_digits(std::string_view s) { return (s[0] - '0') * 10 + (s[1] - '0'); }

}  // namespace

bool numeric_bytes_sound(std::string_view s) {
  std::size_t i = 0, n = s.size();
  while (i < n && s[i] == ' ') ++i;
  while (n > i && s[n - 1] == ' ') --n;
  if (i == n) return true;  // blank: zero
  // One leading sign is allowed. A lone "-" then has no digits and fails the final test.
  if (s[i] == '-' || s[i] == '+') ++i;
  int digits = 0;
  bool point = false;
  for (; i < n; ++i) {
    // A second point falls to the else branch and fails, so "1.2.3" is damaged while "-12.5"
    // passes.
    if (s[i] == '.' && !point) point = true;
    else if (digit(s[i])) ++digits;
    else return false;
  }
  return digits > 0;
}

bool date_bytes_sound(std::string_view s) {
  if (blank(s)) return true;
  if (s.size() != 8) return false;
  for (char c : s)
    if (!digit(c)) return false;
  // The first four digits form the year: "20140430" gives 20*100+14 = 2014, month 4, day 30. An
  // empty result from Date::ymd means the parts form no real date, as with "20140231".
  int y = two_digits(s.substr(0, 2)) * 100 + two_digits(s.substr(2, 2));
  return !Date::ymd(y, two_digits(s.substr(4, 2)), two_digits(s.substr(6, 2))).empty();
}

bool logical_byte_sound(std::string_view s) {
  // Only the first byte is judged, and a zero-length field passes.
  if (s.empty()) return true;
  switch (s[0]) {
    case ' ': case 'T': case 't': case 'F': case 'f': case 'Y': case 'y': case 'N': case 'n': case '?':
      return true;
    default: return false;
  }
}

bool cpf_key_sound(std::string_view s) {
  if (blank(s)) return true;
  if (s.size() != 11) return false;
  for (char c : s)
    if (!digit(c)) return false;
  return true;
}

bool cpf_may_be(std::string_view s, std::string_view cpf) {
  if (s.size() != 11 || cpf.size() != 11 || blank(s)) return false;
  int foreign = 0;
  for (std::size_t i = 0; i < 11; ++i) {
    if (digit(s[i])) {
      if (s[i] != cpf[i]) return false;
    } else if (++foreign > 2) {
      return false;
    }
  }
  return true;
}

std::optional<RecordDamage> record_damage(const DbfHeader& h, std::string_view rec, bool cpf_key) {
  // A record shorter than record_len cannot be sliced by the field offsets.
  if (rec.size() < h.record_len) return RecordDamage{"", "registro incompleto"};
  if (rec[0] == '*') return std::nullopt;
  if (rec[0] != ' ') return RecordDamage{"", "marca de exclusão inválida"_cp.str()};
  for (std::size_t i = 0; i < h.fields.size(); ++i) {
    const FieldDef& f = h.fields[i];
    std::string_view v = rec.substr(static_cast<std::size_t>(h.offsets[i]), static_cast<std::size_t>(f.len));
    switch (f.type) {
      case 'N':
        if (!numeric_bytes_sound(v)) return RecordDamage{f.name, "número inválido"_cp.str()};
        break;
      case 'D':
        if (!date_bytes_sound(v)) return RecordDamage{f.name, "data inválida"_cp.str()};
        break;
      case 'L':
        if (!logical_byte_sound(v)) return RecordDamage{f.name, "valor lógico inválido"_cp.str()};
        break;
      case 'M': {
        std::size_t k = v.find_first_not_of(' ');
        // Blanks before the digits pass, but a trailing blank does not: "  12" is sound, while "12
        // " is damaged.
        if (k != std::string_view::npos && v.substr(k).find_first_not_of("0123456789") != std::string_view::npos)
          return RecordDamage{f.name, "bloco de memo inválido"_cp.str()};
        break;
      }
      default:
        // Text and other field types have no byte rule, except the CPF field of declaration
        // tables.
        if (cpf_key && f.name == "CPF" && !cpf_key_sound(v)) return RecordDamage{f.name, "CPF inválido"_cp.str()};
        break;
    }
  }
  return std::nullopt;
}

std::string damage_message(std::string_view table, std::uint32_t recno, const RecordDamage& d) {
  // A deletion-flag fault has no field name, so the field part of the message is left out.
  std::string where = d.field.empty() ? std::string() : " (campo " + d.field + ")";
  return "Dados danificados na tabela "_cp + std::string(table) + " registro " + std::to_string(recno) + where +
         ":\nuse a reorganização ou restaure a cópia"_cp;
}

}  // namespace tx::storage
