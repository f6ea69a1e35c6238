#include "platform/temp_folder.hpp"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace tx::platform {

TempFolder::TempFolder(std::string_view prefix) {
  std::error_code ec;
  std::string tmpl = (std::filesystem::temp_directory_path(ec) / (std::string(prefix) + "-XXXXXX")).string();
  if (ec) return;
  if (char* p = ::mkdtemp(tmpl.data())) path_ = p;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace tx::platform
