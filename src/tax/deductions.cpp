/*
 * Walks the dependants and payments lists of a declaration into deduction totals on Totais, with
 * the legal caps applied by separate functions. NRODP and FDE_TUDO clear their fields before
 * refilling them, so they can be rerun after any edit; FI13_11 and FI13_12 read fields those
 * passes fill, so they give current values only after them. FI13_13 works straight from the lists
 * and caps each person separately. FDOAPAG, FCONFNDEDU and LIMIT2 derive or check one typed value.
 */
#include "tax/deductions.hpp"

#include <map>

#include "tax/parameters_2013.hpp"

namespace tx::tax {

void NRODP(const Declaracao& d, Totais& t) {
  t.N_DEPEN = 0;
  t.DESPALIM = 0;
  for (const auto& dep : d.dependentes) {
    if (dep.CODIDEPEN < 1) continue;  // no relationship code: not a dependant
    // Codes 1..97 count as dependants, 98 and 99 as alimony receivers, and codes of 100 or more
    // count in neither.
    if (dep.CODIDEPEN < 98) ++t.N_DEPEN;
    else if (dep.CODIDEPEN <= 99) ++t.DESPALIM;
  }
}

Decimal custo_domestico(const Pagamento& p) {
  // The employer's part is I6_4, unless I6_4 is zero and I6_5 positive; for example I6_4 = 0 and
  // I6_5 = 1000 give 1000 × FATOR_DOMESTICO + 1000.
  const Decimal part = p.I6_4.is_zero() && p.I6_5 > Decimal() ? p.I6_5 : p.I6_4;
  return part * FATOR_DOMESTICO + part;
}

void FDE_TUDO(const Declaracao& d, Totais& t) {
  t.I13_13T = t.I13(14) = t.I13_14D = t.I13(15) = t.I13(16) = Decimal();
  t.I13_11T = t.NFUNPRESP = t.I13_22C = t.I13_22T = t.I13_22P = t.I13_24T = Decimal();
  t.NADVOGADO = t.NALUGUEL = t.NADMINS = t.NCORRETOR = Decimal();
  t.NDOABENS = t.NAJUSTE = t.NPARTIDO = t.NOUTROS = Decimal();
  t.DESPSIMP = t.DESPDECLA = Decimal();
  t.DESPINST.clear();
  for (const auto& p : d.pagamentos) {
    const int c = p.I6_3;
    // Codes 91..97 add to no total at all, not even DESPDECLA.
    if (c >= 91 && c <= 97) continue;
    if (c == 1 || c == 2) {
      t.I13_13T += p.I6_4;
      // Each code 1 or 2 row overwrites DESPINST, so only the last such row decides between one
      // 'X' (nonzero amount) and empty.
      t.DESPINST.assign(p.I6_4.is_zero() ? 0 : 1, 'X');
    } else if (c >= 8 && c <= 26) {
      // For example 500 paid with 700 non-deductible adds 0 here, while I13_14D still takes the
      // full 700.
      t.I13(14) += max(p.I6_4 - p.I6_5, Decimal());  // a row never deducts below 0
      t.I13_14D += p.I6_5;
    } else if (c == 30 || c == 31) {
      t.I13(15) += p.I6_4;
    } else if (c == 33 || c == 34) {
      t.I13(16) += p.I6_4;
    } else if (c == 36 || c == 38) {
      t.I13_11T += p.I6_4;
    } else if (c == 37) {
      t.NFUNPRESP += p.I6_4;
    } else if (c == 39) {
      t.I13_22C += p.I6_4;
    } else if (c >= 40 && c <= 44) {
      t.I13_22T += p.I6_4;
    } else if (c == 45 || c == 46) {
      t.I13_22P += p.I6_4;
    } else if (c == 50) {
      t.I13_24T += p.I6_4;
    } else if (c >= 51 && c <= 69) {
      t.NADVOGADO += p.I6_4;
    } else if (c == 70 || c == 76) {
      t.NALUGUEL += p.I6_4;
    } else if (c == 71) {
      t.NADMINS += p.I6_4;
    } else if (c == 72) {
      t.NCORRETOR += p.I6_4;
    } else if (c == 80 || c == 81) {
      t.NDOABENS += p.I6_4;
    } else if (c == 90) {
      t.NAJUSTE += p.I6_4;
    } else if (c == 98) {
      t.NPARTIDO += p.I6_4;
    } else if (c == 99) {
      t.NOUTROS += p.I6_4;
    }
    // Codes with no branch above, such as 3..7, still add their amount to DESPDECLA; code 72
    // subtracts and code 50 adds the estimated cost instead of the amount.
    if (c == 72) t.DESPDECLA -= p.I6_4;
    else if (c == 50) t.DESPDECLA += custo_domestico(p);
    else t.DESPDECLA += p.I6_4;
  }
  // NCORRETOR is subtracted, as it is from DESPDECLA.
  t.DESPSIMP = t.NADVOGADO + t.NALUGUEL + t.NADMINS - t.NCORRETOR + t.NDOABENS + t.NAJUSTE +
               t.NPARTIDO + t.NOUTROS;
}

Decimal FI13_11(const Totais& t) { return min(t.I13_11T, t.I13(8) * TAXA_PREVPRIV); }

Decimal FI13_12(const Totais& t) { return Decimal(t.N_DEPEN) * NVALDEPANO; }

Decimal FI13_13(const Declaracao& d) {
  // One slot per person: 0 the titular, then each dependant or alimony
  // receiver by its number (a person without one by its place in the list).
  std::map<int, Decimal> slots{{0, Decimal()}};
  for (std::size_t i = 0; i < d.dependentes.size(); ++i) {
    const auto& dep = d.dependentes[i];
    if (dep.CODIDEPEN >= 100) continue;  // heirs are nobody's education
    slots.emplace(dep.NRODEPEN ? dep.NRODEPEN : static_cast<int>(i) + 1, Decimal());
  }
  for (const auto& p : d.pagamentos) {
    if (p.I6_3 != 1 && p.I6_3 != 2) continue;
    auto slot = slots.find(p.I6_6);
    if (slot == slots.end()) continue;
    // The cap applies as each payment is added: two payments of 0.6 × NVALESCOL to one person
    // leave that slot at NVALESCOL.
    slot->second = min(slot->second + p.I6_4, NVALESCOL);
  }
  Decimal total;
  for (const auto& [person, s] : slots) total += s;
  return total;
}

Decimal FI13_24(const Totais& t, bool model_completo) {
  if (!model_completo) return Decimal();
  // Floored at 0, so a negative I13(23) gives no deduction instead of a negative one.
  return max(min(min(t.I13_24T, t.I13(23)), NMAXINSS), Decimal());
}

Decimal FDOAPAG(const Pagamento& p) {
  if (p.I6_3 >= 1 && p.I6_3 <= 6) return max(p.I6_4 - NVALESCOL, Decimal());
  if (p.I6_3 == 50) return max(p.I6_4 - NMAXINSS, Decimal());
  return p.I6_5;
}

NaoDedutivelSaida FCONFNDEDU(const Pagamento& p, Decimal valor) {
  // The code test comes first, so above 27 any value is refused; codes below 8 keep any value,
  // even one above the amount.
  if (p.I6_3 > 27) return {Decimal(), NaoDedutivel::SoConvenios};
  if (p.I6_3 >= 8 && valor > p.I6_4) return {Decimal(), NaoDedutivel::MaiorQuePago};
  return {valor, NaoDedutivel::Aceito};
}

Limit2Saida LIMIT2(Decimal valor, const std::string& CODAT, bool confirma) {
  // A zero value or CODAT "62" asks nothing and keeps the value; otherwise the question is asked
  // and confirma picks between the value and 0.
  if (valor.is_zero() || CODAT == "62") return {valor, false};
  return {confirma ? valor : Decimal(), true};
}

}  // namespace tx::tax
