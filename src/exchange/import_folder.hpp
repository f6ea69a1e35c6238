// The official program's declaration files named on a command line or found
// in a folder: a folder gives every file whose name ends in ".DEC", ".DBK"
// or ".BAK" (any case), in name order; a file is taken as named.
//
//   declaration_files(paths, &error)  -> the files (program paths), or none
//                                        with the path that is not there
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tx::exchange {

std::optional<std::vector<std::string>> declaration_files(const std::vector<std::string>& paths,
                                                          std::string& error);

}  // namespace tx::exchange
