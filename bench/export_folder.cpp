// The export to the official program: a generated folder of 1,000
// taxpayers exported one by one (each loaded through the declaration store,
// its file written, its index entry added - as command 63 and
// `tx2014 --exporta` do), and the index update alone in an index that
// already lists 1,000 and 10,000 declarations - the larger index is the
// peer of the smaller one: the update reads and rewrites the index once, so
// its cost should follow the entries, not their square.
//
//   build/bench/bench_export_folder
//
// Prints Google Benchmark's table (with the time of one declaration's file
// built in memory), then the time of the whole folder's export and its
// parts, the median update of each index and the ratio 10,000 / 1,000.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "exchange/declaration_file.hpp"
#include "exchange/export_load.hpp"
#include "exchange/export_run.hpp"
#include "exchange/official_index.hpp"
#include "exchange/values.hpp"
#include "platform/paths.hpp"
#include "generated_folder.hpp"
#include "median_reporter.hpp"

using namespace tx;
using tx::bench::cpf_of;
using tx::bench::Folder;
namespace fs = std::filesystem;

namespace {

constexpr int kTaxpayers = 1000;
const std::string kMoment = "15/04/2014 10:30:00";

Folder& folder() {
  static Folder f(kTaxpayers);
  return f;
}

double whole_export = 0;  // seconds of the last export of the folder
double whole_cpu = 0;     // processor seconds of this process in it

// Processor seconds of this process: on a machine shared with others the
// steadier figure beside the wall clock.
double cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

class QuietUi : public exchange::ExportUi {
 public:
  bool ask(const std::vector<std::string>&) override { return true; }
  void tell(const std::vector<std::string>&, exchange::Tone tone) override {
    if (tone == exchange::Tone::Error) ++errors;
  }
  storage::StorageHost& host() override { return h; }
  storage::RecordingHost h;
  int errors = 0;
};

std::string official(Folder& f) {
  fs::path p = f.root / "RECEITA";
  fs::remove_all(p);
  fs::create_directories(p);
  return p.string() + "\\";
}

void export_folder(benchmark::State& state) {
  Folder& f = folder();
  exchange::ExportSettings s;
  s.LOCTRAB = (f.root / "TRAB").string() + "\\";
  s.NUSU = "01";
  s.cpf_ok = [](std::string_view) { return true; };
  const exchange::ExportReferences refs;
  exchange::LoadOptions o;
  o.today = Date::ymd(2014, 4, 15);
  o.time = "10:30:00";
  o.refs = &refs;
  for (auto _ : state) {
    state.PauseTiming();
    s.LOCIRPF = official(f);
    state.ResumeTiming();
    QuietUi ui;
    // as tx2014 --exporta: each declaration enters the index as its file is put in place
    double tl = 0, tp = 0;
    const double c0 = cpu_seconds();
    for (int i = 0; i < kTaxpayers; ++i) {
      auto t0 = std::chrono::steady_clock::now();
      exchange::ExportData data;
      if (!exchange::load_export(*f.store, cpf_of(i), o, data)) state.SkipWithError("load failed");
      auto t1 = std::chrono::steady_clock::now();
      if (exchange::PREPARA(ui, s, *f.store, data) != exchange::ExportOutcome::Exported)
        state.SkipWithError("export failed");
      tl += std::chrono::duration<double>(t1 - t0).count();
      tp += std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
    }
    whole_export = tl + tp;
    whole_cpu = cpu_seconds() - c0;
    std::printf("  loads through the store %.2f s, files and index entries written (PREPARA) %.2f s\n", tl, tp);
  }
}

// The file of one declaration built in memory, nothing written.
void file_only(benchmark::State& state) {
  Folder& f = folder();
  const exchange::ExportReferences refs;
  exchange::LoadOptions o;
  o.today = Date::ymd(2014, 4, 15);
  o.refs = &refs;
  exchange::ExportData data;
  if (!exchange::load_export(*f.store, cpf_of(7), o, data)) state.SkipWithError("load failed");
  for (auto _ : state) benchmark::DoNotOptimize(exchange::declaration_file(data).xml.size());
}

// An index of `n` declarations; each update replaces one of two entries,
// so the index keeps its size.
void index_update(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Folder& f = folder();
  const std::string dir = official(f);
  exchange::ParsedIndex idx;
  idx.head = exchange::new_index_head(kMoment, true);
  for (int i = 0; i < n; ++i) {
    const std::string cpf = exchange::cpf_mask(std::to_string(20000000000LL + i));
    idx.entries.push_back({cpf, "<item cpf=\"" + cpf + "\" dataUltimoAcesso=\"" + kMoment +
                                    "\" declaracaoRetificadora=\"0\" enderecoDiferente=\"0\" exercicio=\"2014\" "
                                    "nome=\"CONTRIBUINTE " + std::to_string(i) +
                                    "\" numReciboDecRetif=\"\" numeroReciboDecAnterior=\"\" resultadoDeclaracao=\"SSI\" "
                                    "tipoDeclaracao=\"1\" tipoDeclaracaoAES=\"A\" transmitida=\"0\" versaoBeta=\"S\"/>"});
  }
  platform::atomic_replace(dir + "iddeclaracoes.xml", exchange::index_text(idx));
  storage::RecordingHost host;
  int round = 0;
  for (auto _ : state) {
    const std::string cpf = std::to_string(20000000000LL + (round++ % 2));
    if (!exchange::update_index(dir, cpf, "<item cpf=\"" + exchange::cpf_mask(cpf) + "\"/>", kMoment, host).ok)
      state.SkipWithError("update failed");
  }
}

}  // namespace

int main(int argc, char** argv) {
  folder();  // generated before anything is timed
  benchmark::RegisterBenchmark("export/folder_of_1000", export_folder)->Iterations(1)->Unit(benchmark::kSecond);
  benchmark::RegisterBenchmark("export/file_only", file_only)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("export/index_update", index_update)
      ->Arg(1000)->Arg(10000)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  tx::bench::MedianReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  double small = 0, large = 0;
  for (const auto& [name, v] : rep.median) {
    if (name.find("index_update/1000/") != std::string::npos) small = v;
    if (name.find("index_update/10000/") != std::string::npos) large = v;
  }
  std::printf("\nexport of 1,000 declarations: %.2f s wall (%.2f ms each), %.2f s processor (target 1.5 s)\n",
              whole_export, whole_export, whole_cpu);
  std::printf("index update: 1,000 entries %.3f ms   10,000 entries %.3f ms\n", small, large);
  if (small > 0 && large > 0) std::printf("ratio 10,000/1,000 = %.2f (10 is linear, 100 would be square)\n", large / small);
  return 0;
}
