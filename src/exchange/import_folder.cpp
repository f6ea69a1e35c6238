/*
 * Turns the paths of a command line into a list of declaration files. Each path goes through
 * platform::locate; a folder adds its matching regular files in name order, and a regular file is
 * added as named. The first path that is missing, or a folder that cannot be read, ends the whole
 * call with an error and no list.
 */
#include "exchange/import_folder.hpp"

#include <algorithm>
#include <filesystem>

#include "base/codepage.hpp"
#include "platform/paths.hpp"

namespace tx::exchange {

namespace {

bool declaration_name(std::string name) {
  if (name.size() < 4) return false;
  std::string ext = name.substr(name.size() - 4);
  // Only the last four characters are upper-cased, so "abc.dec" matches ".DEC".
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return ext == ".DEC" || ext == ".DBK" || ext == ".BAK";
}

}  // namespace

std::optional<std::vector<std::string>> declaration_files(const std::vector<std::string>& paths,
                                                          std::string& error) {
  namespace fs = std::filesystem;
  std::vector<std::string> out;
  for (const std::string& p : paths) {
    const std::string real = platform::locate(p);
    std::error_code ec;
    // The error_code overloads report failures in ec instead of throwing.
    if (fs::is_directory(real, ec)) {
      std::vector<std::string> found;
      for (const auto& e : fs::directory_iterator(real, ec))
        if (e.is_regular_file(ec) && declaration_name(e.path().filename().string())) found.push_back(e.path().string());
      // ec here comes from opening or walking the folder, or from checking an entry.
      if (ec) {
        error = "a pasta não pôde ser lida: "_cp.str() + p;
        return std::nullopt;
      }
      // Sorting is by path string within each folder; folders and files keep the order of the
      // command line.
      std::sort(found.begin(), found.end());
      out.insert(out.end(), found.begin(), found.end());
    } else if (fs::is_regular_file(real, ec)) {
      out.push_back(real);
    } else {
      // A path that is neither a folder nor a regular file stops the list at once.
      error = "arquivo ou pasta inexistente: "_cp.str() + p;
      return std::nullopt;
    }
  }
  return out;
}

}  // namespace tx::exchange
