// Fuzz target: the reader of the official program's declaration files and
// the mapping of its records into this system's values.
//
// Whatever the bytes, reading either refuses with a message or gives a file
// whose CPF is 11 digits; mapping a file read either refuses with a message
// or gives values whose texts hold no control byte and rows only of the
// tables 02-06.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "exchange/import_file.hpp"
#include "exchange/import_mapping.hpp"

using namespace tx;
using namespace tx::exchange;

namespace {

bool cpf_ok(std::string_view c) {
  auto digit = [&](int n) {
    int sum = 0;
    for (int i = 0; i < n; ++i) sum += (c[static_cast<std::size_t>(i)] - '0') * (n + 1 - i);
    int d = 11 - sum % 11;
    return d >= 10 ? 0 : d;
  };
  return c.size() == 11 && digit(9) == c[9] - '0' && digit(10) == c[10] - '0';
}

void no_control(const ImportRow& row) {
  for (const auto& [field, v] : row)
    if (const auto* s = std::get_if<std::string>(&v))
      for (char ch : *s)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ImportChecks checks;
  checks.cpf_ok = cpf_ok;
  checks.receipt_digits = [](std::string_view) { return std::string("00"); };
  const DeclarationFile f = read_declaration_file(std::string_view(reinterpret_cast<const char*>(data), size), checks);
  if (!f.ok) {
    if (f.error.empty()) std::abort();
    return 0;
  }
  if (f.cpf.size() != 11 || !cpf_ok(f.cpf)) std::abort();
  const ImportedDeclaration d = map_declaration(f);
  if (!d.ok) {
    if (d.error.empty()) std::abort();
    return 0;
  }
  no_control(d.record);
  for (const auto& [table, rows] : d.rows) {
    if (table < 2 || table > 6) std::abort();
    for (const ImportRow& r : rows) no_control(r);
  }
  return 0;
}
