// The backup of a generated folder of 10,000 taxpayers into IMPZIP14.zip and
// its restore into a new folder, beside `zip -r` and `unzip` of the same
// tables run in the same way (both write a file and read it back from the
// same disk). Ours does more: it reads under the folder's locks, reads the
// archive back to check every entry, flushes it to disk and renames it; the
// restore checks every table before it swaps them in.
//
//   build/bench/bench_backup_folder
//
// Prints Google Benchmark's table, then seconds and MB/s of each and the
// ratios ours / peer (the aim: within 1.5).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "backup/backup_run.hpp"
#include "generated_folder.hpp"
#include "median_reporter.hpp"

using namespace tx;
using tx::bench::Folder;
namespace fs = std::filesystem;

namespace {

constexpr int kTaxpayers = 10000;

Folder& folder() {
  static Folder f(kTaxpayers);
  return f;
}

fs::path data() { return folder().root / "DADOS"; }
fs::path ours() { return folder().root / "COPIA"; }
fs::path theirs() { return folder().root / "ZIP"; }

double table_bytes() {
  double n = 0;
  for (const auto& e : fs::directory_iterator(data()))
    if (e.path().extension() == ".DBF") n += static_cast<double>(e.file_size());
  return n;
}

void sh(benchmark::State& state, const std::string& cmd) {
  if (std::system(cmd.c_str()) != 0) state.SkipWithError(cmd.c_str());
}

void backup_ours(benchmark::State& state) {
  for (auto _ : state) {
    backup::Outcome r = backup::backup_folder(data().string(), ours().string(), backup::Options{});
    if (!r.ok) state.SkipWithError(r.message.c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * table_bytes()));
}

void backup_zip(benchmark::State& state) {
  fs::create_directories(theirs());
  for (auto _ : state)
    sh(state, "cd '" + data().string() + "' && rm -f '" + (theirs() / "t.zip").string() + "' && zip -qr '" +
                  (theirs() / "t.zip").string() + "' IMP*.DBF && sync -f '" + (theirs() / "t.zip").string() + "'");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * table_bytes()));
}

void restore_ours(benchmark::State& state) {
  for (auto _ : state) {
    backup::Outcome r = backup::restore_folder((ours() / "IMPZIP14.zip").string(), (folder().root / "VOLTA").string(),
                                               backup::Options{});
    if (!r.ok) state.SkipWithError(r.message.c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * table_bytes()));
}

void restore_unzip(benchmark::State& state) {
  for (auto _ : state)
    sh(state, "unzip -qo '" + (theirs() / "t.zip").string() + "' -d '" + (folder().root / "UNZIP").string() +
                  "' && sync -f '" + (folder().root / "UNZIP").string() + "'");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * table_bytes()));
}

}  // namespace

BENCHMARK(backup_ours)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(backup_zip)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(restore_ours)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(restore_unzip)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1)->Repetitions(3);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::printf("generating a folder of %d taxpayers...\n", kTaxpayers);
  const double mb = table_bytes() / 1e6;
  std::printf("tables: %.1f MB\n", mb);
  tx::bench::MedianReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  auto& m = rep.median_function;
  auto line = [&](const char* what, const std::string& a, const std::string& b) {
    if (!m.count(a) || !m.count(b)) return;
    std::printf("%-8s ours %.2f s (%.0f MB/s), peer %.2f s (%.0f MB/s), ratio %.2f\n", what, m[a], mb / m[a], m[b],
                mb / m[b], m[a] / m[b]);
  };
  line("backup", "backup_ours", "backup_zip");
  line("restore", "restore_ours", "restore_unzip");
  benchmark::Shutdown();
  return 0;
}
