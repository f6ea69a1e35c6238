// The billing screens of the menu "Boletos": the issuer's settings
// (CONF_BOLETO), one slip at a time (UNICO_BOL) and the remittance file
// (the screen side of GERA_BOLETO). The work is in issuer, slips and
// remittance; what the shell knows (the taxpayer registers, the CPF check)
// comes in through Vizinhos.
//
//   CONF_BOLETO(screen, tables)   "Configura o Boleto para o Itaú": bank
//       shown, branch, account, issuer name, CNPJ or CPF (the CPF only while
//       the CNPJ is empty), portfolio; "Confirma os dados ?" stores them
//   UNICO_BOL(screen, tables, vizinhos, hoje)  "Prepara Boleto": payer CPF
//       (its name and amount to charge from the register), due date, amount,
//       document number; the bank number shown is only a proposal: the slip
//       gets the next free one under the settings lock when it is stored.
//       "Confirma os dados ?" checks, in order, "Preencha o CPF do Sacado",
//       "Preencha o Valor do boleto", "Data em branco ou inválida ",
//       "Preencha o nro interno do documento"; "Outro boleto ? " repeats
//       with the next document number, the due date kept
//   GERA_ARQUIVO(screen, tables, vizinhos, hoje)  the remittance file beside
//       the program; "Arquivo X gerado com sucesso." or why not, and the
//       slips left pending with their reasons
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/date.hpp"
#include "office/billing/remittance.hpp"
#include "office/billing/slips.hpp"
#include "screen/screen.hpp"
#include "storage/tables.hpp"

namespace tx::office::billing {

struct Vizinhos {
  std::function<std::optional<Pagador>(const std::string& cpf)> pagador;  // name and amount by CPF
  BuscaSacado sacado;
  CpfValido cpf_ok;
};

void CONF_BOLETO(screen::Screen& screen, storage::Tables& tables);
void UNICO_BOL(screen::Screen& screen, storage::Tables& tables, const Vizinhos& v, Date hoje);
void GERA_ARQUIVO(screen::Screen& screen, storage::Tables& tables, const Vizinhos& v, Date hoje);

}  // namespace tx::office::billing
