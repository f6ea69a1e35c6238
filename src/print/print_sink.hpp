// The print sink: the one object every report writes through.
//
// A report positions at (line, column) and writes text, or a value through
// a picture; it switches pitch by the printer's control strings; the sink
// turns that into the raw bytes a printer takes (code page 850 text, CR LF
// line ends, form feeds, control strings) and writes them to its Output
// (print_output.hpp: a file, a port, a CUPS queue, memory).
//
// The print head. The sink keeps the head's line and column (prow, pcol),
// 0 at the top-left of a sheet:
//   - positioning on a line above the head's line starts a new sheet: a form
//     feed (FF CR) is written and the head goes to line 0, column 0;
//   - moving down writes CR LF per line (column back to 0);
//   - positioning left of the head's column on the same line returns the
//     carriage (CR) so the text overprints what is there;
//   - blanks fill up to the column.
// Text advances the column by its bytes; control strings (pitch(),
// control()) do not move the head. A form feed inside a text the report
// writes (a letter, a note) is a page break: the head goes to 0, 0 and the
// line counter QLIN to 0. CR inside a text returns the head to column 0,
// LF moves it one line down.
//
// Page rules. QLIN is the reports' line counter (0 at the top of a sheet),
// NROLINHAS the printable lines of a sheet (60). The reports write at
// (QLIN, col) and advance QLIN; the sink only keeps both in one place:
//   passes(n)     QLIN + n would run past NROLINHAS (the page-break test
//                 before a block of n lines)
//   end_sheet()   ends the sheet the way every report does: a blank at
//                 (QLIN, 0), QLIN 0 and an empty text at (0, 0) - which
//                 starts the next sheet unless nothing was written below
//                 line 0 of this one
//   sheet_used()  the head has moved on this sheet (a final form feed is
//                 due)
//
// The printer. `printer` holds the control strings STRING0..STRING4 (raw
// bytes: 0 normal pitch, 1 condensed, 2 proportional advance, 3 expanded on,
// 4 expanded off), TEM_LASER (position of the PCL marker, 0 none) and
// whether the type is "NAO DOS"; set_dividers() builds LIN_DIV1..3.
//
// Failure. When the output refuses a write, the sink stops writing, ok()
// turns false and error() says why; close() is false then. With no output
// open (printing off) writes go nowhere and move nothing.
//
// Interface
//   PrintSink()  /  PrintSink(output)   open(output)   is_open()
//   close() -> bool      finishes the output (flush, close); printing off
//   ok()  error()
//   at(line, col)                           the head to (line, col)
//   say(line, col, text)                    text (code page 850)
//   say(line, col, text, picture)           TRANSFORM of a text
//   say(line, col, Decimal, picture)        TRANSFORM of a number
//   say(line, col, Date, picture = "@D")    a date
//   out(text)                               text at the head
//   pitch(n)                                MUDAIMP: STRINGn at the head (a
//                                           laser marker "###" left out)
//   control(bytes)                          raw bytes at the head
//   carriage_return()                       CR: column 0, same line
//   form_feed()                             EJECT: FF CR, head 0,0, QLIN 0
//   end_sheet()  passes(n)  sheet_used()  newline(n)
//   prow()  pcol()  sheet()                 head and sheets begun (1..)
//   bytes_written()
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "base/date.hpp"
#include "base/decimal.hpp"
#include "print/print_output.hpp"

namespace tx::print {

struct PrinterStrings {
  // STRING0 .. STRING4 as raw bytes. The defaults are those of a new
  // terminal: DC2, SI, ESC "A", SO and DC4.
  std::array<std::string, 5> STRING = {"\x12", "\x0F", "\x1B" "A", "\x0E", "\x14"};
  int TEM_LASER = 0;    // position of the "<###>" marker in the normal string; 0 none
  bool nao_dos = true;  // the printer type "NAO DOS" (printing through the system)
};

inline constexpr std::string_view kLineEnd = "\r\n";
inline constexpr std::string_view kFormFeed = "\x0C\x0D";

class PrintSink {
 public:
  PrintSink() = default;
  explicit PrintSink(std::unique_ptr<Output> out) { open(std::move(out)); }
  PrintSink(const PrintSink&) = delete;
  PrintSink& operator=(const PrintSink&) = delete;

  void open(std::unique_ptr<Output> out);
  bool is_open() const { return out_ != nullptr; }
  bool close();
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  // The output while open (a test or the job reads what it is).
  Output* output() const { return out_.get(); }

  void at(int line, int col);
  void say(int line, int col, std::string_view text);
  void say(int line, int col, std::string_view text, std::string_view picture);
  void say(int line, int col, Decimal v, std::string_view picture);
  void say(int line, int col, Date d, std::string_view picture = "@D");
  void out(std::string_view text);
  void pitch(int n);
  void control(std::string_view bytes);
  void carriage_return();
  void form_feed();

  // Page rules.
  int QLIN = 0;
  int NROLINHAS = 60;
  bool passes(int n) const { return QLIN + n > NROLINHAS; }
  void newline(int n = 1) { QLIN += n; }
  void end_sheet();
  bool sheet_used() const { return prow_ > 0 || pcol_ > 0; }

  // The printer and the separator lines.
  PrinterStrings printer;
  std::string LIN_DIV1, LIN_DIV2, LIN_DIV3;
  // Widths 80, 135, 105 with the "NAO DOS" type, else 79, 132, 105, of `c`.
  void set_dividers(char c);

  int prow() const { return prow_; }
  int pcol() const { return pcol_; }
  int sheet() const { return sheet_; }
  long long bytes_written() const { return written_; }

 private:
  void emit(std::string_view bytes);
  std::unique_ptr<Output> out_;
  std::string error_;
  int prow_ = 0;
  int pcol_ = 0;
  int sheet_ = 1;
  long long written_ = 0;
};

}  // namespace tx::print
