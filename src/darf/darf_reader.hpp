// LeitorDarf: the declarations of a data folder read for their DARFs,
// without touching this terminal's working copies: it keeps tables of its
// own over the same program and data folders, with a working folder of its
// own in memory that goes with it. Each load goes through the declaration store (the
// taxpayer is not marked open and nothing is saved), recomputes the
// declaration and gives what its DARFs are computed from.
//
//   LeitorDarf(host, clock, ARQDEF, LOCARQ, espera)   tables of its own
//                     over a working folder of its own; `espera`: seconds a
//                     table another terminal holds is waited for (0: until Esc)
//   LeitorDarf(tabelas, clock, espera)   over tables given (a command's,
//                     whose working folder is already a scratch one)
//   pronto()          the working folder could be made
//   carrega(cpf, hoje, selic, dolar)   the taxpayer's DARF source, or why not:
//                     not in the folder, a load or computation refused.
//                     `aberta` names the terminal the declaration is open on
//                     (the folder's copy is read all the same)
//   solta()           the folder's tables the loads hold (read-only load of
//                     the store) let go, before waiting for the operator
//   contribuintes(so_marcados)  the CPFs of the folder's register in CPF
//                     order: all, or those marked "S" in IMPRE (list 54)
//   fonte_da_declaracao(rec, calc, tables)  the DARF source of a loaded and
//                     computed declaration: the record, the computed
//                     carnê-leão sheets and the working copies of the
//                     dependants (23) and of capital gains and variable
//                     income (27)
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "darf/darf_source.hpp"
#include "entry/store/declaration_record.hpp"
#include "entry/store/declaration_store.hpp"
#include "platform/clock.hpp"
#include "platform/temp_folder.hpp"
#include "storage/tables.hpp"
#include "tax/balanco.hpp"

namespace tx::darf {

struct Carga {
  std::optional<FonteDarf> fonte;
  std::string erro;    // code page 850
  std::string aberta;  // terminal holding the declaration open, trimmed
};

FonteDarf fonte_da_declaracao(const entry::DeclarationRecord& rec, const tax::Calculo& calc,
                              storage::Tables& tables);

class LeitorDarf {
 public:
  LeitorDarf(storage::StorageHost& host, platform::Clock& clock, const std::string& arqdef,
             const std::string& locarq, int espera);
  LeitorDarf(storage::Tables& tabelas, platform::Clock& clock, int espera);
  bool pronto() const { return !trabalho_ || trabalho_->ok(); }
  Carga carrega(const std::string& cpf, Date hoje, const std::vector<tax::TaxaSelic>& selic, Decimal dolar);
  std::optional<std::vector<std::string>> contribuintes(bool so_marcados);
  // The folder's tables the loads hold open are let go (before the dialog
  // waits for the operator: another terminal's save needs them alone).
  void solta() { store_->release_folder(); }
  storage::Tables& tabelas() { return *tabelas_; }

 private:
  void abre_store(platform::Clock& clock, int espera);
  std::unique_ptr<platform::TempFolder> trabalho_;
  std::unique_ptr<storage::Tables> proprias_;
  storage::Tables* tabelas_ = nullptr;
  std::optional<entry::DeclarationStore> store_;
};

}  // namespace tx::darf
