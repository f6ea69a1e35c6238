/*
 * Computes the capital gain of a sale (Ganho): its costs, the legal reductions, the taxable gain
 * and tax, the monthly receipts of instalment sales, the five-year limits and the declaration
 * totals. FCALGAN drives it: COMPLETA_CUSTOS makes sure a cost line exists, FCUS_TOT sets the
 * cost, then property (TIPO_BEM 1) gets per-line reductions summed into REDUCAO, FATOR1 and FATOR2
 * before CALC_LUCRO, while other kinds go to VE_GAN. Both write GAN_TRIV, VAL_NAOTRI, VAL_IMPOSV
 * and PER_TRI, which FX_GANHO, FECHA_RECEBIMENTOS, SOMADIFE and SOMA_NTRIB read, so those run
 * after it. ULTRESI and ULTIMOV are kept by the caller.
 */
#include "tax/gain_engine.hpp"

#include <algorithm>
#include <cmath>

#include "base/codepage.hpp"
#include "base/helpers.hpp"
#include "tax/gain_parameters.hpp"

namespace tx::tax::gain {

namespace {

Decimal corta(Decimal v) { return DESPREZA(v, 14, 2); }
Decimal cem() { return Decimal(100); }

// 1 - 1 / rate ^ months, as the factor tables give it.
long double fator(long double taxa, int meses) {
  // For a rate r and n months this is 1 − 1/rⁿ: 0 for zero months, growing towards 1 with more
  // months, and negative when the month count is negative.
  return 1.0L - 1.0L / std::pow(taxa, static_cast<long double>(meses));
}
Decimal arredonda(long double v, int dec) {
  long double s = std::pow(10.0L, dec);
  // Both scale by 10^dec and build the Decimal from whole units; arredonda rounds halves away from
  // zero through llround, trunca drops the rest towards zero.
  return Decimal::from_units(static_cast<long long>(std::llround(v * s)), dec);
}
Decimal trunca(long double v, int dec) {
  long double s = std::pow(10.0L, dec);
  return Decimal::from_units(static_cast<long long>(std::trunc(v * s)), dec);
}

bool sim(const std::string& s) { return s == "S"; }

// Cost of an earlier-year sale: the part of the amounts received that is not
// taxable.
Decimal custo_anterior(const Ganho& g) {
  // For example PER_TRI 40 and VAL_RECOL 1000 give (1 − 0.40) × 1000 = 600.
  return corta((Decimal(1) - g.PER_TRI / cem()) * g.VAL_RECOL);
}

// FCALGAN adds into REDUCAO, FATOR1 and FATOR2 with +=, so clearing them here keeps a rerun from
// adding on top of the last result.
void zera_reducoes(Ganho& g) {
  g.REDUCAO = g.FATOR1 = g.FATOR2 = g.FR1 = g.FR2 = Decimal();
  for (auto& c : g.custos) {
    c.PER_RED = 0;
    c.PER_RED1 = c.PER_RED2 = c.VALOR_REDU = c.CUST_UNI = c.RESUL_2 = c.RESUL_3 = Decimal();
  }
}

void percentual_tributavel(Ganho& g) {
  if (g.anterior()) return;  // typed by the operator
  // For example GAN_TRIV 2500 on VAL_ALI 10000 gives 25.000000; a zero sale value gives 0 instead
  // of dividing by zero.
  g.PER_TRI = g.VAL_ALI.is_zero() ? Decimal() : (g.GAN_TRIV / g.VAL_ALI * cem()).round(6);
}

}  // namespace

std::string nome_acao(int tipo) {
  switch (tipo) {
    case 1: return "Ação P.Nominativa"_cp.str();
    case 2: return "Ação O.Nominativa"_cp.str();
    case 3: return "Quotas";
    case 4: return "Outras";
    default: return "";
  }
}

int DIF_MESES(Date later, Date earlier) {
  // The count includes both end months: January 2010 to March 2011 gives 12 × 1 + (3 − 1 + 1) =
  // 15, and the same month gives 1.
  if (earlier <= kFimContagemAntiga()) earlier = kInicioContagem();
  // A later date before the earlier one counts negative months, so that the
  // factor comes out negative and the dates are refused.
  return 12 * (later.year() - earlier.year()) + (later.month() - earlier.month() + 1);
}

int FPER_RED(const Ganho& g, Date data, const ContextoGanho& ctx,
             std::vector<std::string>* avisos) {
  // Sales abroad and earlier-year sales get no reduction; an empty date falls back to DATA_ADQ,
  // and with both empty the result is 0.
  if (ctx.exterior || g.anterior()) return 0;
  if (data.empty()) data = g.DATA_ADQ;
  if (data.empty()) return 0;
  if (!g.DATA_ADQ.empty() && data < g.DATA_ADQ) {
    if (avisos) avisos->push_back("Data informada errada. Menor que a lançada como aquisição!"_cp.str());
    return 0;
  }
  int ano = data.year();
  if (ano > kAnoReducaoUltimo) return 0;
  if (ano < kAnoReducaoTotal) return 100;
  // The year kAnoReducaoUltimo gets one kReducaoPorAno step, each earlier year one step more, and
  // years before kAnoReducaoTotal the whole 100.
  return (kAnoReducaoUltimo + 1 - ano) * kReducaoPorAno;
}

Fatores CALC_RED(Date aquisicao, Date venda, bool exterior) {
  Fatores f;
  if (exterior || aquisicao.empty() || venda.empty()) return f;
  long double fr1 = 0, fr2 = 0;
  // Three regimes by sale date: after kFimFR1 both factors, rounded, with FR1 counting acquisition
  // to kFimFR1 and FR2 from kInicioFR2 to the sale, or only FR2 over the whole span when acquired
  // after kAnoUltimoSoFR1; from kInicioLei11196 up to kFimFR1 only FR1; earlier only FR2, both
  // truncated.
  if (venda > kFimFR1()) {
    if (aquisicao.year() > kAnoUltimoSoFR1) {
      fr2 = fator(kTaxaFR2, DIF_MESES(venda, aquisicao));
    } else {
      fr1 = fator(kTaxaFR1, DIF_MESES(kFimFR1(), aquisicao));
      fr2 = fator(kTaxaFR2, DIF_MESES(venda, kInicioFR2()));
    }
    f.FR1 = arredonda(fr1, kDecimaisFator);
    f.FR2 = arredonda(fr2, kDecimaisFator);
  } else if (venda >= kInicioLei11196()) {
    f.FR1 = trunca(fator(kTaxaFR1, DIF_MESES(venda, aquisicao)), kDecimaisFatorAntigo);
  } else {
    f.FR2 = trunca(fator(kTaxaFR2, DIF_MESES(venda, aquisicao)), kDecimaisFatorAntigo);
  }
  // A factor is negative only when a month count is negative, i.e. a start date after the date it
  // is counted to; both factors are then dropped and the flag raised for the caller's warning.
  if (f.FR1.negative() || f.FR2.negative()) {
    f.FR1 = f.FR2 = Decimal();
    f.data_invalida = true;
  }
  return f;
}

void COMPLETA_CUSTOS(Ganho& g) {
  // Shares are always handled as bought in parts.
  if (g.TIPO_BEM == 3) g.PARCOMPRA = "S";
  if (g.custos.empty()) {
    CustoGanho c;
    c.BEM_NRO = g.BEM_NRO;
    c.VALOR_CUST = g.CUS_ATUAL;
    c.DATA_CUST = g.DATA_ADQ;
    if (g.TIPO_BEM == 3) {
      // The built line is a purchase (TIPO_OPER 1) of type 1 when TIPOPART is 1, otherwise type 3,
      // labelled by nome_acao.
      c.TIPO_ACAO = g.TIPOPART == 1 ? 1 : 3;
      c.LOTE = nome_acao(c.TIPO_ACAO);
      c.TIPO_OPER = 1;
    }
    g.custos.push_back(c);
  }
  CustoGanho& base = g.custos.front();
  // A single-cost sale drops any extra lines and re-syncs the base line with CUS_ATUAL and
  // DATA_ADQ on every call.
  if (g.TIPO_BEM != 3 && !sim(g.PARCOMPRA)) {
    // a single cost: the base line is the cost and the acquisition date
    g.custos.resize(1);
    base.VALOR_CUST = g.CUS_ATUAL;
    base.DATA_CUST = g.DATA_ADQ;
  } else if (g.TIPO_BEM != 3) {
    if (base.DATA_CUST.empty())
      base.DATA_CUST = g.DATA_ADQ.empty() ? Date::ymd(kAnoBase - 1, 12, 31) : g.DATA_ADQ;
    if (g.anterior()) base.VALOR_CUST = custo_anterior(g);
  }
}

Decimal FCUS_TOT(Ganho& g, const ContextoGanho& ctx) {
  (void)ctx;
  Decimal C;
  // An earlier-year sale of kind 2 with PER_TRI zero skips this and sums its cost lines below.
  if (g.anterior() && (g.TIPO_BEM != 2 || !g.PER_TRI.is_zero())) {
    C = custo_anterior(g);
    g.CUS_ATUAL = C;
    return C;
  }
  if (g.TIPO_BEM == 3) {
    // weighted average cost: each sale takes the average of what is held
    long qtd = 0, vendida = 0;
    Decimal custo, custo_venda;
    for (auto& c : g.custos) {
      if (c.TIPO_OPER == 3) {
        c.CM_PONDER = qtd == 0 ? Decimal() : (custo / Decimal(qtd)).round(6);
        Decimal parte = qtd == 0 ? Decimal() : (custo * Decimal(c.MOV_ACAO) / Decimal(qtd)).round(2);
        custo_venda += parte;
        custo -= parte;
        qtd -= c.MOV_ACAO;
        vendida += c.MOV_ACAO;
        // DATA_ALI ends as the date of the last dated sale line.
        if (!c.DATA_CUST.empty()) g.DATA_ALI = c.DATA_CUST;
      } else {
        c.CM_PONDER = c.MOV_ACAO == 0 ? Decimal() : (c.VALOR_CUST / Decimal(c.MOV_ACAO)).round(6);
        qtd += c.MOV_ACAO;
        custo += c.VALOR_CUST;
      }
      c.SALDO_ACAO = qtd;
      c.CMED_COEF = custo;
    }
    (void)vendida;
    // For shares CUS_ATUAL becomes the cost of what was sold, not of what was bought.
    g.CUS_ATUAL = custo_venda;
    return custo_venda;
  }
  if (sim(g.PARCOMPRA) || (g.anterior() && g.TIPO_BEM == 2)) {
    for (const auto& c : g.custos) C += c.VALOR_CUST;
    g.CUS_ATUAL = C;
  } else {
    C = g.CUS_ATUAL;
  }
  for (auto& c : g.custos) {
    c.PER_CUST = C.is_zero() ? cem() : min((c.VALOR_CUST / C * cem()).round(6), cem());
  }
  if (g.permuta()) {
    // For example C 1000 and VAL_ALI 3000 give 0.75 and a cost of 750; CUS_ATUAL keeps the
    // unscaled cost.
    Decimal parte = (g.VAL_ALI / (C + g.VAL_ALI)).round(8);
    C = corta(C * parte);
  }
  return C;
}

bool isencao_pequeno_valor(const Ganho& g) {
  return sim(g.PEQ_VALOR) && g.VAL_ALI <= LIMITE_PEQ_VALOR(g);
}

bool isencao_unico_imovel(const Ganho& g) {
  return g.TIPO_BEM == 1 && g.USU_440 == "N" && g.VAL_ALI <= kLimiteUnicoImovel();
}

Decimal aliquota(const Ganho& g) { return g.fundo() ? kAliquotaFundo() : kAliquota(); }

void CALC_LUCRO(Ganho& g, ResultadoGanho& r) {
  // An exempt sale still fills R2..R4 and the reinvested part before its whole gain goes to
  // VAL_NAOTRI.
  const bool isento = isencao_pequeno_valor(g) || isencao_unico_imovel(g);
  r.isento = isento;
  const bool reinveste = sim(g.USA_ART31);
  // PERART31 percent of the base, the whole base at 100 or more, and 0 when not reinvesting or
  // when the base is not positive.
  auto parte_reinvestida = [&](Decimal base) {
    if (!reinveste || base <= Decimal()) return Decimal();
    if (g.PERART31 >= cem()) return base;
    return corta(base * g.PERART31 / cem());
  };
  if (g.anterior()) {
    // An earlier-year sale has no reductions, so every stage equals the gain.
    r.R2 = r.R3 = r.R4 = r.ganho;
    r.reinvestido = parte_reinvestida(r.ganho);
    if (isento) {
      g.GAN_TRIV = g.VAL_IMPOSV = Decimal();
      g.VAL_NAOTRI = r.ganho;
      return;
    }
    g.GAN_TRIV = max(r.ganho - r.reinvestido, Decimal());
    g.VAL_IMPOSV = corta(g.GAN_TRIV * aliquota(g));
    g.VAL_NAOTRI = r.reinvestido;
    return;
  }
  const Decimal G = r.ganho;
  r.R2 = G - g.REDUCAO;
  r.R3 = r.R2 - g.FATOR1;
  // Bought in parts, FATOR2 keeps the per-line sum FCALGAN made; otherwise it is redone from R3
  // and FR2.
  if (!sim(g.PARCOMPRA)) g.FATOR2 = (r.R3 * g.FR2).round(2);
  r.R4 = r.R3 - g.FATOR2;
  r.reinvestido = parte_reinvestida(G - g.REDUCAO - g.FATOR1 - g.FATOR2);
  if (isento) {
    g.GAN_TRIV = g.VAL_IMPOSV = Decimal();
    g.VAL_NAOTRI = G;
  } else {
    // For example G 100000, REDUCAO 10000, FATOR1 5000 and FATOR2 8000 give R4 77000; half
    // reinvested takes 38500, leaving 38500 taxable, 61500 non-taxable and 38500 × aliquota as
    // tax.
    Decimal tributavel = r.R4 - r.reinvestido;
    // A single cost with a full reduction makes the whole gain non-taxable whatever the sums above
    // gave.
    bool reducao_total = !sim(g.PARCOMPRA) && !g.custos.empty() && g.custos.front().PER_RED >= 100;
    if (tributavel <= Decimal() || reducao_total) {
      g.GAN_TRIV = g.VAL_IMPOSV = Decimal();
      g.VAL_NAOTRI = G;
    } else {
      g.GAN_TRIV = tributavel;
      g.VAL_NAOTRI = max(G - tributavel, Decimal());
      g.VAL_IMPOSV = corta(tributavel * aliquota(g));
    }
  }
  percentual_tributavel(g);
}

void VE_GAN(Ganho& g, ResultadoGanho& r) {
  // No reductions or reinvestment here; an earlier-year sale is measured on what was received, and
  // a loss counts as 0.
  const Decimal valor = g.anterior() ? g.VAL_RECOL : g.VAL_ALI;
  Decimal ganho = valor - (r.custo + g.VAL_CORR);
  ganho = max(ganho, Decimal());
  r.ganho = r.R2 = r.R3 = r.R4 = ganho;
  r.isento = isencao_pequeno_valor(g) || isencao_unico_imovel(g);
  if (r.isento) {
    g.GAN_TRIV = g.VAL_IMPOSV = Decimal();
    g.VAL_NAOTRI = ganho;
  } else {
    g.GAN_TRIV = ganho;
    g.VAL_NAOTRI = Decimal();
    g.VAL_IMPOSV = corta(ganho * aliquota(g));
  }
  percentual_tributavel(g);
}

ResultadoGanho FCALGAN(Ganho& g, const ContextoGanho& ctx) {
  ResultadoGanho r;
  COMPLETA_CUSTOS(g);
  // An earlier-year sale with PER_TRI set is treated as sold for what was received.
  if (g.anterior() && !g.PER_TRI.is_zero()) g.VAL_ALI = g.VAL_RECOL;
  r.custo = FCUS_TOT(g, ctx);
  if (g.TIPO_BEM != 1) {
    zera_reducoes(g);
    VE_GAN(g, r);
    return r;
  }
  zera_reducoes(g);
  if (g.anterior()) {
    r.ganho = max(g.VAL_RECOL - r.custo, Decimal());
    CALC_LUCRO(g, r);
    return r;
  }
  // G, floored at 0, drives the percent reductions; liquido keeps its sign, and a line with a
  // negative share skips the factors, so its RESUL_2 and RESUL_3 stay at the zero zera_reducoes
  // left.
  const Decimal G = max(g.VAL_ALI - (r.custo + g.VAL_CORR), Decimal());
  const Decimal liquido = g.VAL_ALI - r.custo - g.VAL_CORR;
  r.ganho = G;
  bool aviso_fator = false;
  for (auto& c : g.custos) {
    Date data = sim(g.PARCOMPRA) ? c.DATA_CUST : g.DATA_ADQ;
    c.PER_RED = FPER_RED(g, data, ctx, &r.avisos);
    Fatores f = CALC_RED(data.empty() ? g.DATA_ADQ : data, g.DATA_ALI, ctx.exterior);
    if (f.data_invalida) aviso_fator = true;
    c.PER_RED1 = f.FR1;
    c.PER_RED2 = f.FR2;
    const Decimal p = c.PER_CUST / cem();
    const Decimal rr = Decimal(c.PER_RED) / cem();
    // For example PER_CUST 60, G 50000 and PER_RED 20 give 0.6 × 50000 × 0.2 = 6000.
    c.VALOR_REDU = corta(p * G * rr);
    const Decimal linha = p * liquido;
    c.CUST_UNI = corta(linha);
    if (linha >= Decimal()) {
      // FR2 applies to what FR1 leaves: a line of 10000 with FR1 0.1 and FR2 0.2 gives a = 1000
      // and b = 1800, and a PER_RED of 20 leaves 800 and 1440.
      Decimal a = corta(linha * f.FR1);
      Decimal b = corta((linha - a) * f.FR2);
      c.RESUL_2 = corta(a * (Decimal(1) - rr));
      c.RESUL_3 = corta(b * (Decimal(1) - rr));
    }
    g.REDUCAO += c.VALOR_REDU;
    g.FATOR1 += c.RESUL_2;
    g.FATOR2 += c.RESUL_3;
  }
  if (aviso_fator) r.avisos.push_back("Data invalida. Posterior ao mes da venda");
  if (!g.custos.empty()) {
    // The sale shows the factors of its first cost line only.
    g.FR1 = g.custos.front().PER_RED1;
    g.FR2 = g.custos.front().PER_RED2;
  }
  CALC_LUCRO(g, r);
  return r;
}

// --- receipts ---

void FX_GANHO(Ganho& g, int mes) {
  if (mes < 1 || mes > 12) return;
  MesGanho& m = g.meses[static_cast<size_t>(mes - 1)];
  // A small-value sale taxes nothing; otherwise, for example, 2000 received at PER_TRI 25 gives
  // 500 taxable.
  m.VAL_TRI = sim(g.PEQ_VALOR) ? Decimal() : corta(m.REC_MES * g.PER_TRI / cem());
  m.IMP_DEV = corta(m.VAL_TRI * aliquota(g));
}

bool CONF_DIA(int mes, int dia, std::string* aviso) {
  // A day of 2013 (no 29 February); 0 is a day not typed yet.
  const bool ok = dia >= 0 && dia <= Date::days_in_month(kAnoBase, mes);
  if (!ok && aviso) *aviso = "Atenção. Dia errado para pagamento"_cp.str();
  return ok;
}

std::vector<std::string> FECHA_RECEBIMENTOS(Ganho& g, const ContextoGanho& ctx) {
  std::vector<std::string> avisos;
  if (!g.a_prazo()) {
    // A cash sale is booked whole in the month of DATA_ALI, January when undated, and every other
    // month is cleared.
    g.meses = {};
    const bool isento = isencao_pequeno_valor(g) || isencao_unico_imovel(g);
    int mes = g.DATA_ALI.empty() ? 1 : g.DATA_ALI.month();
    MesGanho& m = g.meses[static_cast<size_t>(mes - 1)];
    m.REC_MES = g.VAL_ALI;
    m.VAL_TRI = isento ? Decimal() : g.GAN_TRIV;
    m.IMP_DEV = g.VAL_IMPOSV;
    m.IMP_PAG = g.IMPPAGO;
    m.IMP_LEI = g.acoes() ? g.VAL_PARTE : Decimal();
    g.VAL_RECOL = g.VAL_ALI;
    g.VAL_TRIBU = m.VAL_TRI;
    if (!g.anterior())
      g.PER_TRI = g.VAL_ALI.is_zero() ? Decimal() : (m.VAL_TRI / g.VAL_ALI * cem()).round(6);
    return avisos;
  }
  // For instalments the month sums overwrite the sale's received, taxable, due and paid amounts,
  // VAL_PARTE too for shares.
  Decimal rec, tri, dev, pag, lei;
  for (const auto& m : g.meses) {
    rec += m.REC_MES;
    tri += m.VAL_TRI;
    dev += m.IMP_DEV;
    pag += m.IMP_PAG;
    lei += m.IMP_LEI;
  }
  g.VAL_RECOL = rec;
  g.VAL_TRIBU = tri;
  g.GAN_TRIP = tri;
  g.VAL_IMPOSP = dev;
  g.IMPPAGO = pag;
  if (g.acoes()) g.VAL_PARTE = lei;
  // An earlier-year sale compares with the deferred VAL_DIFE, a sale of the year with VAL_ALI.
  const Decimal vendido = g.anterior() ? g.VAL_DIFE : g.VAL_ALI;
  if (rec > vendido) {
    avisos = {"Atenção! O Valor recebido nas parcelas foi maior que "_cp.str(),
              "o declarado inicialmente. Se esses valores estão com  "_cp.str(),
              "juros/multa e eles não devem ser lançados aqui e sim"_cp.str(),
              "nos rendimentos de PF/PJ. "};
  }
  // The cost and gain of such a sale depend on VAL_RECOL, which has just changed, so they are
  // redone.
  if (g.anterior() && !g.PER_TRI.is_zero()) FCALGAN(g, ctx);
  return avisos;
}

std::array<LinhaRecebimento, 13> MATRIZ_RECEBIMENTOS(const Ganho& g) {
  std::array<LinhaRecebimento, 13> linhas{};
  LinhaRecebimento& total = linhas[12];
  total.rotulo = "<- Totais ->";
  for (int i = 0; i < 12; ++i) {
    const MesGanho& m = g.meses[static_cast<size_t>(i)];
    LinhaRecebimento& l = linhas[static_cast<size_t>(i)];
    l.mes = i + 1;
    // Months below 10 get a leading zero, and this label carries the whole TRAZ_MES text.
    l.rotulo = std::string(i < 9 ? "0" : "") + std::to_string(i + 1) + "-" + TRAZ_MES(i + 1);
    l.VAL_TRI = m.VAL_TRI;
    l.IMP_DEV = m.IMP_DEV;
    l.DIA_REC = m.DIA_REC;
    l.REC_MES = m.REC_MES;
    l.IMP_LEI = m.IMP_LEI;
    l.IMP_PAG = m.IMP_PAG;
    total.VAL_TRI += m.VAL_TRI;
    total.IMP_DEV += m.IMP_DEV;
    total.REC_MES += m.REC_MES;
    total.IMP_LEI += m.IMP_LEI;
    total.IMP_PAG += m.IMP_PAG;
  }
  // The totals row gets the flag too.
  for (auto& l : linhas) l.mostra_retido = g.acoes();
  return linhas;
}

Diferimento SOMADIFE(const Ganho& g) {
  Diferimento d;
  // Earlier-year tax comes from PER_TRI and kAliquota: VAL_DIFE 10000 at PER_TRI 30 gives 3000 ×
  // kAliquota; for shares of the year the withheld VAL_PARTE comes off the tax.
  if (g.anterior()) {
    const Decimal pct = g.PER_TRI / cem();
    d.valor = g.VAL_ANTE;
    d.imposto = corta(g.VAL_ANTE * pct * kAliquota());
    d.valor_diferido = g.VAL_DIFE;
    d.imposto_diferido = corta(g.VAL_DIFE * pct * kAliquota());
  } else {
    d.valor = g.VAL_ALI;
    d.imposto = g.VAL_IMPOSV;
    if (g.acoes()) d.imposto -= g.VAL_PARTE;
  }
  d.recebido = g.VAL_RECOL;
  d.pago = g.IMPPAGO;
  const Decimal base_valor = g.anterior() ? d.valor_diferido : d.valor;
  const Decimal base_imposto = g.anterior() ? d.imposto_diferido : d.imposto;
  // Both differences turn negative when more was received or paid than the base.
  d.valor_a_receber = base_valor - d.recebido;
  d.imposto_a_pagar = base_imposto - d.pago;
  return d;
}

// --- form decisions ---

Decimal LIMITE_PEQ_VALOR(const Ganho& g) {
  return g.acoes() ? kLimitePequenoAcoes() : kLimitePequenoOutros();
}

bool PERGUNTA_PEQ_VALOR(const Ganho& g) { return g.VAL_ALI <= LIMITE_PEQ_VALOR(g); }

void RESPOSTA_PEQ_VALOR(Ganho& g, const std::string& resposta) {
  g.PEQ_VALOR = (PERGUNTA_PEQ_VALOR(g) && resposta != "S") ? "S" : "N";
}

namespace {

// A sale on `venda` falls within the five years after the sale on `ultima`:
// before the same day five years later (29 February counts as 28).
bool dentro_da_carencia(Date ultima, Date venda) {
  // A sale falls inside when it comes before the same day kAnosCarencia years later, the day
  // clipped to that month's length.
  const int ano = ultima.year() + kAnosCarencia;
  const int dia = std::min(ultima.day(), Date::days_in_month(ano, ultima.month()));
  return venda < Date::ymd(ano, ultima.month(), dia);
}

}  // namespace

Unico CHECA_UNICO_IMOVEL(Ganho& g, bool unico_imovel, Date ULTIMOV) {
  if (g.TIPO_BEM != 1) return Unico::NaoSeAplica;
  // Above the limit USU_440 is set to "S" and nothing is asked; a sale whose seller is another CPF
  // is always asked.
  if (g.VAL_ALI > kLimiteUnicoImovel()) {
    g.USU_440 = "S";
    return Unico::NaoSeAplica;
  }
  const bool titular = g.CPFALIEN.empty() || g.CPFALIEN == g.CPF;
  if (!titular) return Unico::Perguntar;
  if (!unico_imovel) return Unico::NaoSeAplica;
  // A sale on the very date of ULTIMOV is not blocked, so checking again the sale that set it
  // passes.
  if (!ULTIMOV.empty() && ULTIMOV != g.DATA_ALI && dentro_da_carencia(ULTIMOV, g.DATA_ALI)) {
    g.USU_440 = "S";
    return Unico::Bloqueado;
  }
  return Unico::Perguntar;
}

Art31Decisao PODE_31(const Ganho& g, const ContextoGanho& ctx, Date ULTRESI, Decimal ganho) {
  Art31Decisao d;
  if (ctx.exterior || isencao_unico_imovel(g) || isencao_pequeno_valor(g) || ganho <= Decimal()) {
    d.estado = Art31::Indisponivel;
    return d;
  }
  // Blocked only inside the five years and more than kDiasReinvestimento days after ULTRESI;
  // within those days the question is asked again.
  if (!ULTRESI.empty() && ULTRESI != g.DATA_ALI &&
      dentro_da_carencia(ULTRESI, g.DATA_ALI) &&
      g.DATA_ALI - ULTRESI > kDiasReinvestimento) {
    d.estado = Art31::Bloqueado;
    d.mensagem = {"A lei 11.119 não pode ser usada nesse imóvel."_cp.str(),
                  "Esse recurso ou parte dele, só pode ser usado"_cp.str(),
                  "a cada 5 anos. Outros poderiam serem vendidos",
                  "até "_cp.str() + DTOC(ULTRESI + kDiasReinvestimento) + " pois consta venda em " + DTOC(ULTRESI),
                  "Só poderá ser usado novamente no ano de "_cp.str() + std::to_string(ULTRESI.year() + kAnosCarencia),
                  "Confira essa informação na tela F11"_cp.str()};
    return d;
  }
  d.estado = Art31::Perguntar;
  return d;
}

// --- declaration totals ---

SomaSaida SOMA_NTRIB(const std::vector<Ganho>& ganhos, const SomaEntrada& in) {
  SomaSaida s;
  s.ULTRESI = in.ULTRESI;
  s.ULTIMOV = in.ULTIMOV;
  s.I13_48 = in.retido_rv_linha24;
  for (const Ganho& g : ganhos) {
    // Only kinds 1, 2 and 3 count.
    if (g.TIPO_BEM < 1 || g.TIPO_BEM > 3) continue;
    // costs
    const bool diferida = g.anterior() && sim(g.FOIDIFE);
    if (diferida && g.TIPO_BEM != 3) s.CUSTOANT += g.VAL_RECOL;
    for (const auto& c : g.custos) {
      // Lines with a RVAR_NRO are left out; dated in kAnoBase, a line counts in CUSTOANO (shares
      // only for their sales at average cost), otherwise in CUSTOANT unless the sale is deferred,
      // when VAL_RECOL stands for it.
      if (c.RVAR_NRO != 0) continue;
      const bool do_ano = !c.DATA_CUST.empty() && c.DATA_CUST.year() == kAnoBase;
      if (do_ano) {
        if (g.TIPO_BEM != 3) s.CUSTOANO += c.VALOR_CUST;
        else if (c.TIPO_OPER == 3) s.CUSTOANO += (Decimal(c.MOV_ACAO) * c.CM_PONDER).round(2);
      } else if (g.TIPO_BEM != 3 && !diferida) {
        s.CUSTOANT += c.VALOR_CUST;
      }
    }
    // exempt parts
    const bool pequeno = isencao_pequeno_valor(g);
    const bool unico = isencao_unico_imovel(g);
    // Each sale's exempt part goes to one total only: small value first, then sole property, then
    // reduction for a property sale of the year.
    if (pequeno) s.I3_04GCPVC += g.VAL_NAOTRI;
    else if (unico) s.I3_04UNICC += g.VAL_NAOTRI;
    else if (g.TIPO_BEM == 1 && !g.anterior()) s.I3_04REDUC += max(g.VAL_NAOTRI, Decimal());
    s.ENTRADGP += g.VAL_RECOL;
    // taxed exclusively and tax paid
    if (g.acoes() && !g.a_prazo()) {
      if (g.VAL_TRIBU - g.IMPPAGO > Decimal())
        s.I4_02 += max(g.VAL_TRIBU - (g.IMPPAGO + g.VAL_PARTE), Decimal());
      s.I13_46 += g.IMPPAGO + g.VAL_PARTE;
    } else {
      // A 2013 sale, or the instalments of an earlier year's sale received in 2013.
      s.I4_02 += max(g.VAL_TRIBU - g.IMPPAGO, Decimal());
      s.I13_46 += g.IMPPAGO;
    }
    if (g.acoes() && g.a_prazo()) s.I13_48 += g.VAL_PARTE;
    // future receipts
    if (!g.anterior() && g.VAL_RECOL < g.VAL_ALI) {
      // What a sale of the year has not yet received counts as future receipts.
      s.VALFUTUR += g.VAL_ALI - g.VAL_RECOL;
      s.ISENTNAO += g.VAL_NAOTRI + g.GAN_TRIV - g.IMPPAGO;
    } else if (diferida) {
      s.VALFUTUR += g.VAL_DIFE - g.VAL_RECOL;
    }
    s.TOTCORRET += g.VAL_CORR;
    // five-year dates
    auto atualiza = [&](Date& ultima) {
      if (g.DATA_ALI.empty()) return;
      // The date kept is the start of the current five-year window: it changes only when empty or
      // when a sale falls outside the window it opens.
      if (ultima.empty() || !dentro_da_carencia(ultima, g.DATA_ALI)) ultima = g.DATA_ALI;
    };
    if (g.TIPO_BEM == 1 && sim(g.USA_ART31)) atualiza(s.ULTRESI);
    if (unico) atualiza(s.ULTIMOV);
  }
  // Brokerage is added to the year's cost after every sale has been summed.
  s.CUSTOANO += s.TOTCORRET;
  s.I3_04C = s.I3_04GCPVC + s.I3_04UNICC + s.I3_04REDUC;
  s.I3_04 = in.I3_04D + s.I3_04C;
  return s;
}

// --- numbering and deletion ---

int PROXIMO_BEM_NRO(const std::vector<Ganho>& ganhos) {
  // The lowest positive number no sale uses, found by a full scan per candidate.
  for (int n = 1;; ++n) {
    bool usado = false;
    for (const Ganho& g : ganhos) usado = usado || g.BEM_NRO == n;
    if (!usado) return n;
  }
}

ResultadoExclusao DEL_GP(std::vector<Ganho>& ganhos, int BEM_NRO, const std::string& resposta, Date& ULTRESI,
                         Date& ULTIMOV) {
  auto it = std::find_if(ganhos.begin(), ganhos.end(), [&](const Ganho& g) { return g.BEM_NRO == BEM_NRO; });
  if (it == ganhos.end()) return {Exclusao::Inexistente, "Ganho de Capital não existente"_cp.str()};
  // Any answer but "S" changes nothing and returns the default result.
  if (resposta != "S") return {};
  if (!it->DATA_ALI.empty()) {
    // A five-year date matching the deleted sale's date is cleared, whichever sale set it.
    if (ULTRESI == it->DATA_ALI) ULTRESI = Date();
    if (ULTIMOV == it->DATA_ALI) ULTIMOV = Date();
  }
  ganhos.erase(it);  // its cost lines go with it
  return {Exclusao::Excluido, {}};
}

}  // namespace tx::tax::gain
