// The rural activity of the open declaration into its totals: the shown
// activity computed from the rural main record and its lists, then
// consolidated with the other activity's results.
#include <cstdio>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "entry/tax_bridge/tax_bridge_parts.hpp"
#include "tax/rural_herd.hpp"
#include "tax/rural_parameters.hpp"
#include "tax/rural_result.hpp"

namespace tx::entry {

namespace {

namespace rural = tax::rural;
using storage::DbfStatus;
using storage::WorkArea;

// Working copies of the rural tables 16, 18 and 19.
constexpr int kImoveis = 36, kDividas = 38, kCaixa = 39;

std::string campo_mes(int m, const char* sufixo) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "I3_%02d%s", m, sufixo);
  return buf;
}

DbfStatus grava_se_mudou(WorkArea& wa, const char* campo, Decimal v) {
  return wa.get_number(campo) == v ? DbfStatus{} : wa.replace_number(campo, v);
}

std::string mensagem_estouro(const rural::Estouro& e) {
  return "Atividade rural: o valor de "_cp + e.campo + " não cabe no seu campo."_cp;
}

rural::Imovel16 imovel_de(const WorkArea& wa) {
  rural::Imovel16 p;
  p.I2R_04 = wa.get_number("I2R_04");
  p.VALITR = wa.get_number("VALITR");
  p.RECEXT = wa.get_number("RECEXT");
  p.DESEXT = wa.get_number("DESEXT");
  p.VALUSE = wa.get_number("VALUSE");
  p.RESUS = wa.get_number("RESUS");
  p.OPC20US = wa.get_number("OPC20US");
  p.OPC20RS = wa.get_number("OPC20RS");
  return p;
}

// The per-activity results kept in the register, as the consolidation
// starts from them.
rural::Consolidacao consolidacao_de(const DeclarationRecord& rec, bool brasil_mostrado) {
  rural::Consolidacao c;
  c.TRIB_BR = rec.number("TRIB_BR");
  c.TRIB_EX = rec.number("TRIB_EX");
  c.NTRIB_BR = rec.number("NTRIB_BR");
  c.NTRIB_EX = rec.number("NTRIB_EX");
  c.PREJU_BR = rec.number("PREJU_BR");
  c.PREJU_EX = rec.number("PREJU_EX");
  c.DIVAD_BR = rec.number("DIVAD_BR");
  c.DIVAD_EX = rec.number("DIVAD_EX");
  // The other activity's start-of-year debts are known only once it was
  // consolidated in this sitting; until then its debts count as unchanged,
  // so that they show neither as a loan nor as an amortisation.
  const char* outra = brasil_mostrado ? "DIVAN_EX" : "DIVAN_BR";
  const char* outra_final = brasil_mostrado ? "DIVAD_EX" : "DIVAD_BR";
  const Decimal divan = rec.has(outra) ? rec.number(outra) : rec.number(outra_final);
  (brasil_mostrado ? c.DIVAN_EX : c.DIVAN_BR) = divan;
  // The other place without rows of its own has no results: whatever an
  // older computation left for it is not counted.
  if (rec.trimmed("ATV_OUTRA") == "N") {
    if (brasil_mostrado) c.TRIB_EX = c.NTRIB_EX = c.PREJU_EX = c.DIVAD_EX = c.DIVAN_EX = Decimal();
    else c.TRIB_BR = c.NTRIB_BR = c.PREJU_BR = c.DIVAD_BR = c.DIVAN_BR = Decimal();
  }
  return c;
}

// Without a rural activity: the totals and every per-activity result of both
// places are 0, so an older computation's results never come back.
void zera_totais(DeclarationRecord& rec) {
  for (const char* nome : {"I13_07", "I3_11", "PREJRUR", "AMORUR", "EMPRUR", "TRIB_BR", "TRIB_EX", "NTRIB_BR",
                           "NTRIB_EX", "PREJU_BR", "PREJU_EX", "DIVAD_BR", "DIVAD_EX", "DIVPG_BR", "DIVPG_EX",
                           "DIVAN_BR", "DIVAN_EX", "DIVAN", "DIVAD"})
    rec.set_number(nome, Decimal(0));
}

}  // namespace

bool RURAL_TOTAIS(DeclarationRecord& rec, storage::Tables& tables, std::string& erro) {
  if (!rec.yes("TEMRURAL")) {
    zera_totais(rec);
    return true;
  }
  const bool brasil = rec.trimmed("ATV_BRASIL") != "N";
  auto estourou = [&](const rural::Estouro& e) {
    erro = mensagem_estouro(e);
    return false;
  };
  Decimal dolar = rec.number("NVALDOLAR");
  if (!(dolar > Decimal(0))) dolar = rural::kDolarAnoPadrao;

  std::vector<rural::Imovel16> imoveis;
  DbfStatus st = detail::cada_linha(tables, kImoveis, [&](WorkArea& wa) {
    imoveis.push_back(imovel_de(wa));
    return DbfStatus{};
  });
  std::vector<rural::Divida18> dividas;
  if (st) st = detail::cada_linha(tables, kDividas, [&](WorkArea& wa) {
    dividas.push_back({wa.get_number("I9R_2"), wa.get_number("I9R_3")});
    return DbfStatus{};
  });
  if (!st) {
    erro = st.message;
    return false;
  }

  rural::EntradaResultado in;
  in.ATV_BRASIL = brasil ? "S" : "N";
  in.I4R_04 = rec.number("I4R_04");
  in.I5_09 = rec.number("I5_09");
  in.I5_10 = rec.number("I5_10");
  in.OPT_20 = rec.trimmed("OPT_20");
  in.OPT_20E = rec.trimmed("OPT_20E");
  in.NVALDOLAR = dolar;

  if (brasil) {
    rural::MesesRurais meses;
    if (!rec.logical("SO_TOTAL")) {
      // The months come from the cash book, each entry by its property's share.
      std::vector<rural::Lancamento19> caixa;
      st = detail::cada_linha(tables, kCaixa, [&](WorkArea& wa) {
        caixa.push_back({wa.get_date("DT_LC"), wa.get_number("VALOR"),
                         static_cast<int>(wa.get_number("NROIMO").to_long()), TRIM(wa.get_text("TIPOCR")),
                         TRIM(wa.get_text("TEMITR"))});
        return DbfStatus{};
      });
      rural::SomaCaixa soma = rural::soma_rur(imoveis, caixa);
      if (!soma.ok) return estourou(soma.estouro);
      meses = soma.meses;
      std::size_t i = 0;
      if (st) st = detail::cada_linha(tables, kImoveis, [&](WorkArea& wa) {
        return i < soma.VALITR.size() ? grava_se_mudou(wa, "VALITR", soma.VALITR[i++]) : DbfStatus{};
      });
      for (int m = 1; m <= 12; ++m) {
        rec.set_number(campo_mes(m, "OR"), meses.I3_OR[static_cast<std::size_t>(m - 1)]);
        rec.set_number(campo_mes(m, "OD"), meses.I3_OD[static_cast<std::size_t>(m - 1)]);
      }
    } else {
      for (int m = 1; m <= 12; ++m) {
        meses.I3_OR[static_cast<std::size_t>(m - 1)] = rec.number(campo_mes(m, "OR"));
        meses.I3_OD[static_cast<std::size_t>(m - 1)] = rec.number(campo_mes(m, "OD"));
      }
    }
    rural::CargaRend rend = rural::rend_rural_de(meses);
    if (!rend.ok) return estourou(rend.estouro);
    rural::TotaisMensais tm = rural::totais_mensais(rend.REND_RURAL);
    if (!tm.ok) return estourou(tm.estouro);
    in.I4R_01 = tm.I4R_01;
    in.I4R_02 = tm.I4R_02;
  } else {
    // Abroad: each property's result in dollars and its 20 %, then the sums.
    for (auto& p : imoveis) {
      rural::ImovelCalculado calc = rural::calucro(p, dolar);
      if (!calc.ok) return estourou(calc.estouro);
      p = calc.imovel;
    }
    std::size_t i = 0;
    st = detail::cada_linha(tables, kImoveis, [&](WorkArea& wa) {
      if (i >= imoveis.size()) return DbfStatus{};
      const rural::Imovel16& p = imoveis[i++];
      DbfStatus s = grava_se_mudou(wa, "RESUS", p.RESUS);
      if (s) s = grava_se_mudou(wa, "OPC20US", p.OPC20US);
      if (s) s = grava_se_mudou(wa, "OPC20RS", p.OPC20RS);
      return s;
    });
    rural::TotaisExterior ext = rural::soma_exterior(imoveis);
    if (!ext.ok) return estourou(ext.estouro);
    in.NTOTUS = ext.NTOTUS;
    in.NTOT20RS = ext.NTOT20RS;
    in.I4R_02 = rec.number("I4R_02");
    rec.set_number("NTOTUS", ext.NTOTUS);
    rec.set_number("NTOT20US", ext.NTOT20US);
    rec.set_number("NTOT20RS", ext.NTOT20RS);
  }
  if (!st) {
    erro = st.message;
    return false;
  }

  const rural::ResultadoRural r = rural::calcula_resultado(in);
  if (!r.ok) return estourou(r.estouro);
  detail::guarda(rec, {{"I4R_01", r.I4R_01}, {"I4R_02", r.I4R_02}, {"I4R_03", r.I4R_03}, {"I4R_04", r.I4R_04},
                       {"I4R_05", r.I4R_05}, {"I4R_06", r.I4R_06}, {"I4R_07", r.I4R_07}, {"I5_08", r.I5_08},
                       {"I6_10", r.I6_10}});

  // The herd's final stocks.
  rural::Rebanho herd;
  for (int d = 1; d <= rural::kMovimentos; ++d)
    for (int k = 0; k < rural::kNumEspecies; ++k)
      herd.qtd(d, k) = rec.number("I7_" + std::to_string(d) + rural::kEspecies[static_cast<std::size_t>(k)]).to_long();
  const rural::ValidacaoRebanho estoque = rural::calc_rebanho(herd);
  for (int k = 0; k < rural::kNumEspecies; ++k)
    rec.set_number("I7_T" + std::to_string(k + 1), Decimal(estoque.I7_T[static_cast<std::size_t>(k)]));

  // Consolidation of both activities.
  const rural::TotaisDividas div = rural::soma_div(dividas);
  rec.set_number("NTOTANT", div.NTOTANT);
  rec.set_number("NTOTBASE", div.NTOTBASE);
  const rural::Consolidacao c = rural::calc_preju(consolidacao_de(rec, brasil), r, div);
  detail::guarda(rec, {{"TRIB_BR", c.TRIB_BR},   {"TRIB_EX", c.TRIB_EX},   {"NTRIB_BR", c.NTRIB_BR},
                       {"NTRIB_EX", c.NTRIB_EX}, {"PREJU_BR", c.PREJU_BR}, {"PREJU_EX", c.PREJU_EX},
                       {"DIVAD_BR", c.DIVAD_BR}, {"DIVAD_EX", c.DIVAD_EX}, {"DIVPG_BR", c.DIVPG_BR},
                       {"DIVPG_EX", c.DIVPG_EX}, {"I13_07", c.I13_07},     {"I3_11", c.I3_11},
                       {"PREJRUR", c.PREJRUR},   {"AMORUR", c.AMORUR},     {"EMPRUR", c.EMPRUR}});
  // Start-of-year debts have no field: kept for this sitting only.
  rec.set_number(brasil ? "DIVAN_BR" : "DIVAN_EX", brasil ? c.DIVAN_BR : c.DIVAN_EX);
  rec.set_number("DIVAN", c.DIVAN);
  rec.set_number("DIVAD", c.DIVAD);
  return true;
}

}  // namespace tx::entry
