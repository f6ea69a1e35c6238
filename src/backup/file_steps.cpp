/*
 * An errno turned into a code page 850 message through strerror, and an fsync of a folder so its
 * renames and new entries reach the disk.
 */
#include "backup/file_steps.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "base/codepage.hpp"

namespace tx::backup {

std::string sys_message(const std::string& what, int err) { return from_utf8(what + ": " + std::strerror(err)); }

void sync_folder(const std::string& dir) {
  int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d >= 0) {
    ::fsync(d);
    ::close(d);
  }
}

}  // namespace tx::backup
