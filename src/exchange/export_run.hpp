// PREPARA: the export of one declaration to the official program, with the
// operator's questions and messages, for the menu, the automatic export on
// leaving a declaration and `tx2014 --exporta`.
//
//   1. no official folder (LOCIRPF ""): from the menu (OPCAO_1 above 60)
//      "Preencha em Env Receita o Local onde está o programa da receita";
//      otherwise silently nothing;
//   2. a negative cash balance SALDO: the beep and "ATENÇÃO! Essa declaração
//      NÂO DEVE ser transferida ..." - "Não" stops;
//   3. a receipt of this year's delivery RECIBOATU: "ATENÇÃO! Essa
//      declaração já foi entregue na receita. ..." - "Não" stops;
//   4. the CPF must be a valid CPF to name the declaration's folder;
//   5. GERAR: the file (declaration_file.hpp; its warnings shown), written
//      first as LOCTRAB + "Decla" + NUSU + ".xml"; a failure: "Os dados não
//      foram transferidos para o programa da receita!";
//   6. DISQUETE (official_files.hpp) and the index (official_index.hpp),
//      the file put in place just before the index that lists it; a failure
//      of either: its own lines and "A declaração NÃO foi transferida para
//      o programa da receita!", with the file and the index as they were;
//   7. "A declaração foi transferida para o programa da receita!" and, with
//      ENV_STAT 1, the taxpayer's status becomes OPC_TRAN (through the
//      store, under the register row's lock).
//
// ExportUi is how the export talks: boxes and questions on the screen, or
// lines of a command. ExportSettings carries the program's values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "entry/store/declaration_store.hpp"
#include "exchange/export_data.hpp"
#include "exchange/official_files.hpp"
#include "exchange/official_index.hpp"
#include "storage/host.hpp"

namespace tx::exchange {

struct ExportSettings {
  std::string LOCIRPF;  // the official program's folder, with its final "\"; "" none
  std::string LOCTRAB;  // the working folder, with its final "\"
  std::string NUSU = "00";
  int ENV_STAT = 2;
  int OPC_TRAN = 7;
  int OPCAO_1 = 0;  // the command running
  CpfDigitsCheck cpf_ok;
};

enum class Tone { Info, Warning, Error };

class ExportUi {
 public:
  virtual ~ExportUi() = default;
  virtual bool ask(const std::vector<std::string>& lines) = 0;  // "Sim" true
  virtual void tell(const std::vector<std::string>& lines, Tone tone) = 0;
  virtual void beep() {}
  virtual storage::StorageHost& host() = 0;  // status line, Esc, waits
};

enum class ExportOutcome { Exported, Stopped, Failed };

ExportOutcome PREPARA(ExportUi& ui, const ExportSettings& s, entry::DeclarationStore& store, const ExportData& data);

// The official folder's declaration of a CPF: GERAR's file put in place by
// DISQUETE together with its entry in the index, under the index's lock
// (official_index.hpp); the lines of the first failure, with the file and
// the index as they were.
FileResult deliver(const std::string& folder, const std::string& cpf, const std::string& xml,
                   const std::string& moment, storage::StorageHost& host);

}  // namespace tx::exchange
