/*
 * Implements the checks and helpers every command without the screen relies on before touching a
 * folder. check_data_folder gives a folder a verdict (status and UTF-8 message) by testing, in
 * order, that it exists, has the register, has each numbered declaration table as a file, and has
 * a register that opens. cpf_argument turns an argument into 11 digits or refuses it. WorkFolder
 * sweeps the temporary folder for working folders of dead runs before making its own with mkdtemp,
 * and removes its own on destruction. line_buffered_output sets stdout to line buffering.
 */
#include "shell/command_support.hpp"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "base/codepage.hpp"
#include "platform/paths.hpp"
#include "storage/dbf_table.hpp"

namespace tx::shell {

namespace {

std::string with_backslash(std::string p) {
  // An empty path becomes "\"; a path already ending in either slash is kept as is, so "C:\DADOS"
  // gives "C:\DADOS\" and "dados/" stays "dados/".
  if (p.empty() || (p.back() != '\\' && p.back() != '/')) p += '\\';
  return p;
}

// Pads the number to two digits: 3 gives "IMP0314", 14 gives "IMP1414".
std::string table_name(int n) { return "IMP" + std::string(n < 10 ? "0" : "") + std::to_string(n) + "14"; }

bool digit(char c) { return c >= '0' && c <= '9'; }

// A working folder "tx2014-<verb>-<pid>-XXXXXX" whose process is gone.
bool abandoned(const std::filesystem::path& p) {
  std::string name = p.filename().string();
  if (name.rfind("tx2014-", 0) != 0) return false;
  auto last = name.rfind('-');
  if (last == std::string::npos || last == 0) return false;
  // The pid is the text between the last two dashes, so "tx2014-confere-4321-Ab12Cd" gives "4321"
  // even when the verb itself has dashes; last == 0 was refused above so last - 1 cannot wrap.
  auto before = name.rfind('-', last - 1);
  if (before == std::string::npos) return false;
  std::string pid_text = name.substr(before + 1, last - before - 1);
  // At most 9 digits keeps atoi within the range of int.
  if (pid_text.empty() || pid_text.size() > 9) return false;
  for (char c : pid_text)
    if (!digit(c)) return false;
  struct stat sb {};
  // lstat does not follow a symbolic link, so only a real directory owned by this user is ever
  // removed.
  if (::lstat(p.c_str(), &sb) != 0 || !S_ISDIR(sb.st_mode) || sb.st_uid != ::getuid()) return false;
  pid_t pid = static_cast<pid_t>(std::atoi(pid_text.c_str()));
  // ESRCH means no such process; a process that exists but belongs to another user fails with
  // EPERM instead and its folder is kept.
  return pid > 0 && pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

FolderVerdict check_data_folder(const std::string& folder) {
  const std::string shown = to_utf8(folder);
  if (!platform::is_dir(folder)) return {2, "pasta não encontrada: " + shown};
  const std::string base = with_backslash(folder);
  if (!platform::exists(base + "IMP0914.DBF"))
    return {2, "a pasta " + shown + " não é uma pasta de dados do TX2014 (não tem o cadastro de contribuintes IMP0914)"};
  // Tables 1 to 20 are checked in order and the first one missing or a directory decides the
  // message.
  for (int n = 1; n <= 20; ++n) {
    std::string file = base + table_name(n) + ".DBF";
    if (!platform::exists(file)) return {1, "A tabela " + table_name(n) + " não existe na pasta " + shown};
    if (platform::is_dir(file))
      return {1, "Na pasta " + shown + ", " + table_name(n) + ".DBF é uma pasta, não uma tabela"};
  }
  storage::DbfTable reg;
  storage::DbfStatus st = reg.open(platform::locate(base + "IMP0914.DBF"), storage::DbfTable::Mode::Shared);
  // A register held by another terminal (Busy) still passes: only a failure of another kind makes
  // the folder damaged.
  if (!st && st.code != storage::DbfCode::Busy)
    return {1, "O cadastro de contribuintes (IMP0914) da pasta " + shown + " está danificado ou ilegível: " +
                   to_utf8(st.message)};
  return {0, {}};
}

std::optional<std::string> cpf_argument(const std::string& t) {
  std::string digits;
  if (t.size() == 11) {
    for (char c : t)
      if (!digit(c)) return std::nullopt;
    return t;
  }
  // Only this exact shape is taken: "123.456.789-09" gives "12345678909"; any other length or
  // separator is refused.
  if (t.size() != 14 || t[3] != '.' || t[7] != '.' || t[11] != '-') return std::nullopt;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (i == 3 || i == 7 || i == 11) continue;
    if (!digit(t[i])) return std::nullopt;
    digits += t[i];
  }
  return digits;
}

WorkFolder::WorkFolder(const std::string& verb) {
  std::error_code ec;
  const std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
  // Without a temporary folder path_ stays empty, which path() reports to the caller.
  if (ec) return;
  for (const auto& e : std::filesystem::directory_iterator(tmp, ec))
    if (abandoned(e.path())) std::filesystem::remove_all(e.path(), ec);
  std::string tmpl = (tmp / ("tx2014-" + verb + "-" + std::to_string(::getpid()) + "-XXXXXX")).string();
  // mkdtemp replaces the XXXXXX in the buffer in place; on failure path_ stays empty and nothing
  // is removed later.
  if (char* p = ::mkdtemp(tmpl.data())) path_ = p;
}

WorkFolder::~WorkFolder() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

void line_buffered_output() { std::setvbuf(stdout, nullptr, _IOLBF, 0); }

}  // namespace tx::shell
