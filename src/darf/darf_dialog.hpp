// PREP_DARF: the DARFs from the print menu ("Darfes"): the dialog
// "Impressão de Darfes" with its menu of kinds, the choice of quotas or
// months, the DARF window where the dates are checked and the fine and
// interest shown, and the print.
//
// Whom (QUECON): 1 one taxpayer (chosen by `escolhe_cpf`), 2 the taxpayers
// marked in list 54, 3 every taxpayer of the folder. With 2 and 3 only the
// kinds 1 to 4 are offered, the window shows "  Todos Marcados  " and the
// DARFs of every taxpayer go to one print (a taxpayer whose quotas are paid
// by automatic debit gets no quota DARF; the carnê-leão of the holder and of
// every dependant); a summary tells who had nothing to pay and who could not
// be read.
//
// The menu (kMenuDarf, one table): "0211 - Imposto de renda" ("Só uma
// Quota", "Várias Quotas"), "0190 - Carnê Leão", "4600 - Ganho de Capital",
// "6015 - Renda Variavel" ("Só um Mês", "Vários Meses"), "5320 - Multas",
// "Darf Qualquer", "Altera data Darf", "Sair". Up/Down/Home/End move over
// the entries (headings are skipped), Enter or a click chooses, Esc is
// "Sair".
//
// One DARF at a time in the window "Darfes" (rows 2-20): its period, code,
// due date, payment date, first business day after the due date, principal,
// fine and interest (percent and value), total and text lines. The due date
// (a quota's change goes into the due-date table), the payment date and,
// when paying late, the first business day can be changed; the payment
// date is refused on a Saturday ("O dia lançado para pagamento é um
// Sabado"), a Sunday ("O dia lançaado para pagamento é um Domingo") and
// after the due date but before the first business day ("O dia p/
// pagamento deve ser maior ou igual a " + that date); every change
// recomputes fine and interest. The free DARF (kind 6) also takes period,
// code, due date, principal, the five text lines and the interest
// percentage. Then "Confirma a alteração ?": S prints, N edits again, I
// abandons. With several quotas or months the first one is shown and the
// others follow with the same payment date. A stale SELIC register is told
// on the status line. After a single taxpayer's print "Outro tipo de DARF? "
// offers another kind.
//
// Before the first print of a run: on pre-printed paper the vertical offset
// ("Informe deslocamento vertical: "); on continuous forms whether to pause
// for the alignment ({"Pausa p/ um ajuste fino. ", "Tecle Sim para mais
// pausa"} after the period, the CPF, the code and the due date, until "N").
//
// Kind 7 edits the due-date table in the window "Data vencimento do DARF"
// (the eight quota due dates and the year's dollar rate), stored in the
// settings record under a record lock.
//
// Interface
//   ContextoDarf   what the program gives: screen, tables (the settings
//                  and the register), clock, folders, the print selection,
//                  the due-date table (in and out), the last CPF (in and
//                  out), and its routines: `escolhe_cpf` (the taxpayer
//                  chooser), `imprime` (the DARFs through the print routing
//                  to the preview or printer; false when the print did not
//                  happen)
//   PREP_DARF(ctx)
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "darf/darf.hpp"
#include "darf/darf_print.hpp"
#include "platform/clock.hpp"
#include "screen/screen.hpp"
#include "storage/tables.hpp"

namespace tx::darf {

struct ContextoDarf {
  ContextoDarf(screen::Screen& s, storage::Tables& t, platform::Clock& c) : screen(s), tables(t), clock(c) {}
  screen::Screen& screen;
  storage::Tables& tables;
  platform::Clock& clock;

  std::string ARQDEF, LOCARQ;  // program and data folders, trailing "\"
  int espera = 0;              // seconds a held table is waited for (0: until Esc)
  int QUECON = 1;
  int QUEMOD = 1;
  int NRO_VIAS = 1;
  std::array<Date, 8> DAT_VENC{};  // VCTO1..VCTO8
  Decimal NVALDOLAR;
  std::string ULT_CPF;

  std::function<std::optional<std::string>()> escolhe_cpf;
  // The DARFs printed; `cpf` the single taxpayer's (empty in a batch).
  std::function<bool(const std::vector<Darf>&, const OpcoesImpressao&, const std::string& cpf)> imprime;
};

void PREP_DARF(ContextoDarf& ctx);

}  // namespace tx::darf
