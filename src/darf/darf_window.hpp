// The windows of the DARF dialog (darf_dialog.hpp):
//
//   kMenuDarf / EntradaMenu   the menu of kinds as one table: headings
//                  (tipo 0), entries of kinds 1-7 (one or several), "Sair"
//                  (tipo -1); `lote` entries are offered in a batch
//   escolhe_tipo(screen, lote, posicao)  the menu drawn in the dialog
//                  "Impressão de Darfes" and the entry chosen (its index
//                  in kMenuDarf), or none for "Sair" / Esc
//   cabecalho(screen, texto)   the line under the dialog's caption: the
//                  taxpayer, or who a batch prints for
//   JanelaDarf     the window "Darfes": one DARF shown and edited (see
//                  darf_dialog.hpp); editar() answers 'S' (print), 'I'
//                  (abandon). `recalcula` recomputes the DARF after a date
//                  was changed (fine, interest and, for the late-delivery
//                  fine, its value); `vencimento_quota` stores a quota's
//                  new due date
//   edita_vencimentos(screen, tabela)  the window "Data vencimento do
//                  DARF"; true when accepted (the caller stores it)
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "darf/darf.hpp"
#include "darf/darf_settings.hpp"
#include "screen/screen.hpp"

namespace tx::darf {

struct EntradaMenu {
  std::string texto;  // code page 850
  int tipo = 0;       // 0 heading, -1 "Sair", else the kind
  bool varios = false;
  bool lote = false;  // offered for several taxpayers
};

const std::vector<EntradaMenu>& kMenuDarf();

std::optional<int> escolhe_tipo(screen::Screen& s, bool lote, int& posicao);
void cabecalho(screen::Screen& s, const std::string& texto);

class JanelaDarf {
 public:
  JanelaDarf(screen::Screen& s, Darf& d) : s_(s), d_(d) {}
  std::function<bool()> recalcula;                        // true: the SELIC register is stale
  std::function<void(int quota, Date vcto)> vencimento_quota;
  bool lote = false;                                      // no taxpayer's values: only the dates
  std::string quem;                                       // the batch's line instead of the taxpayer

  char editar();

 private:
  void desenha();
  void recalcula_e_mostra();
  screen::Screen& s_;
  Darf& d_;
};

bool edita_vencimentos(screen::Screen& s, TabelaVencimentos& t);

}  // namespace tx::darf
