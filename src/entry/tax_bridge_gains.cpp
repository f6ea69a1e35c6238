// The capital gains of the open declaration into its totals: every sale with
// its cost lines, as the sale form left them, summed by SOMA_NTRIB.
#include <map>

#include "base/xbase.hpp"
#include "entry/tax_bridge_parts.hpp"
#include "tax/gain_engine.hpp"

namespace tx::entry {

namespace {

namespace gain = tax::gain;
using storage::DbfStatus;
using storage::WorkArea;

// Working copies of tables 07 (sales) and 08 (cost lines).
constexpr int kOperacoes = 27, kCustos = 28;

// Pairs a sale-table column with the Ganho text member it fills, so venda_de can copy every text
// column in one loop through member pointers.
struct Texto {
  const char* nome;
  std::string gain::Ganho::*campo;
};
constexpr Texto kTextos[] = {
    {"CPF", &gain::Ganho::CPF},           {"CPFALIEN", &gain::Ganho::CPFALIEN},
    {"NATUOPER", &gain::Ganho::NATUOPER}, {"PARCOMPRA", &gain::Ganho::PARCOMPRA},
    {"VEN_PRAZO", &gain::Ganho::VEN_PRAZO}, {"VENDAANT", &gain::Ganho::VENDAANT},
    {"FOIDIFE", &gain::Ganho::FOIDIFE},   {"PEQ_VALOR", &gain::Ganho::PEQ_VALOR},
    {"USU_440", &gain::Ganho::USU_440},   {"USA_ART31", &gain::Ganho::USA_ART31},
    {"SUJREG", &gain::Ganho::SUJREG},
};

// The same pairing for Ganho's Decimal members.
struct Valor {
  const char* nome;
  Decimal gain::Ganho::*campo;
};
constexpr Valor kValores[] = {
    {"VAL_ALI", &gain::Ganho::VAL_ALI},       {"VAL_CORR", &gain::Ganho::VAL_CORR},
    {"CUS_ATUAL", &gain::Ganho::CUS_ATUAL},   {"PER_TRI", &gain::Ganho::PER_TRI},
    {"VAL_ANTE", &gain::Ganho::VAL_ANTE},     {"VAL_DIFE", &gain::Ganho::VAL_DIFE},
    {"IMP_ANTE", &gain::Ganho::IMP_ANTE},     {"IMP_DIFE", &gain::Ganho::IMP_DIFE},
    {"VAL_PARTE", &gain::Ganho::VAL_PARTE},   {"PERART31", &gain::Ganho::PERART31},
    {"REDUCAO", &gain::Ganho::REDUCAO},       {"FATOR1", &gain::Ganho::FATOR1},
    {"FATOR2", &gain::Ganho::FATOR2},         {"FR1", &gain::Ganho::FR1},
    {"FR2", &gain::Ganho::FR2},               {"GAN_TRIV", &gain::Ganho::GAN_TRIV},
    {"GAN_TRIP", &gain::Ganho::GAN_TRIP},     {"VAL_NAOTRI", &gain::Ganho::VAL_NAOTRI},
    {"VAL_IMPOSV", &gain::Ganho::VAL_IMPOSV}, {"VAL_IMPOSP", &gain::Ganho::VAL_IMPOSP},
    {"IMPPAGO", &gain::Ganho::IMPPAGO},       {"VAL_RECOL", &gain::Ganho::VAL_RECOL},
    {"VAL_TRIBU", &gain::Ganho::VAL_TRIBU},
};

// Truncates the column's number to long and then to int.
int inteiro(const WorkArea& wa, const char* nome) { return static_cast<int>(wa.get_number(nome).to_long()); }

// Builds one sale from a table 07 row. The integer and date columns are read one by one, and then
// every kTextos column (trimmed) and every kValores column through member pointers. The cost list
// stays empty here.
gain::Ganho venda_de(const WorkArea& wa) {
  gain::Ganho g;
  g.BEM_NRO = inteiro(wa, "BEM_NRO");
  g.TIPO_BEM = inteiro(wa, "TIPO_BEM");
  g.NRO_ITEM = inteiro(wa, "NRO_ITEM");
  g.TIPOPART = inteiro(wa, "TIPOPART");
  g.DATA_ADQ = wa.get_date("DATA_ADQ");
  g.DATA_ALI = wa.get_date("DATA_ALI");
  for (const auto& t : kTextos) g.*t.campo = TRIM(wa.get_text(t.nome));
  for (const auto& v : kValores) g.*v.campo = wa.get_number(v.nome);
  return g;
}

// Builds one cost line from a table 08 row. BEM_NRO is the key by which GANHOS_TOTAIS attaches it
// to its sales.
gain::CustoGanho custo_de(const WorkArea& wa) {
  gain::CustoGanho c;
  c.BEM_NRO = inteiro(wa, "BEM_NRO");
  c.RVAR_NRO = inteiro(wa, "RVAR_NRO");
  c.VALOR_CUST = wa.get_number("VALOR_CUST");
  c.DATA_CUST = wa.get_date("DATA_CUST");
  c.TIPO_OPER = inteiro(wa, "TIPO_OPER");
  c.TIPO_ACAO = inteiro(wa, "TIPO_ACAO");
  c.MOV_ACAO = wa.get_number("MOV_ACAO").to_long();
  c.CM_PONDER = wa.get_number("CM_PONDER");
  return c;
}

}  // namespace

// Reads the sales and the cost lines, gives each sale the costs of its BEM_NRO and sums everything
// with SOMA_NTRIB. The informed exempt amounts, the withheld amount passed in and two dates of the
// record go with it, and the totals and the two dates that come back are stored into rec.
void GANHOS_TOTAIS(DeclarationRecord& rec, storage::Tables& tables, Decimal retido_linha24) {
  std::vector<gain::Ganho> vendas;
  detail::cada_linha(tables, kOperacoes, [&](WorkArea& wa) {
    const int tipo = inteiro(wa, "TIPO_BEM");
    // Only TIPO_BEM 1, 2 and 3 count as sales here. Rows of any other kind are skipped.
    if (tipo >= 1 && tipo <= 3) vendas.push_back(venda_de(wa));
    return DbfStatus{};
  });
  // Groups the cost lines by asset number. Within a group they keep the order in which the table
  // was read.
  std::map<int, std::vector<gain::CustoGanho>> custos;
  detail::cada_linha(tables, kCustos, [&](WorkArea& wa) {
    gain::CustoGanho c = custo_de(wa);
    custos[c.BEM_NRO].push_back(c);
    return DbfStatus{};
  });
  // Each sale gets its own copy of its asset's whole group, so two sales of one asset both carry
  // every cost line of that asset. A sale whose BEM_NRO has no cost line keeps an empty list.
  for (auto& g : vendas)
    if (auto it = custos.find(g.BEM_NRO); it != custos.end()) g.custos = it->second;

  gain::SomaEntrada in;
  // Adds the four informed exempt amounts into I3_04D, for example 1000 + 0 + 250 + 0 = 1250. The
  // same field of `in` is later written back to the record as I3_04D.
  for (const char* nome : {"I3_04GCPV", "I3_04UNIC", "I3_04REDU", "I3_04EXTR"}) in.I3_04D += rec.number(nome);
  in.retido_rv_linha24 = retido_linha24;
  in.ULTRESI = rec.date("ULTRESI");
  in.ULTIMOV = rec.date("ULTIMOV");
  const gain::SomaSaida s = gain::SOMA_NTRIB(vendas, in);

  detail::guarda(rec, {{"I3_04GCPVC", s.I3_04GCPVC}, {"I3_04UNICC", s.I3_04UNICC}, {"I3_04REDUC", s.I3_04REDUC},
                       {"I3_04C", s.I3_04C},         {"I3_04D", in.I3_04D},        {"I3_04", s.I3_04},
                       {"I4_02", s.I4_02},           {"I13_46", s.I13_46},         {"I13_48", s.I13_48},
                       {"CUSTOANO", s.CUSTOANO},     {"CUSTOANT", s.CUSTOANT},     {"TOTCORRET", s.TOTCORRET},
                       {"ENTRADGP", s.ENTRADGP},     {"VALFUTUR", s.VALFUTUR},     {"ISENTNAO", s.ISENTNAO}});
  // Writes both dates back as SOMA_NTRIB returned them, replacing the values that were read into
  // `in` before the sum.
  rec.set_date("ULTRESI", s.ULTRESI);
  rec.set_date("ULTIMOV", s.ULTIMOV);
}

}  // namespace tx::entry
