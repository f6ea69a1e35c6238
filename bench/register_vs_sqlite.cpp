// The taxpayer register (102 fields, indexes on CPF, name and status) at
// 100,000 records: append with index maintenance, seek by CPF and a walk in
// CPF order reading each record's name, ours against SQLite doing the same work in the same run.
//
//   build/bench/bench_register_vs_sqlite [--records N]
//
// Prints Google Benchmark's table, then one line per workload with the
// ratio ours / SQLite (below 1: we are faster).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "storage/layout.hpp"
#include "storage/workarea.hpp"

using namespace tx;
using namespace tx::storage;
namespace fs = std::filesystem;

namespace {

// Replaced by --records in main before rows() is first called; rows() builds its list only once,
// so later changes have no effect.
int g_records = 100000;
const int kSeeks = 10000;
// A folder for this process, set in main and removed at the end; it holds both engines' files.
fs::path g_dir;

struct Row {
  std::string cpf, name;
  int status;
};

// Built once with a fixed seed, so every run uses the same data. Each CPF is 11 digits, made
// unique by the seen map, which the seek checks depend on; the status is 0..11.
const std::vector<Row>& rows() {
  static std::vector<Row> r = [] {
    std::vector<Row> v;
    std::mt19937_64 rng(42);
    std::map<std::string, bool> seen;
    while (static_cast<int>(v.size()) < g_records) {
      char cpf[16];
      // For example, rng() % 100000000000 = 123 gives "00000000123"; 11 digits and the terminator
      // fit in the 16 bytes.
      std::snprintf(cpf, sizeof cpf, "%011llu", static_cast<unsigned long long>(rng() % 100000000000ull));
      if (seen[cpf]) continue;
      seen[cpf] = true;
      v.push_back({cpf, "CONTRIBUINTE " + std::to_string(rng() % 1000000), static_cast<int>(rng() % 12)});
    }
    return v;
  }();
  return r;
}

// The keys are drawn with replacement from the generated rows, so every key exists. The fixed seed
// gives both engines the same 10,000 keys in the same order.
std::vector<std::string> seek_keys() {
  std::mt19937 rng(7);
  std::vector<std::string> k;
  for (int i = 0; i < kSeeks; ++i) k.push_back(rows()[rng() % rows().size()].cpf);
  return k;
}

// ---- ours ------------------------------------------------------------------

std::string our_path(const char* n) { return (g_dir / n).string(); }

// The three CDX files are kept up to date on every append. Order 1 is selected for the seeks by
// CPF and the walk.
void open_ours(WorkArea& wa) {
  wa.open(our_path("IMP0914.DBF"), DbfTable::Mode::Exclusive, "IMP0914");
  wa.add_order(our_path("IMP0914.CDX"), "CPF");
  wa.add_order(our_path("IMP0914B.CDX"), "UPPER(NOMECONTR)");
  wa.add_order(our_path("IMP0914C.CDX"), "ESTATUS");
  wa.set_order(1);
}

// The removal, create and open are left out of the timing. The timed part covers the appends with
// their index updates, plus the close.
void ours_append(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    // Removing the files first lets every iteration start from an empty table and empty indexes.
    for (const char* f : {"IMP0914.DBF", "IMP0914.CDX", "IMP0914B.CDX", "IMP0914C.CDX"}) fs::remove(g_dir / f);
    DbfTable::create(our_path("IMP0914.DBF"), *table_layout(9));
    WorkArea wa(9);
    open_ours(wa);
    state.ResumeTiming();
    for (const Row& r : rows()) {
      wa.append_blank();
      wa.replace_text("CPF", r.cpf);
      wa.replace_text("NOMECONTR", r.name);
      wa.replace_number("ESTATUS", r.status);
    }
    wa.close();
  }
  state.SetItemsProcessed(state.iterations() * g_records);
}

// Reads the table and indexes that append/ours left. A seek is counted only when it finds the key
// and the record has a non-empty name.
void ours_seek(benchmark::State& state) {
  WorkArea wa(9);
  open_ours(wa);
  auto keys = seek_keys();
  std::size_t found = 0;
  for (auto _ : state) {
    for (const auto& k : keys) {
      wa.seek(k);
      found += wa.found() && wa.get_text("NOMECONTR").size() > 0;
    }
  }
  // With unique, existing keys, any shortfall means a seek failed; the run is then reported as an
  // error, and the reporter leaves out its time.
  if (found != keys.size() * state.iterations()) state.SkipWithError("a key was not found");
  state.SetItemsProcessed(state.iterations() * kSeeks);
}

// n is reset on every iteration, so the check after the loop tests only the last walk.
void ours_skip(benchmark::State& state) {
  WorkArea wa(9);
  open_ours(wa);
  long n = 0;
  for (auto _ : state) {
    n = 0;
    for (wa.go_top(); !wa.eof(); wa.skip()) n += wa.get_text("NOMECONTR").size() > 0;
  }
  if (n != g_records) state.SkipWithError("the walk missed records");
  state.SetItemsProcessed(state.iterations() * g_records);
}

// ---- SQLite -----------------------------------------------------------------

std::string sql_create() {
  // The columns follow the layout order and names, so the INSERT can use positional placeholders.
  // 'N' fields become NUMERIC and all other fields become TEXT.
  std::string s = "CREATE TABLE imp09(";
  bool first = true;
  for (const auto& f : *table_layout(9)) {
    if (!first) s += ",";
    first = false;
    s += f.name + (f.type == 'N' ? " NUMERIC" : " TEXT");
  }
  return s + ")";
}

// The default name is the file with one index that sqlite_append writes when its argument is 1.
sqlite3* open_sqlite(const char* name = "imp09.sqlite") {
  sqlite3* db = nullptr;
  sqlite3_open((g_dir / name).c_str(), &db);
  return db;
}

// Argument: the indexes kept - 1 (CPF), or 3 as ours (CPF, the name in
// upper case, the status), the same work; the seeks and walks read the file
// of the first.
void sqlite_append(benchmark::State& state) {
  const bool three = state.range(0) == 3;
  const char* name = three ? "imp09_3.sqlite" : "imp09.sqlite";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(g_dir / name);
    sqlite3* db = open_sqlite(name);
    sqlite3_exec(db, sql_create().c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE INDEX imp09_cpf ON imp09(CPF)", nullptr, nullptr, nullptr);
    if (three) {
      sqlite3_exec(db, "CREATE INDEX imp09_name ON imp09(UPPER(NOMECONTR))", nullptr, nullptr, nullptr);
      sqlite3_exec(db, "CREATE INDEX imp09_status ON imp09(ESTATUS)", nullptr, nullptr, nullptr);
    }
    // Every column gets a value, as every field of a new record is written.
    std::string ins = "INSERT INTO imp09 VALUES(";
    const auto& layout = *table_layout(9);
    // For example, three fields give "?,?,?".
    for (std::size_t i = 0; i < layout.size(); ++i) ins += i ? ",?" : "?";
    ins += ")";
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, ins.c_str(), -1, &st, nullptr);
    // Bind positions start at 1. A field that is not found keeps 0, which never equals a column c.
    int cpf_col = 0, name_col = 0, status_col = 0;
    for (std::size_t i = 0; i < layout.size(); ++i) {
      if (layout[i].name == "CPF") cpf_col = static_cast<int>(i) + 1;
      if (layout[i].name == "NOMECONTR") name_col = static_cast<int>(i) + 1;
      if (layout[i].name == "ESTATUS") status_col = static_cast<int>(i) + 1;
    }
    state.ResumeTiming();
    // A single transaction wraps all the inserts; the time spent in COMMIT is counted.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const Row& r : rows()) {
      for (std::size_t i = 0; i < layout.size(); ++i) {
        int c = static_cast<int>(i) + 1;
        // SQLITE_STATIC is valid here because the strings belong to the static rows() vector,
        // which outlives the statement.
        if (c == cpf_col) sqlite3_bind_text(st, c, r.cpf.c_str(), -1, SQLITE_STATIC);
        else if (c == name_col) sqlite3_bind_text(st, c, r.name.c_str(), -1, SQLITE_STATIC);
        else if (c == status_col) sqlite3_bind_int(st, c, r.status);
        else if (layout[i].type == 'N') sqlite3_bind_int(st, c, 0);
        else sqlite3_bind_text(st, c, "", 0, SQLITE_STATIC);
      }
      sqlite3_step(st);
      // Resetting lets the same prepared statement insert the next row; the next round binds new
      // values.
      sqlite3_reset(st);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(st);
    sqlite3_close(db);
  }
  state.SetItemsProcessed(state.iterations() * g_records);
}

void sqlite_seek(benchmark::State& state) {
  sqlite3* db = open_sqlite();
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT NOMECONTR FROM imp09 WHERE CPF = ?", -1, &st, nullptr);
  auto keys = seek_keys();
  std::size_t found = 0;
  for (auto _ : state) {
    for (const auto& k : keys) {
      sqlite3_bind_text(st, 1, k.c_str(), -1, SQLITE_STATIC);
      // Each seek is counted the same way as in ours_seek: a row is returned and its name is not
      // empty.
      if (sqlite3_step(st) == SQLITE_ROW) found += sqlite3_column_bytes(st, 0) > 0;
      sqlite3_reset(st);
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  if (found != keys.size() * state.iterations()) state.SkipWithError("a key was not found");
  state.SetItemsProcessed(state.iterations() * kSeeks);
}

void sqlite_skip(benchmark::State& state) {
  sqlite3* db = open_sqlite();
  sqlite3_stmt* st = nullptr;
  // A walk positions on each record, so the row itself is read, not only
  // the index.
  sqlite3_prepare_v2(db, "SELECT NOMECONTR FROM imp09 ORDER BY CPF", -1, &st, nullptr);
  long n = 0;
  for (auto _ : state) {
    n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) n += sqlite3_column_bytes(st, 0) > 0;
    // The reset rewinds the query, so the next iteration walks all the rows again.
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  if (n != g_records) state.SkipWithError("the walk missed records");
  state.SetItemsProcessed(state.iterations() * g_records);
}

// Keeps each run's time per iteration to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Time per iteration in each benchmark's unit (milliseconds here), keyed by name without the
  // iterations suffix.
  std::map<std::string, double> seconds;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs)
      if (!r.error_occurred) {
        std::string name = r.benchmark_name();
        // Fixed iteration counts add a suffix such as "/iterations:1"; cutting it gives names like
        // "append/ours" that time_of can find.
        seconds[name.substr(0, name.find("/iterations"))] = r.GetAdjustedRealTime();
      }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--records") == 0) g_records = std::atoi(argv[i + 1]);
  // The process id in the folder name keeps runs at the same time apart.
  g_dir = fs::temp_directory_path() / ("tx_bench_" + std::to_string(::getpid()));
  fs::create_directories(g_dir);
  rows();  // generated before anything is timed
  // Appends first: they leave the files the seeks and walks read.
  benchmark::RegisterBenchmark("append/ours", ours_append)->Iterations(1)->Unit(benchmark::kMillisecond);
  // Argument 1 builds only the CPF index, in the file that seek/sqlite and skip/sqlite read.
  benchmark::RegisterBenchmark("append/sqlite", sqlite_append)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("append/sqlite_3_indexes", sqlite_append)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("seek/ours", ours_seek)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("seek/sqlite", sqlite_seek)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("skip/ours", ours_skip)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("skip/sqlite", sqlite_skip)->Unit(benchmark::kMillisecond);
  // --records and its value are removed before Google Benchmark sees the arguments, so it does not
  // reject them.
  std::vector<char*> args{argv[0]};
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--records") == 0) ++i; else args.push_back(argv[i]);
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  std::printf("\nrecords: %d\n", g_records);
  auto time_of = [&](const std::string& prefix) {
    for (const auto& [name, v] : rep.seconds)
      if (name.rfind(prefix, 0) == 0 && (name.size() == prefix.size() || name[prefix.size()] == '/')) return v;
    return 0.0;
  };
  for (const char* w : {"append", "seek", "skip"}) {
    double a = time_of(std::string(w) + "/ours"), b = time_of(std::string(w) + "/sqlite");
    if (a > 0 && b > 0) std::printf("%-7s ours %.1f ms  sqlite %.1f ms  ours/sqlite = %.2f\n", w, a, b, a / b);
  }
  double a = time_of("append/ours"), b = time_of("append/sqlite_3_indexes");
  if (a > 0 && b > 0)
    std::printf("append  ours %.1f ms  sqlite with the same three indexes %.1f ms  ours/sqlite = %.2f\n", a, b, a / b);
  fs::remove_all(g_dir);
  return 0;
}
