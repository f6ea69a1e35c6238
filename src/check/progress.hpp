// The progress line of the declaration check, one row of the screen:
//
//   "Conferindo !! " + the section running (20 characters), the words
//   "Erro", "Perigo" and "Atenção" at columns 36, 45 and 56, each followed by
//   its counter ("@ 99") at columns 42, 53 and 65;
//   at the end "Conferido.  Resultado =======>  " over the start of the line
//   and the final counters.
//
// The row is put back as it was when the line goes (destructor).
#pragma once

#include <string>
#include <vector>

#include "check/engine.hpp"
#include "check/rules.hpp"
#include "screen/screen.hpp"

namespace tx::check {

class ProgressLine {
 public:
  ProgressLine(screen::Screen& screen, int row);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  void section(Section s);
  void count(const Counters& c);
  void done(const Counters& c);

 private:
  void put(int col, const std::string& text);
  screen::Screen& screen_;
  int row_;
  unsigned char attr_;
  std::vector<platform::Cell> under_;
};

}  // namespace tx::check
