/*
 * Runs the import command without the screen. It reads the options, turns the named files and
 * folders into a list of declaration files, and opens the data folder through CommandFolder. Then,
 * for each file in turn, it reads the bytes, maps them to a declaration checked with this
 * program's CPF and receipt digit rules, and writes the declaration through a DeclarationStore
 * opened under the name IMPORTA. It prints one line per file, closes the store's working state
 * after the loop, and prints the totals.
 */
#include "shell/importa_command.hpp"

#include <cstdio>
#include <filesystem>

#include "base/codepage.hpp"
#include "entry/store/declaration_store.hpp"
#include "exchange/import_file.hpp"
#include "exchange/import_folder.hpp"
#include "exchange/import_mapping.hpp"
#include "exchange/import_write.hpp"
#include "exchange/official_files.hpp"
#include "shell/command_folder.hpp"
#include "shell/identifiers.hpp"

namespace tx::shell {

namespace {

int usage() {
  std::fprintf(stderr, "uso: tx2014 --importa [--pasta PASTA] [--substitui] ARQUIVO|PASTA ...\n");
  return 2;
}

exchange::ImportChecks checks() {
  exchange::ImportChecks c;
  // Accepts only exactly eleven characters; cpf_check_digits gives an empty string for a non-digit
  // base, so such text never matches its last two characters.
  c.cpf_ok = [](std::string_view cpf) { return cpf.size() == 11 && cpf_check_digits(cpf.substr(0, 9)) == cpf.substr(9); };
  c.receipt_digits = [](std::string_view base) { return receipt_check_digits(base); };
  return c;
}

}  // namespace

int importa_command(const std::vector<std::string>& args) {
  std::string folder;
  bool replace = false;
  std::vector<std::string> paths;
  for (std::size_t i = 1; i < args.size(); ++i) {
    // Each option may appear at most once. A repeated --pasta or --substitui, a --pasta with no
    // value after it, or any other argument starting with '-' ends in the usage message with
    // status 2.
    if (args[i] == "--pasta" && i + 1 < args.size() && folder.empty()) folder = from_utf8(args[++i]);
    else if (args[i] == "--substitui" && !replace) replace = true;
    else if (!args[i].empty() && args[i][0] != '-') paths.push_back(args[i]);
    else return usage();
  }
  if (paths.empty()) return usage();
  std::string error;
  auto files = exchange::declaration_files(paths, error);
  if (!files) {
    std::fprintf(stderr, "tx2014: %s\n", to_utf8(error).c_str());
    return 2;
  }
  CommandFolder place;
  if (!place.open(folder, "tx2014-importa")) return place.status;
  entry::StoreSettings settings;
  settings.NOMEAG = "IMPORTA";
  settings.wait_seconds = 10;
  entry::DeclarationStore store(*place.tables, place.clock, settings);
  const exchange::ImportChecks c = checks();
  int imported = 0, not_imported = 0;
  for (const std::string& path : *files) {
    const std::string name = std::filesystem::path(path).filename().string();
    auto bytes = exchange::read_file(path);
    exchange::ImportOutcome out;
    exchange::ImportedDeclaration decl;
    if (!bytes) {
      out = {exchange::ImportCode::Failed, "Erro de leitura"};
    } else {
      // The file is read with the checks, mapped to a declaration, then handed to the store;
      // replace decides what happens to a taxpayer already present.
      decl = exchange::map_declaration(exchange::read_declaration_file(*bytes, c));
      out = exchange::import_declaration(store, *place.tables, decl, replace);
    }
    std::string who = name;
    if (decl.ok) who += "  " + punctuated_cpf(decl.cpf) + "  " + to_utf8(decl.name);
    switch (out.code) {
      case exchange::ImportCode::Imported:
        std::printf("%s  importado (%d)\n", who.c_str(), decl.year);
        ++imported;
        break;
      case exchange::ImportCode::Replaced:
        std::printf("%s  substituído (%d)\n", who.c_str(), decl.year);
        ++imported;
        break;
      default:
        std::printf("%s  não importado: %s\n", who.c_str(), one_line(out.message).c_str());
        ++not_imported;
    }
    // The declaration's notes are printed under its line only when it was imported or replaced.
    if (out.code == exchange::ImportCode::Imported || out.code == exchange::ImportCode::Replaced)
      for (const std::string& note : decl.notes) std::printf("    %s\n", to_utf8(note).c_str());
  }
  store.close_working();
  std::printf("%d declaração(ões) importada(s), %d não importada(s)\n", imported, not_imported);
  // Status 1 when at least one file was not imported, even if others were.
  return not_imported == 0 ? 0 : 1;
}

}  // namespace tx::shell
