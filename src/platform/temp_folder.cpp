/*
 * Gives the program a private temporary folder that is removed with its TempFolder, and gives back
 * folders in /dev/shm that killed processes left behind. For Place::Memory, /dev/shm is used when
 * writable and the name carries the process id, so remove_abandoned can later tell it is orphaned.
 * Otherwise the system temporary folder is used. mkdtemp fills in the XXXXXX. path_ stays empty
 * when anything fails.
 */
#include "platform/temp_folder.hpp"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace tx::platform {

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

// A folder "tx2014-<verb>-<pid>-XXXXXX" of this user whose process is gone.
bool abandoned(const std::filesystem::path& p) {
  // The pid is the text between the last two dashes: "tx2014-sort-4321-a1B2c3" gives 4321. At most
  // 9 digits keeps atoi within int.
  std::string name = p.filename().string();
  if (name.rfind("tx2014-", 0) != 0) return false;
  auto last = name.rfind('-');
  if (last == std::string::npos || last == 0) return false;
  auto before = name.rfind('-', last - 1);
  if (before == std::string::npos) return false;
  std::string pid_text = name.substr(before + 1, last - before - 1);
  if (pid_text.empty() || pid_text.size() > 9) return false;
  for (char c : pid_text)
    if (!digit(c)) return false;
  struct stat sb {};
  // lstat keeps a symbolic link from being taken for a folder; only this user's own folders
  // qualify.
  if (::lstat(p.c_str(), &sb) != 0 || !S_ISDIR(sb.st_mode) || sb.st_uid != ::getuid()) return false;
  pid_t pid = static_cast<pid_t>(std::atoi(pid_text.c_str()));
  // Signal 0 only probes. ESRCH means no such process, while EPERM (alive, another user's) leaves
  // the folder alone.
  return pid > 0 && pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

void remove_abandoned(const std::string& folder) {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec))
    if (abandoned(e.path())) std::filesystem::remove_all(e.path(), ec);
}

TempFolder::TempFolder(std::string_view prefix, Place place) {
  std::error_code ec;
  std::filesystem::path base;
  std::string name = std::string(prefix) + "-XXXXXX";
  // Both write and search rights are needed to create and enter the folder; without them the
  // system temporary folder is used.
  if (place == Place::Memory && ::access("/dev/shm", W_OK | X_OK) == 0) {
    base = "/dev/shm";
    // Memory left by a process that was killed is given back.
    remove_abandoned(base.string());
    name = std::string(prefix) + "-" + std::to_string(::getpid()) + "-XXXXXX";
  } else {
    base = std::filesystem::temp_directory_path(ec);
    if (ec) return;
  }
  std::string tmpl = (base / name).string();
  // mkdtemp rewrites the template in place; on failure path_ stays empty, and the destructor then
  // removes nothing.
  if (char* p = ::mkdtemp(tmpl.data())) path_ = p;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace tx::platform
