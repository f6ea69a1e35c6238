// Reading a zip archive of a folder's tables - any archive, whoever made it.
//
//   extract_archive(archive, staging, options)
//     archive   the zip file (Linux path); staging an empty folder (Linux path)
//   Only the folder's files (table_names.hpp) are written, under their
//   upper-case names, straight into `staging`, each created new (never
//   through a link) and flushed. The archive is refused as a whole, with
//   nothing of it kept, when an entry names a path ("../", "/x", "a/b",
//   "C:x"), is a link, a folder or a device, appears twice (in any case),
//   or is larger than options.max_entry; an archive that cannot be read
//   (damaged, wrong checksum, not a zip) is refused too. A plain file that
//   is not a table is left out and named in `notes`. Outcome.files: the
//   names written.
//
//   copy_folder_files(dir, staging, options)
//     the same from a folder's tables (a plain copy), read under the
//     folder's shared locks (folder_locks.hpp)
#pragma once

#include <string>

#include "backup/backup_options.hpp"

namespace tx::backup {

Outcome extract_archive(const std::string& archive, const std::string& staging, const Options& options);
Outcome copy_folder_files(const std::string& dir, const std::string& staging, const Options& options);

}  // namespace tx::backup
