// Temporary files named after the process that writes them, and what is
// left of them by processes that were stopped (killed, or the power cut).
// Every file this system writes beside another and renames over it (tables
// rewritten, indexes built, the export's files, the official index, copies)
// is made here, so one rule finds the leftovers:
//
//   "<target>.~tx<pid>-<n>"   the writer's process id and a number; while
//                             it is open its writer also holds a lock on it
//                             (kOwnerLock), which the system drops when the
//                             writer dies - so a folder shared by two
//                             machines never loses a file that is being
//                             written on the other one.
//
// Interface (Linux paths)
//   open_owned_temp(target, temp, mode)  a new file "<target>.~tx<pid>-<n>"
//                  (O_EXCL, the first free n), opened for writing with its
//                  owner's lock; its name in `temp`; -1 with errno on failure.
//                  The leftovers of the same target go first, so the next
//                  write of a file (an index built again, a table rewritten,
//                  an export) removes what stopped writers of it left
//   temp_owner(name)   the process id in such a name; none for other names
//   leftovers(folder, target_name)  the temporary files in `folder` whose
//                  writer is gone: no process of that id runs here and no
//                  one holds the owner's lock. With a target name, only
//                  those of that file ("IMP0914.CDX"); "" for every one.
//                  Also the older names without an owner that index builds
//                  left ("IMP0914.CDX.Ab3xYz"), once an hour has passed since
//                  they were last written. Names only, sorted.
//   remove_leftovers(folder, target_name)  removes them; how many went
//   all_leftovers(folder)  the leftovers of `folder` and of its sub-folders
//                  one level down (the official program's folder and its
//                  declarations' folders): paths relative to `folder`
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace tx::platform {

int open_owned_temp(const std::string& target, std::string& temp, mode_t mode);
std::optional<pid_t> temp_owner(std::string_view name);
std::vector<std::string> leftovers(const std::string& folder, std::string_view target_name = {});
int remove_leftovers(const std::string& folder, std::string_view target_name = {});
std::vector<std::string> all_leftovers(const std::string& folder);

}  // namespace tx::platform
