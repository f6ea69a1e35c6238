/*
 * Turns positioned text and control strings into printer bytes while keeping the head's line and
 * column. Every write goes through emit, the one place that drops output after the first error and
 * counts accepted bytes. at() makes line and column moves with form feeds, CR LF, CR and blanks.
 * out() scans text for control bytes so prow_ and pcol_ stay in step with what the printer does.
 * open() must come before printing, and close() finishes the output.
 */
#include "print/print_sink.hpp"

#include "base/picture.hpp"

namespace tx::print {

void PrintSink::open(std::unique_ptr<Output> out) {
  // Reopening finishes the previous output first, and its error is then discarded by the clear
  // below.
  if (out_) close();
  out_ = std::move(out);
  error_.clear();
  prow_ = pcol_ = 0;
  sheet_ = 1;
  written_ = 0;
  QLIN = 0;
}

bool PrintSink::close() {
  if (!out_) return ok();
  // An earlier write error is kept in preference to the one from finish().
  if (!out_->finish() && error_.empty()) error_ = out_->error();
  out_.reset();
  return ok();
}

void PrintSink::emit(std::string_view bytes) {
  // Once error_ is set, every later emit is dropped, and written_ counts only the bytes the output
  // accepted.
  if (!out_ || !error_.empty() || bytes.empty()) return;
  if (!out_->write(bytes)) {
    error_ = out_->error();
    if (error_.empty()) error_ = "Falha ao gravar a impressão"_cp.str();
    return;
  }
  written_ += static_cast<long long>(bytes.size());
}

void PrintSink::form_feed() {
  if (!out_) return;
  emit(kFormFeed);
  prow_ = pcol_ = 0;
  QLIN = 0;
  ++sheet_;
}

void PrintSink::at(int line, int col) {
  if (!out_) return;
  if (line < 0) line = 0;
  if (col < 0) col = 0;
  // This sheet change leaves QLIN alone, unlike form_feed().
  if (line < prow_) {
    emit(kFormFeed);
    prow_ = pcol_ = 0;
    ++sheet_;
  }
  if (line > prow_) {
    std::string down;
    down.reserve(static_cast<std::size_t>(line - prow_) * kLineEnd.size());
    for (; prow_ < line; ++prow_) down += kLineEnd;
    emit(down);
    pcol_ = 0;
  }
  // With the head at column 10, at(line, 4) sends CR and then 4 blanks.
  if (col < pcol_) {
    emit("\r");
    pcol_ = 0;
  }
  if (col > pcol_) {
    emit(std::string(static_cast<std::size_t>(col - pcol_), ' '));
    pcol_ = col;
  }
}

void PrintSink::out(std::string_view text) {
  if (!out_) return;
  std::size_t start = 0;
  // Runs of bytes 0x20 and above are sent in one emit when a control byte or the end of the text
  // is reached.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b >= 0x20) continue;
    // Printable bytes up to here advance the column.
    emit(text.substr(start, i - start));
    pcol_ += static_cast<int>(i - start);
    start = i + 1;
    if (b == 0x0C) {
      // A literal form feed is a page break like any other.
      emit(kFormFeed);
      prow_ = pcol_ = 0;
      QLIN = 0;
      ++sheet_;
      // A CR right after it belongs to it.
      if (i + 1 < text.size() && text[i + 1] == '\r') start = ++i + 1;
    } else if (b == '\r') {
      emit("\r");
      pcol_ = 0;
    } else if (b == '\n') {
      emit("\n");
      ++prow_;
    } else {
      emit(text.substr(i, 1));  // another control byte: the head stays
    }
  }
  emit(text.substr(start));
  pcol_ += static_cast<int>(text.size() - start);
}

void PrintSink::say(int line, int col, std::string_view text) {
  at(line, col);
  out(text);
}

void PrintSink::say(int line, int col, std::string_view text, std::string_view picture) {
  say(line, col, TRANSFORM_TEXT(text, picture));
}

void PrintSink::say(int line, int col, Decimal v, std::string_view picture) {
  say(line, col, TRANSFORM(v, picture));
}

void PrintSink::say(int line, int col, Date d, std::string_view picture) {
  say(line, col, TRANSFORM(d, picture));
}

void PrintSink::pitch(int n) {
  // An n outside 0..4 is ignored.
  if (n < 0 || n >= static_cast<int>(printer.STRING.size())) return;
  std::string s = printer.STRING[static_cast<std::size_t>(n)];
  // The laser marker stays in the stored string but is never sent.
  for (std::size_t p; (p = s.find("###")) != std::string::npos;) s.erase(p, 3);
  control(s);
}

void PrintSink::control(std::string_view bytes) { emit(bytes); }

void PrintSink::carriage_return() {
  if (!out_) return;
  emit("\r");
  pcol_ = 0;
}

void PrintSink::end_sheet() {
  say(QLIN, 0, " ");
  QLIN = 0;
  say(0, 0, "");
}

void PrintSink::set_dividers(char c) {
  const bool dos = printer.nao_dos;
  LIN_DIV1.assign(dos ? 80 : 79, c);
  LIN_DIV2.assign(dos ? 135 : 132, c);
  LIN_DIV3.assign(105, c);
}

}  // namespace tx::print
