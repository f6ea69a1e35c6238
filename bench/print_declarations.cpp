// Printing a season: the whole declaration of every taxpayer of a generated
// folder of 1,000 into the text file (each one loaded read only and
// recomputed, as the print job does), then that file rendered to PDF by our
// renderer and, beside it, by CUPS's own text-to-PDF filter (`cupsfilter -m
// application/pdf`, texttopdf) on the same file.
//
//   build/bench/bench_print_declarations
//
// Every taxpayer also has a capital-gain sale, a month of variable income
// and a rural activity with its cash book, so the whole declaration carries
// its appendices (the statements and the rural pages); beside it the same
// folder is printed selection by selection - the capital-gains statement,
// the variable-income statement, the rural pages, the rural cash book -
// into one text file, and that file rendered to PDF.
//
// Prints Google Benchmark's table (repeated runs, aggregates only), then the
// median seconds of each, the cost per declaration, and the ratio ours /
// CUPS filter for the rendering. Targets: the text print of 1,000
// declarations (pages 1-5) within 1.5 s, the rendering no slower than the
// filter.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <map>

#include "generated_folder.hpp"
#include "median_reporter.hpp"
#include "print/pdf_render.hpp"
#include "print/print_job.hpp"

using namespace tx;
using tx::bench::cpf_of;
using tx::bench::Folder;

namespace {

constexpr int kTaxpayers = 1000;

Folder& office() {
  static Folder f(kTaxpayers, true);
  return f;
}

std::string text_file() { return (office().root / "TRAB" / "NAO-DOS.TXT").string(); }
std::string statements_file() { return (office().root / "TRAB" / "OUTRAS.TXT").string(); }

// Processor seconds of this process (or of its finished children): on a
// busy machine the fair measure beside the wall clock.
double cpu_seconds(int who) {
  rusage u{};
  getrusage(who, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}
std::map<std::string, double> cpu_used;  // processor seconds of the last run of each

bool print_all() {
  Folder& f = office();
  print::PrintSink sink;
  print::PrintJob job(*f.t, f.clock, f.store->settings(), sink, print::JobSelection{});
  std::string error;
  auto out = print::FileOutput::create(text_file(), error);
  if (!out) return false;
  job.begin(std::move(out));
  for (int i = 0; i < kTaxpayers; ++i)
    if (!job.print(cpf_of(i)).ok) return false;
  return job.finish(error);
}

// The other prints of every taxpayer, one selection after the other, into
// one text file.
bool print_statements() {
  Folder& f = office();
  print::PrintSink sink;
  std::string error;
  auto out = print::FileOutput::create(statements_file(), error);
  if (!out) return false;
  sink.open(std::move(out));
  sink.set_dividers(sink.printer.nao_dos ? '_' : '.');
  for (int queimp : {6, 7, 3, 4}) {
    print::JobSelection sel;
    sel.QUEIMP = queimp;
    print::PrintJob job(*f.t, f.clock, f.store->settings(), sink, sel);
    for (int i = 0; i < kTaxpayers; ++i)
      if (!job.print(cpf_of(i)).ok) return false;
  }
  return sink.close();
}

void statements_print(benchmark::State& state) {
  for (auto _ : state) {
    const double c = cpu_seconds(RUSAGE_SELF);
    if (!print_statements()) state.SkipWithError("print failed");
    cpu_used["statements"] = cpu_seconds(RUSAGE_SELF) - c;
  }
}

void statements_pdf(benchmark::State& state) {
  const std::string pdf = (office().root / "TRAB" / "OUTRAS.PDF").string();
  for (auto _ : state) {
    std::string error;
    if (!print::render_pdf_file(statements_file(), pdf, "TX2014", error)) state.SkipWithError("render failed");
  }
}

void text_print(benchmark::State& state) {
  for (auto _ : state) {
    const double c = cpu_seconds(RUSAGE_SELF);
    if (!print_all()) state.SkipWithError("print failed");
    cpu_used["text"] = cpu_seconds(RUSAGE_SELF) - c;
  }
}

void our_pdf(benchmark::State& state) {
  const std::string pdf = (office().root / "TRAB" / "OURS.PDF").string();
  for (auto _ : state) {
    std::string error;
    const double c = cpu_seconds(RUSAGE_SELF);
    if (!print::render_pdf_file(text_file(), pdf, "TX2014", error)) state.SkipWithError("render failed");
    cpu_used["ours"] = cpu_seconds(RUSAGE_SELF) - c;
  }
}

void cups_filter(benchmark::State& state) {
  const std::string cmd = "cupsfilter -m application/pdf -i text/plain '" + text_file() + "' > '" +
                          (office().root / "TRAB" / "CUPS.PDF").string() + "' 2>/dev/null";
  for (auto _ : state) {
    const double c = cpu_seconds(RUSAGE_CHILDREN);
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("cupsfilter failed (cups-filters installed?)");
    cpu_used["cups"] = cpu_seconds(RUSAGE_CHILDREN) - c;
  }
}


}  // namespace

int main(int argc, char** argv) {
  office();  // generated before anything is timed
  if (!print_all() || !print_statements()) {
    std::fprintf(stderr, "the first print failed\n");
    return 1;
  }
  benchmark::RegisterBenchmark("print/text_1000_declarations", text_print)
      ->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kSecond)->UseRealTime();
  benchmark::RegisterBenchmark("print/pdf_ours", our_pdf)
      ->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kSecond)->UseRealTime();
  benchmark::RegisterBenchmark("print/pdf_cupsfilter", cups_filter)
      ->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kSecond)->UseRealTime();
  benchmark::RegisterBenchmark("print/text_1000_other_prints", statements_print)
      ->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kSecond)->UseRealTime();
  benchmark::RegisterBenchmark("print/pdf_other_prints", statements_pdf)
      ->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kSecond)->UseRealTime();
  benchmark::Initialize(&argc, argv);
  tx::bench::MedianReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  const double text = rep.median_function["print/text_1000_declarations"], ours = rep.median_function["print/pdf_ours"],
               cups = rep.median_function["print/pdf_cupsfilter"];
  std::printf("\nmedian: text print of %d declarations %.2f s (target 1.5 s); PDF ours %.2f s, CUPS filter %.2f s\n",
              kTaxpayers, text, ours, cups);
  if (ours > 0 && cups > 0) std::printf("ratio ours / CUPS filter = %.2f (target 1.0 or less)\n", ours / cups);
  const double others = rep.median_function["print/text_1000_other_prints"],
               others_pdf = rep.median_function["print/pdf_other_prints"];
  std::printf("per declaration: whole declaration with its appendices %.2f ms, PDF %.2f ms; the other prints "
              "(gains, variable income, rural pages, rural cash book) %.2f ms, PDF %.2f ms\n",
              1000 * text / kTaxpayers, 1000 * ours / kTaxpayers, 1000 * others / kTaxpayers,
              1000 * others_pdf / kTaxpayers);
  std::printf("processor seconds of the last runs: text print %.2f s; PDF ours %.2f s, CUPS filter %.2f s",
              cpu_used["text"], cpu_used["ours"], cpu_used["cups"]);
  if (cpu_used["cups"] > 0) std::printf(" (ratio %.2f)", cpu_used["ours"] / cpu_used["cups"]);
  std::printf("\n");
  return 0;
}
