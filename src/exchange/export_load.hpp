// One taxpayer's declaration made ready for the export, through the
// declaration store and without changing anything stored:
//
//   load_export(store, cpf, options, out)
//       INIC_VAR of the CPF into this terminal's working copies (not marked
//       open), then snapshot(), then the working copies released
//   snapshot(store, decl, options, out)
//       a declaration already loaded: the record copied and recomputed
//       (RECALCULA on the copy - the 13th-salary sums, the dependants' count
//       and every other value the file needs are worked out from it later,
//       never put back), the rows of the working copies the file reads, and
//       the rural activity of both places - the place loaded from the
//       record, the other one read through the store's switch of places
//       (nothing saved). The working copies are left loaded.
//   release(store, decl)  leaves a load made for the export: the working
//       copies emptied of it and closed, nothing written to the folder
//   export_references(tables)  the lookups of the declaration's screens over
//       the program folder's reference tables, built once for a run (they
//       use `tables` whenever a municipality is sought)
#pragma once

#include <string>
#include <vector>

#include "entry/store/declaration_store.hpp"
#include "exchange/export_data.hpp"
#include "platform/clock.hpp"
#include "tax/balanco.hpp"

namespace tx::exchange {

ExportReferences export_references(storage::Tables& tables);

struct LoadOptions {
  Date today;
  std::string time = "00:00:00";
  std::vector<tax::TaxaSelic> selic;
  Decimal dollar;  // the office's dollar rate (0: the year's default)
  const ExportReferences* refs = nullptr;
};

entry::StoreResult load_export(entry::DeclarationStore& store, const std::string& cpf, const LoadOptions& o,
                               ExportData& out);
entry::StoreResult snapshot(entry::DeclarationStore& store, entry::OpenDeclaration& d, const LoadOptions& o,
                            ExportData& out);
void release(entry::DeclarationStore& store, entry::OpenDeclaration& d);

}  // namespace tx::exchange
