/*
 * Turns the rural monthly fields and cash book into cell texts and monthly sums, computes each
 * property abroad and the totals abroad and of debts, and from these builds the year's result
 * lines and their consolidation into the master record. Every computed value passes through a
 * Guarda, which rounds it to the cell picture and stops at the first value that does not fit.
 * Callers chain the steps in order: soma_rur or rend_rural_de, then totais_mensais, calucro per
 * property and soma_exterior, then calcula_resultado and finally calc_preju.
 */
#include "tax/rural_result.hpp"

#include <cstdio>

#include "base/codepage.hpp"
#include "base/helpers.hpp"
#include "base/picture.hpp"
#include "tax/rural_parameters.hpp"
#include "tax/sheet_cell.hpp"

namespace tx::tax::rural {

namespace {

std::string campo_mes(int month, const char* suffix) {
  char buf[16];
  // Produces the field name of a month, for example month 5 with "OD" gives "I3_05OD".
  std::snprintf(buf, sizeof buf, "I3_%02d%s", month, suffix);
  return buf;
}

// Keeps computed values through their cells; the first one that does not
// fit is remembered and everything after it is skipped by the callers.
struct Guarda {
  bool ok = true;
  Estouro estouro;

  bool put(Decimal& dest, Decimal v, const std::string& campo) {
    // Once a put has failed, every later put is a no-op and its destination keeps its previous
    // value. So estouro always names the first overflow.
    if (!ok) return false;
    auto kept = guarda_celula(v);
    if (!kept) {
      ok = false;
      estouro = {campo, v};
      return false;
    }
    dest = *kept;
    return true;
  }
};

bool sim(const std::string& s) { return s == "S"; }

}  // namespace

std::optional<std::string> texto_celula(Decimal v) { return tax::texto_celula(v, kPictureCelula); }

std::optional<Decimal> guarda_celula(Decimal v) { return tax::guarda_celula(v, kPictureCelula); }

Decimal valor_celula(const std::string& text) { return CAR_TO_VAL(text); }

CargaRend rend_rural_de(const MesesRurais& rec) {
  CargaRend out;
  for (int m = 1; m <= kMeses; ++m) {
    auto r = texto_celula(rec.I3_OR[m - 1]);
    // The first month that does not fit ends the load; REND_RURAL is then left empty rather than
    // partly filled.
    if (!r) return {false, {campo_mes(m, "OR"), rec.I3_OR[m - 1]}, {}};
    auto d = texto_celula(rec.I3_OD[m - 1]);
    if (!d) return {false, {campo_mes(m, "OD"), rec.I3_OD[m - 1]}, {}};
    out.REND_RURAL[m - 1] = {*r, *d};
  }
  return out;
}

RendRural rend_rural_vazio() {
  RendRural r;
  // The dereference relies on zero always fitting the picture.
  const std::string zero = *texto_celula(Decimal(0));
  for (auto& m : r) m = {zero, zero};
  return r;
}

MesesRurais meses_de(const RendRural& rend) {
  MesesRurais out;
  for (int m = 0; m < kMeses; ++m) {
    out.I3_OR[m] = valor_celula(rend[m][0]);
    out.I3_OD[m] = valor_celula(rend[m][1]);
  }
  return out;
}

SomaCaixa soma_rur(const std::vector<Imovel16>& imoveis, const std::vector<Lancamento19>& caixa) {
  SomaCaixa out;
  Meses receitas{}, despesas{};
  std::vector<Decimal> itr(imoveis.size());
  const int n = static_cast<int>(imoveis.size());
  for (const auto& e : caixa) {
    // Entries with no date, a month outside 1 to 12, or a TIPOCR other than "C" or "D" add to no
    // month.
    if (e.DT_LC.empty()) continue;
    const int m = e.DT_LC.month();
    if (m < 1 || m > kMeses) continue;
    const bool do_imovel = e.NROIMO >= 1 && e.NROIMO <= n;
    // A listed property contributes its percentage share: VALOR 1000 with I2R_04 50 adds 500. Any
    // other NROIMO counts in full.
    const Decimal parte = do_imovel ? imoveis[e.NROIMO - 1].I2R_04 / kCem : Decimal(1);
    const Decimal valor = e.VALOR * parte;
    if (e.TIPOCR == "C") {
      receitas[m - 1] += valor;
    } else if (e.TIPOCR == "D") {
      despesas[m - 1] += valor;
      if (sim(e.TEMITR)) {
        if (do_imovel)
          itr[e.NROIMO - 1] += valor;
        else
          out.ITR_SEM_IMOVEL += valor;
      }
    }
  }
  Guarda g;
  for (int m = 1; m <= kMeses; ++m) {
    g.put(out.meses.I3_OR[m - 1], receitas[m - 1], campo_mes(m, "OR"));
    g.put(out.meses.I3_OD[m - 1], despesas[m - 1], campo_mes(m, "OD"));
  }
  out.VALITR.resize(itr.size());
  for (std::size_t i = 0; i < itr.size(); ++i) g.put(out.VALITR[i], itr[i], "VALITR");
  Decimal sem;
  // The unassigned amount is rounded through the picture like the per-property values, under the
  // same field name.
  g.put(sem, out.ITR_SEM_IMOVEL, "VALITR");
  out.ITR_SEM_IMOVEL = sem;
  if (!g.ok) {
    SomaCaixa bad;
    bad.ok = false;
    bad.estouro = g.estouro;
    return bad;
  }
  // rend_rural_de cannot fail here, because every monthly value was already kept through the
  // picture above.
  out.REND_RURAL = rend_rural_de(out.meses).REND_RURAL;  // every month fits by now
  return out;
}

TotaisMensais totais_mensais(const RendRural& rend) {
  Decimal r, d;
  for (int m = 1; m <= kMeses; ++m) {
    // A cell that is not one number (asterisks of a value that did not fit)
    // stops the sums; it never counts as 0.
    auto rec = tax::le_celula(rend[m - 1][0], kPictureCelula);
    if (!rec) return {false, {campo_mes(m, "OR"), {}}, {}, {}};
    auto des = tax::le_celula(rend[m - 1][1], kPictureCelula);
    if (!des) return {false, {campo_mes(m, "OD"), {}}, {}, {}};
    r += *rec;
    d += *des;
  }
  TotaisMensais out;
  Guarda g;
  g.put(out.I4R_01, r, "I4R_01");
  g.put(out.I4R_02, d, "I4R_02");
  if (!g.ok) return {false, g.estouro, {}, {}};
  return out;
}

MesesNegativos ve_despesas(const RendRural& rend) {
  MesesNegativos out;
  for (int m = 0; m < kMeses; ++m) {
    // A month is marked when its expenses exceed its receipts. Equal values are not marked.
    const bool neg = valor_celula(rend[m][1]) > valor_celula(rend[m][0]);
    out.MES_NEG[m] = neg ? '*' : ' ';
    if (neg) out.algum = true;
  }
  return out;
}

ImovelCalculado calucro(const Imovel16& imovel, Decimal dolar) {
  ImovelCalculado out{true, {}, imovel};
  Imovel16& p = out.imovel;
  Guarda g;
  // A zero rate zeroes the three results instead of dividing by zero.
  if (imovel.VALUSE.is_zero()) {
    p.RESUS = p.OPC20US = p.OPC20RS = Decimal(0);
    return out;
  }
  // Example: RECEXT 10000, DESEXT 4000 and VALUSE 2 give RESUS 3000, OPC20US 1000 and OPC20RS 1000
  // times the dollar rate.
  g.put(p.RESUS, (imovel.RECEXT - imovel.DESEXT) / imovel.VALUSE, "RESUS");
  g.put(p.OPC20US, imovel.RECEXT / imovel.VALUSE * kLimiteReceitaBruta, "OPC20US");
  g.put(p.OPC20RS, p.OPC20US * dolar, "OPC20RS");
  // On overflow the property is returned unchanged, without any partly computed fields.
  if (!g.ok) return {false, g.estouro, imovel};
  return out;
}

TotaisExterior soma_exterior(const std::vector<Imovel16>& imoveis) {
  Decimal us, us20, rs20;
  for (const auto& p : imoveis) {
    us += p.RESUS;
    us20 += p.OPC20US;
    rs20 += p.OPC20RS;
  }
  TotaisExterior out;
  Guarda g;
  g.put(out.NTOTUS, us, "NTOTUS");
  g.put(out.NTOT20US, us20, "NTOT20US");
  g.put(out.NTOT20RS, rs20, "NTOT20RS");
  if (!g.ok) return {false, g.estouro, {}, {}, {}};
  return out;
}

TotaisDividas soma_div(const std::vector<Divida18>& dividas) {
  TotaisDividas out;
  for (const auto& d : dividas) {
    // Debt balances are plain sums and are not passed through the cell picture.
    out.NTOTANT += d.I9R_2;
    out.NTOTBASE += d.I9R_3;
  }
  return out;
}

ResultadoRural calcula_resultado(const EntradaResultado& in) {
  ResultadoRural r;
  // Only "N" selects abroad, and the option is then read from OPT_20E instead of OPT_20.
  r.brasil = in.ATV_BRASIL != "N";
  r.opcao20 = sim(r.brasil ? in.OPT_20 : in.OPT_20E);
  Guarda g;
  g.put(r.I4R_04, in.I4R_04, "I4R_04");
  g.put(r.I5_09, in.I5_09, "I5_09");
  g.put(r.I5_10, in.I5_10, "I5_10");
  // A balance of earlier losses is never negative: a negative one would be
  // "compensated" into a larger taxable result.
  if (r.I4R_04.negative()) r.I4R_04 = Decimal(0);

  // Result I.
  if (r.brasil) {
    g.put(r.I4R_01, in.I4R_01, "I4R_01");
    g.put(r.I4R_02, in.I4R_02, "I4R_02");
    g.put(r.I4R_03, r.I4R_01 - r.I4R_02, "I4R_03");
  } else {
    g.put(r.I4R_01, in.NTOTUS, "I4R_01");
    g.put(r.I4R_02, in.I4R_02, "I4R_02");
    g.put(r.I4R_03, r.I4R_01 * in.NVALDOLAR, "I4R_03");
  }

  // Compensation of earlier losses.
  if (!r.opcao20) {
    // Compensation never exceeds a positive result I. Example: I4R_03 300 and I4R_04 500 give
    // I5_08 200 to carry and I4R_05 300, so I4R_07 is 0. A negative I4R_03 gives I4R_05 0.
    if (r.I4R_03 < r.I4R_04) {
      r.I5_08 = r.I4R_04 - r.I4R_03;
      const Decimal c = r.I4R_04 - r.I5_08;
      r.I4R_05 = c > Decimal(0) ? c : Decimal(0);
    } else {
      r.I5_08 = Decimal(0);
      r.I4R_05 = r.I4R_04;
    }
    g.put(r.I5_08, r.I5_08, "I5_08");
  }

  // The 20 % limit.
  if (r.brasil)
    g.put(r.I4R_06, r.I4R_01 * kLimiteReceitaBruta, "I4R_06");
  else
    g.put(r.I4R_06, in.NTOT20RS, "I4R_06");

  // Taxable result; the option gives up every compensation.
  if (r.opcao20) {
    r.I4R_07 = r.I4R_06;
    r.I4R_05 = Decimal(0);
    r.I5_08 = Decimal(0);
  } else {
    r.I4R_07 = max(r.I4R_03 - r.I4R_05, Decimal(0));
  }

  // Non-taxable result.
  g.put(r.I6_10, max((r.I4R_03 + r.I5_09) - (r.I5_10 + r.I4R_07), Decimal(0)), "I6_10");

  // The failed result keeps only the flags and the overflow; all its lines stay at their defaults.
  if (!g.ok) {
    ResultadoRural bad;
    bad.ok = false;
    bad.estouro = g.estouro;
    bad.brasil = r.brasil;
    bad.opcao20 = r.opcao20;
    return bad;
  }
  return r;
}

Consolidacao calc_preju(const Consolidacao& antes, const ResultadoRural& r, const TotaisDividas& dividas) {
  Consolidacao c = antes;
  Decimal preju;
  // In both branches preju is the year's loss. Example: I4R_03 -200 with I4R_04 300 gives I5_08
  // 500, so preju is 500 - 300 = 200.
  if (r.opcao20)
    preju = r.I4R_03.negative() ? -r.I4R_03 : Decimal(0);
  else
    preju = max(r.I5_08 - r.I4R_04, Decimal(0));
  // Only the shown activity's side is replaced; the other side keeps the values from antes before
  // the totals are summed.
  if (r.brasil) {
    c.NTRIB_BR = r.I6_10;
    c.TRIB_BR = r.I4R_07;
    c.PREJU_BR = preju;
    c.DIVAN_BR = dividas.NTOTANT;
    c.DIVAD_BR = dividas.NTOTBASE;
  } else {
    c.NTRIB_EX = r.I6_10;
    c.TRIB_EX = r.I4R_07;
    c.PREJU_EX = preju;
    c.DIVAN_EX = dividas.NTOTANT;
    c.DIVAD_EX = dividas.NTOTBASE;
  }
  c.DIVPG_BR = Decimal(0);
  c.DIVPG_EX = Decimal(0);
  c.I13_07 = c.TRIB_EX + c.TRIB_BR;
  c.PREJRUR = c.PREJU_BR + c.PREJU_EX;
  c.I3_11 = c.NTRIB_EX + c.NTRIB_BR;
  c.DIVAN = c.DIVAN_EX + c.DIVAN_BR;
  c.DIVAD = c.DIVAD_EX + c.DIVAD_BR;
  // AMORUR is the decrease of the debts over the year and EMPRUR the increase; at most one of them
  // is non-zero.
  c.AMORUR = max(c.DIVAN - c.DIVAD, Decimal(0));
  c.EMPRUR = max(c.DIVAD - c.DIVAN, Decimal(0));
  return c;
}

RespostaOpcao optou20(const std::string& resposta) {
  // "S" is accepted with a two-line warning, "N" is accepted silently, and any other answer, blank
  // included, is refused with a prompt.
  if (resposta == "S")
    return {true,
            {"A opção pelo limite dos 20% da receita bruta implica"_cp.str(),
             "a perda do direito a compensação total do prejuízo!"_cp.str()}};
  if (resposta == "N") return {true, {}};
  return {false, {"Informe com 'S'(Sim) ou 'N'(Não) se optará pelos 20% da receita bruta."_cp.str()}};
}

}  // namespace tx::tax::rural
