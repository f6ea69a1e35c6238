// Opening and saving one declaration in data folders of 1,000 and 10,000
// taxpayers with about 20 items each (income lines, dependants, assets,
// debts, payments): the load into the working copies, one asset changed and
// the final save. The larger folder is the peer of the smaller one: the
// cost should follow the taxpayer, not the folder.
//
//   build/bench/bench_declaration_open_save
//
// Prints Google Benchmark's table (repeated runs, aggregates only), then the
// median time of each folder and the ratio 10,000 / 1,000 of the medians.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "entry/store/declaration_store.hpp"
#include "entry/store/declaration_tables.hpp"
#include "storage/layout.hpp"
#include "storage/tables.hpp"

using namespace tx;
using namespace tx::entry;
namespace fs = std::filesystem;

namespace {

std::string cpf_of(int i) {
  std::string s = std::to_string(10000000000LL + i);
  return s.substr(0, 11);
}

// One generated office with its folder of `n` taxpayers.
struct Folder {
  fs::path root;
  storage::RecordingHost host;
  std::unique_ptr<storage::Tables> t;
  platform::Clock clock;
  std::unique_ptr<DeclarationStore> store;

  explicit Folder(int n) {
    root = fs::temp_directory_path() / ("tx_bench_decl_" + std::to_string(::getpid()) + "_" + std::to_string(n));
    fs::remove_all(root);
    for (const char* d : {"PROG", "DADOS", "TRAB"}) fs::create_directories(root / d);
    t = std::make_unique<storage::Tables>(host);
    t->places.ARQDEF = (root / "PROG").string() + "\\";
    t->places.LOCARQ = (root / "DADOS").string() + "\\";
    t->places.LOCTRAB = (root / "TRAB").string() + "\\";
    t->places.NUSU = "01";
    generate(n);
    store = std::make_unique<DeclarationStore>(*t, clock);
    store->settings().NOMEAG = "BENCH";
  }
  ~Folder() {
    store.reset();
    t.reset();
    fs::remove_all(root);
  }

  // Rows per taxpayer: 09 and 01 one each, 02 five, 03 two, 04 six, 05 two,
  // 06 four. Written straight into the tables, then indexed once.
  void generate(int n) {
    const std::map<int, int> rows = {{9, 1}, {1, 1}, {2, 5}, {3, 2}, {4, 6}, {5, 2}, {6, 4}};
    for (int table = 1; table <= 20; ++table) {
      if (table == 13) continue;
      std::string file = t->table_path(table);
      storage::DbfTable::create(platform_path(file), *storage::table_layout(table));
      auto it = rows.find(table);
      if (it == rows.end()) continue;
      storage::DbfTable d;
      d.open(platform_path(file), storage::DbfTable::Mode::Exclusive);
      for (int i = 0; i < n; ++i)
        for (int k = 1; k <= it->second; ++k) {
          d.append_blank();
          d.set_text("CPF", cpf_of(i));
          if (table == 9) d.set_text("NOMECONTR", "CONTRIBUINTE " + std::to_string(i));
          if (table == 2) d.set_number("I1_4", Decimal(1000 * k));
          if (table == 3) d.set_text("NOMEDEPEN", "DEPENDENTE " + std::to_string(k));
          if (table == 4) d.set_number("I7_0", Decimal(10 * k)), d.set_text("I7_2", "BEM " + std::to_string(k));
          if (table == 5) d.set_number("I8_0", Decimal(10 * k)), d.set_text("I8_2", "DIVIDA");
          if (table == 6) d.set_number("I6_3", Decimal(10 + k)), d.set_number("I6_4", Decimal(100 * k));
        }
      d.close();
    }
    for (int table = 1; table <= 20; ++table) {
      if (table == 13) continue;
      storage::WorkArea wa(table);
      detail::open_folder_table(*t, wa, table, true);  // builds the indexes
    }
  }
  static std::string platform_path(const std::string& program_path) {
    std::string p = program_path + ".DBF";
    for (char& c : p)
      if (c == '\\') c = '/';
    return p;
  }
};

Folder& folder(int n) {
  static std::map<int, std::unique_ptr<Folder>> folders;
  auto& f = folders[n];
  if (!f) f = std::make_unique<Folder>(n);
  return *f;
}

void open_save(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Folder& f = folder(n);
  int round = 0;
  for (auto _ : state) {
    OpenDeclaration d;
    d.cpf = cpf_of(n / 2 + (round++ % 7));
    if (!f.store->INIC_VAR(d, Source::Existing, true)) state.SkipWithError("load failed");
    storage::WorkArea& assets = f.t->area(24);
    assets.go_top();
    assets.replace_text("I7_2", "ALTERADO " + std::to_string(round));
    assets.commit();
    if (!f.store->SALVATUDO(d, true)) state.SkipWithError("save failed");
  }
}

class MedianReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> median;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs)
      if (!r.error_occurred && r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
        median[r.run_name.str()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  folder(1000);
  folder(10000);  // generated before anything is timed
  benchmark::RegisterBenchmark("declaration/open_save", open_save)
      ->Arg(1000)->Arg(10000)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  MedianReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  double small = 0, large = 0;
  for (const auto& [name, v] : rep.median) {
    if (name.find("/1000/") != std::string::npos || name.ends_with("/1000")) small = v;
    if (name.find("/10000") != std::string::npos) large = v;
  }
  std::printf("\nmedian open+save: 1,000 taxpayers %.2f ms   10,000 taxpayers %.2f ms\n", small, large);
  if (small > 0 && large > 0) std::printf("ratio 10,000/1,000 = %.2f\n", large / small);
  return 0;
}
