// The engine of the declaration check: the rule table run over one
// declaration, and MARCAERRO's note of each finding.
//
//   run_rules(data, table, on_section, on_finding)
//       every rule in the table's order (rules.hpp for the grouping of the
//       rules over a list); on_section is told when a section begins,
//       on_finding of each finding as it is found. Returns the findings in
//       the order they were found.
//   note_of(catalogue, finding)
//       the note a finding becomes: the catalogue's text, trimmed, and the
//       rule's suffix, cut to the 60 characters of a note; the code; the
//       page (the rule's own, else the catalogue's); the grade. A code the
//       catalogue lacks gives "Código NN" and counts as an error.
//   Counters   errors, dangers and attentions of a run
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "check/catalogue.hpp"
#include "check/rules.hpp"

namespace tx::check {

struct Finding {
  int code = 0;
  std::string suffix;  // code page 850
  int page = 0;        // 0: the catalogue's page
};

struct Note {
  std::string text;  // OBSERV, at most 60 bytes
  int code = 0;      // CODERR
  int page = 0;      // PAGINA
  Grade grade = Grade::Error;
};

struct Counters {
  int errors = 0, dangers = 0, attentions = 0;
  void add(Grade g);
  int total() const { return errors + dangers + attentions; }
  // How many of the three grades occur.
  int grades() const { return (errors > 0) + (dangers > 0) + (attentions > 0); }
};

std::vector<Finding> run_rules(const CheckData& data, const std::vector<Rule>& table = rules(),
                               const std::function<void(Section)>& on_section = {},
                               const std::function<void(const Finding&)>& on_finding = {});

Note note_of(const Catalogue& catalogue, const Finding& f);

}  // namespace tx::check
