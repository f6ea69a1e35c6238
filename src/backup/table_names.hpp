// The files that make up a data folder's tables, as a backup carries them.
//
//   folder_file_name(name)  the name as the folder keeps it ("IMP0114.DBF",
//                           upper case) when `name` is one of a folder's
//                           files: a declaration table IMP0114 .. IMP2014
//                           (.DBF) or its memo file (.FPT), or a save's
//                           pending journal (IMPJ + 11 digits + .JNL); none
//                           for anything else, including any name with a
//                           path part, a drive, "..", or a control byte
//   folder_files(dir)       such files present in a folder (Linux path), as
//                           their names on disk, sorted by folder name
//   kRegister               "IMP0914.DBF": a folder without it holds no data
//   kLockFile               the folder's taxpayer lock file, whose byte range
//                           a backup holds shared and a restore exclusive
//
// Index files are never carried: they are rebuilt from the tables.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tx::backup {

inline constexpr std::string_view kRegister = "IMP0914.DBF";
inline constexpr std::string_view kLockFile = "IMPCPF14.LCK";
inline constexpr int kDeclarationTables = 20;

std::optional<std::string> folder_file_name(std::string_view name);

struct FolderFile {
  std::string disk;  // the name on disk
  std::string name;  // folder_file_name(disk)
};
std::vector<FolderFile> folder_files(const std::string& dir);

// "IMP0114.DBF" .. "IMP2014.DBF".
std::string table_file(int number);

}  // namespace tx::backup
