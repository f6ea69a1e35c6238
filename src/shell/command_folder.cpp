/*
 * Prepares and checks what screenless commands work in. CommandFolder::open finds the program and
 * data folders, finishes an interrupted restore and refuses any folder check_data_folder rejects.
 * It then clears abandoned scratch folders, makes its own, and builds Tables over the three places
 * as terminal 00. The destructor closes the tables before removing the scratch folder. The free
 * functions read CPFs from the register or the command line and format output.
 */
#include "shell/command_folder.hpp"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "backup/restore_swap.hpp"
#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "platform/paths.hpp"
#include "platform/temp_folder.hpp"
#include "shell/identifiers.hpp"
#include "storage/dbf_table.hpp"
#include "storage/record_check.hpp"

namespace tx::shell {

namespace {
// Adds a backslash unless the path already ends in either separator; an empty path becomes "\".
std::string with_separator(std::string p) {
  if (p.empty() || (p.back() != '\\' && p.back() != '/')) p += '\\';
  return p;
}

// e.g. 9 gives IMP0914 and 20 gives IMP2014.
std::string table_name(int n) { return "IMP" + std::string(n < 10 ? "0" : "") + std::to_string(n) + "14"; }

bool digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool CommandFolder::open(const std::string& folder, const std::string& scratch_prefix, bool in_memory) {
  const char* dve = std::getenv("DVE2014");
  std::error_code ec;
  program = dve && *dve && platform::is_dir(dve) ? dve : std::filesystem::current_path(ec).string();
  data = folder.empty() ? program : folder;
  status = 2;
  // A restore stopped there is finished (or undone) before anyone reads it.
  if (auto d = platform::resolve(data)) backup::finish_interrupted(*d);
  // Nothing is written into a folder that is not a sound data folder.
  FolderVerdict verdict = check_data_folder(data);
  if (verdict.status != 0) {
    std::fprintf(stderr, "tx2014: %s\n", verdict.message.c_str());
    status = verdict.status;
    return false;
  }
  // Memory is used only when asked for and /dev/shm is writable and searchable; otherwise the
  // system temporary folder.
  const std::filesystem::path tmp =
      in_memory && ::access("/dev/shm", W_OK | X_OK) == 0 ? std::filesystem::path("/dev/shm")
                                                           : std::filesystem::temp_directory_path(ec);
  // Folders of killed runs are given back, in memory and on disk alike.
  std::error_code tec;
  const std::filesystem::path disk_tmp = std::filesystem::temp_directory_path(tec);
  // When the scratch goes to memory, the disk temporary folder is swept too, but not twice when
  // both are the same.
  if (!tec && disk_tmp != tmp) platform::remove_abandoned(disk_tmp.string());
  platform::remove_abandoned(tmp.string());
  // mkdtemp fills in the XXXXXX in place; the pid in the name is what lets a later run recognise a
  // folder of a dead process.
  std::string tmpl = (tmp / (scratch_prefix + "-" + std::to_string(::getpid()) + "-XXXXXX")).string();
  if (::mkdtemp(tmpl.data())) work = tmpl;
  if (work.empty()) {
    std::fprintf(stderr, "tx2014: não foi possível criar a pasta de trabalho\n");
    status = 2;
    return false;
  }
  status = 0;
  host.real_pauses = true;
  tables = std::make_unique<storage::Tables>(host);
  tables->places.ARQDEF = with_separator(program);
  tables->places.LOCARQ = with_separator(data);
  tables->places.LOCTRAB = with_separator(work);
  tables->places.NUSU = "00";
  return true;
}

CommandFolder::~CommandFolder() {
  // The tables are closed and released before the scratch folder is removed, since their working
  // copies live there; removal errors are ignored.
  if (tables) tables->FECHA_TUDO();
  tables.reset();
  std::error_code ec;
  if (!work.empty()) std::filesystem::remove_all(work, ec);
}

std::optional<std::vector<std::string>> register_cpfs(storage::Tables& t, std::string* error,
                                                      std::vector<std::string>* damaged) {
  if (!t.ABERTURA(9)) {
    if (error) *error = t.last_error();
    return std::nullopt;
  }
  storage::WorkArea& wa = t.area(9);
  std::vector<std::string> out;
  // Scanned in order 0 and sorted below, so the result does not depend on the register's index.
  wa.set_order(0);
  storage::DbfStatus st;
  // The loop ends at eof or at the first failing move, and st keeps that failure for the check
  // after the close.
  for (st = wa.go_top(); st && !wa.eof(); st = wa.skip()) {
    if (auto d = wa.damage()) {
      if (damaged) damaged->push_back(storage::damage_message(wa.alias(), wa.recno(), *d));
      continue;
    }
    std::string cpf = TRIM(wa.get_text("CPF"));
    if (!cpf.empty()) out.push_back(cpf);
  }
  wa.close();
  // A read error mid-scan discards every CPF already gathered.
  if (!st) {
    if (error) *error = st.message;
    return std::nullopt;
  }
  // Sorted and de-duplicated, so a CPF on two rows appears once.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

FolderVerdict check_data_folder(const std::string& folder) {
  const std::string shown = to_utf8(folder);
  // Status 2 for a missing folder or one without IMP0914; status 1 for a table that is missing or
  // is a folder.
  if (!platform::is_dir(folder)) return {2, "pasta não encontrada: " + shown};
  const std::string base = with_separator(folder);
  if (!platform::exists(base + "IMP0914.DBF"))
    return {2, "a pasta " + shown + " não é uma pasta de dados do TX2014 (não tem o cadastro de contribuintes IMP0914)"};
  for (int n = 1; n <= 20; ++n) {
    std::string file = base + table_name(n) + ".DBF";
    if (!platform::exists(file)) return {1, "A tabela " + table_name(n) + " não existe na pasta " + shown};
    if (platform::is_dir(file))
      return {1, "Na pasta " + shown + ", " + table_name(n) + ".DBF é uma pasta, não uma tabela"};
  }
  storage::DbfTable reg;
  storage::DbfStatus st = reg.open(platform::locate(base + "IMP0914.DBF"), storage::DbfTable::Mode::Shared);
  // A Busy register still counts as readable; any other open failure marks the folder damaged.
  if (!st && st.code != storage::DbfCode::Busy)
    return {1, "O cadastro de contribuintes (IMP0914) da pasta " + shown + " está danificado ou ilegível: " +
                   to_utf8(st.message)};
  reg.close();
  // Every declaration is read from all the tables: one whose header no
  // longer tells its rows refuses the command before anything is written.
  for (int n = 1; n <= 20; ++n) {
    // The register was checked above; the other tables are refused only on Damaged, so Busy or
    // other open errors pass.
    if (n == 9) continue;
    storage::DbfTable t;
    st = t.open(platform::locate(base + table_name(n) + ".DBF"), storage::DbfTable::Mode::Shared);
    if (!st && st.code == storage::DbfCode::Damaged)
      return {1, "A tabela " + table_name(n) + " da pasta " + shown + " está danificada: " + one_line(st.message)};
  }
  return {0, {}};
}

std::optional<std::string> cpf_argument(const std::string& t) {
  // 99999999999, 999.999.999-99 or 999999999-99; nothing else.
  std::string digits;
  // The length picks the form: 11 plain digits, 14 with dots at 3 and 7 and a dash at 11, or 12
  // with a dash at 9.
  const bool dotted = t.size() == 14, dashed = t.size() == 12;
  if (t.size() != 11 && !dotted && !dashed) return std::nullopt;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const bool dot = dotted && (i == 3 || i == 7);
    const bool dash = (dotted && i == 11) || (dashed && i == 9);
    if (dot || dash) {
      if (t[i] != (dot ? '.' : '-')) return std::nullopt;
      continue;
    }
    if (!digit(t[i])) return std::nullopt;
    digits += t[i];
  }
  // The last two digits must equal cpf_check_digits of the first nine; e.g. "111.444.777-35"
  // yields "11144477735" only if that call gives "35" for "111444777".
  if (cpf_check_digits(std::string_view(digits).substr(0, 9)) != digits.substr(9)) return std::nullopt;
  return digits;
}

std::optional<std::vector<std::string>> cpf_arguments(const std::vector<std::string>& typed) {
  std::vector<std::string> out;
  // Stops at the first invalid text, so a list that is only partly valid yields nothing.
  for (const std::string& t : typed) {
    std::optional<std::string> cpf = cpf_argument(t);
    if (!cpf) {
      std::fprintf(stderr, "tx2014: CPF inválido: %s (11 dígitos, ou 999.999.999-99, com os dígitos verificadores)\n",
                   t.c_str());
      return std::nullopt;
    }
    out.push_back(*cpf);
  }
  return out;
}

// Line buffering even into a pipe, where standard output would otherwise be fully buffered.
void line_buffered_output() { std::setvbuf(stdout, nullptr, _IOLBF, 0); }

std::string punctuated_cpf(const std::string& cpf) {
  // Only an 11-character text is punctuated; e.g. "11144477735" gives "111.444.777-35".
  if (cpf.size() != 11) return cpf;
  return cpf.substr(0, 3) + "." + cpf.substr(3, 3) + "." + cpf.substr(6, 3) + "-" + cpf.substr(9, 2);
}

// Newlines become spaces before the conversion, so a multi-line message prints on one line.
std::string one_line(std::string cp850) {
  for (char& c : cp850)
    if (c == '\n') c = ' ';
  return to_utf8(cp850);
}

}  // namespace tx::shell
