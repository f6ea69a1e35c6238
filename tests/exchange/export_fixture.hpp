// Declarations saved through the declaration store in a scratch office,
// loaded again for the export, and the official program's folder beside
// them, for the exchange tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "../entry/declaration_fixture.hpp"
#include "exchange/export_load.hpp"
#include "exchange/export_run.hpp"

namespace tx::exchange::testing {

using entry::testing::add_row;
using entry::testing::Office;
using entry::testing::Terminal;
namespace fs = std::filesystem;

// The CPF check digits (the program's own check lives above this layer).
inline bool cpf_ok(std::string_view c) {
  if (c.size() != 11) return false;
  auto digit = [&](int n) {
    int sum = 0;
    for (int i = 0; i < n; ++i) sum += (c[static_cast<std::size_t>(i)] - '0') * (n + 1 - i);
    int d = 11 - sum % 11;
    return d >= 10 ? 0 : d;
  };
  return digit(9) == c[9] - '0' && digit(10) == c[10] - '0';
}

// The official program's folder of an office ("RECEITA", made on demand).
inline std::string official(const Office& o) {
  fs::create_directories(o.root / "RECEITA");
  return (o.root / "RECEITA").string() + "\\";
}

inline std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

inline void spit(const fs::path& p, const std::string& text) {
  std::ofstream f(p, std::ios::binary);
  f << text;
}

// A new declaration of `cpf`: `fill` sets its values and rows, then the
// final save.
inline void save_declaration(Terminal& term, const std::string& cpf,
                             const std::function<void(entry::OpenDeclaration&, storage::Tables&)>& fill) {
  entry::OpenDeclaration d;
  d.cpf = cpf;
  ASSERT_TRUE(term.store.INIC_VAR(d, entry::Source::New, true));
  fill(d, term.t);
  entry::StoreResult r = term.store.SALVATUDO(d, true);
  ASSERT_TRUE(r) << r.message;
}

inline LoadOptions options(const Terminal& term, const ExportReferences* refs = nullptr) {
  LoadOptions o;
  o.today = term.clock.DATE();
  o.time = term.clock.TIME();
  o.refs = refs;
  return o;
}

inline ExportSettings settings(const Office& o, const std::string& nusu = "01") {
  ExportSettings s;
  s.LOCIRPF = official(o);
  s.LOCTRAB = o.work();
  s.NUSU = nusu;
  s.OPCAO_1 = 61;
  s.cpf_ok = cpf_ok;
  return s;
}

// The export's questions answered by a script; what it told kept.
class ScriptUi : public ExportUi {
 public:
  bool answer = true;
  std::vector<std::vector<std::string>> asked, told;
  storage::RecordingHost h;
  bool ask(const std::vector<std::string>& lines) override {
    asked.push_back(lines);
    return answer;
  }
  void tell(const std::vector<std::string>& lines, Tone) override { told.push_back(lines); }
  storage::StorageHost& host() override { return h; }
};

}  // namespace tx::exchange::testing
