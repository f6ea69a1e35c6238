/*
 * Checks the official program's declaration file as a whole and returns either its records or the
 * reason it is refused. The bytes are split into lines, and trailing empty lines or a ^Z line are
 * dropped. Then the header's year and receipts, the identification's CPF and each record's type,
 * order and CPF are checked in one pass. refuse builds every failed result, and receipt puts the
 * header's receipts in their 12-digit form through ImportChecks::receipt_digits. field reads the
 * 1-based positions of a record and pads with blanks past its end.
 */
#include "exchange/import_file.hpp"

#include "base/codepage.hpp"

namespace tx::exchange {

namespace {

// An empty string is not all digits, so a missing field never passes this check.
bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool all_blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

std::string line_text(int line) { return "linha " + std::to_string(line); }

DeclarationFile refuse(std::string why) {
  DeclarationFile f;
  f.error = std::move(why);
  return f;
}

// A 10-digit receipt with its check digits; blank stays blank; anything
// else is a fault of the header.
bool receipt(std::string_view raw, const ImportChecks& checks, std::string& out) {
  // A blank receipt or ten zeros both give an empty receipt, which is accepted.
  if (all_blank(raw) || raw == "0000000000") {
    out.clear();
    return true;
  }
  if (!all_digits(raw)) return false;
  // Without receipt_digits the result keeps 10 characters and fails the check; with it, only two
  // added characters give the required 12.
  out = std::string(raw) + (checks.receipt_digits ? checks.receipt_digits(raw) : std::string());
  return out.size() == 12;
}

}  // namespace

bool known_record_type(int t) {
  return (t >= 16 && t <= 47) || t == 49 || (t >= 50 && t <= 56) || t == 58 || t == 59 ||
         (t >= 60 && t <= 69) || (t >= 80 && t <= 97);
}

std::string DeclarationFile::field(const FileRecord& r, int from, int to) {
  std::string out;
  // Positions are 1-based and inclusive. A position past the text reads as a blank: "ABC" from 2
  // to 5 gives "BC  ".
  for (int p = from; p <= to; ++p)
    out += static_cast<std::size_t>(p) <= r.text.size() ? r.text[static_cast<std::size_t>(p - 1)] : ' ';
  return out;
}

DeclarationFile read_declaration_file(std::string_view bytes, const ImportChecks& checks) {
  std::vector<std::string_view> lines;
  // Lines are split on LF, and a CR just before it is removed; a last line without LF is kept.
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find('\n', start);
    std::string_view l = bytes.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    lines.push_back(l);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // A final ^Z (and the empty line after the last LF) belongs to no record.
  while (!lines.empty() && (lines.back().empty() || lines.back() == "\x1a")) lines.pop_back();
  // A file of only empty lines or a ^Z counts as empty.
  if (lines.empty()) return refuse("arquivo vazio"_cp.str());
  // A NUL, CR or ^Z still inside a line refuses the file; the line reported is 1-based.
  for (std::size_t i = 0; i < lines.size(); ++i)
    for (char c : lines[i])
      if (c == '\0' || c == '\r' || c == '\x1a')
        return refuse("caractere de controle na "_cp.str() + line_text(static_cast<int>(i + 1)) +
                      ": não é um arquivo de declaração"_cp.str());

  DeclarationFile f;
  const std::string_view header = lines[0];
  // A header shorter than 12 characters gives an empty year and is refused below.
  const std::string_view year = header.size() >= 12 ? header.substr(8, 4) : std::string_view();
  if (year == "2013") f.year = 2013;
  else if (year == "2014") f.year = 2014;
  else return refuse("a declaração não é de 2013 nem de 2014 (linha 1)"_cp.str());
  f.kind = std::string(header.substr(0, 4));
  f.type_key = std::string(header.substr(0, 12));
  FileRecord h{0, 1, std::string(header)};
  if (!receipt(DeclarationFile::field(h, 165, 174), checks, f.receipt) ||
      !receipt(DeclarationFile::field(h, 204, 213), checks, f.previous_receipt))
    return refuse("número de recibo inválido no cabeçalho (linha 1)"_cp.str());

  if (lines.size() < 2 || lines[1].substr(0, 2) != "16")
    return refuse("Leiaute diferente do esperado.Não é possível converter"_cp.str());
  const std::string cpf(lines[1].size() >= 13 ? lines[1].substr(2, 11) : std::string_view());
  // cpf_ok is optional; without it only the 11 digits are checked.
  if (!all_digits(cpf) || cpf.size() != 11 || (checks.cpf_ok && !checks.cpf_ok(cpf)))
    return refuse("CPF do declarante inválido (linha 2): "_cp.str() + std::string(lines[1].substr(2, 11)));
  f.cpf = cpf;

  int last = 0;
  bool ended = false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const int line = static_cast<int>(i + 1);
    const std::string_view l = lines[i];
    // Any line after the T9 trailer refuses the file.
    if (ended) return refuse("registro depois do registro final T9 na "_cp.str() + line_text(line));
    const std::string_view code = l.substr(0, 2);
    int type = 0;
    if (code == "T9") type = 999;
    else if (code.size() == 2 && all_digits(code)) type = (code[0] - '0') * 10 + (code[1] - '0');
    if (type != 999 && !known_record_type(type))
      return refuse("registro de tipo desconhecido \""_cp.str() + std::string(code) + "\" na " + line_text(line));
    // Equal types may follow each other, so 27 after 27 passes while 25 after 27 is refused; T9 as
    // 999 can only come last.
    if (type < last)
      return refuse("registro tipo "_cp.str() + std::string(code) + " fora de ordem na " + line_text(line));
    last = type;
    if (type == 999) {
      ended = true;
      continue;
    }
    if (l.size() < 13 || l.substr(2, 11) != cpf)
      return refuse("registro tipo "_cp.str() + std::string(code) + " de outro CPF na " + line_text(line));
    f.records.push_back({type, line, std::string(l)});
  }
  // Without T9 the file is taken as truncated and refused.
  if (!ended) return refuse("arquivo incompleto: falta o registro final T9"_cp.str());
  f.ok = true;
  return f;
}

}  // namespace tx::exchange
