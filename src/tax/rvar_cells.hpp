// The variable-income sheets as the matrix editor shows them: MRENVAR (28
// rows, common operations and day trade) and MRENFIN (6 rows, real-estate
// investment funds), 13 text columns each: the row label, then January to
// December in the cell picture (blank for zero).
//
// Interface
//   rotulos(kind)            the row labels of the kind's sheet (ZER_RENVAR)
//   titulo_coluna(kind)      the heading of the labels column
//   para_texto(sheet)        the sheet as its text rows; a value that does
//                            not fit its cell is refused with the cell named
//                            (never shown as asterisks)
//   de_texto(rows, kind, person)  the text rows read back into a sheet and
//                            recomputed; a cell that is not one number in
//                            the picture (asterisks included) is refused with
//                            the cell named, never read as 0
#pragma once

#include <string>
#include <vector>

#include "tax/rvar_engine.hpp"

namespace tx::tax::rvar {

using LinhasTexto = std::vector<std::vector<std::string>>;

struct Texto {
  bool ok = true;
  CelulaEstourada estouro;  // when !ok
  std::string mensagem;     // when !ok: what the operator is shown
  LinhasTexto linhas;
};

const std::vector<std::string>& rotulos(char kind);
std::string titulo_coluna(char kind);
Texto para_texto(const Planilha& sheet);
Carga de_texto(const LinhasTexto& rows, char kind, const std::string& person);

}  // namespace tx::tax::rvar
