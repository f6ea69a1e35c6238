// RECUP_INDICE: the official program's index made again from the
// declaration folders of its data folder, for an official program that lost
// its list of declarations.
//
//   0. the index's lock is taken for the whole repair (not had: "ATENÇÃO!
//      Registro não disponível. Dado não será gravado."), and what stopped
//      exports left (temporary files of processes that are gone,
//      owned_temp.hpp) in the folder and its declarations' folders goes;
//   1. the folders named by 11 digits, in name order (anything else in the
//      data folder is left alone); none: "Não existem arquivos para serem
//      recuperados! A Pasta esta correta?";
//   2. for each folder N:
//      - no N\N.xml: the folder is removed only when it is empty; counted as
//        empty and not recovered;
//      - a file that cannot be read (or is not XML): "Erro de leitura " and
//        the next folder;
//      - the taxpayer is looked for in the register of the current data
//        folder, then of the other folders (`folders`); found nowhere, the
//        name is "........" and the CPF counts as not registered;
//      - the file's `copiaIdentificador` becomes the index entry;
//      - a file without one: when the CPF is registered, the entry is built
//        from the register and the file's table 01 values (rectifying,
//        address, name, receipts, model, the kind of declaration and the
//        balance for resultadoDeclaracao), and the file gets its
//        copiaIdentificador before "</classe>" (the old file kept as .bak,
//        the new one written beside and renamed); when it is registered
//        nowhere: "O contribuinte não foi localizado em nenhuma das pastas
//        indicadas. Impossível recuperar o CPF 999.999.999-99", not
//        recovered and missing for repair;
//      - the status line: "Recuperando o CPF 999.999.999-99 " + 20
//        characters of the name + "...";
//   3. the index: the `classe` start tag (kNamespace,
//      "serpro.ppgd.irpf.ColecaoIdDeclaracao", tipoItens
//      "serpro.ppgd.irpf.IdentificadorDeclaracao"), the entries,
//      "</classe>" - written beside and renamed over;
//   4. the report box "Recuperação de CPF´s do IRPF".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/codepage.hpp"
#include "exchange/official_files.hpp"
#include "storage/host.hpp"

namespace tx::exchange {

struct RepairCounts {
  int folders = 0, recovered = 0, not_recovered = 0, empty = 0, unregistered = 0, missing = 0;
  int recovered_unregistered = 0;
};

struct RepairResult {
  bool ok = false;                                  // the index was written
  RepairCounts counts;
  std::vector<std::vector<std::string>> messages;   // boxes along the way
  std::vector<std::string> report;                  // the final box (empty when none)
};

inline constexpr auto kRepairTitle = "Recuperação de CPF´s do IRPF"_cp;

// folder: the official program's folder with its final "\"; data_folders:
// where taxpayers are looked for, the current one first (each with "\").
RepairResult RECUP_INDICE(const std::string& folder, const std::vector<std::string>& data_folders,
                          const std::string& moment, storage::StorageHost& host);

std::vector<std::string> repair_report(const RepairCounts& c);

}  // namespace tx::exchange
