// Our print program: what a finished print file goes through when it is
// printed through the system - the preview ("pre"), the choice of printer
// ("sel"), and the print itself: a PDF of the sheets (pdf_render.hpp) sent to
// a CUPS queue as application/pdf, or kept as a PDF file. It is run
// in-process after a print selection (IMP_TXT) and from the command line
// (`tx2014 --imprime-arquivo FILE [pre] [sel]`).
//
// Destination. With "sel" the operator chooses among the CUPS destinations
// and "Arquivo PDF" (a file name asked, the default given by the caller);
// without it the system's default destination, or - when there is none -
// the PDF file of the default name. A destination that is stopped or
// missing, or a service that is not there, is told in a clear message; the
// print file stays for a later reprint.
//
// Handing a file over (IMP_TXT):
//   1. no file name: nothing to do;
//   2. an empty file: "Nada para imprimir!!"; a form feed as its last but
//      one byte becomes a blank (rewritten in place);
//   3. mode 1, one taxpayer and MOSCPF "S": a copy as LOCTRAB + CPF + ".TXT";
//   4. the print program with "pre" when MOSTEL is "S" and "sel" when
//      MOSIMP is "S".
//   Mode 2 ("Imprime a última impressão NAO-DOS") without the file says
//   "Gere antes o arquivo NAO DOS usando no item acima".
//
// Interface
//   ProgramHost        what the program may use: the screen (none: no
//                      preview, no questions), a choice among lines, a
//                      question for a file name, a message to the operator
//   run_print_program(host, file, pre, sel, default_pdf, title) -> outcome
//   HandOff            the file, the selection's flags and the taxpayer
//   IMP_TXT(mode, handoff, host) -> outcome
//   ProgramOutcome     ok, cancelled (the preview was left, a question
//                      refused), message, destination ("Arquivo PDF <path>"
//                      or the queue) and the CUPS job
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "screen/screen.hpp"

namespace tx::print {

struct ProgramHost {
  screen::Screen* screen = nullptr;
  // 1..n for the line chosen among `lines` (after the header line 0), 0 Esc.
  std::function<int(const std::vector<std::string>& lines, const std::string& title)> choose;
  // The text typed (code page 850) or none when the operator gave up.
  std::function<std::optional<std::string>(const std::string& question, const std::string& preset)> ask_text;
  std::function<void(const std::string& message)> tell;
};

struct ProgramOutcome {
  bool ok = false;
  bool cancelled = false;
  std::string message;      // code page 850
  std::string destination;  // the queue, or the PDF file
  int job = 0;
};

inline constexpr std::string_view kPdfChoice = "Arquivo PDF";

ProgramOutcome run_print_program(const ProgramHost& host, const std::string& file, bool pre, bool sel,
                                 const std::string& default_pdf, const std::string& title);

struct HandOff {
  std::string file;         // Linux path; "" none
  std::string work_folder;  // LOCTRAB as a Linux path
  bool single = false;      // one taxpayer printed
  std::string cpf;
  std::string MOSTEL = "S", MOSIMP = "S", MOSCPF;
};

ProgramOutcome IMP_TXT(int mode, const HandOff& h, const ProgramHost& host);

}  // namespace tx::print
