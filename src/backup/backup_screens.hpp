// The menu's backup commands on the screen. They work on the places they
// are given and give back what changed; the shell keeps them in its
// configuration.
//
//   BackupPlaces  data (ROTADOANO), last backup folder (ROTABACK), drive
//                 letter of the all-folders backup (XDRIVE), the terminal's
//                 folder list, today
//   run_backup_command(screen, command, places) -> BackupDone
//     71 plain copy of one folder, 72 its restore, 73 the zip of every
//     folder of the list onto a drive (same path), 74 their restore, 75 the
//     zip of one folder, 76 its restore, 77 / 78 the archiver (in-process
//     zip now: nothing to choose, told so).
//     Every question can be left with Esc (nothing done); Esc typed while a
//     series (73, 74) works asks "Abandona a cópia?" after the folder at hand. Results are told
//     in a box: one line per folder in the series, failures with their
//     reason. `completed` only when every folder of the command succeeded;
//     `backup_made` when a zip of this folder (75) was made.
#pragma once

#include <string>
#include <vector>

#include "base/date.hpp"
#include "screen/screen.hpp"

namespace tx::backup {

struct BackupPlaces {
  std::string ROTADOANO, ROTABACK, XDRIVE = "A";
  std::vector<std::string> folders;
};

struct BackupDone {
  bool completed = false;
  bool backup_made = false;
};

BackupDone run_backup_command(screen::Screen& screen, int command, BackupPlaces& places);

}  // namespace tx::backup
