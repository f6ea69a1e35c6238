#include "backup/table_names.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "base/xbase.hpp"

namespace tx::backup {

namespace {

bool digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string table_file(int number) {
  std::string nn = std::to_string(number);
  if (nn.size() < 2) nn = "0" + nn;
  return "IMP" + nn + "14.DBF";
}

std::optional<std::string> folder_file_name(std::string_view name) {
  // Only plain ASCII names of a fixed shape get through, so nothing that
  // comes from an archive can name another place.
  for (char c : name)
    if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7f) return std::nullopt;
  const std::string u = UPPER(name);
  if (u.size() == 11 && u.compare(0, 3, "IMP") == 0 && u.compare(5, 2, "14") == 0 && digits(u.substr(3, 2)) &&
      (u.compare(7, 4, ".DBF") == 0 || u.compare(7, 4, ".FPT") == 0)) {
    const int n = std::stoi(u.substr(3, 2));
    if (n >= 1 && n <= kDeclarationTables) return u;
  }
  if (u.size() == 19 && u.compare(0, 4, "IMPJ") == 0 && digits(u.substr(4, 11)) && u.compare(15, 4, ".JNL") == 0)
    return u;
  return std::nullopt;
}

std::vector<FolderFile> folder_files(const std::string& dir) {
  std::vector<FolderFile> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    if (!e.is_regular_file(ec) || e.is_symlink(ec)) continue;
    const std::string disk = e.path().filename().string();
    if (auto n = folder_file_name(disk)) out.push_back({disk, *n});
  }
  std::sort(out.begin(), out.end(), [](const FolderFile& a, const FolderFile& b) {
    return a.name != b.name ? a.name < b.name : a.disk < b.disk;
  });
  // Two names that differ only in case: the first (exact upper case) wins.
  out.erase(std::unique(out.begin(), out.end(),
                        [](const FolderFile& a, const FolderFile& b) { return a.name == b.name; }),
            out.end());
  return out;
}

}  // namespace tx::backup
