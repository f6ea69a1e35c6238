// What a checked declaration file (import_file.hpp) becomes in this
// system's tables: the values of the declaration record (register 09 and
// main record 01) and the rows of the tables 02-06, by one engine over a
// table of fields (record type, positions, kind, target field, years) in
// import_mapping.cpp; what a field table cannot say (numbering of assets,
// linking a payment to its person, the values last year's file carries
// over) is written beside it, record type by record type.
//
// A file of 2013 starts this year's declaration: identification, people,
// payees, assets and debts, with last year's closing values as opening
// values and no amounts of the year. A file of 2014 is taken whole.
//
// Amounts and dates are checked as they are read: a field that is neither
// blank nor digits refuses the whole file with the record's type and line.
// Record types this system does not take yet (monthly income from
// individuals, variable income, real-estate funds, rural activity, heirs'
// shares, capital gains, meação and stock and gold gains, donations to the
// child funds) refuse the file when they carry something for its year, so
// that no declaration comes over with part of it silently missing.
//
// A dependant whose age rules him out this year is left out and named in
// the notes (a child over 21 unless disabled, a student over 24, a poor
// minor over 21: the screens' question about a disabled child cannot be
// asked here, so he is left out and the note says so); a payment to him
// becomes the titular's, also noted.
//
// Text is Windows-1252 in the file and becomes code page 850 by the letter
// table of convert_text(): the letters the official program uses keep their
// accent or lose it as the table says; any other byte becomes its letter
// without accent or a space, never a control character.
//
// Interface
//   map_declaration(file) -> ImportedDeclaration (ok, or error with the line)
//   convert_text(windows1252) -> code page 850, trailing blanks removed
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/date.hpp"
#include "base/decimal.hpp"
#include "exchange/import_file.hpp"

namespace tx::exchange {

using ImportValue = std::variant<std::string, Decimal, Date>;
using ImportRow = std::vector<std::pair<std::string, ImportValue>>;

struct ImportedDeclaration {
  bool ok = false;
  std::string error;  // code page 850
  int year = 0;
  std::string cpf;
  std::string name;  // code page 850
  ImportRow record;  // register and main-record values, in order (a later one wins)
  std::map<int, std::vector<ImportRow>> rows;  // table 2..6 -> its rows, in order
  std::vector<std::string> notes;  // what was changed on the way (code page 850)
};

ImportedDeclaration map_declaration(const DeclarationFile& file);

std::string convert_text(std::string_view windows1252);

}  // namespace tx::exchange
