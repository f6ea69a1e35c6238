// One DARF (federal payment slip) as it is computed, shown and printed.
//
// The kinds (QUEDARF) and their revenue codes:
//   1 "0211" a quota of the income tax      4 "6015" variable income of a month
//   2 "0190" carnê-leão of a month          5 "5320" fine for late delivery
//   3 "4600" capital gains of a month       6 typed by the operator ("Darf Qualquer")
// Kind 7 edits the due-date table and makes no DARF.
//
// Fields keep the names the rest of the program knows them by:
//   DF_PERIODO period, DF_CODIG code, DF_VCTO due date, DF_PGTO payment date,
//   DDATAUTIL first business day after the due date, IMPO_REAL principal,
//   DF_MULTA / VAL_MULTA fine in percent and value, DF_JURO / VAL_JURO
//   interest in percent and value, VAL_TOTAL total, DF_OUTR[0..4] the text
//   lines DF_OUTR1..DF_OUTR5 (35 characters each, code page 850).
// Who pays: the taxpayer's CPF, name and telephone, or the dependant's CPF
// and name for a dependant's carnê-leão.
// sem_juros: interest and total are left blank on paper (a quota due after
// the payment date, printed in advance when the operator asked so).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/date.hpp"
#include "base/decimal.hpp"

namespace tx::darf {

enum Tipo : int {
  kQuota = 1,
  kCarneLeao = 2,
  kGanhoCapital = 3,
  kRendaVariavel = 4,
  kMultaAtraso = 5,
  kQualquer = 6,
  kDatas = 7,
};

// The revenue code of a kind ("" for 6 and 7).
std::string_view codigo_receita(int tipo);

inline constexpr int kLinhaTexto = 35;  // width of DF_OUTR1..5

struct Darf {
  int tipo = 0;
  int quota = 0;  // kind 1: the quota; kinds 2-4: the month (1-12)
  int de = 0;     // kind 1: the number of quotas of the declaration

  std::string cpf;       // 11 digits: the taxpayer's, or the dependant's
  std::string nome;      // code page 850
  std::string telefone;  // digits as stored
  bool dependente = false;

  Date DF_PERIODO;
  std::string DF_CODIG;
  Date DF_VCTO;
  Date DF_PGTO;
  Date DDATAUTIL;
  Decimal IMPO_REAL;
  Decimal DF_MULTA, VAL_MULTA;
  Decimal DF_JURO, VAL_JURO;
  Decimal VAL_TOTAL;
  std::array<std::string, 5> DF_OUTR{};  // DF_OUTR1 .. DF_OUTR5
  bool sem_juros = false;
};

}  // namespace tx::darf
