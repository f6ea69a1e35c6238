/*
 * Runs a reorganisation from the command line: it reads an optional folder argument, checks that
 * the folder exists and belongs to the program, and recovers table rows past each header's count.
 * It then opens the folder, closes every table and hands them to the reorganiser, reporting
 * recovered tables on stdout and failures on stderr. Exit codes are 2 for bad usage or folder, 1
 * for refusal or any failure, 0 otherwise.
 */
#include "shell/reorganise_command.hpp"

#include <cstdio>

#include "base/codepage.hpp"
#include "maintenance/reorganise.hpp"
#include "platform/paths.hpp"
#include "shell/command_folder.hpp"
#include "storage/verify.hpp"

namespace tx::shell {

int reorganiza(const std::vector<std::string>& args) {
  // The folder as --pasta PASTA or alone, as the damage messages name it.
  std::string folder;
  // Set after the first folder is taken, so a second folder argument of either form ends in the
  // usage message.
  bool named = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const bool flag = args[i] == "--pasta";
    // The usage message covers three cases: a second folder, a trailing "--pasta" with nothing
    // after it, and any other "--" word.
    if (named || (flag && i + 1 >= args.size()) || (!flag && args[i].rfind("--", 0) == 0)) {
      std::fprintf(stderr, "uso: tx2014 --reorganiza [--pasta PASTA]\n");
      return 2;
    }
    // With "--pasta" the next argument is consumed as the folder, so the loop skips it.
    folder = from_utf8(flag ? args[++i] : args[i]);
    named = true;
  }
  if (named) {
    if (!platform::is_dir(folder)) {
      std::fprintf(stderr, "tx2014: pasta não encontrada: %s\n", to_utf8(folder).c_str());
      return 2;
    }
    if (!storage::program_or_data_folder(folder)) {
      std::fprintf(stderr, "tx2014: a pasta %s não é uma pasta de dados nem a pasta do programa do TX2014\n",
                   to_utf8(folder).c_str());
      return 2;
    }
  }
  // The rows past a table's count come back before the folder is opened:
  // until then the folder's check refuses it.
  maintenance::ReorganiseOutcome rows;
  // Recovery runs only when a folder was named.
  if (named) maintenance::recover_folder_rows(folder, rows);
  for (const auto& r : rows.recovered) std::printf("%s\n", one_line(r).c_str());
  for (const auto& f : rows.failed) std::fprintf(stderr, "erro: %s\n", one_line(f).c_str());
  CommandFolder cmd;
  // A failed open has already reported its reason, and its status becomes the exit code.
  if (!cmd.open(folder, "tx2014-reorganiza")) return cmd.status;
  storage::Tables& tables = *cmd.tables;
  // Every table is closed before the reorganiser takes them.
  tables.FECHA_TUDO();
  const maintenance::ReorganiseOutcome o = maintenance::reorganise_folder(tables);
  for (const auto& r : o.recovered) std::printf("%s\n", one_line(r).c_str());
  // A refusal ends the run with only the recovered lines printed, and no summary.
  if (o.refused) {
    std::fprintf(stderr, "%s\n", to_utf8(o.refusal).c_str());
    return 1;
  }
  for (const auto& f : o.failed) std::fprintf(stderr, "erro: %s\n", one_line(f).c_str());
  std::printf("%d tabela(s) reorganizada(s), %zu com erro\n", o.done, o.failed.size());
  return o.failed.empty() ? 0 : 1;
}

}  // namespace tx::shell
