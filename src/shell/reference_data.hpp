// The reference tables delivered with the installation (asset, dependant,
// debt and payment codes, SELIC rates, occupations, countries ...): on a new
// program folder they do not exist yet, so the start-up makes them from the
// data files shipped with the program; when the program brings newer lists
// than the tables of an existing folder, the start-up refreshes them.
//
// Data files: one per table, "<TABLE>.csv" in the reference folder, UTF-8.
// The first line gives the fields, "NAME TYPE WIDTH[,DECIMALS]" separated
// by ";" (e.g. "CODDES N 2;DESCDOA C 60"; types C N D L M); every further line is one record,
// its values separated by ";" in the same order. Blank lines and lines
// starting with "#" are skipped; a comment line "# edition N" gives the
// list's edition (0 when there is none).
//
// Editions: the program folder's file TABREF.EDI holds, one line "NAME N"
// per table, the edition each delivered table was made from (a table made by
// an older program, before the file existed, counts as edition 0).
//
// Interface
//   find_reference_folder(given)  `given` when not empty; otherwise the first
//                 of <program's folder>/data/reference, <program's
//                 folder>/../data/reference, <program's folder>/../share/
//                 tx2014/reference that exists; "" when none
//   read_reference_file(text, table)  parses one data file; false (with
//                 `error`) on a bad field line or a record with more values
//                 than fields
//   install_reference_tables(arqdef, folder, terminal)  in the program folder
//                 `arqdef`: every delivered table that is missing and has a
//                 data file is created; one whose data file has a newer
//                 edition than the table is refreshed. The tables the office
//                 edits (kOfficeKeys: statuses, banks with their automatic-
//                 debit marks, SELIC months, help texts, the chart of accounts) keep every row they
//                 hold, field by field, and gain the rows of the list whose
//                 key they lack; the others are replaced by the list. A
//                 refresh needs the table alone for a moment (a table open
//                 on another terminal waits for a later start) and drops its
//                 index files (of `terminal`'s names), which the next opening
//                 builds again. Each table is written beside its final name
//                 and renamed into place, so a table is always complete.
//                 Returns the names created or refreshed.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "storage/field.hpp"

namespace tx::shell {

struct ReferenceTable {
  std::vector<storage::FieldDef> fields;
  std::vector<std::vector<std::string>> records;  // code page 850 values
  int edition = 0;
};

std::string find_reference_folder(const std::string& given);
bool read_reference_file(std::string_view text, ReferenceTable& table, std::string* error = nullptr);
std::vector<std::string> install_reference_tables(const std::string& arqdef, const std::string& folder,
                                                  int terminal = 0);

// The delivered tables the start-up makes when missing.
extern const std::vector<std::string> kReferenceTables;
// The delivered tables the office edits, with the field that keys a row.
extern const std::vector<std::pair<std::string, std::string>> kOfficeKeys;

}  // namespace tx::shell
