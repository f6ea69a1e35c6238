/*
 * Replays a printer byte stream into sheets of lines of struck characters, each strike keeping its
 * column, horizontal position and style. read_sheets feeds printable bytes to a Reader, which
 * creates lines as text reaches them and starts a new sheet on form feed. Control bytes and ESC
 * sequences only change style or position, and their argument bytes are consumed so they are never
 * struck. Afterwards a trailing sheet with nothing struck is dropped and each line is marked
 * condensed by majority; line_text, sheet_text and widest read the result by column.
 */
#include "print/sheets.hpp"

#include <algorithm>
#include <cstring>

namespace tx::print {

namespace {

// ESC commands followed by one argument byte.
constexpr std::string_view kOneArg = "AJ3QlN-xkUSWtRrpw+ajyz!Kq";

// col counts characters from the line start, while x adds up strike_width of each character's
// style.
struct Reader {
  std::vector<Sheet> sheets{Sheet{}};
  int line = 0;
  int col = 0;
  int x = 0;
  std::uint8_t style = 0;
  bool line_expanded = false;  // SO: expanded until the end of the line
  bool struck = false;         // something struck on the current sheet

  // A line exists only once something is struck on it or below it, so line feeds at the end of a
  // sheet add no lines.
  SheetLine& current() {
    auto& lines = sheets.back().lines;
    if (static_cast<int>(lines.size()) <= line) lines.resize(static_cast<std::size_t>(line) + 1);
    return lines[static_cast<std::size_t>(line)];
  }
  std::uint8_t effective() const { return static_cast<std::uint8_t>(style | (line_expanded ? kExpanded : 0)); }
  // A space advances col and x but records no strike and does not mark the sheet as struck.
  void strike(unsigned char b) {
    const std::uint8_t st = effective();
    if (b != ' ') {
      current().strikes.push_back({col, x, b, st});
      struck = true;
    }
    ++col;
    x += strike_width(st);
  }
  void line_feed() {
    ++line;
    line_expanded = false;
  }
  void form_feed() {
    sheets.emplace_back();
    line = col = x = 0;
    line_expanded = false;
    struck = false;
  }
};

}  // namespace

std::vector<Sheet> read_sheets(std::string_view bytes) {
  Reader r;
  const std::size_t n = bytes.size();
  for (std::size_t i = 0; i < n; ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    // Printable means 0x20 and above, except 0x7F and 0xFF.
    if (b >= 0x20 && b != 0x7F && b != 0xFF) {
      r.strike(b);
      continue;
    }
    switch (b) {
      case '\r': r.col = 0; r.x = 0; break;
      case '\n': r.line_feed(); break;
      case 0x0C: r.form_feed(); break;
      case 0x08:
        // Backspace steps back one column and by the width of the current style, never below x 0.
        if (r.col > 0) {
          --r.col;
          r.x = std::max(0, r.x - strike_width(r.effective()));
        }
        break;
      case '\t': {
        // Tabs stop every eight columns, e.g. col 5 goes to 8 and col 8 to 16, striking spaces on
        // the way.
        int to = (r.col / 8 + 1) * 8;
        while (r.col < to) r.strike(' ');
        break;
      }
      case 0x0F: r.style |= kCondensed; break;
      case 0x12: r.style &= static_cast<std::uint8_t>(~kCondensed); break;
      // SO lasts only until the next line feed, which clears line_expanded.
      case 0x0E: r.line_expanded = true; break;
      case 0x14: r.line_expanded = false; r.style &= static_cast<std::uint8_t>(~kExpanded); break;
      case 0x1B: {
        // An ESC as the last byte is ignored.
        if (i + 1 >= n) break;
        const char c = bytes[++i];
        switch (c) {
          case 0x0F: r.style |= kCondensed; break;
          case 0x0E: r.line_expanded = true; break;
          // ESC E: emphasized on a dot-matrix printer, reset on a laser one
          // (the normal-pitch string of such printers) - drawn as normal.
          case 'E': r.style = 0; r.line_expanded = false; break;
          case 'G': r.style |= kBold; break;
          case 'F': case 'H': r.style &= static_cast<std::uint8_t>(~kBold); break;
          case '@': r.style = 0; r.line_expanded = false; break;
          case 'M': case 'g': r.style |= kCondensed; break;
          case 'P': r.style &= static_cast<std::uint8_t>(~kCondensed); break;
          case '&': case '(': case ')': case '*': case '%':
            // PCL: parameters up to the final capital letter.
            while (i + 1 < n) {
              const char p = bytes[++i];
              if (p >= 'A' && p <= 'Z') break;
              // A new ESC ends the parameters; stepping back lets the outer loop read it again.
              if (p == 0x1B) { --i; break; }
            }
            break;
          default:
            if (c == 'W' && i + 1 < n) {
              const auto a = static_cast<unsigned char>(bytes[++i]);
              // ESC W turns expanded on for 1 or '1' and off for any other argument.
              if (a == 1 || a == '1') r.style |= kExpanded;
              else r.style &= static_cast<std::uint8_t>(~kExpanded);
            } else if (c == '!' && i + 1 < n) {
              const auto a = static_cast<unsigned char>(bytes[++i]);
              // ESC ! replaces the whole style: bit 4 condensed, bit 8 bold, bit 32 expanded,
              // other bits ignored.
              r.style = static_cast<std::uint8_t>(((a & 4) ? kCondensed : 0) | ((a & 8) ? kBold : 0) |
                                                  ((a & 32) ? kExpanded : 0));
            } else if (c == 'A' && i + 1 < n) {
              // Line spacing n/72: the default string sends ESC "A" alone,
              // so only a control-range byte is taken as its argument.
              if (static_cast<unsigned char>(bytes[i + 1]) < 0x20) ++i;
            } else if (std::memchr(kOneArg.data(), c, kOneArg.size()) && i + 1 < n) {
              // The argument byte is skipped so it is not struck as text.
              ++i;
            }
            break;
        }
        break;
      }
      default:
        break;  // other control bytes are never shown
    }
  }
  // A last sheet with nothing struck (the form feed that ends a print).
  if (r.sheets.size() > 1 && !r.struck) r.sheets.pop_back();
  for (auto& sheet : r.sheets) {
    for (auto& line : sheet.lines) {
      std::size_t cond = 0;
      for (const auto& s : line.strikes) cond += (s.style & kCondensed) ? 1 : 0;
      // Condensed when more than half the strikes are, e.g. 3 of 5 yes, 2 of 4 no; a line without
      // strikes is not.
      line.condensed = cond * 2 > line.strikes.size();
    }
  }
  return r.sheets;
}

std::string line_text(const SheetLine& line) {
  std::string out;
  for (const auto& s : line.strikes) {
    // A later strike at the same column overwrites the earlier one, and gaps fill with spaces.
    if (static_cast<int>(out.size()) <= s.col) out.resize(static_cast<std::size_t>(s.col) + 1, ' ');
    out[static_cast<std::size_t>(s.col)] = static_cast<char>(s.byte);
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string sheet_text(const Sheet& sheet) {
  std::vector<std::string> lines;
  for (const auto& l : sheet.lines) lines.push_back(line_text(l));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) out += '\n';
    out += lines[i];
  }
  return out;
}

// One past the highest struck column, or 0 for a sheet with no strikes.
int widest(const Sheet& sheet) {
  int w = 0;
  for (const auto& l : sheet.lines)
    for (const auto& s : l.strikes) w = std::max(w, s.col + 1);
  return w;
}

}  // namespace tx::print
