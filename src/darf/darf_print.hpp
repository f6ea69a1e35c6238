// FAZ_DARF: the DARFs printed through the print sink on one of three kinds
// of paper (QUEMOD):
//   1 a plain sheet on which the whole form is drawn with characters
//     (24 rows from 4 rows below the line counter);
//   2 continuous forms: the values only, from the line counter (the form
//     advances 24 rows, 26 with a laser printer); the alignment pauses of
//     the test mode stop after the period, the CPF, the code and the due
//     date;
//   3 pre-printed DARF paper: the values only, from the line counter plus
//     the vertical offset NDESLOC at the top of a sheet. A DARF that would
//     pass the sheet's last line starts a new sheet.
// A laser printer first gets top margin 0 and a page of 74 lines (escape
// "&l0E", escape "&l74P") and a page eject after the run. Each DARF is
// printed NRO_VIAS times, at least twice on the plain sheet and on
// pre-printed paper; one whose principal is 0 prints nothing. After a DARF
// on paper 1 or 3 a new sheet starts once the line counter is beyond row
// 50, otherwise one row is left blank. Amounts show "@Ez 99,999,999.99",
// dates dd/mm/yyyy; interest and total stay blank on a DARF marked
// sem_juros (with the SELIC line on the plain sheet); a total below 10.00
// carries "VALOR INFERIOR R$ 10,00 - NAO PAGAR" and "SOME C/OUTROS DARFS DO
// MESMO CODIGO".
//
// Interface
//   OpcoesImpressao   paper, copies, offset, alignment pauses (`pausa`
//                     answers whether to go on pausing; none: no pauses)
//   FAZ_DARF(sink, darfs, opcoes)   false when the output failed (the
//                     sink's error says why)
#pragma once

#include <functional>
#include <vector>

#include "darf/darf.hpp"
#include "print/print_sink.hpp"

namespace tx::darf {

struct OpcoesImpressao {
  int QUEMOD = 1;
  int NRO_VIAS = 1;
  int NDESLOC = 0;
  std::function<bool()> pausa;
};

bool FAZ_DARF(print::PrintSink& s, const std::vector<Darf>& darfs, const OpcoesImpressao& o);

}  // namespace tx::darf
