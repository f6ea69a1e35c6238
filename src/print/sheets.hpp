// Sheets: the raw bytes of a print read back as the printer would put them
// on paper - one Sheet per form feed, each a list of lines, each line the
// characters struck on it with their column, their place across the paper
// and their pitch. The preview, the PDF and the tests read prints this way.
//
// What the reader understands (everything else that is not text is skipped,
// never shown):
//   CR LF FF        carriage return, line feed, form feed (a FF ends the
//                   sheet; a last sheet with nothing struck is dropped)
//   BS HT           one column back (overprint) / to the next multiple of 8
//   SI, ESC SI      condensed pitch on (17 characters per inch)
//   DC2             condensed off (10 characters per inch)
//   SO, ESC SO      expanded (double width) until DC4 or the end of the line
//   DC4             expanded off
//   ESC W n         expanded on (n odd) / off
//   ESC ! n         master select: bit 2 condensed, bit 3 bold, bit 5 expanded
//   ESC G / ESC H   bold on / off (ESC F also off)
//   ESC @, ESC E    back to normal (ESC E is the reset of a laser printer)
//   ESC M, ESC P, ESC g    12, 10 and 15 characters per inch (12 and 15 are
//                   drawn as condensed)
//   ESC with an argument byte (A J 3 Q l C - x k U S t R ...) - skipped with it
//   ESC & ( ) * %   a PCL sequence - skipped up to its final capital letter
// A text byte is code page 850 (0x20-0xFE except 0x7F).
//
// Columns are the head's columns as the reports count them (one per byte
// struck); `x` is the place across the paper in 1/170 inch, where a normal
// character is 17 wide, a condensed one 10 and an expanded one twice that.
// Overprinting is two strikes at one place.
//
// Interface
//   read_sheets(bytes) -> std::vector<Sheet>
//   line_text(line)    the line as text (code page 850): each column holds
//                      the last non-blank byte struck there; trailing blanks
//                      removed
//   sheet_text(sheet)  the lines joined with "\n" (trailing empty lines
//                      removed)
//   widest(sheet)      the largest column + 1 of any line
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tx::print {

enum Style : std::uint8_t {
  kCondensed = 1,
  kExpanded = 2,
  kBold = 4,
};

struct Strike {
  int col = 0;              // the head's column
  int x = 0;                // across the paper, in 1/170 inch
  unsigned char byte = ' '; // code page 850
  std::uint8_t style = 0;
};

inline constexpr int kUnitsPerInch = 170;
inline int strike_width(std::uint8_t style) {
  int w = (style & kCondensed) ? 10 : 17;
  return (style & kExpanded) ? 2 * w : w;
}

struct SheetLine {
  std::vector<Strike> strikes;
  bool condensed = false;  // the line is mostly condensed (for the preview)
};

struct Sheet {
  std::vector<SheetLine> lines;
};

std::vector<Sheet> read_sheets(std::string_view bytes);
std::string line_text(const SheetLine& line);
std::string sheet_text(const Sheet& sheet);
int widest(const Sheet& sheet);

}  // namespace tx::print
