// Small file steps the backup shares.
//   sys_message(what, errno)  "<what>: <system's reason>" in code page 850
//   sync_folder(dir)          a folder's entries (renames, new files) flushed
#pragma once

#include <string>

namespace tx::backup {

std::string sys_message(const std::string& what, int err);
void sync_folder(const std::string& dir);

}  // namespace tx::backup
