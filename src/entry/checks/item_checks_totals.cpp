/*
 * Folds item lists back into the values the declaration's screens show. FCALPOUPA totals the
 * investment rows into six screen values and three joined description texts; its WorkArea overload
 * first collects the non-deleted rows, then writes the record only when the totals were accepted.
 * BUSCA_DESP groups asset lines into assets and derives a monthly maintenance expense for each.
 * MARCA_NEG flags the months whose expenses exceed their receipts. The functions share no state
 * and work only on what is passed in.
 */
#include "entry/checks/item_checks_totals.hpp"

#include "base/codepage.hpp"

namespace tx::entry {

namespace {

std::string trimmed(const std::string& s) {
  // An all-blank or empty text gives an empty string; only spaces are stripped, not tabs.
  auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string padded(std::string s) {
  // Longer texts are cut at 60 characters, shorter ones filled with spaces.
  s.resize(60, ' ');
  return s;
}

}  // namespace

bool FCALPOUPA(const std::vector<InvestmentRow>& rows, SavingsValues& values, int mode,
               const std::function<bool(const std::string&)>& confirm) {
  InvestmentRow total;
  std::string other_exempt, other_taxed, other_dependants;
  // Joins non-blank descriptions with a bare comma: rows A and B give "A,B".
  auto join = [](std::string& to, const std::string& description) {
    const std::string d = trimmed(description);
    if (d.empty()) return;
    if (!to.empty()) to += ",";
    to += d;
  };
  for (const InvestmentRow& r : rows) {
    total.POUPANCA += r.POUPANCA;
    total.APLICACAO += r.APLICACAO;
    total.PREJU += r.PREJU;
    total.OUTNT += r.OUTNT;
    total.OUTTR += r.OUTTR;
    total.OUTDP += r.OUTDP;
    // A row's description joins an "other" text only when that row has a nonzero amount in the
    // matching column, so one row may feed several texts.
    if (r.OUTNT != Decimal(0)) join(other_exempt, r.description);
    if (r.OUTTR != Decimal(0)) join(other_taxed, r.description);
    if (r.OUTDP != Decimal(0)) join(other_dependants, r.description);
  }
  // Each pair binds a screen value by reference to its list total, so the assignment below writes
  // straight into `values`.
  struct Pair {
    Decimal& screen;
    Decimal list;
    std::string question;
  };
  Pair pairs[] = {
      {values.I3_08, total.POUPANCA, "Já existe valor lançado na Poupança! Zera o valor?"_cp.str()},
      {values.I4_04, total.APLICACAO, "Já existe valor lançado na Aplicação! Zera o valor?"_cp.str()},
      {values.PREJVEN1, total.PREJU, "Já existe valor lançado no Prejuizo! Zera o valor?"_cp.str()},
      {values.I3_24, total.OUTNT, "Já existe valor lançado em Outros não Tributado! Zera o valor?"_cp.str()},
      {values.I4_05, total.OUTTR, "Já existe valor lançado Outros Tributado! Zera o valor?"_cp.str()},
      {values.I4_09, total.OUTDP, "Já existe valor lançado em Outros Tributado do Dependente! Zera o valor?"_cp.str()},
  };
  // In mode 0 each screen value above zero whose list total is zero is put to `confirm`, and the
  // first "no" returns before anything is assigned. With no `confirm`, or in any other mode,
  // nothing is asked.
  if (mode == 0)
    for (const Pair& p : pairs)
      if (p.screen > Decimal(0) && p.list == Decimal(0) && confirm && !confirm(p.question))
        return false;
  // All six are replaced by the list totals, zero totals included.
  for (Pair& p : pairs) p.screen = p.list;
  values.I3_OUTI = padded(other_exempt);
  values.I4_05D = padded(other_taxed);
  values.I4_09D = padded(other_dependants);
  return true;
}

bool FCALPOUPA(storage::WorkArea& investments, DeclarationRecord& rec, int mode,
               const std::function<bool(const std::string&)>& confirm) {
  if (!investments.used()) return false;
  std::vector<InvestmentRow> rows;
  // The current record is restored after the scan; recno 0 skips the restore.
  const std::uint32_t at = investments.recno();
  // The scan stops at end of file or on the first failing move, and deleted rows are left out.
  for (storage::DbfStatus st = investments.go_top(); st && !investments.eof(); st = investments.skip()) {
    if (investments.deleted()) continue;
    rows.push_back({investments.get_number("POUPANCA"), investments.get_number("APLICACAO"),
                    investments.get_number("PREJU"), investments.get_number("OUTNT"),
                    investments.get_number("OUTTR"), investments.get_number("OUTDP"),
                    std::string(investments.get_text("DESCRICAO"))});
  }
  if (at) investments.go(at);
  SavingsValues v{rec.number("I3_08"), rec.number("I4_04"), rec.number("PREJVEN1"), rec.number("I3_24"),
                  rec.number("I4_05"), rec.number("I4_09"), {}, {}, {}};
  // A refusal returns here, before any field of the record is written.
  if (!FCALPOUPA(rows, v, mode, confirm)) return false;
  const std::pair<const char*, const Decimal&> numbers[] = {{"I3_08", v.I3_08}, {"I4_04", v.I4_04},
                                                           {"PREJVEN1", v.PREJVEN1}, {"I3_24", v.I3_24},
                                                           {"I4_05", v.I4_05}, {"I4_09", v.I4_09}};
  for (const auto& [name, value] : numbers) rec.set_number(name, value);
  rec.set_text("I3_OUTI", v.I3_OUTI);
  rec.set_text("I4_05D", v.I4_05D);
  rec.set_text("I4_09D", v.I4_09D);
  return true;
}

std::vector<ExpenseRow> BUSCA_DESP(const std::vector<AssetLine>& assets,
                                   const std::function<std::string(int)>& expense_description) {
  std::vector<ExpenseRow> out;
  std::size_t i = 0;
  while (i < assets.size()) {
    if (assets[i].item == 0) {  // a continuation with no asset before it
      ++i;
      continue;
    }
    // A group is the row with an item number plus the rows after it whose item is 0 or the same.
    // The value is the group's first nonzero current value; the code is the last nonzero code up
    // to and including that row.
    const AssetLine& first = assets[i];
    int code = 0;
    Decimal value(0);
    bool valued = false;
    std::size_t j = i;
    for (; j < assets.size() && (j == i || assets[j].item == 0 || assets[j].item == first.item); ++j) {
      if (valued) continue;
      if (assets[j].code != 0) code = assets[j].code;
      if (assets[j].current != Decimal(0)) {
        value = assets[j].current;
        valued = true;
      }
    }
    i = j;
    // A tenth of the year-end value spread over twelve months: 120000 gives 120000 / 12 * 0.10 =
    // 1000.00.
    const Decimal expense = (value / Decimal(12) * Decimal::val("0.10")).round(2);
    const std::string description = expense_description ? trimmed(expense_description(code)) : std::string();
    // No row when the code has no expense description or the expense rounds to zero; without a
    // description function no asset adds one.
    if (description.empty() || expense == Decimal(0)) continue;
    out.push_back({code, first.description.substr(0, 25), description, expense});
  }
  return out;
}

NegativeMonths MARCA_NEG(const std::vector<Decimal>& receipts, const std::vector<Decimal>& expenses) {
  NegativeMonths n;
  bool any = false;
  // One mark per expense month: a missing receipt counts as zero, extra receipts are ignored, and
  // only expenses strictly above receipts are marked.
  for (std::size_t m = 0; m < expenses.size(); ++m) {
    const Decimal r = m < receipts.size() ? receipts[m] : Decimal(0);
    n.marked.push_back(expenses[m] > r);
    any = any || n.marked.back();
  }
  if (any) n.header = "* indica despesa maior que receita";
  return n;
}

}  // namespace tx::entry
