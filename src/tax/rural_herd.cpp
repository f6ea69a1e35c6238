/*
 * Resolves a grid cell code to its movement and species, then computes each species' final stock
 * and refuses a consumption or sales cell whose subtraction leaves that stock negative.
 */
#include "tax/rural_herd.hpp"

#include "base/codepage.hpp"

namespace tx::tax::rural {

std::optional<std::pair<int, int>> celula_rebanho(const std::string& code) {
  // The first character is the movement digit and the rest must equal a species name exactly: "1B"
  // gives (1, 0) and "5V1" gives (5, 4), while "6B", "B" and "1X" give none.
  if (code.size() < 2 || code[0] < '1' || code[0] > '5') return std::nullopt;
  const std::string especie = code.substr(1);
  for (int k = 0; k < kNumEspecies; ++k)
    if (especie == kEspecies[static_cast<std::size_t>(k)]) return std::pair{code[0] - '0', k};
  return std::nullopt;
}

bool ERRO(long value, std::string* mensagem) {
  if (value >= 0) return true;
  if (mensagem) *mensagem = "Atenção! Estoque Final negativo"_cp.str();
  return false;
}

ValidacaoRebanho calc_rebanho(const Rebanho& herd, const std::string& code) {
  ValidacaoRebanho out;
  const auto cell = celula_rebanho(code);
  for (int k = 0; k < kNumEspecies; ++k) {
    long& t = out.I7_T[static_cast<std::size_t>(k)];
    t = herd.qtd(1, k) + herd.qtd(2, k) + herd.qtd(3, k) - herd.qtd(4, k);
    // The stock is checked after consumption and again after sales. With 10 initial, 2 born and 15
    // consumed, t is -3 here, so cell "4B" is refused even when sales are 0.
    if (cell && cell->second == k && cell->first == 4 && !ERRO(t, &out.mensagem)) out.aceita = false;
    t -= herd.qtd(5, k);
    if (cell && cell->second == k && cell->first == 5 && !ERRO(t, &out.mensagem)) out.aceita = false;
  }
  return out;
}

}  // namespace tx::tax::rural
