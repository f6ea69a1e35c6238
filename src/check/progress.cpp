/*
 * Keeps one screen row as the check's progress line. The constructor saves the row's cells before
 * anything is drawn, then writes the header and zero counters. section() and count() overwrite
 * fixed columns and refresh at once, so each change shows while the rules run. done() writes the
 * result words over the start of the line, and the destructor puts the saved cells back.
 */
#include "check/progress.hpp"

#include "base/codepage.hpp"
#include "base/picture.hpp"
#include "screen/colour.hpp"

namespace tx::check {

namespace {

constexpr int kSectionCol = 14;
constexpr int kErrorCol = 42, kDangerCol = 53, kAttentionCol = 65;

std::string counter(int n) { return TRANSFORM(Decimal(n), "@ 99"); }

}  // namespace

ProgressLine::ProgressLine(screen::Screen& screen, int row)
    : screen_(screen),
      row_(row),
      attr_(static_cast<unsigned char>(screen::ACHACOR(screen.colours.COR_SAY))),
      under_(screen.console().save(row + platform::kScreenTop, 0, row + platform::kScreenTop,
                                   platform::kCols - 1)) {
  // The saved cells in under_ were read in the initializer list, so they hold the row from before
  // this header overwrote it.
  put(0, "Conferindo !!                       Erro     Perigo     Atenção"_cp.str());
  count({});
}

ProgressLine::~ProgressLine() {
  const int r = row_ + platform::kScreenTop;
  screen_.console().restore(r, 0, r, platform::kCols - 1, under_);
  screen_.console().refresh();
}

void ProgressLine::put(int col, const std::string& text) {
  screen_.console().put_text(row_ + platform::kScreenTop, col, text, attr_);
}

void ProgressLine::section(Section s) {
  put(kSectionCol, section_name(s));
  screen_.console().refresh();
}

void ProgressLine::count(const Counters& c) {
  put(kErrorCol, counter(c.errors));
  put(kDangerCol, counter(c.dangers));
  put(kAttentionCol, counter(c.attentions));
  screen_.console().refresh();
}

void ProgressLine::done(const Counters& c) {
  put(0, "Conferido.  Resultado =======>  ");
  // The section name runs from column 14 for 20 characters, ending at 33, and the 32-character
  // result text covers 0 to 31, so these four blanks clear 32 to 35, up to the word at 36.
  put(32, "    ");  // the end of the section's name
  count(c);
}

}  // namespace tx::check
