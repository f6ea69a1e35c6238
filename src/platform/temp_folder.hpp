// A folder of one run alone, made under the system's temporary folder and
// removed with everything in it when the object goes: the working copies of
// a command that must not touch a terminal's own.
//
//   TempFolder(prefix)   "/tmp/<prefix>-XXXXXX"; path() is "" when the
//                        folder could not be made
#pragma once

#include <string>
#include <string_view>

namespace tx::platform {

class TempFolder {
 public:
  explicit TempFolder(std::string_view prefix);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace tx::platform
