/*
 * Computes DARFs. BUS_IMPO fills a Darf for one quota, one month or the late-delivery fine from a
 * FonteDarf: its principal, period, due date, next business day and text lines. CALCJU then adds
 * the late-payment fine and SELIC interest for DF_PGTO. FAZ_DARFS drives the two over the chosen
 * quotas, months and people and gathers the DARFs, or a reason for none, into a Lote. Parametros
 * supplies the due dates, the SELIC rates and today's date, and vencimento falls back to the tax
 * table for empty slots.
 */
#include "darf/darf_compute.hpp"

#include "base/codepage.hpp"
#include "base/helpers.hpp"
#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "darf/darf_dates.hpp"
#include "darf/selic_interest.hpp"
#include "tax/parameters_2013.hpp"

namespace tx::darf {

const std::string kQuotaNaoExiste = "Essa quota não existe !!"_cp.str();
const std::string kSemSaldo = "Não há imposto a pagar nessa declaração."_cp.str();
const std::string kPagamentoDomingo = "O dia lançaado para pagamento é um Domingo"_cp.str();
const std::string kPagamentoSabado = "O dia lançado para pagamento é um Sabado"_cp.str();
const std::string kDebitoAutomatico = "Quotas pagas em débito automático."_cp.str();

// Kinds 6 and 7, and any other value, have no fixed code.
std::string_view codigo_receita(int tipo) {
  switch (tipo) {
    case kQuota: return "0211";
    case kCarneLeao: return "0190";
    case kGanhoCapital: return "4600";
    case kRendaVariavel: return "6015";
    case kMultaAtraso: return "5320";
    default: return "";
  }
}

std::array<Date, 8> vencimentos_padrao() {
  std::array<Date, 8> v{};
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = tax::VCTO[i].date();
  return v;
}

Date Parametros::vencimento(int quota) const {
  // A quota outside 1..8 gives an empty date; an empty slot takes the tax table's date for that
  // quota.
  if (quota < 1 || quota > 8) return {};
  const auto i = static_cast<std::size_t>(quota - 1);
  return VCTO[i].empty() ? tax::VCTO[i].date() : VCTO[i];
}

namespace {

const Date kPeriodoAnual = Date::ymd(kAnoBase, 12, 31);
// The daily fine percentage; CALCJU multiplies it by the days late and caps the result at
// kMultaTeto (20).
const Decimal kMultaDia = Decimal::from_units(33, 2);
const Decimal kMultaTeto = Decimal(20);

std::string valor(Decimal v) { return TRANSFORM(v, "@Ez 99,999,999.99"); }
std::string linha(std::string_view s) { return PADR(s, kLinhaTexto); }
std::string mes_nome(int m, int letras) { return LEFT(TRAZ_MES(m), letras) + "/2013"; }
// Clamps the principal at zero, so an overpaid month yields no DARF through BUS_IMPO's final
// check.
Decimal positivo(Decimal v) { return v > Decimal() ? v : Decimal(); }
// Maps month 1..12 to index 0..11; BUS_IMPO checks the range before any apura_ function indexes
// with it.
std::size_t ix(int m) { return static_cast<std::size_t>(m - 1); }

// What one month (or quota) charges, and the figures its texts show.
struct Apuracao {
  Decimal principal;
  Decimal base, devido, pago;             // kinds 3 and 4; kind 2: devido, pago
  Decimal rendimentos, livro, deducoes;   // kind 2
};

Apuracao apura_leao(const tax::LinhaMensal& s, int m) {
  Apuracao a;
  // Rows 0 and 1 together make the income, 2 is the cash book, 3 the deductions, 4 the amount paid
  // and 5 the tax due; for example, due 500 and paid 200 give a principal of 300.
  a.rendimentos = s.I2[0][ix(m)] + s.I2[1][ix(m)];
  a.livro = s.I2[2][ix(m)];
  a.deducoes = s.I2[3][ix(m)];
  a.pago = s.I2[4][ix(m)];
  a.devido = s.I2[5][ix(m)];
  a.principal = positivo(a.devido - a.pago);
  return a;
}

Apuracao apura_ganho(const FonteDarf& f, int m) {
  Apuracao a;
  for (const auto& v : f.ganhos) {
    // Only asset kinds 1 to 3 count. A sale in instalments adds that month's slot of its per-month
    // arrays, while a sale paid at once adds all its figures to the month of DATA_ALI, and only
    // when that date falls in the base year.
    if (v.TIPO_BEM < 1 || v.TIPO_BEM > 3) continue;
    if (v.a_prazo) {
      a.base += v.VAL_TRI[ix(m)];
      a.devido += v.IMP_DEV[ix(m)];
      a.pago += v.IMP_PAG[ix(m)];
    } else if (!v.DATA_ALI.empty() && v.DATA_ALI.year() == kAnoBase && v.DATA_ALI.month() == m) {
      a.base += v.VAL_TRIBU;
      a.devido += v.VAL_IMPOSV;
      a.pago += v.IMPPAGO;
    }
  }
  a.principal = positivo(a.devido - a.pago);
  return a;
}

// Base from row 16 of the common and day-trade sheets; tax due (row 27) and
// paid (row 28) from the common operations' sheet, which carries the
// day-trade tax too.
Apuracao apura_renda_variavel(const FonteDarf& f, int m) {
  Apuracao a;
  for (const auto& r : f.renda_variavel) {
    const std::string k = TRIM(r.DAY_TRADE);
    const Decimal v = r.REC_MES[ix(m)];
    // The base takes row 16 from both sheets ("1" and "2"); the due and paid rows are read only
    // from sheet "1".
    if (r.RVAR_NRO == 16 && (k == "1" || k == "2")) a.base += v;
    if (k != "1") continue;
    if (r.RVAR_NRO == 27) a.devido += v;
    if (r.RVAR_NRO == 28) a.pago += v;
  }
  a.principal = positivo(a.devido - a.pago);
  return a;
}

// PREENCHE: the text lines of a monthly DARF.
void PREENCHE(Darf& d, const Apuracao& a) {
  auto& t = d.DF_OUTR;
  // Every line starts as 35 spaces, so lines a layout leaves out still print at full width.
  t.fill(std::string(kLinhaTexto, ' '));
  const int m = d.quota;
  // Any amount already paid switches to the layout that shows due, paid and difference instead of
  // the breakdown.
  const bool pago = !a.pago.is_zero();
  switch (d.tipo) {
    case kCarneLeao:
      if (!pago) {
        t[0] = linha("Rendimentos....... R$ " + valor(a.rendimentos));
        t[1] = linha("Livro Caixa....... R$ " + valor(a.livro));
        t[2] = linha("Deducoes.......... R$ " + valor(a.deducoes));
        t[3] = linha("Imposto........... R$ " + valor(a.principal));
        t[4] = linha("Carne Leao do mes de " + mes_nome(m, 9));
      } else {
        t[1] = linha("Valor Devido...... R$ " + valor(a.devido));
        t[2] = linha("V. Recolhido...... R$ " + valor(a.pago));
        t[3] = linha("Diferenca......... R$ " + valor(a.principal));
        t[4] = linha("Diferenca no C.Leao de " + mes_nome(m, 7));
      }
      break;
    case kGanhoCapital:
    case kRendaVariavel: {
      const bool ganho = d.tipo == kGanhoCapital;
      if (!pago) {
        t[1] = linha("Base de calculo.....R$" + valor(a.base));
        t[2] = linha("Imposto.............R$" + valor(a.principal));
        t[4] = linha((ganho ? "Ganho de capital em " : "Ganho em R. variavel ") + mes_nome(m, 9));
      } else {
        t[0] = linha("Base de calculo.....R$" + valor(a.base));
        t[1] = linha("Imposto.............R$" + valor(a.devido));
        t[2] = linha("V. Recolhido........R$" + valor(a.pago));
        t[3] = linha("Diferenca ..........R$" + valor(a.principal));
        t[4] = linha((ganho ? "Pago menor G. Capital " : "Pago menor R.Variavel ") + mes_nome(m, 8));
      }
      break;
    }
    default: break;
  }
}

// Months late of the late-delivery fine and of the late payment: by the
// calendar within one year, else by 30 days from DDATAUTIL.
long meses_de_atraso(Date vcto, Date pgto, long dias) {
  // Only the years are compared: 30/04 to 15/07 of the same year gives 3, while a payment in
  // January of the next year falls back to the day count divided by 30.
  if (pgto.year() == vcto.year()) return pgto.month() - vcto.month();
  return dias / 30;
}

// Kind 5: the fine for delivering the declaration late.
void multa_atraso(Darf& d, const FonteDarf& f) {
  auto& t = d.DF_OUTR;
  t.fill(std::string(kLinhaTexto, ' '));
  // The ceiling is 20% of I13_23.
  const Decimal teto = DESPREZA(f.I13_23 * Decimal(20) / Decimal(100), 14);
  long meses = 0;
  // With no payment date, or a payment on or before the due date, the months stay at 0 and the
  // fine is zero.
  if (!d.DF_PGTO.empty() && d.DF_PGTO > d.DF_VCTO)
    meses = meses_de_atraso(d.DF_VCTO, d.DF_PGTO, d.DF_PGTO - d.DDATAUTIL);
  Decimal calculada, multa;
  if (meses > 0) {
    // The fine is 1% of I13_23 for each month late: I13_23 = 10.000 and 3 months give 300, kept
    // between kMultaMinima and the ceiling of 2.000.
    calculada = ROUND(f.I13_23 * Decimal(meses) / Decimal(100), 2);
    multa = max(min(calculada, teto), kMultaMinima);
  }
  d.IMPO_REAL = multa;
  t[0] = linha("Multa maxima pelo atraso " + TRANSFORM(teto, "@EZ 999,999.99"));
  t[1] = linha("Multa minima pelo atraso     165,74");
  t[2] = linha(STRZERO(Decimal(meses), 2) + (meses == 1 ? " mes  " : " meses") + " de atraso  = " + valor(calculada));
  t[3] = linha("Valor da multa........" + valor(multa));
  t[4] = linha("Multa pelo atraso na entrega       ");
}

// Interest of the quotas from the second on.
Juros juros_quota(Date pgto, const Parametros& p) {
  // Interest runs from the month of quota 1's due date; a payment in that month or earlier gets a
  // zero Juros.
  const int inicio = ano_mes(p.vencimento(1));
  if (ano_mes(pgto) <= inicio) return {};
  return ACHAJURO(p.selic, inicio, ano_mes(pgto), p.hoje);
}

}  // namespace

std::string mensagem_sem_valor(int tipo) {
  switch (tipo) {
    case kQuota: return kSemSaldo;
    case kCarneLeao: return "Não há carnê Leão a pagar nesse mês."_cp.str();
    case kGanhoCapital: return "Não há Ganho de Capital a pagar nesse mês."_cp.str();
    case kRendaVariavel: return "Não há Imposto do Ganho em Renda Variável a pagar nesse mês."_cp.str();
    case kMultaAtraso: return "Não há multa por atraso na entrega a pagar nessa data."_cp.str();
    default: return "Não há valor a pagar."_cp.str();
  }
}

std::optional<std::string> BUS_IMPO(Darf& d, const FonteDarf& f, int tipo, int n, const std::string& dependente,
                                    const Parametros& p) {
  // Every field shared by the kinds is reset first, so a reused Darf keeps nothing from an earlier
  // call; DF_PGTO is not touched.
  d.tipo = tipo;
  d.quota = n;
  d.DF_CODIG = std::string(codigo_receita(tipo));
  d.cpf = f.cpf;
  d.nome = f.nome;
  d.telefone = f.telefone;
  d.dependente = false;
  d.sem_juros = false;
  d.IMPO_REAL = Decimal();
  d.DF_OUTR.fill(std::string(kLinhaTexto, ' '));
  switch (tipo) {
    case kQuota: {
      // No quotas, or no balance, means nothing to pay; a quota number beyond QTD_QUOTA gets the
      // "does not exist" message.
      if (f.QTD_QUOTA <= 0 || f.I13_37 <= Decimal()) return kSemSaldo;
      if (n < 1 || n > f.QTD_QUOTA) return kQuotaNaoExiste;
      d.de = f.QTD_QUOTA;
      d.DF_PERIODO = kPeriodoAnual;
      d.DF_VCTO = p.vencimento(n);
      d.IMPO_REAL = f.I13_37;
      d.DF_OUTR[2] = linha("Imposto devido..... R$" + valor(d.IMPO_REAL));
      d.DF_OUTR[4] = linha("Pagto. da quota " + std::to_string(n) + " de " + std::to_string(f.QTD_QUOTA) +
                           " do IRPF/2014");
      break;
    }
    case kCarneLeao:
    case kGanhoCapital:
    case kRendaVariavel: {
      if (n < 1 || n > 12) return mensagem_sem_valor(tipo);
      Apuracao a;
      if (tipo == kCarneLeao) {
        // An empty dependente selects the holder's monthly lines; a null result means that person
        // has no carnê-leão.
        const tax::LinhaMensal* s = leao_de(f, dependente);
        if (!s) return mensagem_sem_valor(tipo);
        a = apura_leao(*s, n);
        // A dependant's DARF carries the dependant's CPF and no telephone; the name is taken from
        // f.dependentes, the last match wins, and with no match it stays empty.
        if (!dependente.empty()) {
          d.dependente = true;
          d.cpf = dependente;
          d.telefone.clear();
          d.nome.clear();
          for (const auto& dep : f.dependentes)
            if (dep.cpf == dependente) d.nome = dep.nome;
        }
      } else {
        a = tipo == kGanhoCapital ? apura_ganho(f, n) : apura_renda_variavel(f, n);
      }
      d.DF_PERIODO = MES_ANTER(n);
      d.DF_VCTO = ULTIMO_DIA(n, kAnoBase);
      d.IMPO_REAL = a.principal;
      PREENCHE(d, a);
      break;
    }
    case kMultaAtraso:
      d.DF_PERIODO = kPeriodoAnual;
      d.DF_VCTO = p.vencimento(1);
      // The fine's day count reads DDATAUTIL, so it must be set before multa_atraso runs.
      d.DDATAUTIL = PROX_DIA(d.DF_VCTO);
      multa_atraso(d, f);
      break;
    default: return mensagem_sem_valor(tipo);
  }
  d.DDATAUTIL = PROX_DIA(d.DF_VCTO);
  // A zero or negative principal returns the kind's message even though the fields are filled, so
  // the caller must discard this Darf.
  if (d.IMPO_REAL <= Decimal()) return mensagem_sem_valor(tipo);
  return std::nullopt;
}

// Kind 5, or a missing payment date, gets no fine and no interest, so the total equals the
// principal. A late payment gets both. Quota 2 or later paid by its due date still gets interest
// counted from quota 1's due month. The result tells whether the SELIC data was stale.
bool CALCJU(Darf& d, const Parametros& p) {
  d.DF_MULTA = Decimal();
  d.DF_JURO = Decimal();
  bool desatualizada = false;
  if (d.tipo != kMultaAtraso && !d.DF_PGTO.empty()) {
    const bool diferida = d.tipo == kQuota && d.quota >= 2;
    auto juros = [&] {
      Juros j = diferida ? juros_quota(d.DF_PGTO, p)
                         : ACHAJURO(p.selic, ano_mes(d.DF_VCTO), ano_mes(d.DF_PGTO), p.hoje);
      desatualizada = j.desatualizada;
      return j.percentual;
    };
    if (d.DF_PGTO > d.DF_VCTO) {
      d.DF_JURO = juros();
      // The count runs from DDATAUTIL and includes the first day. A due date that falls on a
      // weekend and a payment on the next business day give 1 day; a payment before DDATAUTIL
      // gives 0 or less, so no fine.
      const long dias = (d.DF_PGTO - d.DDATAUTIL) + 1;
      const long meses = meses_de_atraso(d.DF_VCTO, d.DF_PGTO, dias);
      // Beyond two months the fine goes straight to the ceiling; otherwise it is days times the
      // daily rate, capped at 20.
      if (dias > 0) d.DF_MULTA = meses > 2 ? kMultaTeto : min(Decimal(dias) * kMultaDia, kMultaTeto);
    } else if (diferida) {
      d.DF_JURO = juros();
    }
  }
  // The amounts are the percentages applied to the principal.
  d.VAL_MULTA = DESPREZA(d.DF_MULTA * d.IMPO_REAL / Decimal(100), 14);
  d.VAL_JURO = DESPREZA(d.DF_JURO * d.IMPO_REAL / Decimal(100), 14);
  d.VAL_TOTAL = d.IMPO_REAL + d.VAL_MULTA + d.VAL_JURO;
  return desatualizada;
}

void juros_digitados(Darf& d) {
  // A percentage typed by the operator is rounded to cents and the existing fine is kept.
  d.VAL_JURO = ROUND(d.DF_JURO * d.IMPO_REAL / Decimal(100), 2);
  d.VAL_TOTAL = d.IMPO_REAL + d.VAL_MULTA + d.VAL_JURO;
}

Lote FAZ_DARFS(const FonteDarf& f, const Escolha& e, const Parametros& p) {
  Lote lote;
  // An ate of 0 or less means the single quota or month de.
  const int de = e.de, ate = e.ate > 0 ? e.ate : e.de;
  auto um = [&](int n, const std::string& dependente) -> std::optional<std::string> {
    Darf d;
    // Kind 5 reads DF_PGTO inside BUS_IMPO to count the months late, so the date has to be in
    // place before that call.
    d.DF_PGTO = e.pagamento;
    if (auto por_que = BUS_IMPO(d, f, e.tipo, n, dependente, p)) return por_que;
    d.DF_PGTO = e.pagamento;
    if (CALCJU(d, p)) lote.selic_desatualizada = true;
    // On paper, interest is left blank for quota 2 or later when its due date is after the payment
    // date, unless the operator asked for future interest.
    d.sem_juros = e.tipo == kQuota && n >= 2 && d.DF_VCTO > d.DF_PGTO && !e.juros_futuros;
    lote.darfs.push_back(std::move(d));
    return std::nullopt;
  };
  auto meses = [&](const std::string& dependente) {
    std::optional<std::string> por_que;
    for (int m = de; m <= ate; ++m)
      if (auto r = um(m, dependente); r && !por_que) por_que = r;
    return por_que;
  };
  std::optional<std::string> por_que;
  switch (e.tipo) {
    case kQuota:
      // In a batch run, quotas paid by automatic debit produce no DARF.
      if (e.lote && TRIM(f.DEBITAUT) == "S") {
        por_que = kDebitoAutomatico;
        break;
      }
      if (f.QTD_QUOTA <= 0 || f.I13_37 <= Decimal()) {
        por_que = kSemSaldo;
        break;
      }
      if (de > f.QTD_QUOTA || de < 1) {
        por_que = kQuotaNaoExiste;
        break;
      }
      // The range is clamped to the declaration's quotas: --de 2 with --ate 8 on a 3-quota
      // declaration gives quotas 2 and 3; reasons returned by um are dropped here.
      for (int q = de; q <= std::min(ate, f.QTD_QUOTA); ++q) um(q, "");
      break;
    case kCarneLeao:
      if (e.todas_pessoas) {
        // Every carnê-leão line that passes tem_leao is run, with its CPFdepen passed as the
        // dependant.
        for (const auto& s : f.leao)
          if (tem_leao(s)) {
            if (auto r = meses(s.CPFdepen); r && !por_que) por_que = r;
          }
      } else {
        por_que = meses(e.dependente);
      }
      // When no person produced a DARF and no reason was given, the kind's general message is
      // used.
      if (!por_que && lote.darfs.empty()) por_que = mensagem_sem_valor(kCarneLeao);
      break;
    case kGanhoCapital:
    case kRendaVariavel:
      por_que = meses("");
      break;
    case kMultaAtraso:
      // The fine is a single DARF; its n of 0 is never checked and de and ate are ignored.
      por_que = um(0, "");
      break;
    default:
      por_que = mensagem_sem_valor(e.tipo);
  }
  // A reason is recorded only when no DARF was made, so months without value inside a run that
  // produced DARFs leave no trace.
  if (lote.darfs.empty() && por_que) lote.sem_valor.push_back(*por_que);
  return lote;
}

}  // namespace tx::darf
