#include "platform/paths.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "platform/errors.hpp"
#include "platform/owned_temp.hpp"

namespace tx::platform {

namespace {

bool is_sep(char c) { return c == '\\' || c == '/'; }

bool has_drive(std::string_view p) {
  return p.size() >= 2 && p[1] == ':' &&
         ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'));
}

std::string join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

std::string sys_error(const std::string& what, int err) {
  return what + ": " + error_text(err);
}

void set_error(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// A program path split into where it starts and its components (CP850).
struct Split {
  std::string root;  // Linux folder the components hang from ("" = current)
  std::vector<std::string> parts;
};

Split split(std::string_view p) {
  Split s;
  std::size_t i = 0;
  if (has_drive(p)) {
    s.root = drive_root(p[0]);
    i = 2;
  } else if (!p.empty() && is_sep(p[0])) {
    s.root = "/";
    i = 1;
  }
  std::string cur;
  for (; i <= p.size(); ++i) {
    if (i == p.size() || is_sep(p[i])) {
      if (!cur.empty()) s.parts.push_back(cur);
      cur.clear();
    } else {
      cur += p[i];
    }
  }
  return s;
}

bool lexists(const std::string& os) {
  struct stat st;
  return ::lstat(os.c_str(), &st) == 0;
}

// ---- Folder listings -------------------------------------------------------
// A name looked up without regard to case is found in the folder's listing,
// read once and kept with the folder's identity and modification time. The
// listing serves again while the folder shows the same time, unless it was
// read so soon after that time that a later change could carry the very same
// one (time stamps are coarse: local file systems tick at least every 10 ms,
// a network server's clock is not ours). Whatever this process creates,
// renames or removes through this file drops the folder's listing at once.

struct Listing {
  dev_t dev = 0;
  ino_t ino = 0;
  struct timespec mtime {};
  std::vector<std::pair<std::string, std::string>> names;  // (name on disk, its CP850), byte order
  std::unordered_map<std::string, std::size_t> by_upper;   // UPPER(CP850) -> first of `names`
};

std::mutex listings_mutex;
std::unordered_map<std::string, std::shared_ptr<const Listing>> listings;

long long nanos(const struct timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec; }

// The names of folder `dir` (a Linux path), from the kept listing while it
// still stands; none when the folder cannot be read.
std::shared_ptr<const Listing> listing_of(const std::string& dir) {
  const std::string key = dir.empty() ? "." : dir;
  struct stat st;
  if (::stat(key.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
  {
    std::lock_guard<std::mutex> g(listings_mutex);
    auto it = listings.find(key);
    if (it != listings.end()) {
      const Listing& l = *it->second;
      if (l.dev == st.st_dev && l.ino == st.st_ino && nanos(l.mtime) == nanos(st.st_mtim)) return it->second;
      listings.erase(it);
    }
  }
  struct timespec read_at {};
  ::clock_gettime(CLOCK_REALTIME, &read_at);
  DIR* d = ::opendir(key.c_str());
  if (!d) return nullptr;
  auto l = std::make_shared<Listing>();
  l->dev = st.st_dev;
  l->ino = st.st_ino;
  l->mtime = st.st_mtim;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    std::string cp = from_utf8(name);
    l->names.emplace_back(std::move(name), std::move(cp));
  }
  const bool network = is_network_file(::dirfd(d));
  ::closedir(d);
  std::sort(l->names.begin(), l->names.end());
  // Several spellings of one name: the first in byte order is the one found,
  // so the choice does not depend on the order the folder lists them in.
  for (std::size_t i = 0; i < l->names.size(); ++i) l->by_upper.emplace(UPPER(l->names[i].second), i);
  const long long guard = network ? 2000000000LL : 20000000LL;
  if (nanos(read_at) - nanos(st.st_mtim) >= guard) {
    std::lock_guard<std::mutex> g(listings_mutex);
    listings[key] = l;
  }
  return l;
}

// The folder of a Linux path ("." for a bare name).
std::string folder_part(const std::string& os) {
  auto slash = os.find_last_of('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : os.substr(0, slash));
}

// The entry of `dir` whose name matches `want` (CP850) without regard to
// case; "" when there is none.
std::string find_in(const std::string& dir, const std::string& want) {
  auto l = listing_of(dir);
  if (!l) return {};
  auto it = l->by_upper.find(UPPER(want));
  return it == l->by_upper.end() ? std::string() : l->names[it->second].first;
}

std::optional<struct stat> stat_of(std::string_view path) {
  auto os = resolve(path);
  if (!os) return std::nullopt;
  struct stat st;
  if (::stat(os->c_str(), &st) != 0) return std::nullopt;
  return st;
}

// The nearest folder of `path` that exists (for file-system questions about
// a path that may not exist yet).
std::string existing_anchor(std::string_view path) {
  std::string os = locate(path);
  while (!os.empty() && !lexists(os)) {
    auto slash = os.find_last_of('/');
    if (slash == std::string::npos) { os.clear(); break; }
    os = slash == 0 ? "/" : os.substr(0, slash);
  }
  return os.empty() ? "." : os;
}

bool write_all(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

void sync_folder_of(const std::string& os) {
  std::string dir = folder_part(os);
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

std::string drive_root(char letter) {
  char up = static_cast<char>(letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter);
  std::string var = std::string("TX2014_DRIVE_") + up;
  if (const char* v = std::getenv(var.c_str()); v && *v) {
    std::string r = v;
    while (r.size() > 1 && r.back() == '/') r.pop_back();
    return r;
  }
  const char* home = std::getenv("HOME");
  std::string base = home && *home ? home : "/";
  return join(base, std::string(".tx2014/") + static_cast<char>(up - 'A' + 'a'));
}

std::string shown_path(std::string_view path) {
  std::string out(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  while (out.size() > 1 && out.back() == '/' && !(out.size() == 3 && out[1] == ':')) out.pop_back();
  return out;
}

std::string map_path(std::string_view path) {
  Split s = split(path);
  std::string os = s.root;
  for (const auto& part : s.parts) os = join(os, to_utf8(part));
  return os.empty() ? "." : os;
}

std::string locate(std::string_view path) {
  Split s = split(path);
  std::string os = s.root;
  bool on_disk = true;  // every component so far exists
  for (const auto& part : s.parts) {
    std::string typed = to_utf8(part);
    if (on_disk && part != "." && part != "..") {
      std::string exact = join(os, typed);
      if (lexists(exact)) { os = exact; continue; }
      std::string found = find_in(os, part);
      if (!found.empty()) { os = join(os, found); continue; }
      on_disk = false;
    }
    os = join(os, typed);
  }
  return os.empty() ? "." : os;
}

std::optional<std::string> resolve(std::string_view path) {
  std::string os = locate(path);
  if (!lexists(os)) return std::nullopt;
  return os;
}

bool dos_match(std::string_view name, std::string_view pattern) {
  if (pattern == "*.*" || pattern == "*") return true;
  const std::string n = UPPER(name), p = UPPER(pattern);
  // Iterative glob: remember the last "*" to fall back to.
  std::size_t i = 0, j = 0, star = std::string::npos, mark = 0;
  while (i < n.size()) {
    if (j < p.size() && (p[j] == '?' || p[j] == n[i])) { ++i; ++j; continue; }
    if (j < p.size() && p[j] == '*') { star = j++; mark = i; continue; }
    if (star != std::string::npos) { j = star + 1; i = ++mark; continue; }
    return false;
  }
  while (j < p.size() && p[j] == '*') ++j;
  return j == p.size();
}

std::vector<std::string> list(std::string_view folder, std::string_view pattern, ListKind kind) {
  std::vector<std::string> out;
  auto dir = resolve(folder);
  if (!dir) return out;
  auto l = listing_of(*dir);
  if (!l) return out;
  for (const auto& [name, cp] : l->names) {
    if (!dos_match(cp, pattern)) continue;
    if (kind != ListKind::Any) {
      struct stat st;
      if (::stat(join(*dir, name).c_str(), &st) != 0) continue;
      bool folder_entry = S_ISDIR(st.st_mode);
      if ((kind == ListKind::Folders) != folder_entry) continue;
    }
    out.push_back(cp);
  }
  std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
    std::string ua = UPPER(a), ub = UPPER(b);
    return ua != ub ? ua < ub : a < b;
  });
  return out;
}

void forget_listing(const std::string& linux_path) {
  const std::string dir = folder_part(linux_path);
  std::lock_guard<std::mutex> g(listings_mutex);
  listings.erase(dir);
  listings.erase(linux_path);  // the path may be a folder itself
}

bool exists(std::string_view path) { return resolve(path).has_value(); }

bool is_dir(std::string_view path) {
  auto st = stat_of(path);
  return st && S_ISDIR(st->st_mode);
}

std::optional<std::uint64_t> file_size(std::string_view path) {
  auto st = stat_of(path);
  if (!st || !S_ISREG(st->st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(st->st_size);
}

std::optional<std::int64_t> mtime(std::string_view path) {
  auto st = stat_of(path);
  if (!st) return std::nullopt;
  return static_cast<std::int64_t>(st->st_mtim.tv_sec) * 1000000000LL + st->st_mtim.tv_nsec;
}

std::optional<std::uint64_t> free_space(std::string_view path) {
  struct statvfs vs;
  if (::statvfs(existing_anchor(path).c_str(), &vs) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(vs.f_bavail) * vs.f_frsize;
}

namespace {
// File-system magic numbers of network and user-space file systems.
bool network_type(unsigned long f_type) {
  static constexpr unsigned long kNetwork[] = {
      0x6969,      // NFS
      0xFF534D42,  // CIFS
      0x517B,      // SMB
      0xFE534D42,  // SMB2
      0x65735546,  // FUSE (sshfs, some SMB clients)
      0x01021997,  // 9P
      0x00C36400,  // Ceph
      0x5346414F,  // AFS
      0x73757245,  // Coda
      0x61636673,  // ACFS
  };
  auto type = f_type & 0xFFFFFFFFUL;
  return std::find(std::begin(kNetwork), std::end(kNetwork), type) != std::end(kNetwork);
}
}  // namespace

bool is_network_drive(std::string_view path) {
  struct statfs fs;
  if (::statfs(existing_anchor(path).c_str(), &fs) != 0) return false;
  return network_type(static_cast<unsigned long>(fs.f_type));
}

bool is_network_file(int fd) {
  struct statfs fs;
  if (::fstatfs(fd, &fs) != 0) return true;  // unknown: assume the careful case
  return network_type(static_cast<unsigned long>(fs.f_type));
}

bool make_dirs(std::string_view path, std::string* error) {
  Split s = split(path);
  std::string os = s.root;
  if (!os.empty() && !lexists(os)) {
    // The drive's folder itself (or a parent of it) may be missing.
    std::string acc;
    for (std::size_t i = 0; i <= os.size(); ++i) {
      if (i == os.size() || (os[i] == '/' && i > 0)) {
        acc = os.substr(0, i);
        if (!lexists(acc) && (forget_listing(acc), ::mkdir(acc.c_str(), 0777) != 0) && errno != EEXIST) {
          set_error(error, sys_error(acc, errno));
          return false;
        }
      }
    }
  }
  std::string typed_prefix(path.substr(0, has_drive(path) ? 2 : 0));
  if (typed_prefix.empty() && !path.empty() && is_sep(path[0])) typed_prefix = "/";
  for (const auto& part : s.parts) {
    typed_prefix += part;
    std::string os_now = locate(typed_prefix);
    struct stat st;
    if (::stat(os_now.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) {
        set_error(error, os_now + ": not a folder");
        return false;
      }
    } else if (forget_listing(os_now), ::mkdir(os_now.c_str(), 0777) != 0 && errno != EEXIST) {
      set_error(error, sys_error(os_now, errno));
      return false;
    }
    typed_prefix += '/';
  }
  return true;
}

bool remove_file(std::string_view path, std::string* error) {
  auto os = resolve(path);
  if (!os) {
    set_error(error, map_path(path) + ": " + std::strerror(ENOENT));
    return false;
  }
  forget_listing(*os);
  if (::unlink(os->c_str()) != 0) {
    set_error(error, sys_error(*os, errno));
    return false;
  }
  return true;
}

bool rename_file(std::string_view from, std::string_view to, bool replace, std::string* error) {
  auto src = resolve(from);
  if (!src) {
    set_error(error, map_path(from) + ": " + std::strerror(ENOENT));
    return false;
  }
  std::string dst = locate(to);
  if (dst == *src) {
    // Only the case changes: the name as typed, in the same folder.
    auto slash = dst.find_last_of('/');
    Split t = split(to);
    if (t.parts.empty()) return true;
    std::string typed = to_utf8(t.parts.back());
    dst = slash == std::string::npos ? typed : dst.substr(0, slash + 1) + typed;
    if (dst == *src) return true;
    replace = true;  // the "existing" name is the file itself
  }
  forget_listing(*src);
  forget_listing(dst);
  if (!replace) {
    if (::renameat2(AT_FDCWD, src->c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) {
      set_error(error, sys_error(dst, errno));
      return false;
    }
    // A file system without the no-replace rename: check, then rename.
    if (lexists(dst)) {
      set_error(error, sys_error(dst, EEXIST));
      return false;
    }
  }
  if (::rename(src->c_str(), dst.c_str()) != 0) {
    set_error(error, sys_error(dst, errno));
    return false;
  }
  return true;
}

// ---- TempFile --------------------------------------------------------------

TempFile::TempFile(std::string_view target) : target_(locate(target)) {
  // A replaced file keeps its permissions; a new one gets the usual ones.
  struct stat st;
  const bool replacing = ::stat(target_.c_str(), &st) == 0;
  forget_listing(target_);
  fd_ = open_owned_temp(target_, temp_, replacing ? 0600 : 0666);
  if (fd_ < 0) {
    error_ = sys_error(target_ + ".~tx*", errno);
    return;
  }
  if (replacing) ::fchmod(fd_, st.st_mode & 07777);
}

TempFile::~TempFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !temp_.empty()) {
    forget_listing(temp_);
    ::unlink(temp_.c_str());
  }
}

bool TempFile::fail(const std::string& what) {
  error_ = sys_error(what, errno);
  return false;
}

bool TempFile::write(std::string_view bytes) {
  if (fd_ < 0) return false;
  if (!write_all(fd_, bytes.data(), bytes.size())) return fail(temp_);
  return true;
}

bool TempFile::flush() {
  if (flushed_) return true;
  if (fd_ < 0 || committed_) return false;
  if (::fsync(fd_) != 0) return fail(temp_);
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return fail(temp_);
  flushed_ = true;
  return true;
}

bool TempFile::commit() {
  if (committed_ || !flush()) return false;
  forget_listing(target_);
  if (::rename(temp_.c_str(), target_.c_str()) != 0) return fail(target_);
  committed_ = true;
  sync_folder_of(target_);
  return true;
}

void office_group_only() { ::umask(007); }

bool atomic_replace(std::string_view path, std::string_view bytes, std::string* error) {
  TempFile t(path);
  if (!t.ok() || !t.write(bytes) || !t.commit()) {
    set_error(error, t.error());
    return false;
  }
  return true;
}

bool copy_file(std::string_view from, std::string_view to, std::string* error) {
  auto src = resolve(from);
  if (!src) {
    set_error(error, map_path(from) + ": " + std::strerror(ENOENT));
    return false;
  }
  int in = ::open(src->c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    set_error(error, sys_error(*src, errno));
    return false;
  }
  struct stat st;
  ::fstat(in, &st);
  TempFile t(to);
  bool good = t.ok();
  char buf[65536];
  while (good) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      set_error(error, sys_error(*src, errno));
      ::close(in);
      return false;
    }
    if (n == 0) break;
    good = t.write(std::string_view(buf, static_cast<std::size_t>(n)));
  }
  ::close(in);
  if (good) {
    // The copy keeps the original's permissions, less what the umask takes.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(t.fd(), st.st_mode & 07777 & ~mask);
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(t.fd(), times);
  }
  if (!good || !t.commit()) {
    set_error(error, t.error());
    return false;
  }
  return true;
}

}  // namespace tx::platform
