// The herd grid of the rural activity: five movements (1 initial stock,
// 2 bought, 3 born, 4 consumed or lost, 5 sold in the year) of five species
// (B cattle and buffaloes, S pigs, C goats and sheep, A donkeys, horses and
// mules, V1 others), and the final stock of each species.
//
// A cell of consumption or sales that leaves its species' stock negative is
// refused ("Atenção! Estoque Final negativo"); cells of movements 1 to 3 are
// never refused, and a recomputation without a cell refuses nothing.
//
// Interface
//   Rebanho                  the counts, I7_ d k at I7[d-1][species index]
//   kEspecies                "B", "S", "C", "A", "V1" in screen order
//   celula_rebanho(code)     "1B" .. "5V1" -> movement and species index;
//                            none for any other code
//   calc_rebanho(herd, code) CALC2(15): the five final stocks (I7_T1 ..
//                            I7_T5) and whether the cell `code` is accepted;
//                            an empty code refuses nothing
//   ERRO(value)              whether a final stock may stand, with the
//                            message to show when not
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>

namespace tx::tax::rural {

inline constexpr int kMovimentos = 5;
inline constexpr int kNumEspecies = 5;
inline constexpr std::array<const char*, kNumEspecies> kEspecies = {"B", "S", "C", "A", "V1"};

struct Rebanho {
  std::array<std::array<long, kNumEspecies>, kMovimentos> I7{};
  long& qtd(int movimento, int especie) { return I7[static_cast<std::size_t>(movimento - 1)][static_cast<std::size_t>(especie)]; }
  long qtd(int movimento, int especie) const { return I7[static_cast<std::size_t>(movimento - 1)][static_cast<std::size_t>(especie)]; }
};

struct ValidacaoRebanho {
  bool aceita = true;
  std::string mensagem;                     // when refused
  std::array<long, kNumEspecies> I7_T{};    // final stock per species
};

std::optional<std::pair<int, int>> celula_rebanho(const std::string& code);
ValidacaoRebanho calc_rebanho(const Rebanho& herd, const std::string& code = "");
bool ERRO(long value, std::string* mensagem = nullptr);

}  // namespace tx::tax::rural
