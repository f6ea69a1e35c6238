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

#include "generated_folder.hpp"
#include "median_reporter.hpp"

using namespace tx;
using namespace tx::entry;
using tx::bench::cpf_of;
using tx::bench::Folder;

namespace {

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


}  // namespace

int main(int argc, char** argv) {
  folder(1000);
  folder(10000);  // generated before anything is timed
  benchmark::RegisterBenchmark("declaration/open_save", open_save)
      ->Arg(1000)->Arg(10000)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  tx::bench::MedianReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  double small = 0, large = 0;
  for (const auto& [name, v] : rep.median) {
    if (name.find("/1000/") != std::string::npos || name.ends_with("/1000")) small = v;
    if (name.find("/10000") != std::string::npos) large = v;
  }
  std::printf("\nmedian open+save: 1,000 taxpayers %.2f ms   10,000 taxpayers %.2f ms (target 5 ms)\n", small, large);
  if (small > 0 && large > 0) std::printf("ratio 10,000/1,000 = %.2f (target 1.2 or less)\n", large / small);
  std::printf("(the CPU column above is this process's processor time: the steadier figure on a shared machine)\n");
  return 0;
}
