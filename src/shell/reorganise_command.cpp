#include "shell/reorganise_command.hpp"

#include <cstdio>
#include <memory>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "platform/paths.hpp"
#include "shell/command_folder.hpp"
#include "storage/dbf_table.hpp"
#include "storage/host.hpp"
#include "storage/table_repair.hpp"
#include "storage/tables.hpp"
#include "storage/verify.hpp"

namespace tx::shell {

namespace {

std::string joined(const std::string& folder, const std::string& name) {
  const char last = folder.empty() ? '/' : folder.back();
  return (last == '/' || last == '\\' ? folder : folder + "/") + name;
}

void tell(const std::string& cp850) { std::printf("%s\n", one_line(cp850).c_str()); }

}  // namespace

int reorganiza(const std::vector<std::string>& args) {
  if (args.size() > 2) {
    std::fprintf(stderr, "uso: tx2014 --reorganiza [PASTA]\n");
    return 2;
  }
  const std::string folder = args.size() == 2 ? from_utf8(args[1]) : std::string(".");
  if (!platform::is_dir(folder)) {
    std::fprintf(stderr, "tx2014: pasta não encontrada: %s\n", to_utf8(folder).c_str());
    return 2;
  }
  if (!storage::program_or_data_folder(folder)) {
    std::fprintf(stderr, "tx2014: a pasta %s não é uma pasta de dados nem a pasta do programa do TX2014\n",
                 to_utf8(folder).c_str());
    return 2;
  }
  const auto tables = platform::list(folder, "*.DBF", platform::ListKind::Files);
  int recovered_tables = 0, failed = 0;
  // The rows past each table's count first: until then it cannot be opened.
  for (const std::string& name : tables) {
    std::uint32_t rows = 0;
    std::string error;
    if (!storage::recover_rows(platform::locate(joined(folder, name)), rows, error)) {
      tell(name + ": " + error);
      ++failed;
    } else if (rows > 0) {
      tell(name + ": " + std::to_string(rows) + " registro(s) além do cabeçalho recuperado(s)"_cp);
      ++recovered_tables;
    }
  }
  if (failed > 0) {
    std::printf("reorganização interrompida: %d tabela(s) não puderam ser reparadas; nenhum índice foi apagado\n",
                failed);
    return 1;
  }
  // Every table held alone while the indexes go.
  std::vector<std::unique_ptr<storage::DbfTable>> held;
  for (const std::string& name : tables) {
    auto t = std::make_unique<storage::DbfTable>();
    storage::DbfStatus st = t->open(platform::locate(joined(folder, name)), storage::DbfTable::Mode::Exclusive);
    if (!st) {
      tell(name + ": " + st.message);
      std::printf("reorganização interrompida: nenhum índice foi apagado\n");
      return 1;
    }
    held.push_back(std::move(t));
  }
  int erased = 0;
  for (const std::string& name : platform::list(folder, "*.CDX", platform::ListKind::Files))
    if (platform::remove_file(joined(folder, name))) ++erased;
  held.clear();
  // A data folder gets its declaration tables' indexes at once.
  int rebuilt = 0;
  if (!platform::list(folder, "IMP0914.DBF", platform::ListKind::Files).empty()) {
    storage::RecordingHost host;
    storage::Tables t(host);
    std::string base = folder;
    if (base.back() != '/' && base.back() != '\\') base += '\\';
    t.places.ARQDEF = t.places.LOCARQ = t.places.LOCTRAB = base;
    t.REFAZ_IND = true;
    for (int n = 1; n <= 20; ++n) {
      if (!t.ABERTURA(n, true)) {
        tell(t.table_path(n) + ": " + t.last_error());
        ++failed;
        continue;
      }
      t.area(n).close();
      ++rebuilt;
    }
  }
  std::printf("%d tabela(s) com registros recuperados, %d índice(s) apagado(s), %d tabela(s) reindexada(s)%s\n",
              recovered_tables, erased, rebuilt, failed ? ", com erros" : "");
  return failed == 0 ? 0 : 1;
}

}  // namespace tx::shell
