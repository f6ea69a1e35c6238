// The rows of a program folder's table as the reference-list tests read
// them: code -> another field's text, codes trimmed and numeric ones
// without leading zeros.
#pragma once

#include <map>
#include <string>

#include "base/xbase.hpp"
#include "storage/tables.hpp"

namespace tx::shell::testing {

inline std::multimap<std::string, std::string> table_rows(storage::Tables& t, int n, const char* code,
                                                          const char* other) {
  std::multimap<std::string, std::string> out;
  if (!t.ABERTURA(n)) return out;
  auto& wa = t.area(n);
  wa.set_order(0);
  for (wa.go_top(); !wa.eof(); wa.skip()) {
    std::string c = wa.trimmed(code);
    if (wa.table().field(wa.table().field_index(code)).type == 'N') c = ALLTRIM(STR(wa.get_number(code), 10, 0));
    out.emplace(c, wa.trimmed(other));
  }
  wa.close();
  return out;
}

}  // namespace tx::shell::testing
