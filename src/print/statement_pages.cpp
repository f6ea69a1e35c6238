/*
 * Registers page printers on a PrintJob: reports keyed by page number (6, 7, 10, 14, 15) and three
 * appendices run in order. Each entry is a callable taking the ReportContext, which carries the
 * sink, the record, the tables and the selection. The saying wrapper first sends its message to
 * the job's optional status callback, then runs the page. The appendices print every gain, the
 * variable-income statement and both rural pages without reading the selection.
 */
#include "print/statement_pages.hpp"

#include "base/codepage.hpp"

#include "print/cash_book.hpp"
#include "print/gain_statement.hpp"
#include "print/print_job.hpp"
#include "print/rural_pages.hpp"
#include "print/rvar_statement.hpp"

namespace tx::print {

namespace {

// Page 6 prints only as the capital-gains selection; inside a declaration
// the statements follow it as appendices.
void gains(ReportContext& c) {
  // A gain_number above zero prints that one gain; zero or less prints them all.
  if (c.selection.QUEIMP != 6) return;
  GainStatement st(c.sink, c.rec, c.tables);
  if (c.selection.gain_number > 0) st.IMPRGAN(c.selection.gain_number);
  else st.IMPGANHO();
}

// Pages 14 and 15 for Brazil and then abroad.
void rural(ReportContext& c, bool first_page) {
  RuralPages pages(c.sink, c.rec, c.tables);
  for (const char* place : {"S", "N"}) {
    if (first_page) pages.FAZ_RURAL1(place);
    else pages.FAZ_RURAL2(place);
  }
}

}  // namespace

void add_statement_pages(PrintJob& job) {
  // Each page says on the status line what it prints.
  auto saying = [&job](const char* message, ReportPage page) {
    // The job is captured by reference, so it must outlive every page registered here.
    return [&job, message, page](ReportContext& c) {
      if (job.status) job.status(from_utf8(message));
      page(c);
    };
  };
  job.reports.emplace(6, saying("Imprimindo o demostrativo do ganho de Capital.", gains));
  job.reports.emplace(7, saying("Imprimindo o demostrativo do ganho em R.Variável.", [](ReportContext& c) {
                              RvarStatement(c.sink, c.rec, c.tables).print();
                            }));
  job.reports.emplace(10, [&job](ReportContext& c) {
    // Any QUEIMP other than kRuralCashBook prints the normal book.
    const bool rural = c.selection.QUEIMP == kRuralCashBook;
    if (job.status)
      job.status(from_utf8(rural ? "Imprimindo o Livro caixa da Atividade Rural." : "Imprimindo o Livro Caixa Normal."));
    CashBook(c.sink, c.rec, c.tables, rural ? kRuralCashBook : kNormalCashBook, c.selection.months).LIVRO_CAIXA();
  });
  job.reports.emplace(14, saying("Imprimindo a Atividade Rural.", [](ReportContext& c) { rural(c, true); }));
  job.reports.emplace(15, saying("Imprimindo a Atividade Rural.", [](ReportContext& c) { rural(c, false); }));
  job.appendices.push_back([](ReportContext& c) { GainStatement(c.sink, c.rec, c.tables).IMPGANHO(); });
  job.appendices.push_back([](ReportContext& c) { RvarStatement(c.sink, c.rec, c.tables).print(); });
  job.appendices.push_back([](ReportContext& c) {
    rural(c, true);
    rural(c, false);
  });
}

}  // namespace tx::print
