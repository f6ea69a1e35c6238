// The small writing kit of the statement and book pages: everything at the
// sink's current line QLIN, which the page advances itself.
//
//   PageWriter w(sink)
//     put(col, text)  put(col, Decimal, picture)  put(col, Date)
//     put_text(col, text, picture)     a text through a picture
//     next(n)                          QLIN += n
//     line(text)                       text at column 0, then next()
//     div1()  div2()                   the separator lines, then next()
//     normal()  condensed()            the pitch strings at column 0
#pragma once

#include <string_view>

#include "base/date.hpp"
#include "base/decimal.hpp"
#include "print/print_sink.hpp"

namespace tx::print {

class PageWriter {
 public:
  explicit PageWriter(PrintSink& sink) : sink_(sink) {}

  void put(int col, std::string_view text) { sink_.say(sink_.QLIN, col, text); }
  void put(int col, Decimal v, std::string_view picture) { sink_.say(sink_.QLIN, col, v, picture); }
  void put(int col, Date d) { sink_.say(sink_.QLIN, col, d, "@D"); }
  void put_text(int col, std::string_view text, std::string_view picture) {
    sink_.say(sink_.QLIN, col, text, picture);
  }
  void next(int n = 1) { sink_.QLIN += n; }
  void line(std::string_view text) {
    put(0, text);
    next();
  }
  void div1() { line(sink_.LIN_DIV1); }
  void div2() { line(sink_.LIN_DIV2); }
  void normal() {
    sink_.at(sink_.QLIN, 0);
    sink_.pitch(0);
  }
  void condensed() {
    sink_.at(sink_.QLIN, 0);
    sink_.pitch(1);
  }
  int qlin() const { return sink_.QLIN; }
  PrintSink& sink() { return sink_; }

 private:
  PrintSink& sink_;
};

}  // namespace tx::print
