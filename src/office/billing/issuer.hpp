// The issuer (cedente) of the billing slips: the office's bank account with
// the collection service, kept in the single settings record of DEFINE
// (table 43), and the bank number proposed for the next slip.
//
//   Emitente                   the seven settings and BOL_NOSNRO
//   le_emitente(area)          from the settings record (the first record);
//                              the bank is "341" when empty
//   grava_emitente(tables, e, erro)  the seven settings into the settings
//                              record (appended when the table is empty)
//                              under its record lock; BOL_NOSNRO is not
//                              touched (the slips move it)
//   falta_no_emitente(e)       what keeps the remittance from being written:
//                              "" when branch (4 digits), account (6 digits),
//                              name, portfolio (3 digits) and a CNPJ (14
//                              digits) or a CPF (11 digits) are there;
//                              otherwise the message naming what is missing
//   kTabelaDefine              43
#pragma once

#include <string>

#include "storage/tables.hpp"

namespace tx::office::billing {

struct Emitente {
  std::string BOL_BANCO = "341";
  std::string BOL_AGENCI, BOL_CONTA, BOL_NOME, BOL_CNPJ, BOL_CPF, BOL_CARTEI;
  long BOL_NOSNRO = 0;
};

inline constexpr int kTabelaDefine = 43;

Emitente le_emitente(storage::WorkArea& define);
bool grava_emitente(storage::Tables& tables, const Emitente& e, std::string& erro);
std::string falta_no_emitente(const Emitente& e);

// The digits of a text, in order.
std::string so_digitos(std::string_view text);

}  // namespace tx::office::billing
