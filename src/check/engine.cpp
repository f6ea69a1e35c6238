/*
 * Runs the check rules over a declaration and turns findings into notes. run_rules walks the rule
 * table in order and reports sections and findings through callbacks. note_of joins a finding with
 * its catalogue entry, and Counters tallies the grades.
 */
#include "check/engine.hpp"

#include "base/codepage.hpp"
#include "base/xbase.hpp"

namespace tx::check {

namespace {

constexpr std::size_t kNoteWidth = 60;

std::string suffix_of(const Rule& r, const Subject& s) {
  // A suffix_of function, when set, takes precedence over the fixed suffix. who_of is appended
  // only for rules that run over a row.
  std::string out = r.suffix_of ? r.suffix_of(s, r) : std::string(r.suffix);
  if (r.who && s.row) out += who_of(*s.row);
  return from_utf8(out);
}

}  // namespace

void Counters::add(Grade g) {
  switch (g) {
    case Grade::Error: ++errors; break;
    case Grade::Danger: ++dangers; break;
    case Grade::Attention: ++attentions; break;
  }
}

std::vector<Finding> run_rules(const CheckData& data, const std::vector<Rule>& table,
                               const std::function<void(Section)>& on_section,
                               const std::function<void(const Finding&)>& on_finding) {
  std::vector<Finding> found;
  auto apply = [&](const Rule& r, const Values* row) {
    const Subject s{data, row};
    // A rule without a test never fires.
    if (!r.test || !r.test(s, r)) return;
    found.push_back({r.code, suffix_of(r, s), r.page});
    if (on_finding) on_finding(found.back());
  };
  bool started = false;
  Section section = Section::Calculations;
  for (std::size_t i = 0; i < table.size();) {
    const Rule& first = table[i];
    // on_section fires at the first rule and at each change of section between neighbouring rules.
    if (!started || first.section != section) {
      started = true;
      section = first.section;
      if (on_section) on_section(section);
    }
    if (first.over == Over::Declaration) {
      apply(first, nullptr);
      ++i;
      continue;
    }
    // The rules over the same list, run row by row.
    std::size_t end = i;
    while (end < table.size() && table[end].over == first.over && table[end].section == first.section) ++end;
    // Neighbouring rules over the same list and section share one each_row pass and are applied to
    // each row in table order.
    data.each_row(first.over, [&](const Values& row) {
      for (std::size_t k = i; k < end; ++k) apply(table[k], &row);
    });
    i = end;
  }
  return found;
}

Note note_of(const Catalogue& catalogue, const Finding& f) {
  const CatalogueEntry e = catalogue.find(f.code);
  Note n;
  n.text = ALLTRIM(e.text) + f.suffix;
  // The trimmed text plus its suffix is cut to 60 bytes; for example, a 50-byte text with a
  // 15-byte suffix keeps 60.
  if (n.text.size() > kNoteWidth) n.text.resize(kNoteWidth);
  n.code = f.code;
  // The finding's own page wins when it is positive; otherwise the catalogue's page is used.
  n.page = f.page > 0 ? f.page : e.page;
  n.grade = e.grade;
  return n;
}

}  // namespace tx::check
