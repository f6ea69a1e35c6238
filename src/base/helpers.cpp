/*
 * Implements the shared routines declared in helpers.hpp: cutting amounts and reading Brazilian
 * amounts through Decimal, fixed name tables for months and weekdays, clock arithmetic in seconds
 * within one day, line reading from a FILE* or a raw descriptor, and shaping phone and wrapped
 * text. The routines keep no state of their own. The string forms of LELINHA and TEMPO_PAS are
 * thin wrappers over the bool and seconds forms. CAR_TO_VAL and CAR_TO_VAL_CHECKED share one
 * separator conversion.
 */
#include "base/helpers.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "base/xbase.hpp"

namespace tx {

// Mode 0 rounds two places beyond dec before cutting. So 1.23996 becomes 1.2400 and then 1.24,
// while 1.2349 stays 1.2349 and cuts to 1.23. A negative dec counts as 0, and width is never read.
Decimal DESPREZA(Decimal v, int /*width*/, int dec, int mode) {
  if (dec < 0) dec = 0;
  if (mode == 1) return v.trunc(dec);
  return v.round(dec + 2).trunc(dec);
}

std::string DESPREZA_TXT(Decimal v, int width, int dec, int mode) {
  if (dec < 0) dec = 0;
  // Same text as formatting with dec + 2 places and dropping the last two
  // bytes, without the dangling point that gives when dec is 0.
  return STR(DESPREZA(v, width, dec, mode), width - 2, dec);
}

namespace {

// "1.234,56" -> "1234.56": dots dropped, the first comma becomes the point.
std::string brazilian_to_plain(std::string_view text) {
  // Only the first comma becomes a point; later commas stay in the text. So "12,3,4" becomes
  // "12.3,4", and the parser that follows decides what that is worth.
  std::string s;
  bool comma = false;
  for (char c : text) {
    if (c == '.') continue;
    if (c == ',' && !comma) { s += '.'; comma = true; continue; }
    s += c;
  }
  return s;
}

}  // namespace

Decimal CAR_TO_VAL(std::string_view text) {
  if (EMPTY(text)) return Decimal();
  return VAL(brazilian_to_plain(text));
}

std::optional<Decimal> CAR_TO_VAL_CHECKED(std::string_view text) {
  if (EMPTY(text)) return Decimal();
  // Asterisks mark a value that overflowed its picture; they are refused before any conversion.
  if (text.find('*') != std::string_view::npos) return std::nullopt;
  std::string s = brazilian_to_plain(text);
  // A sign may stand apart from the digits ("- 12,50"), as pictures show it.
  std::size_t i = s.find_first_not_of(' ');
  // Trace: "- 12,50" becomes "- 12.50", i is 0 and j is 2, and the blank between is cut to give
  // "-12.50". A lone sign with nothing after it is left unchanged.
  if (i != std::string::npos && (s[i] == '-' || s[i] == '+')) {
    std::size_t j = s.find_first_not_of(' ', i + 1);
    if (j != std::string::npos) s = s.substr(0, i + 1) + s.substr(j);
  }
  return Decimal::parse(s);
}

namespace {
constexpr std::array<std::string_view, 12> kMonths = {
    "Janeiro", "Fevereiro", "Marco", "Abril", "Maio", "Junho",
    "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
constexpr std::array<std::string_view, 7> kWeekdays = {
    "Domingo", "Segunda feira", "Terca feira", "Quarta feira",
    "Quinta feira", "Sexta feira", "Sabado"};
constexpr long kDay = 86400;
}  // namespace

std::string NOME_MES(int month) {
  if (month < 1 || month > 12) return {};
  return std::string(kMonths[static_cast<std::size_t>(month - 1)]);
}

std::string TRAZ_MES(int month) { return PADR(NOME_MES(month), 9); }

std::string DIA_SEMANA(Date d) {
  if (d.empty()) return {};
  // d.dow() - 1 indexes the table, so dow() 1 selects Domingo. The empty date is caught first, so
  // its dow() is never used.
  return std::string(kWeekdays[static_cast<std::size_t>(d.dow() - 1)]);
}

long HORA_SEG(std::string_view t) {
  long parts[3] = {0, 0, 0};
  std::size_t pos = 0;
  // Each colon-separated piece is read with VAL. A fourth piece is ignored and a missing one stays
  // 0, so "08:30" gives 8*3600 + 30*60 = 30600.
  for (int k = 0; k < 3 && pos <= t.size(); ++k) {
    std::size_t colon = t.find(':', pos);
    std::string_view piece = t.substr(pos, colon == std::string_view::npos ? t.npos : colon - pos);
    parts[k] = VAL(piece).to_long();
    if (colon == std::string_view::npos) break;
    pos = colon + 1;
  }
  return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

std::string SEG_HORA(long seconds) {
  // A negative count is brought into one day first: -60 becomes (-60 % 86400 + 86400) % 86400 =
  // 86340, shown as "23:59:00". Larger counts wrap through the hours' % 24.
  if (seconds < 0) seconds = (seconds % kDay + kDay) % kDay;
  long h = (seconds / 3600) % 24, m = (seconds / 60) % 60, s = seconds % 60;
  return STRZERO(h, 2) + ":" + STRZERO(m, 2) + ":" + STRZERO(s, 2);
}

long TEMPO_PAS(std::string_view start, std::string_view end) {
  long d = HORA_SEG(end) - HORA_SEG(start);
  // Crossing midnight: from "23:00:00" to "01:00:00" is 3600 - 82800 = -79200, plus one day gives
  // 7200 seconds.
  return d < 0 ? d + kDay : d;
}

std::string TEMPO_PAS(std::string_view start, std::string_view end, int mode) {
  long s = TEMPO_PAS(start, end);
  return mode == 1 ? SEG_HORA(s) : std::to_string(s);
}

bool LELINHA(std::FILE* f, std::string& line) {
  line.clear();
  if (!f) return false;
  bool any = false;
  int c;
  while ((c = std::getc(f)) != EOF) {
    // any turns true on the first byte read, even a NUL. So a line cut at once by a NUL returns
    // true with an empty line, while the end of the file returns false.
    any = true;
    if (c == 0) break;
    line += static_cast<char>(c);
    if (c == '\n') break;
  }
  return any;
}

bool LELINHA(int fd, std::string& line) {
  line.clear();
  if (fd < 0) return false;
  bool any = false;
  // lseek fails on pipes and terminals, so this tells whether unread bytes can be given back.
  const bool seekable = ::lseek(fd, 0, SEEK_CUR) != -1;
  char buf[512];
  while (true) {
    // A file that can seek is read in blocks and the unread rest given back;
    // a pipe is read a byte at a time so that nothing after the line is lost.
    ssize_t n = ::read(fd, buf, seekable ? sizeof buf : 1);
    if (n < 0 && errno == EINTR) continue;
    // A read error or the end of input ends the line; the result says whether any bytes came
    // before it.
    if (n <= 0) return any;
    any = true;
    for (ssize_t i = 0; i < n; ++i) {
      char c = buf[i];
      if (c == '\0' || c == '\n') {
        if (c == '\n') line += c;
        // Example: a 512-byte block with the line feed at index 9 seeks back 502 bytes, leaving
        // the descriptor just past the line.
        if (i + 1 < n) ::lseek(fd, -static_cast<off_t>(n - i - 1), SEEK_CUR);
        return true;
      }
      line += c;
    }
  }
}

std::string LELINHA(std::FILE* f) {
  std::string line;
  LELINHA(f, line);
  return line;
}

std::string LELINHA(int fd) {
  std::string line;
  LELINHA(fd, line);
  return line;
}

std::string phone_shown(std::string_view stored) {
  std::string kept;
  for (char c : stored)
    if (c != ' ') kept += c;
  // Text with no digit at all, such as a blank field, shows as empty.
  if (kept.find_first_of("0123456789") == std::string::npos) return {};
  if (kept.find('-') != std::string::npos) return kept;
  if (kept.size() <= 4) return kept;
  return kept.substr(0, kept.size() - 4) + "-" + kept.substr(kept.size() - 4);
}

std::string area_code_shown(std::string_view ddd) {
  std::string kept;
  for (char c : ddd)
    if (c != ' ') kept += c;
  return kept;
}

std::vector<std::string> wrap_words(std::string_view line, int width) {
  std::vector<std::string> out;
  const std::size_t w = static_cast<std::size_t>(std::max(1, width));
  std::string_view rest = line;
  while (rest.size() > w) {
    // Searching w + 1 bytes lets a blank right after a full row serve as the break. A blank at 0,
    // or none at all, forces a hard cut at w. With width 5, "abc def" breaks at the blank at 3
    // into "abc" and "def".
    const std::size_t cut = rest.substr(0, w + 1).rfind(' ');
    const std::size_t len = (cut == std::string_view::npos || cut == 0) ? w : cut;
    out.emplace_back(rest.substr(0, len));
    rest.remove_prefix(len);
    if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
  // An empty line still yields one empty row.
  if (!rest.empty() || out.empty()) out.emplace_back(rest);
  return out;
}

}  // namespace tx
