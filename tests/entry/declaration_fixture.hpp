// A data folder shared by terminals, each with its own tables, working
// folder and declaration store, for the declaration tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "base/xbase.hpp"
#include "entry/store/declaration_store.hpp"
#include "storage/layout.hpp"
#include "storage/tables.hpp"

namespace tx::entry::testing {

namespace fs = std::filesystem;

struct Office {
  fs::path root;
  Office() {
    root = fs::temp_directory_path() /
           ("tx_decl_" + std::to_string(::getpid()) + "_" + std::to_string(std::random_device{}()));
    fs::create_directories(root / "PROG");
    fs::create_directories(root / "DADOS");
    fs::create_directories(root / "TRAB");
  }
  ~Office() { fs::remove_all(root); }
  std::string prog() const { return (root / "PROG").string() + "\\"; }
  std::string data() const { return (root / "DADOS").string() + "\\"; }
  std::string work() const { return (root / "TRAB").string() + "\\"; }
};

struct Terminal {
  storage::RecordingHost host;
  storage::Tables t{host};
  platform::Clock clock;
  DeclarationStore store{t, clock};
  Terminal(const Office& o, const std::string& nusu) {
    t.places.ARQDEF = o.prog();
    t.places.LOCARQ = o.data();
    t.places.LOCTRAB = o.work();
    t.places.NUSU = nusu;
    clock.fix_date(Date::ymd(2014, 3, 10));
    clock.fix_time(10 * 3600);
    store.settings().NOMEAG = "OPERADOR " + nusu;
    store.settings().wait_seconds = 5;
  }
};

// One table's rows of a CPF as text lines (trimmed fields joined by "|"),
// read straight from the folder's file.
inline std::vector<std::string> folder_rows(const Office& o, int table, const std::string& cpf,
                                            const std::vector<std::string>& fields) {
  storage::RecordingHost h;
  storage::DbfTable t;
  std::string nn = table < 10 ? "0" + std::to_string(table) : std::to_string(table);
  std::vector<std::string> out;
  if (!t.open((o.root / "DADOS" / ("IMP" + nn + "14.DBF")).string(), storage::DbfTable::Mode::Shared)) return out;
  for (std::uint32_t n = 1; n <= t.record_count(); ++n) {
    if (!t.go(n) || t.deleted() || std::string(t.get_text("CPF")) != cpf) continue;
    std::string line;
    bool first = true;
    for (const auto& f : fields) {
      int i = t.field_index(f);
      std::string v = i < 0 ? "?" : TRIM(std::string(t.raw(i)));
      line += (first ? "" : "|") + ALLTRIM(v);
      first = false;
    }
    out.push_back(line);
  }
  return out;
}

// Rows of a working copy a reader sees (deleted ones are hidden).
inline std::uint32_t live_rows(storage::WorkArea& wa) {
  std::uint32_t n = 0;
  for (storage::DbfStatus m = wa.go_top(); m && !wa.eof(); m = wa.skip()) ++n;
  wa.go_top();
  return n;
}

// Appends a row to a working copy with the given field texts.
inline void add_row(storage::Tables& t, int table, const std::map<std::string, std::string>& values) {
  storage::WorkArea& wa = t.area(table + 20);
  ASSERT_TRUE(wa.append_blank());
  for (const auto& [f, v] : values) {
    int i = wa.table().field_index(f);
    ASSERT_GE(i, 0) << f;
    char type = wa.table().field(i).type;
    if (type == 'N') ASSERT_TRUE(wa.replace_number(f, Decimal::val(v))) << f;
    else if (type == 'D') ASSERT_TRUE(wa.replace_date(f, CTOD(v))) << f;
    else ASSERT_TRUE(wa.replace_text(f, v)) << f;
  }
  ASSERT_TRUE(wa.commit());
}

// What a load leaves for its readers, one line each: the record's value of
// every field of the register, the main values, the carnê-leão row and the
// rural main record, then every copy's visible rows in its own order (their
// bytes). The copies' places are given back at the top.
inline std::vector<std::string> loaded_image(storage::Tables& t, const DeclarationRecord& rec) {
  std::vector<std::string> out;
  for (int n : {9, 1, 12, 15})
    for (const auto& f : *storage::table_layout(n)) {
      std::string v = std::visit(
          [](const auto& x) -> std::string {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, std::string>) return x;
            else if constexpr (std::is_same_v<X, Decimal>) return x.str(10);
            else if constexpr (std::is_same_v<X, Date>) return DTOS(x);
            else return x ? "T" : "F";
          },
          rec.value(f.name));
      out.push_back("record " + f.name + "=" + v);
    }
  for (int n = 1; n <= 20; ++n) {
    if (n == 13) continue;
    storage::WorkArea& wa = t.area(n + 20);
    out.push_back("copy " + std::to_string(n) + (wa.used() ? " open" : " closed"));
    if (!wa.used()) continue;
    for (storage::DbfStatus m = wa.go_top(); m && !wa.eof(); m = wa.skip())
      out.push_back(std::to_string(n) + ": " + std::string(wa.table().record_bytes()));
    wa.go_top();
  }
  return out;
}

// The lines where two loads' images part (at most a few), for the failure.
inline std::string image_difference(const std::vector<std::string>& got, const std::vector<std::string>& want) {
  std::string out;
  int shown = 0;
  for (std::size_t i = 0; i < std::max(got.size(), want.size()) && shown < 6; ++i) {
    const std::string g = i < got.size() ? got[i] : "(none)", w = i < want.size() ? want[i] : "(none)";
    if (g == w) continue;
    out += "  line " + std::to_string(i) + "\n    read:    " + g + "\n    working: " + w + "\n";
    ++shown;
  }
  return out;
}

// The read-only load of `cpf` against the load into the working copies, on
// two fresh terminals: the same record and rows, then the same after the
// export's look at the other rural place. (The working load goes first: a
// reader in this process holds the folder's tables, which the working load
// takes alone.)
inline void expect_read_equals_load(const Office& o, const std::string& cpf) {
  SCOPED_TRACE(cpf);
  std::vector<std::string> want, want_other;
  std::string other;
  {
    Terminal working(o, "07");
    OpenDeclaration a;
    a.cpf = cpf;
    StoreResult r = working.store.INIC_VAR(a, Source::Existing, false);
    ASSERT_TRUE(r) << r.message;
    want = loaded_image(working.t, a.rec);
    other = a.rec.trimmed("ATV_BRASIL") == "N" ? "S" : "N";
    r = working.store.switch_rural(a, "", other);
    ASSERT_TRUE(r) << r.message;
    want_other = loaded_image(working.t, a.rec);
    working.store.discard(a);
  }
  Terminal reading(o, "08");
  reading.store.settings().NOMEAG = "OPERADOR 07";  // the one thing that differs
  OpenDeclaration b;
  b.cpf = cpf;
  StoreResult r = reading.store.read(b);
  ASSERT_TRUE(r) << r.message;
  EXPECT_TRUE(b.read_only);
  const auto got = loaded_image(reading.t, b.rec);
  EXPECT_TRUE(got == want) << image_difference(got, want);
  r = reading.store.switch_rural(b, "", other);
  ASSERT_TRUE(r) << r.message;
  const auto got_other = loaded_image(reading.t, b.rec);
  EXPECT_TRUE(got_other == want_other) << image_difference(got_other, want_other);
  reading.store.discard(b);
}

}  // namespace tx::entry::testing
