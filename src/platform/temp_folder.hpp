// TempFolder: a folder of this process alone under the system's temporary
// folder ("<prefix>-XXXXXX"), removed with everything in it when the object
// goes. Commands and background loads keep their working copies there, so
// that they never touch a terminal's own.
//
//   TempFolder(prefix)   creates it; path() is empty when it could not be made
#pragma once

#include <string>
#include <string_view>

namespace tx::platform {

class TempFolder {
 public:
  explicit TempFolder(std::string_view prefix = "tx2014");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  bool ok() const { return !path_.empty(); }

 private:
  std::string path_;
};

}  // namespace tx::platform
