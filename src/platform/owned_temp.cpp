/*
 * Creates temporary files named "<target>.~tx<pid>-<n>" beside their target and tries a write lock
 * on kOwner for each, and finds and removes files of that naming, and of older namings, whose
 * writer is gone. parse splits a name into target and owner pid. left judges one file by whether
 * its owner still runs on this machine and whether the owner lock is free. leftovers,
 * remove_leftovers and all_leftovers apply these rules to a folder's entries. open_owned_temp
 * removes the target's leftovers before it tries numbers 0..999 with O_EXCL.
 */
#include "platform/owned_temp.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>

#include "platform/file_lock.hpp"

namespace tx::platform {

namespace {

constexpr std::string_view kMark = ".~tx";
// Names without an owner pid count as left only after this many seconds since their last
// modification.
constexpr std::time_t kUnownedAge = 3600;  // seconds

bool digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool alnum(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  });
}

// At most nine digits, so the value fits both long and a 32-bit pid_t. Zero is rejected.
std::optional<pid_t> pid_of(std::string_view text) {
  if (!digits(text) || text.size() > 9) return std::nullopt;
  const long v = std::stol(std::string(text));
  if (v <= 0) return std::nullopt;
  return static_cast<pid_t>(v);
}

// The target's name of a temporary file name, and its owner (none for the
// older names an index build left without one).
struct Parsed {
  std::string target;
  std::optional<pid_t> pid;
};

// The last mark is used and a name that begins with it is rejected. For example,
// "IMP.CDX.~tx123-0" gives target "IMP.CDX" with pid 123. A name that holds the mark but is
// malformed returns nullopt without trying the older forms.
std::optional<Parsed> parse(std::string_view name) {
  // "<target>.~tx<pid>-<n>"
  if (std::size_t at = name.rfind(kMark); at != std::string_view::npos && at > 0) {
    std::string_view rest = name.substr(at + kMark.size());
    std::size_t dash = rest.find('-');
    if (dash != std::string_view::npos && digits(rest.substr(dash + 1)))
      if (auto pid = pid_of(rest.substr(0, dash))) return Parsed{std::string(name.substr(0, at)), pid};
    return std::nullopt;
  }
  // The older names: "<table>.<pid>.XXXXXX" of a table rewritten, and the
  // index builds' "<name>.CDX.XXXXXX" / "<name>.CDX.runXXXXXX" without one.
  std::size_t last = name.rfind('.');
  if (last == std::string_view::npos || last == 0) return std::nullopt;
  std::string_view tail = name.substr(last + 1);
  std::string_view head = name.substr(0, last);
  // For example, "T.DBF.4321.Ab3xYz" gives head "T.DBF.4321", so target "T.DBF" with pid 4321. A
  // six-character tail with a pid before it is caught here, before the index test below.
  if (tail.size() == 6 && alnum(tail)) {
    std::size_t before = head.rfind('.');
    if (before != std::string_view::npos && before > 0) {
      if (auto pid = pid_of(head.substr(before + 1))) return Parsed{std::string(head.substr(0, before)), pid};
    }
  }
  // For example, "IMP.CDX.runAb3xYz" has a head ending in ".CDX" (any case, with more than the
  // suffix), so it gives target "IMP.CDX" with no pid.
  if ((tail.size() == 6 || (tail.size() == 9 && tail.substr(0, 3) == "run")) && alnum(tail)) {
    std::string upper(head);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper.size() > 4 && upper.compare(upper.size() - 4, 4, ".CDX") == 0)
      return Parsed{std::string(head), std::nullopt};
  }
  return std::nullopt;
}

// Equality ignoring ASCII case, used to match the target name.
bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// This process is never gone. A kill failure other than ESRCH (for example EPERM: the process
// exists but belongs to another user) counts as alive.
bool process_gone(pid_t pid) { return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH; }

// Whether the file at `path` was left: its owner gone here and its owner's
// lock free (the owner may run on another machine sharing the folder).
bool left(const std::string& path, const Parsed& p) {
  struct stat st;
  // lstat rejects symlinks and anything that is not a regular file.
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (!p.pid) return std::time(nullptr) - st.st_mtime > kUnownedAge;
  if (!process_gone(*p.pid)) return false;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;  // not ours to judge
  // A shared try conflicts with the writer's write lock on kOwner, so Acquired means no other open
  // description holds it. Closing fd drops the lock taken here.
  const bool free = try_lock_range(fd, lock_offsets::kOwner, 1, false) == LockResult::Acquired;
  ::close(fd);
  return free;
}

std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> out;
  // An empty folder means the current directory. The names include "." and "..", which parse
  // rejects, and sorting keeps results in a stable order.
  DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!d) return out;
  while (dirent* e = ::readdir(d)) out.emplace_back(e->d_name);
  ::closedir(d);
  std::sort(out.begin(), out.end());
  return out;
}

std::string joined(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

int open_owned_temp(const std::string& target, std::string& temp, mode_t mode) {
  // What writers of this file that were stopped left beside it goes first.
  const std::size_t slash = target.rfind('/');
  // For example, "dados/IMP.CDX" splits into "dados/" and "IMP.CDX"; a target without a slash uses
  // "" (the current directory) and the whole name.
  remove_leftovers(slash == std::string::npos ? std::string() : target.substr(0, slash + 1),
                   std::string_view(target).substr(slash == std::string::npos ? 0 : slash + 1));
  const std::string stem = target + std::string(kMark) + std::to_string(::getpid()) + "-";
  for (int n = 0; n < 1000; ++n) {
    std::string name = stem + std::to_string(n);
    int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
      try_lock_range(fd, lock_offsets::kOwner, 1, true);
      temp = std::move(name);
      return fd;
    }
    // Any failure other than an existing name ends the attempt with open's errno.
    if (errno != EEXIST) return -1;
  }
  // All 1000 numbers are taken.
  errno = EEXIST;
  return -1;
}

std::optional<pid_t> temp_owner(std::string_view name) {
  std::optional<Parsed> p = parse(name);
  return p ? p->pid : std::nullopt;
}

std::vector<std::string> leftovers(const std::string& folder, std::string_view target_name) {
  std::vector<std::string> out;
  for (const std::string& name : names_in(folder)) {
    std::optional<Parsed> p = parse(name);
    // An empty target_name accepts every parsed name; otherwise the targets are compared ignoring
    // case.
    if (!p || (!target_name.empty() && !same_name(p->target, target_name))) continue;
    if (left(joined(folder, name), *p)) out.push_back(name);
  }
  return out;
}

int remove_leftovers(const std::string& folder, std::string_view target_name) {
  int removed = 0;
  for (const std::string& name : leftovers(folder, target_name))
    if (::unlink(joined(folder, name).c_str()) == 0) ++removed;
  return removed;
}

std::vector<std::string> all_leftovers(const std::string& folder) {
  std::vector<std::string> out = leftovers(folder);
  for (const std::string& name : names_in(folder)) {
    // Skipped so the scan does not repeat the folder itself or climb to its parent.
    if (name == "." || name == "..") continue;
    const std::string sub = joined(folder, name);
    struct stat st;
    // lstat skips symlinks to folders, so only real sub-folders one level down are scanned, and
    // their names are prefixed with "name/".
    if (::lstat(sub.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
    for (const std::string& l : leftovers(sub)) out.push_back(name + "/" + l);
  }
  return out;
}

}  // namespace tx::platform
