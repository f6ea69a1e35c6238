// The payers of the billing slips as the shell knows them: the address from
// the taxpayer register (table 09), sought by CPF in the current data folder
// and then in the other folders of the terminal's folder list, and the CPF
// check of the identifiers.
//
//   busca_sacado(tables)   the lookup the remittance takes; the folder
//                          searched last is restored afterwards
//   busca_pagador(tables)  the payer's name and amount to charge (VALOREC),
//                          sought the same way, for the slip dialog
//   cpf_do_sacado_ok(cpf)  the CPF's check digits are right
#pragma once

#include "office/billing/remittance.hpp"
#include "storage/tables.hpp"

namespace tx::shell {

office::billing::BuscaSacado busca_sacado(storage::Tables& tables);
std::function<std::optional<office::billing::Pagador>(const std::string&)> busca_pagador(storage::Tables& tables);
bool cpf_do_sacado_ok(const std::string& cpf);

}  // namespace tx::shell
