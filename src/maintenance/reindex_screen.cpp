/*
 * REINDEXA is the confirmation screen around reorganise_folder. After an "S" answer it closes the
 * register, erases this terminal's working files and reorganises the current folder, naming each
 * table on the status line. It then reopens area 9 and shows either the refusal or the count of
 * tables done, followed by the failures.
 */
#include "maintenance/reindex_screen.hpp"

#include "base/codepage.hpp"
#include "maintenance/reorganise.hpp"

namespace tx::maintenance {

void REINDEXA(ScreenContext& c) {
  auto a = c.screen.AVISOSN(
      {"Esta opção refará todos arquivos índices (CDX)."_cp.str(), "Todos registros marcados para exclusão serão"_cp.str(),
       "definitivamente excluidos.", "Operação recomendada a ser feita após uma queda"_cp.str(),
       "da energia,quando arquivos forem copiados de um", "equipamento para outro ou após uma nova instalação."_cp.str(),
       "Se equipamento está na rede fique só em um terminal"_cp.str()},
      2);
  if (!std::holds_alternative<std::string>(a) || std::get<std::string>(a) != "S") return;
  storage::Tables& t = c.tables;
  // Closed here so the exclusive opening inside reorganise_folder does not meet the register still
  // open in this area.
  t.area(9).close();
  erase_working_files(t);
  const ReorganiseOutcome o =
      reorganise_folder(t, [&t](const std::string& name) { t.host().status("Reorganizando "_cp + name); });
  t.host().status("");
  // Reopened before any result is shown, also after a refusal.
  t.ABERTURA(9);
  if (o.refused) {
    c.screen.AVISOSN(o.refusal);
    return;
  }
  std::vector<std::string> box{"Reorganização concluída: "_cp + std::to_string(o.done) + " tabelas na pasta",
                               c.folder};
  // Each failed line from the outcome, interrupted journals included, gets its own line below the
  // count.
  for (const auto& f : o.failed) box.push_back(f);
  c.screen.AVISOSN(box);
}

}  // namespace tx::maintenance
