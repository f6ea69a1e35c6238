// The pages of a declaration beyond pages 1-5 and 17, registered on a print
// job: 6 the capital-gains statement, 7 the variable-income statement, 10
// the cash books (rural for QUEIMP 4, normal for QUEIMP 10), 14 and 15 the
// rural pages (Brazil, then abroad); and the appendices of a whole
// declaration (every capital-gain statement, the variable-income statement,
// the rural pages of a taxpayer with rural activity). Each page says on
// the job's status line what it prints.
//
// Interface
//   add_statement_pages(job)   registers them on the job's `reports` and
//                              `appendices` (a page registered already is
//                              kept)
#pragma once

namespace tx::print {

class PrintJob;
void add_statement_pages(PrintJob& job);

}  // namespace tx::print
