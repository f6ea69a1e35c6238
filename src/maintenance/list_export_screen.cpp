/*
 * Screen side of the list export. It turns the menu's kind into an ExportKind, asks for the code
 * page, builds the text and writes it into the working folder. It then reports either the file
 * name with the shown folder or the error.
 */
#include "maintenance/list_export_screen.hpp"

#include "base/codepage.hpp"
#include "maintenance/list_export.hpp"
#include "platform/paths.hpp"

namespace tx::maintenance {

void EXPORTA(ScreenContext& c, int kind, const std::string& working_folder, const std::string& shown_folder) {
  // An unknown kind returns quietly, with no box shown.
  const std::optional<ExportKind> k = export_kind(std::to_string(kind));
  if (!k) return;
  auto a = c.screen.AVISOSN(std::vector<std::string>{"Gravar o arquivo com os acentos em qual padrão?"_cp.str()}, 6,
                            {"UTF-8", "Página 850"_cp.str()});
  // Anything but a chosen button (1 or higher) ends without writing; button 1 means UTF-8 and
  // button 2 means code page 850.
  if (!std::holds_alternative<int>(a) || std::get<int>(a) < 1) return;
  const bool utf8 = std::get<int>(a) == 1;
  std::string text, error;
  const std::string path = platform::create_path(working_folder + std::string(k->file));
  // Short-circuit: write_export runs only when export_text succeeded, and whichever fails fills
  // the same error line.
  if (!export_text(c.tables, *k, utf8, text, error) || !write_export(path, text, error)) {
    c.screen.AVISOSN({"Arquivo "_cp + std::string(k->file) + " não foi criado:"_cp, error});
    return;
  }
  c.screen.AVISOSN({"Criado arquivo " + std::string(k->file) + " na pasta", shown_folder});
}

}  // namespace tx::maintenance
