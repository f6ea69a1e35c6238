#include "shell/command_run.hpp"

#include <cstdio>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "entry/tax_bridge/tax_bridge.hpp"
#include "platform/paths.hpp"
#include "shell/config_record.hpp"

namespace tx::shell {

bool CommandRun::open(const std::string& folder, const std::string& scratch_prefix) {
  if (!CommandFolder::open(folder, scratch_prefix)) return false;
  storage::Tables& t = *tables;
  if (platform::exists(t.table_path(kSettingsTable) + ".DBF")) {
    Globals g;
    if (load_settings(t, g)) {
      STATRAVA = g.STATRAVA;
      dollar = g.NVALDOLAR;
    }
  }
  if (platform::exists(t.table_path(51) + ".DBF") && t.ABERTURA(51)) {
    selic = entry::taxas_selic(t.area(51));
    t.area(51).close();
  }
  return true;
}

std::optional<std::vector<std::string>> CommandRun::wanted(const std::vector<std::string>& cpfs) {
  if (!cpfs.empty()) return cpfs;
  storage::Tables& t = *tables;
  if (!platform::exists(t.table_path(9) + ".DBF") || !t.ABERTURA(9)) {
    std::fprintf(stderr, "tx2014: a pasta não tem o cadastro de contribuintes: %s\n", to_utf8(data).c_str());
    return std::nullopt;
  }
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

std::string with_backslash(std::string p) {
  if (p.empty() || (p.back() != '\\' && p.back() != '/')) p += '\\';
  return p;
}

}  // namespace tx::shell
