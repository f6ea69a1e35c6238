// The office's SELIC register (monthly rates in percent) as every
// computation reads it: the DARF interest, the carnê-leão corrections and
// the sheet's "Ultima Selic" line all go through this one reader, so they
// agree on what a month holds and on when the register is out of date.
//
// What stays true:
//   - one rate a month: a month stored twice counts once (the later row);
//     rows whose month is outside 1 to 12 are ignored;
//   - a month stored with rate 0 is not known yet: it adds nothing and does
//     not count as present;
//   - an empty register is a register like any other: every sum is the 1 %
//     of the month of payment, nothing is divided, nothing fails.
//
// Months are counted as year * 12 + month.
//
//   RegistroSelic(taxas)      the register from its rows (in any order)
//   juros(inicio, fim)        1 plus the rates of the known months after
//                             `inicio` and before `fim`: what there is
//   ultimo_conhecido()        the last month with a rate (0: none)
//   ultimo_registro()         the last month stored, with or without a rate
//                             (0: the register is empty)
//   conhece(mes)              the month has a rate
//   cobre(fim)                every month before `fim` is known: the last
//                             known month is at least the month before
//   kSelicDesatualizada       "Atenção! O cadastro da Selic esta
//                             desatualizado." (code page 850)
#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/decimal.hpp"
#include "tax/snapshot.hpp"

namespace tx::tax {

class RegistroSelic {
 public:
  explicit RegistroSelic(const std::vector<TaxaSelic>& taxas);

  Decimal juros(int inicio, int fim) const;
  int ultimo_conhecido() const { return ultimo_conhecido_; }
  int ultimo_registro() const { return ultimo_registro_; }
  bool conhece(int mes) const;
  bool cobre(int fim) const { return ultimo_conhecido_ >= fim - 1; }

 private:
  std::map<int, Decimal> taxas_;  // known months only
  int ultimo_conhecido_ = 0;
  int ultimo_registro_ = 0;
};

inline int mes_selic(int ano, int mes) { return ano * 12 + mes; }

extern const std::string kSelicDesatualizada;

}  // namespace tx::tax
