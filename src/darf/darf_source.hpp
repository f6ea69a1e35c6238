// What the DARFs of one declaration are computed from: a plain copy of the
// values they read, so that the computation never touches a table.
//
//   FonteDarf        the taxpayer (CPF, name, telephone, automatic debit),
//                    the quotas (QTD_QUOTA, their value I13_37), the tax due
//                    I13_23 (late-delivery fine), the carnê-leão sheets of
//                    the holder and the dependants, the capital-gain sales
//                    (table 07, kinds 1-3) and the variable-income rows
//                    (table 07, kind 4)
//   Pessoa           a dependant's CPF and name (table 03)
//   VendaGanho       one sale: kind, on credit, sale date, the cash sale's
//                    taxable amount, tax and tax paid, and per month the
//                    taxable amount VAL_TRI, tax due IMP_DEV and paid IMP_PAG
//   LinhaRendaVar    one sheet row: kind of operation DAY_TRADE, row number
//                    RVAR_NRO and the month values REC_MES
//   leao_de(f, cpf)  the carnê-leão sheet of the holder (cpf empty) or of a
//                    dependant; none when that person has none
//   tem_leao(sheet)  whether a sheet holds any value in columns I2_1..I2_6
#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/date.hpp"
#include "base/decimal.hpp"
#include "tax/snapshot.hpp"

namespace tx::darf {

using Meses = std::array<Decimal, 12>;  // index 0 = January

struct Pessoa {
  std::string cpf;
  std::string nome;
};

struct VendaGanho {
  int TIPO_BEM = 0;
  bool a_prazo = false;  // VEN_PRAZO "S"
  Date DATA_ALI;
  Decimal VAL_TRIBU, VAL_IMPOSV, IMPPAGO;
  Meses VAL_TRI{}, IMP_DEV{}, IMP_PAG{};
};

struct LinhaRendaVar {
  std::string DAY_TRADE;  // "1" common, "2" day trade, "3" funds
  int RVAR_NRO = 0;
  Meses REC_MES{};
};

struct FonteDarf {
  std::string cpf;        // 11 digits
  std::string nome;
  std::string telefone;
  std::string DEBITAUT;
  int QTD_QUOTA = 0;
  Decimal I13_37;         // value of each quota
  Decimal I13_23;         // tax due
  std::vector<tax::LinhaMensal> leao;  // CPFdepen empty: the holder's
  std::vector<Pessoa> dependentes;
  std::vector<VendaGanho> ganhos;
  std::vector<LinhaRendaVar> renda_variavel;
};

const tax::LinhaMensal* leao_de(const FonteDarf& f, const std::string& cpf);
bool tem_leao(const tax::LinhaMensal& sheet);

}  // namespace tx::darf
