/*
 * Prepares one command's run over a data folder. The constructor takes the program folder from
 * DVE2014 when it names an existing folder, else the current folder. It points the tables at that
 * folder, the data folder and a private working folder, and keeps in error_ why the run cannot go
 * on. taxpayers() lists the CPFs to work on and reads the register (table 9) only when none were
 * named.
 */
#include "entry/store/folder_batch.hpp"

#include <cstdlib>
#include <filesystem>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "platform/paths.hpp"

namespace tx::entry {

namespace {

constexpr int kRegister = 9;

std::string with_backslash(std::string p) {
  // An empty path becomes a lone backslash, and a path already ending in either separator stays as
  // it is, so "C:\dados" and "C:\dados\" give the same place.
  if (p.empty() || (p.back() != '\\' && p.back() != '/')) p += '\\';
  return p;
}

std::string program_folder() {
  const char* dve = std::getenv("DVE2014");
  std::error_code ec;
  // An unset, empty or non-folder DVE2014 falls back to the current folder; if current_path fails,
  // ec is set and the result is an empty path.
  return dve && *dve && platform::is_dir(dve) ? std::string(dve) : std::filesystem::current_path(ec).string();
}

StoreSettings settings_of(const std::string& nomeag) {
  StoreSettings s;
  s.NOMEAG = nomeag;
  s.wait_seconds = 10;
  return s;
}

}  // namespace

FolderBatch::FolderBatch(const std::string& folder, const std::string& nomeag)
    : work_("tx2014-comando"), tables_(host_), clock_(platform::Clock::from_env()),
      store_(tables_, clock_, settings_of(nomeag)) {
  const std::string program = program_folder();
  data_ = folder.empty() ? program : folder;
  host_.real_pauses = true;
  tables_.places.ARQDEF = with_backslash(program);
  tables_.places.LOCARQ = with_backslash(data_);
  tables_.places.LOCTRAB = with_backslash(work_.path());
  tables_.places.NUSU = "00";
  // Only one reason is kept: a missing data folder is reported even when the working folder also
  // failed.
  if (!platform::is_dir(data_)) error_ = "pasta não encontrada: "_cp + data_;
  else if (work_.path().empty()) error_ = "não foi possível criar a pasta de trabalho"_cp;
}

FolderBatch::~FolderBatch() { tables_.FECHA_TUDO(); }

std::optional<std::vector<std::string>> FolderBatch::taxpayers(const std::vector<std::string>& named) {
  if (!named.empty()) return named;
  if (!platform::exists(tables_.table_path(kRegister) + ".DBF") || !tables_.ABERTURA(kRegister)) {
    error_ = "a pasta não tem o cadastro de contribuintes: "_cp + data_;
    return std::nullopt;
  }
  storage::WorkArea& wa = tables_.area(kRegister);
  std::vector<std::string> out;
  wa.set_order(1);
  for (auto st = wa.go_top(); st && !wa.eof(); st = wa.skip()) {
    std::string cpf = TRIM(wa.get_text("CPF"));
    // The walk follows index order 1, so only consecutive equal CPFs are dropped; blank CPFs are
    // skipped.
    if (!cpf.empty() && (out.empty() || out.back() != cpf)) out.push_back(cpf);
  }
  wa.close();
  return out;
}

std::string punctuated(const std::string& cpf) {
  if (cpf.size() != 11) return cpf;
  return cpf.substr(0, 3) + "." + cpf.substr(3, 3) + "." + cpf.substr(6, 3) + "-" + cpf.substr(9, 2);
}

std::string one_line(std::string cp850) {
  for (char& c : cp850)
    if (c == '\n') c = ' ';
  return to_utf8(cp850);
}

}  // namespace tx::entry
