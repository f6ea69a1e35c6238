// Page 7: the variable-income statement.
#include "print/rvar_statement.hpp"

#include <cstdio>

#include "base/helpers.hpp"
#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "print/rvar_statement_layout.hpp"

namespace tx::print {

using namespace rvar_layout;

namespace {

// Only sales records with this TIPO_BEM are variable income.
constexpr int kRvarKind = 4;
// Work areas of the sales and the dependants working copies.
constexpr int kSales = 27, kDependants = 23;

std::string month_caps(int m) { return UPPER(ALLTRIM(TRAZ_MES(m))); }

// Only columns 0 and 1 are looked at, so a month with values in the funds column alone counts as
// empty for the common statement.
bool any_value(const std::array<std::array<Decimal, 3>, 29>& month) {
  for (const auto& row : month)
    if (!row[0].is_zero() || !row[1].is_zero()) return true;
  return false;
}

}  // namespace

RvarStatement::RvarStatement(PrintSink& sink, entry::DeclarationRecord& rec, storage::Tables& tables)
    : sink_(sink), w_(sink), report_(sink, rec, tables, {}) {
  // Rows that do not qualify are dropped here, so person() only scans variable-income records.
  for (Row& r : rows(tables, kSales))
    if (r.integer("TIPO_BEM") == kRvarKind) records_.push_back(std::move(r));
  dependants_ = rows(tables, kDependants);
}

RvarStatement::Person RvarStatement::person(const std::string& cpf, std::string caption) const {
  Person p;
  p.caption = std::move(caption);
  for (const Row& r : records_) {
    if (ALLTRIM(r.text("CPF_DEPE")) != cpf) continue;
    const std::string col = r.trimmed("DAY_TRADE");
    const int row = r.integer("RVAR_NRO");
    // DAY_TRADE "1", "2" and "3" map to columns 0, 1 and 2; any other value, or RVAR_NRO outside 1
    // to 28, skips the record.
    const int c = col == "1" ? 0 : col == "2" ? 1 : col == "3" ? 2 : -1;
    if (c < 0 || row < 1 || row > 28) continue;
    (c == 2 ? p.funds : p.common) = true;
    for (int m = 1; m <= 12; ++m) {
      char field[12];
      std::snprintf(field, sizeof field, "REC_MES%02d", m);
      // A row is one record; should a row come twice, its months add up.
      p.values[static_cast<std::size_t>(m - 1)][static_cast<std::size_t>(row)][static_cast<std::size_t>(c)] +=
          r.number(field);
    }
  }
  return p;
}

bool RvarStatement::print() {
  // The titular comes first, with a blank CPF that matches records whose CPF_DEPE is blank.
  std::vector<Person> people{person("", " do Titular")};
  for (const Row& d : dependants_) {
    const std::string cpf = ALLTRIM(d.text("CPFDEPEN"));
    // Dependants without a CPF or with a code of 98 and above get no statement.
    if (cpf.empty() || d.integer("CODIDEPEN") >= 98) continue;
    people.push_back(person(cpf, " do Dependente CPF " + TRANSFORM_TEXT(cpf, "@R 999.999.999-99")));
  }
  bool any = false;
  for (const Person& p : people) {
    if (p.common) common_statement(p);
    if (p.funds) funds_statement(p);
    any = any || p.common || p.funds;
  }
  return any;
}

void RvarStatement::header() {
  sink_.end_sheet();
  report_.CABEC_PAG(0);
}

void RvarStatement::common_statement(const Person& p) {
  for (int m = 1; m <= 12; ++m) {
    const auto& month = p.values[static_cast<std::size_t>(m - 1)];
    const bool values = any_value(month);
    // A new sheet comes for January, for any month with values, or when passes(3) holds for the
    // three lines of an empty month.
    if (values || m == 1 || sink_.passes(3)) {
      header();
      w_.line(kTitle);
    }
    w_.line("GANHOS LIQUIDOS OU PERDAS EM " + month_caps(m) + p.caption);
    if (!values) {
      w_.line("Sem informacoes");
      w_.div1();
      continue;
    }
    w_.div1();
    w_.line(kColumns);
    auto cell = [&](int col, Decimal v) {
      if (!v.is_zero()) w_.put(col, v, kMoney);
    };
    // Rows 1 to 17 print both columns, leaving a zero cell blank; kRows is zero-based, so row r's
    // caption is kRows[r - 1].
    for (int r = 1; r <= 17; ++r) {
      w_.put(0, kRows[r - 1]);
      cell(kCommonCol, month[static_cast<std::size_t>(r)][0]);
      cell(kDayTradeCol, month[static_cast<std::size_t>(r)][1]);
      w_.next();
    }
    w_.put(0, kRows[17]);
    w_.put(53, "15%");
    w_.put(75, "20%");
    w_.next();
    w_.put(0, kRows[18]);
    cell(kCommonCol, month[18][0]);
    cell(kDayTradeCol, month[19][1]);
    w_.next();
    w_.div1();
    w_.put(20, "CONSOLIDACAO DO MES");
    w_.next();
    // The consolidation rows 20 to 28 print column 0 alone.
    for (int r = 20; r <= 28; ++r) {
      w_.put(kConsolidationCaption, kRows[r - 1]);
      cell(kConsolidationValue, month[static_cast<std::size_t>(r)][0]);
      w_.next();
    }
    w_.div1();
  }
}

void RvarStatement::funds_statement(const Person& p) {
  header();
  w_.line(kFundTitle);
  w_.line(p.caption);
  w_.div1();
  // Months go in pairs (1-2, 3-4 up to 11-12), each a block of eight lines with its divider, so
  // passes(8) decides whether the pair starts a new sheet.
  for (int m = 1; m <= 11; m += 2) {
    if (sink_.passes(8)) header();
    w_.put(7, "MES");
    w_.put(kFundMonthFirst, month_caps(m));
    w_.put(kFundMonthSecond, month_caps(m + 1));
    w_.next();
    for (int r = 1; r <= 6; ++r) {
      w_.put(0, kFundRows[r - 1]);
      // m is one-based, so index m - 1 is the first month of the pair and index m the second, e.g.
      // m 3 reads indices 2 and 3, March and April.
      const Decimal a = p.values[static_cast<std::size_t>(m - 1)][static_cast<std::size_t>(r)][2];
      const Decimal b = p.values[static_cast<std::size_t>(m)][static_cast<std::size_t>(r)][2];
      if (!a.is_zero()) w_.put(kFundFirst, a, kMoney);
      if (!b.is_zero()) w_.put(kFundSecond, b, kMoney);
      w_.next();
    }
    w_.div1();
  }
}

}  // namespace tx::print
