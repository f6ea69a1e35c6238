// FAZ_ETI and GERETI: the labels of the taxpayers' diskettes (page 13), one
// layout per kind as data.
#include <algorithm>

#include "base/xbase.hpp"
#include "print/office_reports.hpp"

namespace tx::print {

namespace {

// Holds the layout of one label kind: the number of entries in columns is the number of labels
// printed side by side in a row.
struct DiskKind {
  int kind;
  std::vector<int> columns;  // left column of each label of a row
  std::vector<int> cpf_at;   // where the CPF goes, by column (kinds 3, 4)
};

// This table is indexed by kind minus one, which is why print_disk_labels rejects any kind outside
// 1 to 4 before using it. Kinds 1 and 2 print one label per row, kind 3 prints two and kind 4
// prints three.
const DiskKind kKinds[] = {
    {1, {1}, {7}},
    {2, {1}, {7}},
    {3, {1, 30}, {7, 36}},
    {4, {1, 28, 55}, {7, 35, 61}},
};

constexpr std::string_view kYear = "Declaracao de ajuste 2014";
constexpr std::string_view kBase = "          (Ano Base 2013)";

}  // namespace

void print_disk_labels(PrintSink& s, const std::vector<DiskLabel>& people, int kind, const LabelSettings& label,
                       bool nao_dos, bool one_taxpayer) {
  if (people.empty() || kind < 1 || kind > 4) return;
  const DiskKind& k = kKinds[kind - 1];
  const std::size_t per_row = k.columns.size();
  // The rows: each the next taxpayers, the last one's empty places
  // repeating its last taxpayer; one taxpayer fills a whole row.
  std::vector<std::vector<const DiskLabel*>> rows;
  if (one_taxpayer) {
    rows.emplace_back(per_row, &people.front());
  } else {
    for (std::size_t at = 0; at < people.size(); at += per_row) {
      std::vector<const DiskLabel*> row;
      // The last row is padded with the last taxpayer; for example, kind 4 with four people gives
      // the rows {0,1,2} and {3,3,3}.
      for (std::size_t c = 0; c < per_row; ++c) row.push_back(&people[std::min(at + c, people.size() - 1)]);
      rows.push_back(std::move(row));
    }
  }
  auto put = [&s](int col, std::string_view text) { s.say(s.QLIN, col, text); };
  auto cpf = [&s](int col, const std::string& text) { s.say(s.QLIN, col, text, "@R 999.999.999-99"); };
  // Kind 2 prints the full upper-case name, and the other kinds cut the name to 25 characters, the
  // width of their bar lines.
  auto name = [kind](const DiskLabel* p) { return kind == 2 ? UPPER(p->name) : LEFT(UPPER(p->name), 25); };
  const int m = label.margin;
  // Kind 1 writes five lines and kind 2 writes three before the step below, so with a height of at
  // least 5 each label advances exactly height lines and the step is never negative.
  const int height = std::max(label.height, 5);
  s.QLIN = label.first_line;
  int on_sheet = 0;
  for (const auto& row : rows) {
    if (kind == 1 || kind == 2) {
      const DiskLabel* p = row.front();
      s.at(s.QLIN, 0);
      s.pitch(kind == 1 ? 0 : 1);
      if (kind == 1) {
        put(m + 1, "Declaracao de ajuste anual 2014");
        s.QLIN += 1;
        put(m + 1, kBase);
      } else {
        put(m + 1, "Declaracao de ajuste anual 2014 - (Ano Base 2013)");
      }
      s.QLIN += 1;
      put(m + 1, "CPF :");
      cpf(m + 7, p->cpf);
      s.QLIN += 1;
      put(m + 1, "Nome:");
      put(m + 7, name(p));
      s.QLIN += 1;
      if (kind == 1) {
        put(m + 1, std::string(40, '_'));
        s.QLIN += 1;
      } else {
        s.at(s.QLIN, 0);
        s.pitch(0);
      }
      s.QLIN += height - (kind == 1 ? 5 : 3);
      // Kinds 1 and 2 break the sheet only when nao_dos is set, and then restart at first_line on
      // the next sheet.
      if (nao_dos && s.QLIN > label.sheet_lines) {
        s.end_sheet();
        s.QLIN = label.first_line;
      }
      continue;
    }
    // Kind 3 leaves a blank line before every row except the fifth on a sheet, while kind 4 leaves
    // three lines before each row and one more after the pitch is reset.
    if (kind == 3 && on_sheet != 4) s.QLIN += 1;
    if (kind == 4) s.QLIN += 3;
    s.at(s.QLIN, 0);
    s.pitch(0);
    if (kind == 4) s.QLIN += 1;
    // Prints one text line across all labels of the row and then moves down a single line.
    auto each = [&](const std::function<void(std::size_t)>& line) {
      for (std::size_t c = 0; c < per_row; ++c) line(c);
      s.QLIN += 1;
    };
    const std::string bar(25, '='), dash(25, '-');
    each([&](std::size_t c) { put(k.columns[c], bar); });
    each([&](std::size_t c) { put(k.columns[c], kYear); });
    each([&](std::size_t c) { put(k.columns[c], kBase); });
    each([&](std::size_t c) { put(k.columns[c], bar); });
    if (kind == 4) s.QLIN += 1;
    each([&](std::size_t c) {
      put(k.columns[c], "CPF :");
      cpf(k.cpf_at[c], row[c]->cpf);
    });
    if (kind == 4) s.QLIN += 1;
    each([&](std::size_t c) { put(k.columns[c], "--Nome" + std::string(19, '-')); });
    each([&](std::size_t c) { put(k.columns[c], name(row[c])); });
    each([&](std::size_t c) { put(k.columns[c], dash); });
    s.QLIN += 4;
    ++on_sheet;
    // Kind 3 ends the sheet after five rows, and kind 4 sends a form feed after three rows.
    if (kind == 3 && on_sheet == 5) {
      s.end_sheet();
      on_sheet = 0;
    }
    if (kind == 4 && on_sheet == 3) {
      s.form_feed();
      on_sheet = 0;
    }
  }
}

}  // namespace tx::print
