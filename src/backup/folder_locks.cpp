/*
 * Takes the terminals' own byte-range locks, to read a folder for a backup or hold it for a
 * restore. FolderRead takes one shared lock over the taxpayer lock file and then, for each table,
 * shared locks on the sentinel byte, the two header bytes and the record range. It retries every
 * 50 ms until the wait runs out, and the caller owns each table descriptor it returns. FolderHold
 * tries once: an exclusive lock over the whole taxpayer range, then every folder file opened
 * read-write and open-locked exclusively, naming all busy files before giving up.
 */
#include "backup/file_steps.hpp"
#include "backup/folder_locks.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "backup/table_names.hpp"
#include "base/codepage.hpp"
#include "platform/file_lock.hpp"

namespace tx::backup {

namespace lo = platform::lock_offsets;
using platform::LockResult;

namespace {

// Every taxpayer's byte lies below 2^40 (an 11-digit CPF, or a hash above it).
constexpr off_t kTaxpayerSpan = off_t{1} << 40;

// While the attempt is Busy and the deadline has not passed, it is retried every 50 ms; any other
// result returns at once. With wait_seconds 0 the attempt runs exactly once.
LockResult wait_for(const std::function<LockResult()>& attempt, int wait_seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(wait_seconds);
  for (;;) {
    LockResult r = attempt();
    if (r != LockResult::Busy || std::chrono::steady_clock::now() >= end) return r;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}


}  // namespace

FolderRead::FolderRead(std::string dir) : dir_(std::move(dir)) {}

FolderRead::~FolderRead() {
  if (lock_fd_ >= 0) ::close(lock_fd_);
}

bool FolderRead::acquire(int wait_seconds) {
  const std::string path = dir_ + "/" + std::string(kLockFile);
  lock_fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  // The lock file is opened read-write, created when it is missing, and opened read-only as a last
  // resort.
  if (lock_fd_ < 0 && errno == ENOENT) lock_fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  // A folder that cannot take the lock file (read-only medium) cannot be
  // saved into either: nothing to wait for.
  if (lock_fd_ < 0) lock_fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // errno comes from the last open tried. With no lock file, no permission or a read-only medium,
  // the read goes ahead without the folder lock; any other error is reported.
  if (lock_fd_ < 0) return errno == ENOENT || errno == EACCES || errno == EROFS ? true : (error_ = sys_message(path, errno), false);
  // false asks for a shared lock, where FolderHold passes true; shared readers do not block each
  // other.
  LockResult r = wait_for([&] { return platform::try_lock_range(lock_fd_, 0, kTaxpayerSpan, false); }, wait_seconds);
  if (r == LockResult::Acquired) return true;
  error_ = r == LockResult::Busy ? "Pasta com declarações sendo gravadas em outro terminal; tente mais tarde"_cp.str()
                                 : sys_message(path, errno);
  return false;
}

int FolderRead::open_table(const std::string& disk_name, int wait_seconds) {
  const std::string path = dir_ + "/" + disk_name;
  // O_NOFOLLOW refuses a table that is a symbolic link.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    error_ = sys_message(path, errno);
    return -1;
  }
  auto all = [&]() {
    LockResult r = platform::try_lock_range(fd, lo::kSentinel, 1, false);
    if (r != LockResult::Acquired) return r;
    r = platform::try_lock_range(fd, lo::kHeader, 2, false);  // append byte and memo allocation
    if (r != LockResult::Acquired) return r;
    return platform::try_lock_range(fd, lo::kRecordBase, lo::kRecordSpan, false);
  };
  // All three locks belong to one attempt, so a Busy on any of them retries the whole set until
  // the wait ends. On failure the descriptor is closed and -1 returned.
  LockResult r = wait_for(all, wait_seconds);
  if (r == LockResult::Acquired) return fd;
  error_ = r == LockResult::Busy ? "O arquivo "_cp + from_utf8(disk_name) + " está sendo usado em algum terminal; tente mais tarde"_cp
                                 : sys_message(path, errno);
  ::close(fd);
  return -1;
}

FolderHold::FolderHold(std::string dir) : dir_(std::move(dir)) {}

FolderHold::~FolderHold() { release(); }

// fds_ is emptied, so a later acquire, the destructor or a second release closes nothing twice.
void FolderHold::release() {
  for (int fd : fds_) ::close(fd);
  fds_.clear();
}

bool FolderHold::acquire() {
  // Each acquire starts from nothing and retakes every lock on the files as they are now.
  release();
  busy_ = false;
  const std::string lock_path = dir_ + "/" + std::string(kLockFile);
  // Unlike FolderRead, a lock file that cannot be opened or created here is an error.
  int lf = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (lf < 0) {
    error_ = sys_message(lock_path, errno);
    return false;
  }
  fds_.push_back(lf);
  LockResult r = platform::try_lock_range(lf, 0, kTaxpayerSpan, true);
  if (r != LockResult::Acquired) {
    busy_ = r == LockResult::Busy;
    error_ = busy_ ? "Pasta com declarações sendo gravadas em outro terminal"_cp.str() : sys_message(lock_path, errno);
    release();
    return false;
  }
  std::string held;
  // Any open failure gives up at once. Busy files are only collected, so the message names every
  // held table, for example "A, B".
  for (const FolderFile& f : folder_files(dir_)) {
    const std::string path = dir_ + "/" + f.disk;
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
      error_ = sys_message(path, errno);
      release();
      return false;
    }
    fds_.push_back(fd);
    r = platform::try_open_lock(fd, true);
    if (r == LockResult::Busy) {
      held += (held.empty() ? "" : ", ") + f.name;
    } else if (r != LockResult::Acquired) {
      error_ = sys_message(path, errno);
      release();
      return false;
    }
  }
  if (!held.empty()) {
    busy_ = true;
    error_ = "Pasta aberta em algum terminal ("_cp + held + "); feche o programa nos outros terminais";
    release();
    return false;
  }
  return true;
}

}  // namespace tx::backup
