// The backup operations the menu and the command line share. Folders and
// files are program paths (code page 850, drive letters or "/..."); each
// operation says what it did in an Outcome (backup_options.hpp).
//
//   archive_name(dir)        dir + "IMPZIP14.zip" (an archive already there
//                            under another case keeps its name)
//   backup_folder(origin, destination, options)
//                            the zip of origin's tables into destination
//                            (made when missing): archive_write.hpp. Refused
//                            when both are the same folder.
//   restore_folder(source, target, options)
//                            source: a zip file, a folder holding
//                            IMPZIP14.zip, or a folder holding the tables
//                            themselves (a plain copy); into target through
//                            restore_swap.hpp. Refused when source and target
//                            are the same folder.
//   copy_folder(origin, destination, options)
//                            the plain copy: origin's tables into
//                            destination, as a restore from a folder
//   mirrored(folder, root)   the place of `folder` under a backup root,
//                            keeping its path: "C:\IR\2014" under "E:" is
//                            "E:\IR\2014", "/srv/ir" under "/mnt/b" is
//                            "/mnt/b/srv/ir"
//   same_place(a, b)         both paths are one existing folder
//   has_data(folder)         the folder holds a register (IMP0914.DBF)
//   folder_list(program)     every data folder of the terminals' folder lists
//                            (DIRETnn of the program folder), once each, in
//                            the order found
#pragma once

#include <string>
#include <vector>

#include "backup/backup_options.hpp"

namespace tx::backup {

std::string archive_name(const std::string& dir);
Outcome backup_folder(const std::string& origin, const std::string& destination, const Options& options);
Outcome restore_folder(const std::string& source, const std::string& target, const Options& options);
Outcome copy_folder(const std::string& origin, const std::string& destination, const Options& options);
std::string mirrored(const std::string& folder, const std::string& root);
bool same_place(const std::string& a, const std::string& b);
bool has_data(const std::string& folder);
std::vector<std::string> folder_list(const std::string& program);

}  // namespace tx::backup
