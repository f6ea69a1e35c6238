// The capital-gain sales and their cost lines as rows of the working
// copies of tables 07 and 08.
#include "entry/tax_bridge/gain_sale_rows.hpp"

#include "base/codepage.hpp"
#include "base/xbase.hpp"

namespace tx::entry {

namespace {

namespace gain = tax::gain;
using storage::DbfStatus;
using storage::WorkArea;

// Pairs a column of the sales table with the Ganho string member it fills, so reading and writing
// walk one list and cannot drift apart.
struct TextField {
  const char* name;
  std::string gain::Ganho::*field;
};
// Text columns of table 07, used in this order by both sale_from and write_sale.
constexpr TextField kSaleTexts[] = {
    {"CPF", &gain::Ganho::CPF},             {"CPFALIEN", &gain::Ganho::CPFALIEN},
    {"NATUOPER", &gain::Ganho::NATUOPER},   {"MAISDE1", &gain::Ganho::MAISDE1},
    {"CPFNOME", &gain::Ganho::CPFNOME},     {"CPFADQ", &gain::Ganho::CPFADQ},
    {"NOME_ADQ", &gain::Ganho::NOME_ADQ},   {"ESPC_BEM", &gain::Ganho::ESPC_BEM},
    {"PARCOMPRA", &gain::Ganho::PARCOMPRA}, {"VEN_PRAZO", &gain::Ganho::VEN_PRAZO},
    {"VENDAANT", &gain::Ganho::VENDAANT},   {"FOIDIFE", &gain::Ganho::FOIDIFE},
    {"PEQ_VALOR", &gain::Ganho::PEQ_VALOR}, {"USU_440", &gain::Ganho::USU_440},
    {"USA_ART31", &gain::Ganho::USA_ART31}, {"SUJREG", &gain::Ganho::SUJREG},
};

// One template serves the numeric columns of a sale, of its months and of its cost lines; only the
// owning struct differs.
template <class Owner>
struct NumberField {
  const char* name;
  Decimal Owner::*field;
};
constexpr NumberField<gain::Ganho> kSaleNumbers[] = {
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
// The month fields: the name followed by the two-digit month.
constexpr NumberField<gain::MesGanho> kMonthNumbers[] = {
    {"REC_MES", &gain::MesGanho::REC_MES}, {"VAL_TRI", &gain::MesGanho::VAL_TRI},
    {"IMP_DEV", &gain::MesGanho::IMP_DEV}, {"IMP_PAG", &gain::MesGanho::IMP_PAG},
    {"IMP_LEI", &gain::MesGanho::IMP_LEI},
};
// Decimal columns of a cost line, shared by write_line and cost_from_row.
constexpr NumberField<gain::CustoGanho> kLineNumbers[] = {
    {"VALOR_CUST", &gain::CustoGanho::VALOR_CUST}, {"PER_RED1", &gain::CustoGanho::PER_RED1},
    {"PER_RED2", &gain::CustoGanho::PER_RED2},     {"PER_CUST", &gain::CustoGanho::PER_CUST},
    {"VALOR_REDU", &gain::CustoGanho::VALOR_REDU}, {"CUST_UNI", &gain::CustoGanho::CUST_UNI},
    {"RESUL_2", &gain::CustoGanho::RESUL_2},       {"RESUL_3", &gain::CustoGanho::RESUL_3},
    {"CM_PONDER", &gain::CustoGanho::CM_PONDER},   {"CMED_COEF", &gain::CustoGanho::CMED_COEF},
};
// Integer members of a cost line, stored as numeric columns and read back through whole().
struct IntField {
  const char* name;
  int gain::CustoGanho::*field;
};
constexpr IntField kLineInts[] = {
    {"RVAR_NRO", &gain::CustoGanho::RVAR_NRO},
    {"PER_RED", &gain::CustoGanho::PER_RED},
    {"TIPO_OPER", &gain::CustoGanho::TIPO_OPER},
    {"TIPO_ACAO", &gain::CustoGanho::TIPO_ACAO},
};

// Narrows a numeric column to int; the searches compare BEM_NRO, TIPO_BEM and RVAR_NRO this way.
int whole(const WorkArea& wa, const char* name) { return static_cast<int>(wa.get_number(name).to_long()); }

// The field name followed by the month in two digits: "REC_MES" and 3 give "REC_MES03".
std::string month_name(const char* field, int m) { return field + STRZERO(Decimal(m), 2); }

// Fills the current costs row with one cost line, tied to its sale by CPF and BEM_NRO. It stops at
// the first failed replace and returns that status. It does not commit; write_sale commits once
// after all lines.
DbfStatus write_line(WorkArea& costs, const std::string& cpf, int bem, const gain::CustoGanho& c) {
  DbfStatus st = costs.replace_text("CPF", cpf);
  if (st) st = costs.replace_number("BEM_NRO", Decimal(bem));
  if (st) st = costs.replace_date("DATA_CUST", c.DATA_CUST);
  if (st) st = costs.replace_text("LOTE", c.LOTE);
  if (st) st = costs.replace_number("MOV_ACAO", Decimal(static_cast<long long>(c.MOV_ACAO)));
  if (st) st = costs.replace_number("SALDO_ACAO", Decimal(static_cast<long long>(c.SALDO_ACAO)));
  for (const auto& v : kLineNumbers)
    if (st) st = costs.replace_number(v.name, c.*v.field);
  for (const auto& v : kLineInts)
    if (st) st = costs.replace_number(v.name, Decimal(c.*v.field));
  return st;
}

}  // namespace

// Maps named fields from text, number and date readers into a Ganho, so the mapping does not
// depend on a WorkArea. Cost lines are not filled here; read_sale adds them.
gain::Ganho sale_from(const SaleFields& f) {
  gain::Ganho g;
  const auto whole_of = [&](const std::string& name) { return static_cast<int>(f.number(name).to_long()); };
  g.BEM_NRO = whole_of("BEM_NRO");
  g.TIPO_BEM = whole_of("TIPO_BEM");
  g.NRO_ITEM = whole_of("NRO_ITEM");
  g.TIPOPART = whole_of("TIPOPART");
  g.DATA_ADQ = f.date("DATA_ADQ");
  g.DATA_ALI = f.date("DATA_ALI");
  // A column that comes back empty leaves the member at its default instead of assigning an empty
  // string.
  for (const auto& t : kSaleTexts)
    if (std::string v = f.text(t.name); !v.empty()) g.*t.field = std::move(v);
  for (const auto& v : kSaleNumbers) g.*v.field = f.number(v.name);
  // Month m goes to meses[m - 1] and reads columns with its two digits, such as REC_MES01 and
  // DIA_REC01 for month 1.
  for (int m = 1; m <= 12; ++m) {
    gain::MesGanho& mes = g.meses[static_cast<std::size_t>(m - 1)];
    for (const auto& v : kMonthNumbers) mes.*v.field = f.number(month_name(v.name, m));
    mes.DIA_REC = whole_of(month_name("DIA_REC", m));
  }
  return g;
}

// Adapts the current sales row to sale_from, trimming texts so blank columns come through empty
// and keep the defaults.
gain::Ganho sale_from_row(const WorkArea& sales) {
  return sale_from({[&](const std::string& n) { return TRIM(std::string(sales.get_text(n))); },
                    [&](const std::string& n) { return sales.get_number(n); },
                    [&](const std::string& n) { return sales.get_date(n); }});
}

// Reads the current costs row into a CustoGanho; it reads the same columns write_line writes,
// except CPF.
gain::CustoGanho cost_from_row(const WorkArea& costs) {
  gain::CustoGanho c;
  c.BEM_NRO = whole(costs, "BEM_NRO");
  c.DATA_CUST = costs.get_date("DATA_CUST");
  c.LOTE = TRIM(std::string(costs.get_text("LOTE")));
  c.MOV_ACAO = costs.get_number("MOV_ACAO").to_long();
  c.SALDO_ACAO = costs.get_number("SALDO_ACAO").to_long();
  for (const auto& v : kLineNumbers) c.*v.field = costs.get_number(v.name);
  for (const auto& v : kLineInts) c.*v.field = whole(costs, v.name);
  return c;
}

// Record numbers of the live cost lines of sale bem with RVAR_NRO 0, in record order, found by a
// full scan. An unopened area, a failed go or eof ends the list.
std::vector<std::uint32_t> cost_rows(WorkArea& costs, int bem) {
  std::vector<std::uint32_t> rows;
  if (!costs.used()) return rows;
  const std::uint32_t n = costs.reccount();
  for (std::uint32_t r = 1; r <= n; ++r) {
    if (!costs.go(r) || costs.eof()) break;
    if (!costs.deleted() && whole(costs, "BEM_NRO") == bem && whole(costs, "RVAR_NRO") == 0) rows.push_back(r);
  }
  return rows;
}

// Returns the first live row, in record order, with both numbers matching; 0 means none, since
// record numbers start at 1.
std::uint32_t find_sale(WorkArea& sales, int kind, int bem) {
  if (!sales.used()) return 0;
  const std::uint32_t n = sales.reccount();
  for (std::uint32_t r = 1; r <= n; ++r) {
    if (!sales.go(r) || sales.eof()) break;
    if (!sales.deleted() && whole(sales, "BEM_NRO") == bem && whole(sales, "TIPO_BEM") == kind) return r;
  }
  return 0;
}

// Writes g over the sale at recno, commits it, then makes the stored cost lines of g.BEM_NRO match
// g.custos. The result is "" on success, else the message of the first failed step.
std::string write_sale(WorkArea& sales, WorkArea& costs, std::uint32_t recno, const gain::Ganho& g) {
  DbfStatus st = sales.go(recno);
  // A recno past the last row lands at eof and is reported as a missing sale, not appended.
  if (st && sales.eof()) return "Ganho de Capital não existente"_cp.str();
  if (st) st = sales.replace_number("BEM_NRO", Decimal(g.BEM_NRO));
  if (st) st = sales.replace_number("TIPO_BEM", Decimal(g.TIPO_BEM));
  if (st) st = sales.replace_number("NRO_ITEM", Decimal(g.NRO_ITEM));
  if (st) st = sales.replace_number("TIPOPART", Decimal(g.TIPOPART));
  if (st) st = sales.replace_date("DATA_ADQ", g.DATA_ADQ);
  if (st) st = sales.replace_date("DATA_ALI", g.DATA_ALI);
  for (const auto& t : kSaleTexts)
    if (st) st = sales.replace_text(t.name, g.*t.field);
  for (const auto& v : kSaleNumbers)
    if (st) st = sales.replace_number(v.name, g.*v.field);
  for (int m = 1; m <= 12 && st; ++m) {
    const gain::MesGanho& mes = g.meses[static_cast<std::size_t>(m - 1)];
    for (const auto& v : kMonthNumbers)
      if (st) st = sales.replace_number(month_name(v.name, m), mes.*v.field);
    if (st) st = sales.replace_number(month_name("DIA_REC", m), Decimal(mes.DIA_REC));
  }
  if (st) st = sales.commit();
  if (st && costs.used()) {
    const std::vector<std::uint32_t> rows = cost_rows(costs, g.BEM_NRO);
    for (std::size_t i = 0; st && i < g.custos.size(); ++i) {
      st = i < rows.size() ? costs.go(rows[i]) : costs.append_blank();
      if (st) st = write_line(costs, g.CPF, g.BEM_NRO, g.custos[i]);
    }
    for (std::size_t i = g.custos.size(); st && i < rows.size(); ++i) {
      st = costs.go(rows[i]);
      if (st) st = costs.delete_record();
    }
    if (st) st = costs.commit();
  }
  if (st) sales.go(recno);
  return st ? std::string() : st.message;
}

// Loads the sale of kind and bem with its cost lines in record order and leaves sales on its row.
// It returns the record number, or 0 with g untouched.
std::uint32_t read_sale(WorkArea& sales, WorkArea& costs, int kind, int bem, gain::Ganho& g) {
  const std::uint32_t recno = find_sale(sales, kind, bem);
  if (!recno) return 0;
  g = sale_from_row(sales);
  // cost_rows gives nothing when costs is not open, so the sale then comes back without cost
  // lines.
  for (std::uint32_t r : cost_rows(costs, bem)) {
    costs.go(r);
    g.custos.push_back(cost_from_row(costs));
  }
  sales.go(recno);
  return recno;
}

// The same over the fixed areas kGainSalesArea and kGainCostsArea of the working tables.
std::uint32_t read_sale(storage::Tables& t, int kind, int bem, gain::Ganho& g) {
  return read_sale(t.area(kGainSalesArea), t.area(kGainCostsArea), kind, bem, g);
}

std::string write_sale(storage::Tables& t, std::uint32_t recno, const gain::Ganho& g) {
  return write_sale(t.area(kGainSalesArea), t.area(kGainCostsArea), recno, g);
}

}  // namespace tx::entry
