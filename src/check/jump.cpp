#include "check/jump.hpp"

#include <array>

#include "base/xbase.hpp"

namespace tx::check {

namespace {

constexpr int kSeparator = 99;

// The company-income list of a finding.
int income_item(int code, std::string_view text) {
  if (code == 26 || (code >= 81 && code <= 88)) {
    // The text is matched without regard to case: the accumulated lines
    // say "Acumulado", the accumulated-kind finding "acumulado".
    const std::string t = UPPER(text);
    if (t.find("TITULAR") != std::string::npos) return 11;
    if (t.find("ACUMULA") != std::string::npos) return 12;
    if (t.find("DEPENDE") != std::string::npos) return 13;
    return 11;
  }
  if (code >= 42 && code <= 45) return 13;
  if (code == 75) return 12;
  return 11;
}

// The part of another screen where a finding is corrected.
struct Part {
  int screen, first_code, last_code, item;
};
constexpr std::array<Part, 13> kParts = {{
    {3, 1, 1, 32},    // the exclusive income lines
    {4, 18, 19, 43},  // the payments list
    {4, 27, 27, 43},
    {4, 30, 31, 43},
    {4, 35, 35, 43},
    {4, 47, 49, 43},
    {4, 52, 52, 43},
    {4, 59, 62, 43},
    {4, 77, 77, 43},
    {4, 80, 80, 43},
    {5, 28, 28, 57},  // the estate form
    {5, 32, 32, 57},
    {5, 58, 58, 57},
}};

int part_item(int screen, int code) {
  for (const Part& p : kParts)
    if (p.screen == screen && code >= p.first_code && code <= p.last_code) return p.item;
  return 0;
}

}  // namespace

std::optional<NoteTarget> note_target(int code, int page, std::string_view text) {
  if (code <= 0 || code == kSeparator || page < 2) return std::nullopt;
  const int screen = page - 1;
  if (screen == 1) return NoteTarget{1, income_item(code, text)};
  return NoteTarget{screen, part_item(screen, code)};
}

}  // namespace tx::check
