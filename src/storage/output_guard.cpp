/*
 * Decides whether a path or a folder may receive an output, and returns the operator's refusal
 * text or nothing. refused_output first judges the name. It then uses lstat: a link is resolved
 * with canonical so that its target's name is judged too. stat then rules on the kind of file, on
 * the running program itself and on files already in program or data folders.
 * refused_output_folder resolves the folder and refuses "/" and folders right under it, system
 * trees, program folders and folders this user cannot write into.
 */
#include "storage/output_guard.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string_view>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "platform/paths.hpp"
#include "storage/verify.hpp"

namespace tx::storage {

namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 8> kDataKinds{".DBF", ".FPT", ".CDX", ".DBT", ".NTX", ".IDX", ".JNL", ".LCK"};
constexpr std::array<std::string_view, 4> kOutputKinds{".TXT", ".PRN", ".PDF", ".CSV"};

template <std::size_t N>
bool kind_of(const fs::path& p, const std::array<std::string_view, N>& kinds) {
  // The comparison is on the upper-cased extension, so "saida.dbf" counts as ".DBF". A name
  // without an extension gives "" and matches nothing.
  const std::string ext = UPPER(p.extension().string());
  for (std::string_view k : kinds)
    if (ext == k) return true;
  return false;
}

bool program_folder(const fs::path& folder) {
  // An empty parent, as for a bare name like "SAIDA.TXT", stands for the current folder.
  return program_or_data_folder(folder.empty() ? std::string(".") : folder.string());
}

std::string refusal(const std::string& path, std::string_view why) {
  return "Saída recusada: "_cp.str() + from_utf8(path) + " " + std::string(why) + "; escolha outro arquivo";
}

}  // namespace

std::optional<std::string> refused_output(const std::string& path) {
  if (path.empty()) return refusal(path, "não é um nome de arquivo"_cp.str());
  const fs::path given(path);
  const std::string data_file = "é um arquivo de dados do programa (tabela, índice ou memo)"_cp.str();
  if (kind_of(given, kDataKinds)) return refusal(path, data_file);
  struct stat lst {};
  if (::lstat(path.c_str(), &lst) != 0) {
    // A new file: only its folder matters, and it may hold one.
    return std::nullopt;
  }
  std::error_code ec;
  // Only a link is resolved. If canonical fails, for example on a link loop, the given name is
  // judged instead.
  fs::path target = S_ISLNK(lst.st_mode) ? fs::canonical(given, ec) : given;
  if (ec) target = given;
  if (kind_of(target, kDataKinds)) return refusal(path, data_file);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;  // a dangling link: replaced, nothing lost
  if (S_ISDIR(st.st_mode)) return refusal(path, "é uma pasta"_cp.str());
  if (!S_ISREG(st.st_mode)) return refusal(path, "não é um arquivo comum"_cp.str());
  struct stat self {};
  // Matching the device and inode of /proc/self/exe finds the running binary under any name or
  // hard link. When that stat fails the check is skipped.
  if (::stat("/proc/self/exe", &self) == 0 && self.st_dev == st.st_dev && self.st_ino == st.st_ino)
    return refusal(path, "é o próprio programa"_cp.str());
  // In a program or data folder, only print, PDF, text and CSV files that already exist there may
  // be overwritten.
  if (!kind_of(target, kOutputKinds) && program_folder(target.parent_path()))
    return refusal(path, "é um arquivo de uma pasta do programa"_cp.str());
  return std::nullopt;
}

std::optional<std::string> refused_output_folder(const std::string& folder) {
  const std::string shown = from_utf8(folder);
  auto refuse = [&](std::string_view why) {
    return "Pasta recusada: "_cp.str() + shown + " " + std::string(why) + "; escolha outra pasta";
  };
  std::error_code ec;
  const fs::path real = fs::canonical(folder, ec);
  if (ec || !fs::is_directory(real, ec)) return refuse("não existe"_cp.str());
  const std::string r = real.string();
  // Refuses "/" and any folder directly under it, such as "/home" or "/tmp".
  if (real == real.root_path() || real.parent_path() == real.root_path())
    return refuse("é uma pasta do sistema"_cp.str());
  for (const char* system : {"/usr", "/etc", "/proc", "/sys", "/dev", "/boot", "/bin", "/sbin", "/lib", "/run"}) {
    const std::string sys(system);
    // A prefix match must end at the end of the name or at a '/', so "/usr/local" is refused and
    // "/usrdata" is not. "/lib" alone matches any name that starts with it, such as "/lib64".
    if (r.compare(0, sys.size(), sys) == 0 && (sys == "/lib" || r.size() == sys.size() || r[sys.size()] == '/'))
      return refuse("é uma pasta do sistema"_cp.str());
  }
  if (program_folder(real)) return refuse("é uma pasta de dados ou do programa"_cp.str());
  // Both write and search permission are needed to create files inside the folder.
  if (::access(r.c_str(), W_OK | X_OK) != 0) return refuse("não pode ser gravada por este usuário"_cp.str());
  return std::nullopt;
}

}  // namespace tx::storage
