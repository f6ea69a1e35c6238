#include "platform/temp_folder.hpp"

#include <stdlib.h>

#include <filesystem>

namespace tx::platform {

TempFolder::TempFolder(std::string_view prefix) {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) return;
  std::string tmpl = (base / (std::string(prefix) + "-XXXXXX")).string();
  if (char* p = ::mkdtemp(tmpl.data())) path_ = p;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace tx::platform
