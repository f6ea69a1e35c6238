/*
 * CommandRun builds on CommandFolder::open by also reading the settings and the SELIC rates when
 * their tables exist. wanted picks the CPFs to work on and sets status for the caller's exit.
 */
#include "shell/command_run.hpp"

#include <cstdio>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "entry/tax_bridge/tax_bridge.hpp"
#include "platform/paths.hpp"
#include "shell/config_record.hpp"

namespace tx::shell {

bool CommandRun::open(const std::string& folder, const std::string& scratch_prefix, bool in_memory) {
  if (!CommandFolder::open(folder, scratch_prefix, in_memory)) return false;
  storage::Tables& t = *tables;
  // A missing or unloadable settings table leaves STATRAVA and dollar as they were.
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
  // Status starts at 2: an invalid typed CPF ends as bad usage (2), an unreadable register as 1,
  // success as 0.
  status = 2;
  if (!cpfs.empty()) {
    std::optional<std::vector<std::string>> out = cpf_arguments(cpfs);
    if (out) status = 0;
    return out;
  }
  std::string error;
  // With no CPFs typed, every CPF of the register is taken, and damaged rows are collected in
  // damaged.
  std::optional<std::vector<std::string>> all = register_cpfs(*tables, &error, &damaged);
  if (!all) {
    std::fprintf(stderr, "tx2014: o cadastro de contribuintes da pasta %s não pôde ser lido: %s\n",
                 to_utf8(data).c_str(), one_line(error).c_str());
    status = 1;
    return std::nullopt;
  }
  status = 0;
  return all;
}

std::string with_backslash(std::string p) {
  if (p.empty() || (p.back() != '\\' && p.back() != '/')) p += '\\';
  return p;
}

}  // namespace tx::shell
