/*
 * Provides the file primitives storage code builds on: positional reads and writes that retry
 * interrupted calls and short transfers, and whole-file writes done as write to a sibling temp,
 * flush, then rename. The temp gets the permissions a plain create would give. Flushes are skipped
 * on memory-backed file systems. The parent folder is flushed after the rename so the new name
 * lasts. A case-insensitive lookup finds a file beside a given path.
 */
#include "storage/dbf_io.hpp"
#include "platform/errors.hpp"
#include "platform/owned_temp.hpp"
#include "platform/paths.hpp"

#include <cerrno>
#include <dirent.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string.h>
#include <strings.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace tx::storage {

// Loops until all n bytes arrive from consecutive offsets; end of file before that returns false,
// leaving buf partly filled.
bool pread_full(int fd, void* buf, std::size_t n, std::uint64_t off) {
  char* p = static_cast<char*>(buf);
  while (n > 0) {
    ssize_t r = ::pread(fd, p, n, static_cast<off_t>(off));
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (r == 0) return false;
    p += r;
    n -= static_cast<std::size_t>(r);
    off += static_cast<std::uint64_t>(r);
  }
  return true;
}

// Repeats pwrite after short writes, advancing buffer and offset together; any error but EINTR
// returns false with errno set.
bool pwrite_full(int fd, const void* buf, std::size_t n, std::uint64_t off) {
  const char* p = static_cast<const char*>(buf);
  while (n > 0) {
    ssize_t r = ::pwrite(fd, p, n, static_cast<off_t>(off));
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += r;
    n -= static_cast<std::size_t>(r);
    off += static_cast<std::uint64_t>(r);
  }
  return true;
}

namespace {
// Parent folder of a path: "a/b" gives "a", "/b" gives "/", and a bare "b" gives ".".
std::string folder_of(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}
// The process's file creation mask, read without changing it (umask() would
// change it for every thread for a moment).
mode_t current_umask() {
  // Kept when /proc cannot be read or has no Umask line.
  mode_t mask = 022;
  if (FILE* f = ::fopen("/proc/self/status", "re")) {
    char line[128];
    while (::fgets(line, sizeof line, f))
      if (::strncmp(line, "Umask:", 6) == 0) {
        mask = static_cast<mode_t>(::strtoul(line + 6, nullptr, 8));
        break;
      }
    ::fclose(f);
  }
  return mask;
}
}  // namespace

int open_sibling_temp(const std::string& path, std::string& temp_path) {
  platform::forget_listing(path);
  int fd = platform::open_owned_temp(path, temp_path, 0600);
  // The temp is created 0600, then widened to what a plain create would give, so the renamed file
  // does not stay private: with umask 022 this is 0644.
  if (fd >= 0) ::fchmod(fd, 0666 & ~current_umask());
  return fd;
}

bool flush_fd(int fd) {
  struct statfs fs;
  // tmpfs and ramfs hold data only in memory, so fsync is skipped and success reported.
  if (::fstatfs(fd, &fs) == 0 && (fs.f_type == TMPFS_MAGIC || fs.f_type == RAMFS_MAGIC)) return true;
  return ::fsync(fd) == 0;
}

// Flushes the directory so a rename into it lasts; a folder that cannot be opened is passed over.
void sync_parent_folder(const std::string& path) {
  int dfd = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    flush_fd(dfd);
    ::close(dfd);
  }
}

namespace {

// A rename that never replaces: the kernel's no-replace rename; on a file
// system without it a hard link (refused where the name exists); without
// links, a look before the rename. -1 with errno EEXIST when the name exists.
int rename_no_replace(const char* from, const char* to) {
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  // Only a missing flag or kernel support falls back; EEXIST and other errors return as they are.
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // The link already made the new name, so the temp name is removed and 0 returned.
  if (::link(from, to) == 0) return ::unlink(from), 0;
  if (errno == EEXIST) return -1;
  if (::access(to, F_OK) == 0) {
    errno = EEXIST;
    return -1;
  }
  return ::rename(from, to);
}

}  // namespace

DbfStatus write_file_atomically(const std::string& path, std::string_view bytes, bool replace) {
  std::string tmp;
  int fd = open_sibling_temp(path, tmp);
  if (fd < 0) {
    int e = errno;
    return DbfStatus::fail(DbfCode::IoError, "N\xc6o foi poss\xa1vel criar " + path + ": " + platform::error_text(e), e);
  }
  bool ok = pwrite_full(fd, bytes.data(), bytes.size(), 0) && flush_fd(fd);
  // Saved before close, which could change errno.
  int e = errno;
  ::close(fd);
  // Without replace, an existing target fails with EEXIST and the temp is removed.
  if (ok && (replace ? ::rename(tmp.c_str(), path.c_str()) : rename_no_replace(tmp.c_str(), path.c_str())) == 0) {
    sync_parent_folder(path);
    return DbfStatus::ok();
  }
  // The write succeeded, so the failure came from the rename and its errno is reported.
  if (ok) e = errno;
  ::unlink(tmp.c_str());
  return DbfStatus::fail(DbfCode::IoError, "N\xc6o foi poss\xa1vel criar " + path + ": " + platform::error_text(e), e);
}

std::string find_sibling_nocase(const std::string& path_in_folder, std::string_view name) {
  std::string folder = folder_of(path_in_folder);
  std::string direct = (folder == "/" ? "/" : folder + "/") + std::string(name);
  // The exact spelling is tried first, which skips the folder scan.
  if (::access(direct.c_str(), F_OK) == 0) return direct;
  DIR* d = ::opendir(folder.c_str());
  if (!d) return {};
  std::string found;
  while (dirent* e = ::readdir(d)) {
    // Lengths are compared first, so a name that only begins with name does not match. The first
    // match in readdir order wins, and no match yields an empty string.
    if (strlen(e->d_name) == name.size() && strncasecmp(e->d_name, name.data(), name.size()) == 0) {
      found = (folder == "/" ? "/" : folder + "/") + e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

}  // namespace tx::storage
