// The rules of the declaration check, as one table read by one engine
// (engine.hpp).
//
// A rule is {code, section, what it runs over, a test, the suffix of its
// note}. A rule over the declaration records at most one finding per run;
// a rule over a list records one finding per row that fails it. Rules run in
// the order of the table; consecutive rules over the same list run row by
// row (every rule of the group on the first row, then on the second ...), so
// a row's findings stay together.
//
// The lists and the rows they hold (this terminal's working copies, in the
// order the rows were keyed):
//   IncomeLine     table 02, the company-income lines: kinds "J" (the
//                  titular's), "D" (a dependant's) and "A" (accumulated)
//   Person         table 03, dependants, alimony receivers and heirs
//   Asset          table 04
//   Debt           table 05 (read by rules over the declaration)
//   Payment        table 06
//   Gain           table 07, the capital-gain sales (TIPO_BEM 1 to 3)
//   RuralProperty  table 16, the properties of the shown rural activity
//
// The note's suffix: the rule's fixed text, then, with `who`, " Titular",
// " Dependente" or " Acumulado" by the income line's kind; a rule with
// `suffix_of` computes it instead (" cod. 09").
//
// Values are read through the declaration record (the single values and the
// totals the tax engine left in it) and through the list readers
// (items::row_reader) over the working copies.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date.hpp"
#include "base/decimal.hpp"
#include "entry/store/declaration_record.hpp"
#include "screen/get_field.hpp"
#include "storage/tables.hpp"

namespace tx::check {

enum class Section { Calculations, Income, Dependants, Payments, Gains, Registration };

// The progress line's name of a section, 20 characters (code page 850).
std::string section_name(Section s);

enum class Over { Declaration, IncomeLine, Person, Asset, Debt, Payment, Gain, RuralProperty };

// Named values as a rule reads them: texts trimmed, numbers, dates.
class Values {
 public:
  using Reader = std::function<screen::GetValue(std::string_view)>;
  explicit Values(Reader read) : read_(std::move(read)) {}
  std::string text(std::string_view name) const;  // trimmed on both sides
  Decimal number(std::string_view name) const;
  Date date(std::string_view name) const;
  bool blank(std::string_view name) const;        // empty text, zero number, empty date
  bool yes(std::string_view name) const { return text(name) == "S"; }

 private:
  Reader read_;
};

// What the rules of one run read.
struct CheckData {
  CheckData(const entry::DeclarationRecord& record, storage::Tables& tables);

  const entry::DeclarationRecord& record;
  storage::Tables& tables;
  Values rec;  // the declaration record

  // Gathered once from the lists.
  int persons = 0;  // rows of the dependants list (payments name them by number)
  Decimal dollar;   // the year's dollar rate (the record's NVALDOLAR, else the default)

  // The rows of a list, each shown to `fn` as Values (standing on the row).
  void each_row(Over over, const std::function<void(const Values&)>& fn) const;
};

struct Subject {
  const CheckData& d;
  const Values* row = nullptr;  // null for a rule over the declaration
  const Values& rec() const { return d.rec; }
};

struct Rule {
  int code = 0;
  Section section = Section::Calculations;
  Over over = Over::Declaration;
  bool (*test)(const Subject&, const Rule&) = nullptr;
  std::string_view field{};   // the value a shared test looks at
  std::string_view suffix{};  // the note's fixed suffix
  bool who = false;           // + " Titular" / " Dependente" / " Acumulado"
  std::string (*suffix_of)(const Subject&, const Rule&) = nullptr;  // a computed suffix
  int page = 0;               // the page of this finding; 0: the catalogue's
};

// The table, in the order the rules run.
const std::vector<Rule>& rules();

// " Titular", " Dependente" or " Acumulado" by an income line's kind.
std::string who_of(const Values& line);

}  // namespace tx::check
