// The zip archive of one data folder, made in-process with libarchive.
//
//   write_archive(dir, archive, options)
//     dir       the data folder (Linux path)
//     archive   the archive file to make or replace (Linux path)
//   1. the folder's files (table_names.hpp) are read under the folder's
//      shared locks (folder_locks.hpp): the whole set as of one moment,
//      never half a save;
//   2. they are written, deflated, with their plain names into a temporary
//      file beside `archive` (its name ends in ".~tx<pid>-<n>");
//   3. the temporary archive is read back and every entry's size and CRC-32
//      compared with those of the bytes read from the folder;
//   4. it is flushed to disk and renamed over `archive`.
//   Any failure removes the temporary file and leaves an old archive as it
//   was. A folder without the register is refused ("não tem dados").
//   Temporary archives of processes that no longer exist are removed first.
//
//   zip_crc32(bytes, crc)  the CRC-32 a zip entry carries
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "backup/backup_options.hpp"

namespace tx::backup {

Outcome write_archive(const std::string& dir, const std::string& archive, const Options& options);

std::uint32_t zip_crc32(std::string_view bytes, std::uint32_t crc = 0);

}  // namespace tx::backup
