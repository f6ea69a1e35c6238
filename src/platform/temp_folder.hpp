// TempFolder: a folder of this process alone under the system's temporary
// folder ("<prefix>-XXXXXX"), removed with everything in it when the object
// goes. Commands and background loads keep their working copies there, so
// that they never touch a terminal's own.
//
//   TempFolder(prefix)           creates it; path() is empty when it could not
//                                be made
//   TempFolder(prefix, Memory)   the same in the machine's memory file system
//                                (/dev/shm; the temporary folder where there is
//                                none), named "<prefix>-<pid>-XXXXXX": what it
//                                holds costs no disk and is never flushed
//   remove_abandoned(folder)     removes the folders "tx2014-<verb>-<pid>-XXXXXX"
//                                of `folder` (Linux path) whose process is gone
//                                and that belong to this user
#pragma once

#include <string>
#include <string_view>

namespace tx::platform {

class TempFolder {
 public:
  enum class Place { Temporary, Memory };
  explicit TempFolder(std::string_view prefix = "tx2014", Place place = Place::Temporary);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  bool ok() const { return !path_.empty(); }

 private:
  std::string path_;
};

void remove_abandoned(const std::string& folder);

}  // namespace tx::platform
