// The slips to send: table 67 BOLETO (shared by the terminals), one record
// per slip in the order created, and the bank numbers ("nosso número")
// they are given.
//
// Numbers: the settings record's BOL_NOSNRO is the number the next slip
// gets. reserva_numeros takes the settings record's lock, reads it afresh,
// hands out `n` running numbers from it (never below the highest number a
// pending slip already has plus 1) and stores the number after the last one
// handed out before the lock is let go: two terminals, or two programs,
// making slips at once never get the same number.
//
//   Boleto                       one slip (recno: its record, 0 for a new one)
//   le_boletos(area)             the pending slips in table order (deleted
//                                records are not slips)
//   reserva_numeros(tables, n, erro)  the first of n numbers, or none with
//                                the reason (settings record in use)
//   grava_boleto(tables, b, erro)     appends the slip under the append lock
//   cria_boletos(tables, modelo, pagadores, erro)  one slip per payer, with
//                                running bank numbers reserved at once and
//                                running document numbers from the model's;
//                                the number of slips stored
//   retira_enviados(tables, recnos, erro)  the slips sent are taken off the
//                                table (each deleted under its record lock)
//   kTabelaBoleto                67
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/date.hpp"
#include "base/decimal.hpp"
#include "storage/tables.hpp"

namespace tx::office::billing {

struct Boleto {
  long NRODOCUM = 0;
  long NOSSONRO = 0;
  Date DATADOC;
  Decimal VALORDOC;
  std::string NOMESAC, CPFSAC;
  std::uint32_t recno = 0;
};

struct Pagador {
  std::string cpf, nome;
  Decimal valor;
};

inline constexpr int kTabelaBoleto = 67;
inline constexpr long kMaiorNossoNumero = 99999999;

std::vector<Boleto> le_boletos(storage::WorkArea& area);
std::optional<long> reserva_numeros(storage::Tables& tables, int n, std::string& erro);
bool grava_boleto(storage::Tables& tables, const Boleto& b, std::string& erro);
int cria_boletos(storage::Tables& tables, const Boleto& modelo, const std::vector<Pagador>& pagadores,
                 std::string& erro);
bool retira_enviados(storage::Tables& tables, const std::vector<std::uint32_t>& recnos, std::string& erro);

}  // namespace tx::office::billing
