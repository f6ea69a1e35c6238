// Where an output may go: no print file, PDF, DARF text, export or list
// export is ever written over a file the program keeps its data in.
//
// Interface
//   refused_output(path) -> the operator's text (code page 850) when `path`
//                          (a Linux path) may not receive an output, else none:
//     - a table, memo, index, journal or lock file by its name (.DBF .FPT
//       .CDX .DBT .NTX .IDX .JNL .LCK), in any folder, also when `path` is a
//       link to one;
//     - a folder, or a device, pipe or socket;
//     - an existing file of a folder of the program - a data folder (it
//       holds the register IMP0914.DBF) or a program folder (it holds
//       CONFIG.DBF or DEFINE.DBF) - other than a print file, PDF, text or
//       spreadsheet export (.TXT .PRN .PDF .CSV);
//     - the program itself.
//   A new file under another name in those folders is allowed (the default
//   print file NAO-DOS.TXT goes to the current folder).
//   refused_output_folder(folder) -> the same for a folder that receives
//                          files of its own (the export's): it must exist, be
//                          writable by this user, and be neither a system
//                          folder ("/", a folder right under it, anything in
//                          /usr, /etc, /proc, /sys, /dev, /boot, /bin, /sbin,
//                          /lib*, /run) nor a folder of the program.
#pragma once

#include <optional>
#include <string>

namespace tx::storage {

std::optional<std::string> refused_output(const std::string& path);
std::optional<std::string> refused_output_folder(const std::string& folder);

}  // namespace tx::storage
