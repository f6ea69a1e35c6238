// The office reports of a print selection (QUEIMP 9 notes, 11 fees, 12 the
// register, 13 the income statements, 14 the diskette labels, 15 the users'
// report), read straight from the folders' tables
// (shared, read only: the register, the notes, the usage log of the program
// folder, the status names) and written through one print sink - the same
// way for the print selection's screen and for `tx2014 --imprime`.
//
//   is_office_report(QUEIMP)      true for the selections printed here
//   OfficePrintRequest            the selection, the scope (folders and the
//                                 CPFs chosen in each, in order; an empty
//                                 list: the whole register), the register's
//                                 options, the fee settings, the user of the
//                                 users' report, today, the time, terminal
//   print_office(tables, sink, request) -> outcome   how many taxpayers
//                                 printed, or the message why nothing was
//                                 ("Não houve contribuinte nas condições
//                                 escolhidas")
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "print/office_reports.hpp"
#include "storage/tables.hpp"

namespace tx::print {

bool is_office_report(int queimp);

struct OfficePrintRequest {
  int QUEIMP = 12;
  std::vector<std::pair<std::string, std::vector<std::string>>> batches;  // folder, CPFs
  RegisterOptions reg;  // also the labels' settings and scope for 14
  int disk_kind = 1;    // QUEMOD of the diskette labels, 1-4
  FeeSettings fees;
  std::string user;  // users' report: "" every user
  std::string responsible;  // income statements: who answers for them
  Date today;
  std::string time;
  std::string terminal;
};

struct OfficePrintOutcome {
  int printed = 0;
  std::string message;  // code page 850; empty when something was printed
};

OfficePrintOutcome print_office(storage::Tables& tables, PrintSink& sink, const OfficePrintRequest& request);

}  // namespace tx::print
