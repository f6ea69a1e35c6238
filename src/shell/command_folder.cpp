#include "shell/command_folder.hpp"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "platform/paths.hpp"

namespace tx::shell {

namespace {
std::string with_separator(std::string p) {
  if (p.empty() || (p.back() != '\\' && p.back() != '/')) p += '\\';
  return p;
}
}  // namespace

bool CommandFolder::open(const std::string& folder, const std::string& scratch_prefix) {
  const char* dve = std::getenv("DVE2014");
  std::error_code ec;
  program = dve && *dve && platform::is_dir(dve) ? dve : std::filesystem::current_path(ec).string();
  data = folder.empty() ? program : folder;
  if (!platform::is_dir(data)) {
    std::fprintf(stderr, "tx2014: pasta não encontrada: %s\n", to_utf8(data).c_str());
    return false;
  }
  std::string tmpl = (std::filesystem::temp_directory_path() / (scratch_prefix + "-XXXXXX")).string();
  if (::mkdtemp(tmpl.data())) work = tmpl;
  if (work.empty()) {
    std::fprintf(stderr, "tx2014: não foi possível criar a pasta de trabalho\n");
    return false;
  }
  host.real_pauses = true;
  tables = std::make_unique<storage::Tables>(host);
  tables->places.ARQDEF = with_separator(program);
  tables->places.LOCARQ = with_separator(data);
  tables->places.LOCTRAB = with_separator(work);
  tables->places.NUSU = "00";
  return true;
}

CommandFolder::~CommandFolder() {
  if (tables) tables->FECHA_TUDO();
  tables.reset();
  std::error_code ec;
  if (!work.empty()) std::filesystem::remove_all(work, ec);
}

std::optional<std::vector<std::string>> register_cpfs(storage::Tables& t) {
  if (!platform::exists(t.table_path(9) + ".DBF")) return std::nullopt;
  if (!t.ABERTURA(9)) return std::nullopt;
  storage::WorkArea& wa = t.area(9);
  std::vector<std::string> out;
  wa.set_order(1);
  for (auto st = wa.go_top(); st && !wa.eof(); st = wa.skip()) {
    std::string cpf = TRIM(wa.get_text("CPF"));
    if (!cpf.empty() && (out.empty() || out.back() != cpf)) out.push_back(cpf);
  }
  wa.close();
  return out;
}

std::string punctuated_cpf(const std::string& cpf) {
  if (cpf.size() != 11) return cpf;
  return cpf.substr(0, 3) + "." + cpf.substr(3, 3) + "." + cpf.substr(6, 3) + "-" + cpf.substr(9, 2);
}

std::string one_line(std::string cp850) {
  for (char& c : cp850)
    if (c == '\n') c = ' ';
  return to_utf8(cp850);
}

}  // namespace tx::shell
