/*
 * Exports one of a data folder's text lists from the command line. It reads the list kind and the
 * options, opens the folder through CommandFolder, builds the text with export_text, writes it
 * with write_export, and reports the number of lines. Usage errors return 2, a failure to build or
 * write the list returns 1, and success returns 0.
 */
#include "shell/list_export_command.hpp"

#include <cstdio>
#include <optional>

#include "base/codepage.hpp"
#include "maintenance/list_export.hpp"
#include "shell/command_folder.hpp"

namespace tx::shell {

int exporta_lista(const std::vector<std::string>& args) {
  auto usage = [] {
    std::fprintf(stderr,
                 "uso: tx2014 --exporta-lista TIPO [--pasta PASTA] [--saida ARQUIVO] [--codificacao utf8|850]\n"
                 "     TIPO: bens, dividas, pagamentos, cadastro, bens-rurais, dividas-rurais, imoveis-rurais\n");
    return 2;
  };
  std::optional<maintenance::ExportKind> kind;
  std::string folder, output;
  bool utf8 = true;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const bool has_value = i + 1 < args.size();
    if (args[i] == "--pasta" && has_value && folder.empty()) {
      folder = from_utf8(args[++i]);
    } else if (args[i] == "--saida" && has_value && output.empty()) {
      output = args[++i];
    } else if (args[i] == "--codificacao" && has_value) {
      const std::string c = args[++i];
      if (c != "utf8" && c != "850") return usage();
      utf8 = c == "utf8";
    } else if (!kind && !args[i].empty() && args[i][0] != '-') {
      kind = maintenance::export_kind(args[i]);
      if (!kind) return usage();
    } else {
      return usage();
    }
  }
  if (!kind) return usage();
  // With no --saida, the file takes the name carried by the chosen kind.
  if (output.empty()) output = std::string(kind->file);
  CommandFolder cmd;
  if (!cmd.open(folder, "tx2014-exporta-lista")) return cmd.status;
  std::string text, error;
  if (!maintenance::export_text(*cmd.tables, *kind, utf8, text, error) ||
      !maintenance::write_export(output, text, error)) {
    std::fprintf(stderr, "tx2014: %s\n", one_line(error).c_str());
    return 1;
  }
  std::size_t lines = 0;
  // Counts newline characters, so a last line with no newline after it is not counted.
  for (char ch : text) lines += ch == '\n';
  std::printf("Criado arquivo %s (%zu linha(s))\n", output.c_str(), lines);
  return 0;
}

}  // namespace tx::shell
