// The catalogue of the declaration check's findings (office table 54,
// LisErro): for every code a rule records, the text of its note, its grade
// and the page of the declaration where it is corrected.
//
//   GRAU    1 "Erro"     a value the official program refuses
//           2 "Perigo"   a value that passes but invites questions
//           3 "Atenção"  a likely typing slip
//   PAGINA  the declaration screen + 1 (2 the company income, 7 the
//           identification ...)
//
// The program ships the catalogue (shipped_catalogue()); install_catalogue
// creates the table in the program folder when it is missing and adds the
// codes an older table lacks, leaving the office's own texts as they are.
// Catalogue::load reads the table; a code it does not hold reads as an
// error whose text is "Código NN" (page 0), so that a finding is never
// silent.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "storage/tables.hpp"

namespace tx::check {

enum class Grade { Error = 1, Danger = 2, Attention = 3 };

// The word of a grade: "Erro", "Perigo", "Atenção" (code page 850).
std::string grade_name(Grade g);

struct CatalogueRow {
  int code = 0;
  std::string_view text;  // UTF-8, at most 60 characters
  Grade grade = Grade::Error;
  int page = 0;
};

// The rows shipped with the program, by code.
const std::vector<CatalogueRow>& shipped_catalogue();

inline constexpr int kCatalogueTable = 54;

// Table 54 of the program folder made complete: created when missing, the
// shipped rows of the codes it lacks appended. Returns how many rows were
// added; -1 (with `error`) when the table could not be opened or written.
// The table is closed again when this opened it.
int install_catalogue(storage::Tables& tables, std::string* error = nullptr);

// One code as the check records it (text in code page 850, trimmed).
struct CatalogueEntry {
  std::string text;
  Grade grade = Grade::Error;
  int page = 0;
  bool known = true;
};

class Catalogue {
 public:
  // The shipped rows (tests, and a run whose table cannot be read).
  static Catalogue shipped();
  // Table 54 as the office keeps it; the shipped rows for codes it lacks
  // are not added here (install_catalogue does that): such a code reads as
  // unknown.
  static Catalogue load(storage::Tables& tables, std::string* error = nullptr);

  CatalogueEntry find(int code) const;
  void set(int code, CatalogueEntry e) { rows_[code] = std::move(e); }
  std::size_t size() const { return rows_.size(); }

 private:
  std::map<int, CatalogueEntry> rows_;
};

}  // namespace tx::check
