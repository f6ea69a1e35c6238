// One imported declaration (import_mapping.hpp) written into the data
// folder - only through the declaration store, so under the taxpayer lock
// and journaled, crash-safe as a save from the screens:
//   1. the register is asked for the taxpayer (a pending save of that CPF
//      is completed first); a register that cannot be read refuses;
//   2. a declaration open on a terminal is never touched ("declaração
//      aberta no terminal NN");
//   3. a file of 2013 never overwrites a taxpayer already registered (last
//      year's data never replace a declaration begun this year); a file of
//      2014 replaces one only when `replace` is given;
//   4. the declaration is loaded into this run's working copies (a new one
//      empty), its rows of the tables 02-06 replaced by the file's, the
//      record's values set, and a final save writes it all.
// Nothing is written when any step fails; the outcome says why.
//
// Interface
//   import_declaration(store, tables, decl, replace) -> ImportOutcome
#pragma once

#include <string>

#include "entry/store/declaration_store.hpp"
#include "exchange/import_mapping.hpp"

namespace tx::exchange {

enum class ImportCode { Imported, Replaced, Exists, Open, Failed };

struct ImportOutcome {
  ImportCode code = ImportCode::Failed;
  std::string message;  // code page 850: why not
};

ImportOutcome import_declaration(entry::DeclarationStore& store, storage::Tables& tables,
                                 const ImportedDeclaration& decl, bool replace);

}  // namespace tx::exchange
