// The operator's words for what the system refused: a full disk, a folder
// that cannot be written, a file that is a folder ... in Portuguese (code
// page 850), so that every message tells the real cause.
//
// Interface
//   error_text(errno)   "disco cheio", "pasta somente para leitura" ...;
//                       causes without words of their own keep the
//                       system's text
//   disk_full(errno)    ENOSPC or EDQUOT
#pragma once

#include <string>

namespace tx::platform {

std::string error_text(int err);
bool disk_full(int err);

}  // namespace tx::platform
