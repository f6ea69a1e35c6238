// The carnê-leão sheet as screen 2 shows it (REC_MENSAL): 13 rows of 8 text
// columns, column 1 the month label ("01-Jan" .. "12-Dez", row 13
// "Totais"), columns 2 to 8 the seven values of I2_1 .. I2_7 in the cell
// picture (blank when zero), row 13 the column totals (FX_RT); and the texts
// of the four fill modes and of the SO_REC switch.
//
// Interface
//   kPictureLeao             the picture of a value cell
//   para_texto(row)          one person's sheet as text; a value or total that
//                            does not fit its cell is refused with the cell
//                            named and the operator's message
//   de_texto(rows, cpf)      the text sheet read back into a monthly row; a
//                            cell that is not one number in the picture
//                            (asterisks included) is refused, never read as 0
//   confere_celulas(row)     the first month value or column total that does
//                            not fit its cell, if any
//   FX_RT(row, column)       a column's total: the sum of its twelve months
//   MODOS_LEAO / proximo_modo(mode) / explicacao_modo(mode)
//                            the fill modes CAL_AUTO 1..4 with their labels,
//                            Alt+A's order 1 -> 2 -> 3 -> 4 -> 1 and the box
//                            that explains each
//   aviso_so_rec(so_rec)     the box shown when SO_REC is switched
//   titulo_coluna_anual(so_rec)  the starred heading of the column that counts
//                            towards the annual tax
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tax/carne_leao.hpp"

namespace tx::tax::leao {

inline constexpr const char* kPictureLeao = "@Ez 9999,999.99";
inline constexpr int kLinhaTotais = 13;

using LinhasTexto = std::vector<std::vector<std::string>>;

struct TextoLeao {
  bool ok = true;
  CelulaLeao estouro;    // when !ok
  std::string mensagem;  // when !ok
  LinhasTexto linhas;
};

struct CargaLeao {
  bool ok = true;
  CelulaLeao estouro;  // when !ok
  LinhaMensal linha;
};

std::optional<CelulaLeao> confere_celulas(const LinhaMensal& row);
Decimal FX_RT(const LinhaMensal& row, int coluna);
TextoLeao para_texto(const LinhaMensal& row);
CargaLeao de_texto(const LinhasTexto& rows, const std::string& cpf);

struct ModoLeao {
  int CAL_AUTO;
  std::string rotulo;  // the mode's label in the screen header
};
const std::vector<ModoLeao>& MODOS_LEAO();
int proximo_modo(int mode);
std::vector<std::string> explicacao_modo(int mode);
std::vector<std::string> aviso_so_rec(bool so_rec);
std::string titulo_coluna_anual(bool so_rec);

}  // namespace tx::tax::leao
