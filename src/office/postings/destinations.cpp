/*
 * Maps a chart account's page and line to the place in the declaration its amount is written, with
 * one case per page; anything not matched stays Target::None with computed false.
 */
#include "office/postings/destinations.hpp"

#include <algorithm>
#include <cstdio>

namespace tx::office::postings {

namespace {

struct Computed {
  int page, line;
};
// These pairs are checked before the switch, so they come back as computed even where a page case
// would name a field.
constexpr Computed kComputed[] = {{3, 4}, {3, 11}, {3, 20}, {4, 2}, {4, 3}};

struct CarneLeao {
  const char* kind;
  const char* name;
};
constexpr CarneLeao kCarneLeao[5] = {{"F", ""}, {"E", ""}, {"L", ""}, {"P", "Carne do INSS"}, {"I", "Receita Federal"}};

// Puts a two-digit line after the prefix: "I3_" and 5 give "I3_05".
std::string field(const char* prefix, int line) {
  char b[12];
  std::snprintf(b, sizeof b, "%s%02d", prefix, line);
  return b;
}

}  // namespace

Destination destination_of(int page, int line, bool dependant) {
  Destination d;
  if (std::any_of(std::begin(kComputed), std::end(kComputed),
                  [&](const Computed& c) { return c.page == page && c.line == line; })) {
    d.computed = true;
    return d;
  }
  switch (page) {
    case 1:
      if ((line >= 4 && line <= 10) || line == 15) {
        d.target = Target::CompanyLine;
        d.field = "I1_" + std::to_string(line);
        d.kind = dependant ? "D" : "J";
        d.may_create = line == 4 || line == 15;
      }
      break;
    case 2:
      if (line >= 1 && line <= 5) {
        d.target = Target::CarneLeaoItem;
        d.kind = kCarneLeao[line - 1].kind;
        d.fixed_name = kCarneLeao[line - 1].name;
      }
      break;
    case 3:
      if (line == 12) d = {Target::RecordField, "I3_24", "I3_OUTI"};
      else if (line == 13) d = {Target::DependantLine, "I1_9"};
      else if (line >= 1 && line <= 24) d = {Target::RecordField, field("I3_", line)};
      break;
    case 4:
      if (line == 5) d = {Target::RecordField, "I4_05", "I4_05D"};
      else if (line == 6) d = {Target::DependantLine, "I1_10"};
      else if (line >= 1 && line <= 10) d = {Target::RecordField, field("I4_", line)};
      break;
    case 6:
      if (line >= 1 && line <= 99) {
        d.target = Target::Payment;
        d.field = "I6_4";
      }
      break;
    case 13:
      if (line == 24) d = {Target::RecordField, "I13_31"};
      else if (line == 25) d = {Target::RecordField, "I13_32"};
      break;
    default:
      break;
  }
  return d;
}

}  // namespace tx::office::postings
