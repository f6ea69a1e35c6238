/*
 * Installs menu commands 71 through 78, each calling run_backup with its own number. run_backup
 * hands the places from the globals to backup's screens and copies the changed places and the
 * outcome back.
 */
#include "shell/backup_command.hpp"

#include "backup/backup_run.hpp"
#include "backup/backup_screens.hpp"
#include "base/xbase.hpp"
#include "shell/config_record.hpp"
#include "shell/folders.hpp"
#include "shell/program.hpp"

namespace tx::shell {

namespace {

constexpr int kRegister = 9;

std::vector<std::string> terminal_folders(Program& p) {
  std::vector<std::string> listed = listed_folders(p.tables);
  return listed.empty() ? backup::folder_list(p.g.ROTADEF) : listed;
}

void run_backup(Program& p, int command) {
  backup::BackupPlaces places{p.g.ROTADOANO, p.g.ROTABACK, p.g.XDRIVE, terminal_folders(p)};
  // For a restore (72, 74, 76), work areas 1-20 are closed first so that this terminal's own open
  // tables do not block it. The register (area 9) is reopened afterwards if the program still
  // runs.
  const bool restores = command == 72 || command == 74 || command == 76;
  if (restores)
    for (int n = 1; n <= 20; ++n) p.tables.area(n).close();
  backup::BackupDone done = backup::run_backup_command(p.screen, command, places);
  p.g.ROTABACK = places.ROTABACK;
  p.g.XDRIVE = places.XDRIVE;
  p.completed = done.completed;
  // Only a backup reported as made stamps ULTBACK with today and writes the three fields to the
  // config.
  if (done.backup_made) {
    p.g.ULTBACK = p.today();
    write_config(p.tables, p.g, {"ULTBACK", "XDRIVE", "ROTABACK"});
  }
  if (restores && p.running() && !p.tables.area(kRegister).used()) p.tables.ABERTURA(kRegister);
  if (command == 73 || command == 74) p.build_menu();  // the drive letter in the entries
}

}  // namespace

void install_backup_commands(Program& p) {
  for (int c = 71; c <= 78; ++c) p.set_command(c, [c](Program& q, int) { run_backup(q, c); });
}

}  // namespace tx::shell
