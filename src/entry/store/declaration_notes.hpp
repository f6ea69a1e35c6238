// The notes of a declaration (table 11): the operator's own notes (CODERR 0)
// and the findings of the declaration check (CODERR 1-91, the separator
// line 99). The check replaces a taxpayer's findings and never touches his
// own notes or anybody else's.
//
//   replace_working_findings(tables, cpf, findings, separator)
//       the open declaration's working copy (area 31): every finding
//       deleted, then - when there are findings - the separator, if the
//       copy still holds notes of the operator, and the findings appended
//       with the CPF; the copy is left on its first note
//   replace_folder_findings(store, cpf, findings, separator, after)
//       the same in the data folder's table 11, for that taxpayer only:
//       an interrupted save of his is completed first, then under his
//       taxpayer lock each row is written under its record lock - his old
//       findings (and his deleted rows) are overwritten, the ones left
//       over deleted, the rest appended; nothing is packed. `after`, when
//       given, receives his notes as they are then (the table's order).
#pragma once

#include <string>
#include <vector>

#include "entry/store/declaration_store.hpp"

namespace tx::entry {

struct NoteRow {
  std::string OBSERV;  // code page 850, at most 60 bytes
  int CODERR = 0;
  int PAGINA = 0;
  friend bool operator==(const NoteRow&, const NoteRow&) = default;
};

storage::DbfStatus replace_working_findings(storage::Tables& tables, const std::string& cpf,
                                            const std::vector<NoteRow>& findings, const NoteRow& separator);

StoreResult replace_folder_findings(DeclarationStore& store, const std::string& cpf,
                                    const std::vector<NoteRow>& findings, const NoteRow& separator,
                                    std::vector<NoteRow>* after = nullptr);

}  // namespace tx::entry
