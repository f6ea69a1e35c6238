// A print job: one print selection turned into report pages for one or many
// taxpayers, written through one print sink into one output (IMPRESSAO and
// the printing part of SELECIONA / FAZIMP, without the screen's questions).
//
// Each taxpayer is loaded through the declaration store as an opening
// would load it - read only: not marked open, recomputed in this terminal's
// working copies, and left with the working copies emptied, so nothing of
// the folder's tables changes - then its pages (pages_for(QUEIMP, QUEPAG))
// are printed NRO_VIAS times; after a whole declaration (pages 1-6) the
// appendices registered for it follow once. When the sheet was used a form
// feed ends the taxpayer's print.
//
// Between pages `cancel` is asked (PAREIMP); true stops the job at once:
// cancelled() is then true and the caller hands nothing to the print
// program. A report page outside the declaration is printed by the handler
// registered in `reports` for its number (nothing when none is).
//
// Interface
//   JobSelection            QUEIMP QUEMOD QUEPAG NRO_VIAS and the
//                           declaration's options (CSOPAG, ranges, page 17),
//                           the one capital-gain sale to print, the cash
//                           books' months
//   ReportContext           what a registered report page gets
//   PrintJob(tables, clock, settings, sink, selection)
//     begin(output)         opens the sink over the output (once per job)
//     print(cpf) -> outcome the taxpayer's pages; outcome.ok false with the
//                           reason (not found, busy, a refused load, the
//                           output failed)
//     finish(&error)        closes the output; false when it failed
//     printed()  cancelled()  sink()
//     selic                 the SELIC register for the recomputation
//     NVALDOLAR             the office's dollar rate of the year
//     status                the page's status-line message
//     country_name          the names of table 60
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "entry/store/declaration_store.hpp"
#include "print/declaration_print.hpp"
#include "print/month_choice.hpp"
#include "print/print_sink.hpp"
#include "tax/carne_leao.hpp"

namespace tx::print {

struct JobSelection {
  int QUEIMP = 1;
  int QUEMOD = 1;
  int QUEPAG = 1;
  int NRO_VIAS = 1;
  DeclarationPrintOptions declaration;
  int gain_number = 0;  // the capital-gains statement of one sale (0 all)
  MonthChoice months;   // the cash books' months (ESCOLHE_COMO)
};

struct ReportContext {
  PrintSink& sink;
  entry::DeclarationRecord& rec;
  storage::Tables& tables;
  const JobSelection& selection;
  int page;
};
using ReportPage = std::function<void(ReportContext&)>;

struct TaxpayerOutcome {
  std::string cpf;
  std::string name;
  bool ok = false;
  std::string message;  // code page 850
};

class PrintJob {
 public:
  PrintJob(storage::Tables& tables, platform::Clock& clock, entry::StoreSettings settings, PrintSink& sink,
           JobSelection selection);

  void begin(std::unique_ptr<Output> output);
  TaxpayerOutcome print(const std::string& cpf);
  bool finish(std::string& error);

  int printed() const { return printed_; }
  bool cancelled() const { return cancelled_; }
  PrintSink& sink() { return sink_; }
  const JobSelection& selection() const { return selection_; }
  entry::DeclarationStore& store() { return store_; }

  std::map<int, ReportPage> reports;
  // After a whole declaration: the capital-gains and variable-income
  // statements, the notes, the rural pages (each registered by its part).
  std::vector<ReportPage> appendices;
  std::function<bool()> cancel;
  std::function<void(const std::string&)> status;
  std::function<std::string(const std::string&)> country_name;
  std::vector<tax::TaxaSelic> selic;
  Decimal NVALDOLAR;

 private:
  bool print_pages(entry::DeclarationRecord& rec);
  storage::Tables& tables_;
  platform::Clock& clock_;
  entry::DeclarationStore store_;
  PrintSink& sink_;
  JobSelection selection_;
  int printed_ = 0;
  bool cancelled_ = false;
};

// The country names of table 60 by code, read once (empty when the table
// is missing).
std::function<std::string(const std::string&)> country_names(storage::Tables& tables);

}  // namespace tx::print
