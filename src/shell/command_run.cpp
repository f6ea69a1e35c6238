#include "shell/command_run.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "entry/tax_bridge/tax_bridge.hpp"
#include "platform/paths.hpp"
#include "shell/config_record.hpp"

namespace tx::shell {

CommandRun::CommandRun(const std::string& folder, const std::string& name) {
  const char* dve = std::getenv("DVE2014");
  std::error_code ec;
  program = dve && *dve && platform::is_dir(dve) ? dve : std::filesystem::current_path(ec).string();
  data = folder.empty() ? program : folder;
  if (!platform::is_dir(data)) {
    std::fprintf(stderr, "tx2014: pasta não encontrada: %s\n", to_utf8(data).c_str());
    return;
  }
  std::string tmpl = (std::filesystem::temp_directory_path() / ("tx2014-" + name + "-XXXXXX")).string();
  if (char* p = ::mkdtemp(tmpl.data())) work = p;
  if (work.empty()) {
    std::fprintf(stderr, "tx2014: não foi possível criar a pasta de trabalho\n");
    return;
  }
  host.real_pauses = true;
  tables.places.ARQDEF = with_backslash(program);
  tables.places.LOCARQ = with_backslash(data);
  tables.places.LOCTRAB = with_backslash(work);
  tables.places.NUSU = "00";
  if (platform::exists(tables.table_path(kSettingsTable) + ".DBF")) {
    Globals g;
    if (load_settings(tables, g)) {
      STATRAVA = g.STATRAVA;
      dollar = g.NVALDOLAR;
    }
  }
  if (platform::exists(tables.table_path(51) + ".DBF") && tables.ABERTURA(51)) {
    selic = entry::taxas_selic(tables.area(51));
    tables.area(51).close();
  }
  ok_ = true;
}

CommandRun::~CommandRun() {
  tables.FECHA_TUDO();
  std::error_code ec;
  if (!work.empty()) std::filesystem::remove_all(work, ec);
}

std::optional<std::vector<std::string>> CommandRun::all_cpfs() {
  if (!platform::exists(tables.table_path(9) + ".DBF")) return std::nullopt;
  if (!tables.ABERTURA(9)) return std::nullopt;
  storage::WorkArea& wa = tables.area(9);
  std::vector<std::string> out;
  wa.set_order(1);
  for (auto st = wa.go_top(); st && !wa.eof(); st = wa.skip()) {
    std::string cpf = TRIM(wa.get_text("CPF"));
    if (!cpf.empty() && (out.empty() || out.back() != cpf)) out.push_back(cpf);
  }
  wa.close();
  return out;
}

std::optional<std::vector<std::string>> CommandRun::wanted(const std::vector<std::string>& cpfs) {
  if (!cpfs.empty()) return cpfs;
  auto all = all_cpfs();
  if (!all) std::fprintf(stderr, "tx2014: a pasta não tem o cadastro de contribuintes: %s\n", to_utf8(data).c_str());
  return all;
}

std::string with_backslash(std::string p) {
  if (p.empty() || (p.back() != '\\' && p.back() != '/')) p += '\\';
  return p;
}

std::string cpf_shown(const std::string& cpf) {
  if (cpf.size() != 11) return cpf;
  return cpf.substr(0, 3) + "." + cpf.substr(3, 3) + "." + cpf.substr(6, 3) + "-" + cpf.substr(9, 2);
}

std::string one_line(std::string cp850) {
  for (char& c : cp850)
    if (c == '\n') c = ' ';
  return to_utf8(cp850);
}

}  // namespace tx::shell
