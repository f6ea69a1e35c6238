/*
 * Runs the backup and the restore from the command line. backup_cli parses its options, then
 * builds pairs of source folder and destination: a single pair, or with --todas one per folder of
 * the program folder's list, mirrored under the destination. Each pair goes to backup_folder, and
 * tell prints one line per folder. When every folder succeeded, the terminals' backup date is
 * advanced. restaura_cli restores one source into the data folder. Arguments are turned from UTF-8
 * to code page 850 on entry and back on output.
 */
#include "shell/backup_cli.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "backup/backup_run.hpp"
#include "base/codepage.hpp"
#include "platform/clock.hpp"
#include "platform/paths.hpp"
#include "shell/config_record.hpp"
#include "storage/tables.hpp"

namespace tx::shell {

namespace {

// DVE2014 counts only when set, non-empty and a folder; otherwise the current directory is used,
// and an error there gives an empty path.
std::string program_folder() {
  const char* dve = std::getenv("DVE2014");
  std::error_code ec;
  return from_utf8(dve && *dve && platform::is_dir(dve) ? dve : std::filesystem::current_path(ec).string());
}

// Notes come first, indented; success goes to standard output with the file count, failure prints
// "erro" there and its message on standard error.
void tell(const std::string& folder, const backup::Outcome& r) {
  for (const auto& n : r.notes) std::printf("  %s\n", to_utf8(n).c_str());
  if (r.ok) {
    std::printf("%s: %s (%zu arquivos)\n", to_utf8(folder).c_str(), to_utf8(r.message).c_str(), r.files.size());
  } else {
    std::printf("%s: erro\n", to_utf8(folder).c_str());
    std::fprintf(stderr, "tx2014: %s: %s\n", to_utf8(folder).c_str(), to_utf8(r.message).c_str());
  }
}

}  // namespace

int backup_cli(const std::vector<std::string>& args) {
  std::string folder, destination;
  bool all = false;
  // Each option is taken once, and --pasta and --todas exclude each other in either order:
  // "--todas --pasta X" fails the --pasta test and falls to the last branch. Any unknown, repeated
  // or value-less argument clears the destination and ends the loop, which the check below reports
  // as bad usage.
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--pasta" && i + 1 < args.size() && folder.empty() && !all) folder = from_utf8(args[++i]);
    else if (args[i] == "--todas" && folder.empty()) all = true;
    else if (args[i] == "--destino" && i + 1 < args.size() && destination.empty()) destination = from_utf8(args[++i]);
    else destination.clear(), i = args.size();
  }
  if (destination.empty()) {
    std::fprintf(stderr, "uso: tx2014 --backup [--pasta PASTA | --todas] --destino PASTA\n");
    return 2;
  }
  const std::string program = program_folder();
  std::vector<std::pair<std::string, std::string>> work;  // folder, where its archive goes
  if (all) {
    for (const std::string& f : backup::folder_list(program)) work.emplace_back(f, backup::mirrored(f, destination));
    // An empty folder list is an error (exit 1), not bad usage.
    if (work.empty()) {
      std::fprintf(stderr, "tx2014: nenhuma pasta na lista de pastas de %s\n", to_utf8(program).c_str());
      return 1;
    }
  } else {
    work.emplace_back(folder.empty() ? program : folder, destination);
  }
  backup::Options options;
  int done = 0, failed = 0;
  for (const auto& [from, to] : work) {
    // In the series, a folder gone from the disk or without data is passed over.
    if (all && (!platform::is_dir(from) || !backup::has_data(from))) {
      std::printf("%s: ignorada (%s)\n", to_utf8(from).c_str(),
                  platform::is_dir(from) ? "sem dados do TX2014" : "pasta não encontrada");
      continue;
    }
    // Every folder onto itself would replace the only copy there is.
    backup::Outcome r = all && backup::same_place(from, to)
                            ? backup::Outcome::fail("ATENÇÃO! O drive destino não pode ser o mesmo de onde está a base de Dados"_cp.str())
                            : backup::backup_folder(from, to, options);
    tell(from, r);
    (r.ok ? done : failed)++;
  }
  std::printf("%d pasta(s) copiada(s), %d com erro\n", done, failed);
  // The date is advanced only when nothing failed, at least one folder was copied and the program
  // folder holds CONFIG.DBF.
  if (failed == 0 && done > 0 && !platform::list(program, "CONFIG.DBF", platform::ListKind::Files).empty()) {
    // A backup that succeeded quiets the reminder of every terminal.
    storage::RecordingHost host;
    storage::Tables tables(host);
    // Tables over the program folder alone: all three places point at it, ending in a backslash.
    tables.places.ARQDEF = tables.places.LOCARQ = tables.places.LOCTRAB = program + "\\";
    if (!advance_backup_date(tables, platform::Clock::from_env().DATE()))
      std::fprintf(stderr, "tx2014: a data da última cópia não pôde ser gravada em todos os terminais\n");
    tables.FECHA_TUDO();
  }
  // Skipped folders count neither way, so a --todas run that skipped every folder exits 0 though
  // nothing was copied.
  return failed == 0 ? 0 : 1;
}

// Takes exactly one source that does not start with '-' and an optional --pasta; a second source
// or anything else is bad usage (exit 2).
int restaura_cli(const std::vector<std::string>& args) {
  std::string source, folder;
  bool bad = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--pasta" && i + 1 < args.size() && folder.empty()) folder = from_utf8(args[++i]);
    else if (!args[i].empty() && args[i][0] != '-' && source.empty()) source = from_utf8(args[i]);
    else bad = true;
  }
  if (bad || source.empty()) {
    std::fprintf(stderr, "uso: tx2014 --restaura ARQUIVO|PASTA [--pasta PASTA]\n");
    return 2;
  }
  const std::string target = folder.empty() ? program_folder() : folder;
  backup::Outcome r = backup::restore_folder(source, target, backup::Options{});
  tell(target, r);
  return r.ok ? 0 : 1;
}

}  // namespace tx::shell
