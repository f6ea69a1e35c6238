/*
 * Checks each .DBF and .CDX file of a folder and returns one FileCheck per file, opening
 * everything shared and only reading. verify_folder first reports, in a data folder marked by
 * IMP0914.DBF, each declaration table 01-20 that is missing or is a folder. It then reads every
 * table record by record through record_damage. Last, it pairs each index with its table through
 * table_of and compares the keys with CdxIndex::verify. The helpers share no state.
 */
#include "storage/verify.hpp"

#include <algorithm>
#include <optional>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "platform/paths.hpp"
#include "storage/catalogue.hpp"
#include "storage/cdx_index.hpp"
#include "storage/dbf_table.hpp"
#include "storage/expr.hpp"
#include "storage/record_check.hpp"

namespace tx::storage {

namespace {

// Upper-cased name without its last extension: "imp0114.dbf" gives "IMP0114". A name with no dot
// is only upper-cased.
std::string stem(const std::string& name) {
  auto dot = name.rfind('.');
  return UPPER(dot == std::string::npos ? name : name.substr(0, dot));
}

// Adds "/" only when the folder does not already end in "/" or "\". An empty folder leaves the
// name relative to the current directory.
std::string join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  char last = folder.back();
  return (last == '/' || last == '\\') ? folder + name : folder + "/" + name;
}

// The table an index file belongs to: the catalogue's name for it (for any
// terminal), else the index's own name, else that name less its last letter.
std::optional<std::string> table_of(const std::string& index_stem,
                                    const std::vector<std::string>& table_stems) {
  auto have = [&](const std::string& s) {
    return std::find(table_stems.begin(), table_stems.end(), s) != table_stems.end();
  };
  for (int n : catalogue_numbers()) {
    const CatalogueEntry* e = catalogue_entry(n);
    // Per-terminal entries and numbers 21-40 are tried for terminals 0-99, so any terminal's index
    // maps back to its table.
    int terms = e->per_terminal || (n >= 21 && n <= 40) ? 100 : 1;
    for (int t = 0; t < terms; ++t) {
      for (std::size_t k = 0; k < e->indexes.size(); ++k) {
        // A matching index name whose table is absent does not end the search: later entries and
        // the fallbacks still get a chance.
        if (UPPER(index_file_name(n, static_cast<int>(k), t)) != index_stem) continue;
        std::string table = UPPER(table_file_name(n, t));
        if (have(table)) return table;
      }
    }
  }
  if (have(index_stem)) return index_stem;
  // Index stem "ABCX" maps to table "ABC" when that table exists. The size check keeps a
  // one-letter stem from yielding an empty name.
  if (index_stem.size() > 1 && have(index_stem.substr(0, index_stem.size() - 1)))
    return index_stem.substr(0, index_stem.size() - 1);
  return std::nullopt;
}

// The declaration table number of a file stem (IMP0114 .. IMP2014), or 0.
int declaration_number(const std::string& table_stem) {
  // Only the seven-character "IMPnn14" form counts: "IMP0514" gives 5, while "IMP2114" and
  // "IMP0014" give 0.
  if (table_stem.size() != 7 || table_stem.compare(0, 3, "IMP") != 0 || table_stem.compare(5, 2, "14") != 0)
    return 0;
  if (table_stem[3] < '0' || table_stem[3] > '9' || table_stem[4] < '0' || table_stem[4] > '9') return 0;
  int n = (table_stem[3] - '0') * 10 + (table_stem[4] - '0');
  return n >= 1 && n <= 20 ? n : 0;
}

// At most this many damaged records are named per table. Example: 150 damaged records name the
// first 100 and add "... e mais 50".
constexpr std::size_t kProblemsShown = 100;

FileCheck check_table(const std::string& folder, const std::string& name) {
  FileCheck c{name, false, {}, {}};
  DbfTable t;
  DbfStatus st = t.open(platform::locate(join(folder, name)), DbfTable::Mode::Shared);
  if (!st) {
    // Only a Busy code marks the file busy. Any other opening failure leaves it neither sound nor
    // busy, so it counts as damaged.
    c.busy = st.code == DbfCode::Busy;
    c.detail = c.busy ? "em uso por outro terminal: não verificado"_cp.str() : st.message;
    return c;
  }
  // Declaration tables are also judged by their CPF key.
  const bool cpf_key = declaration_number(stem(name)) != 0;
  std::uint32_t n = t.record_count();
  std::uint32_t damaged = 0;
  // Every record must be readable and sound.
  for (std::uint32_t r = 1; r <= n; ++r) {
    st = t.go(r);
    // A record that cannot be read ends the scan, and the table is reported unsound with that
    // failure alone.
    if (!st) {
      c.detail = st.message;
      return c;
    }
    if (auto d = record_damage(t.header(), t.record_bytes(), cpf_key)) {
      if (++damaged <= kProblemsShown)
        c.problems.push_back("registro " + std::to_string(r) +
                             (d->field.empty() ? std::string() : " campo " + d->field) + ": " + d->what);
    }
  }
  if (damaged > kProblemsShown)
    c.problems.push_back("... e mais " + std::to_string(damaged - kProblemsShown) + " registro(s) danificado(s)");
  c.detail = std::to_string(n) + " registros, " + std::to_string(t.field_count()) + " campos";
  // Any damage replaces the count line with the damage total and advice, leaving sound false.
  if (damaged > 0) {
    c.detail = std::to_string(damaged) + " registro(s) danificado(s) de " + std::to_string(n) +
               ": use a reorganização ou restaure a cópia"_cp;
    return c;
  }
  c.sound = true;
  return c;
}

FileCheck check_index(const std::string& folder, const std::string& name, const std::string& table_file) {
  FileCheck c{name, false, {}, {}};
  DbfTable t;
  // The keys are judged against the table's records, so the table opens first. A busy table makes
  // its index busy too.
  DbfStatus st = t.open(platform::locate(join(folder, table_file)), DbfTable::Mode::Shared);
  if (!st) {
    c.busy = st.code == DbfCode::Busy;
    c.detail = c.busy ? "tabela "_cp + table_file + " em uso por outro terminal: não verificado"_cp
                      : "tabela "_cp + table_file + ": " + st.message;
    return c;
  }
  try {
    CdxIndex idx = CdxIndex::open(platform::locate(join(folder, name)), CdxSharing::Shared);
    std::string err;
    // Compiled against the table's fields: an expression naming an absent field is reported with
    // the compiler's error.
    auto expr = Expr::try_compile(idx.expression(), t, &err);
    if (!expr) {
      c.detail = "expressão "_cp + idx.expression() + ": " + err;
      return c;
    }
    std::uint32_t n = t.record_count();
    // The callback positions on recno and yields the normalized key the index should hold. It
    // returns false when the record cannot be read.
    CdxVerifyResult r = idx.verify(n, [&](std::uint32_t recno, std::string& key) {
      if (!t.go(recno)) return false;
      key = idx.normalize(expr->key(t));
      return true;
    });
    if (!r.ok) {
      c.detail = std::to_string(r.problem_count) + " problema(s)";
      if (!r.problems.empty()) c.detail += ": " + r.problems.front();
      return c;
    }
    c.sound = true;
    c.detail = std::to_string(r.keys) + " chaves de " + idx.expression();
  } catch (const std::exception& e) {
    c.detail = e.what();
  }
  return c;
}

}  // namespace

bool program_or_data_folder(const std::string& folder) {
  // An empty folder means the current directory.
  const std::string f = folder.empty() ? std::string(".") : folder;
  if (!platform::is_dir(f)) return false;
  for (const char* marker : {"IMP0914.DBF", "CONFIG.DBF", "DEFINE.DBF"})
    if (!platform::list(f, marker, platform::ListKind::Files).empty()) return true;
  return false;
}

std::vector<FileCheck> verify_folder(const std::string& folder) {
  std::vector<FileCheck> out;
  auto tables = platform::list(folder, "*.DBF", platform::ListKind::Files);
  // A data folder: every declaration table there, and a file.
  auto entries = platform::list(folder, "IMP??14.DBF", platform::ListKind::Any);
  auto entry_named = [&](const std::string& want) -> const std::string* {
    for (const auto& e : entries)
      if (UPPER(e) == want) return &e;
    return nullptr;
  };
  if (entry_named("IMP0914.DBF")) {
    for (int n = 1; n <= 20; ++n) {
      // For n = 7 this builds "IMP0714.DBF".
      std::string want = "IMP" + std::string(n < 10 ? "0" : "") + std::to_string(n) + "14.DBF";
      const std::string* have = entry_named(want);
      if (!have)
        out.push_back({want, false, "a tabela não existe na pasta"_cp.str(), {}});
      else if (platform::is_dir(join(folder, *have)))
        out.push_back({*have, false, "é uma pasta, não uma tabela"_cp.str(), {}});
    }
  }
  auto indexes = platform::list(folder, "*.CDX", platform::ListKind::Files);
  std::vector<std::string> table_stems;
  for (const auto& t : tables) table_stems.push_back(stem(t));
  // Every table is reported before any index, in listing order.
  for (const auto& t : tables) out.push_back(check_table(folder, t));
  for (const auto& i : indexes) {
    auto owner = table_of(stem(i), table_stems);
    if (!owner) {
      out.push_back({i, false, "tabela do índice não encontrada"_cp.str(), {}});
      continue;
    }
    // The owner always comes from table_stems, which parallels tables, so k is a valid position in
    // tables.
    std::size_t k = static_cast<std::size_t>(
        std::find(table_stems.begin(), table_stems.end(), *owner) - table_stems.begin());
    out.push_back(check_index(folder, i, tables[k]));
  }
  return out;
}

}  // namespace tx::storage
