// The municipality of a state found by name over the delivered list (5,570
// municipalities): through the table's index, as the identification's check
// does it, against reading the whole table for each key, as a lookup without
// the index would. The index lookup should cost the same whatever the state
// and the table's size; the scan grows with the table.
//
//   build/bench/bench_municipality_lookup
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "entry/forms/declara_references.hpp"
#include "shell/reference_data.hpp"
#include "storage/tables.hpp"

using namespace tx;
namespace fs = std::filesystem;

namespace {

struct Office {
  fs::path root;
  storage::RecordingHost host;
  std::unique_ptr<storage::Tables> t;
  std::unique_ptr<entry::TableReferences> refs;

  Office() {
    root = fs::temp_directory_path() / ("tx_bench_muni_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const std::string arqdef = root.string() + "\\";
    shell::install_reference_tables(arqdef, std::string(TX_SOURCE_DIR) + "/data/reference");
    t = std::make_unique<storage::Tables>(host);
    t->places.ARQDEF = t->places.LOCARQ = t->places.LOCTRAB = arqdef;
    t->places.NUSU = "00";
    refs = std::make_unique<entry::TableReferences>(*t);
  }
  ~Office() {
    t->FECHA_TUDO();
    fs::remove_all(root);
  }
};

Office& office() {
  static Office o;
  return o;
}

const std::pair<const char*, const char*> kKeys[] = {
    {"SP", "SÃO PAULO"}, {"AC", "RIO BRANCO"}, {"TO", "PALMAS"}, {"MG", "UBERLÂNDIA"}, {"RS", "PORTO ALEGRE"}};

void IndexLookup(benchmark::State& state) {
  Office& o = office();
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& [uf, name] = kKeys[i++ % std::size(kKeys)];
    auto m = o.refs->municipality(uf, from_utf8(name));
    if (!m) state.SkipWithError("not found");
    benchmark::DoNotOptimize(m);
  }
}

void WholeTableScan(benchmark::State& state) {
  Office& o = office();
  o.t->ABERTURA(64);
  storage::WorkArea& wa = o.t->area(64);
  wa.set_order(0);
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& [uf, name] = kKeys[i++ % std::size(kKeys)];
    const std::string want = from_utf8(name);
    std::string code;
    for (wa.go_top(); !wa.eof(); wa.skip())
      if (wa.trimmed("SIGLAUF") == uf && UPPER(wa.trimmed("NOMEMUNI")) == want) code = wa.trimmed("NROMUNI");
    if (code.empty()) state.SkipWithError("not found");
    benchmark::DoNotOptimize(code);
  }
  wa.close();
}

}  // namespace

BENCHMARK(IndexLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(WholeTableScan)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
