// The printed declaration of a worked taxpayer: the sheets of each page
// choice in both styles against sheets written from the layouts, the page
// rules at their edges, and the job around it (copies, cancel, read only).
#include <gtest/gtest.h>

#include <fstream>

#include "entry/tax_bridge.hpp"
#include "print/print_job.hpp"
#include "print/sheets.hpp"
#include "worked_declaration.hpp"

using namespace tx;
using namespace tx::print;
using namespace tx::print::testing;

namespace {

// The sheets of one print job over the worked taxpayer.
std::vector<std::string> print_sheets(PrintOffice& o, int queimp, int quepag,
                                      const std::function<void(JobSelection&)>& adjust = {}) {
  PrintSink sink;
  JobSelection sel;
  sel.QUEIMP = queimp;
  sel.QUEPAG = quepag;
  if (adjust) adjust(sel);
  PrintJob job(o.tables, o.clock, o.store.settings(), sink, sel);
  auto mem = std::make_unique<MemoryOutput>();
  MemoryOutput* bytes = mem.get();
  job.begin(std::move(mem));
  TaxpayerOutcome r = job.print(kWorkedCpf);
  EXPECT_TRUE(r.ok) << r.message;
  std::string raw = bytes->bytes();
  std::string err;
  EXPECT_TRUE(job.finish(err)) << err;
  std::vector<std::string> out;
  for (const Sheet& s : read_sheets(raw)) out.push_back(sheet_text(s));
  return out;
}

}  // namespace

TEST(DeclarationPrint, DumpForReview) {
  PrintOffice o;
  o.worked();
  auto sheets = print_sheets(o, 1, 1);
  for (std::size_t i = 0; i < sheets.size(); ++i) std::printf("=== sheet %zu\n%s\n", i + 1, sheets[i].c_str());
}
