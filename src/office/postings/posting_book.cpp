/*
 * Reads and rewrites one taxpayer's rows of table 13. Both calls go through Opened, which opens
 * the table only when it is not in use. write_postings also holds the table's file lock while it
 * matches the taxpayer's existing rows to the new list, position by position.
 */
#include "office/postings/posting_book.hpp"

#include "base/codepage.hpp"
#include "base/xbase.hpp"

namespace tx::office::postings {

namespace {

using storage::DbfStatus;
using storage::WorkArea;

int whole(const WorkArea& wa, const char* f) { return static_cast<int>(wa.get_number(f).to_long()); }

// Table 13 in its own work area for the time of one call.
struct Opened {
  storage::Tables& t;
  bool opened = false;
  bool ok = false;
  explicit Opened(storage::Tables& tables) : t(tables) {
    WorkArea& wa = t.area(kPostingsTable);
    opened = !wa.used();
    // ok stays true when the table was already in use, and only a table this object opened is
    // closed.
    ok = !opened || t.ABERTURA(kPostingsTable);
  }
  ~Opened() {
    if (opened && ok) t.area(kPostingsTable).close();
  }
  WorkArea& wa() { return t.area(kPostingsTable); }
};

// Each write runs only while the previous one succeeded, so the status of the first failure is
// returned.
DbfStatus write_row(WorkArea& wa, const Posting& p) {
  DbfStatus st = wa.replace_text("CPF", p.CPF);
  if (st) st = wa.replace_text("CDCONTA", p.CDCONTA);
  if (st) st = wa.replace_text("DESCONTA", p.DESCONTA);
  if (st) st = wa.replace_number("VALODESP", p.VALODESP);
  if (st) st = wa.replace_number("NROITEM", Decimal(p.NROITEM));
  if (st) st = wa.replace_text("NROCGCCPF", p.NROCGCCPF);
  if (st) st = wa.replace_logical("LANCADO", p.LANCADO);
  if (st) st = wa.replace_number("MESINI", Decimal(p.MESINI));
  if (st) st = wa.replace_number("MESFIM", Decimal(p.MESFIM));
  if (st) st = wa.replace_text("CPFDEPEN", p.CPFDEPEN);
  return st;
}

}  // namespace

bool read_postings(storage::Tables& tables, const std::string& cpf, std::vector<Posting>& out, std::string& error) {
  out.clear();
  Opened o(tables);
  if (!o.ok) {
    error = tables.last_error();
    return false;
  }
  WorkArea& wa = o.wa();
  // Rows are visited by record number, from 1 to the count taken at the start; a failed go or end
  // of file ends the walk.
  for (std::uint32_t r = 1, n = wa.reccount(); r <= n; ++r) {
    if (!wa.go(r) || wa.eof()) break;
    // The stored CPF is trimmed and compared exactly with cpf, so cpf must be given without
    // trailing blanks.
    if (wa.deleted() || TRIM(std::string(wa.get_text("CPF"))) != cpf) continue;
    Posting p;
    p.CPF = cpf;
    p.CDCONTA = TRIM(std::string(wa.get_text("CDCONTA")));
    p.DESCONTA = TRIM(std::string(wa.get_text("DESCONTA")));
    p.VALODESP = wa.get_number("VALODESP");
    p.NROITEM = whole(wa, "NROITEM");
    p.NROCGCCPF = TRIM(std::string(wa.get_text("NROCGCCPF")));
    p.LANCADO = wa.get_logical("LANCADO");
    p.MESINI = whole(wa, "MESINI");
    p.MESFIM = whole(wa, "MESFIM");
    p.CPFDEPEN = TRIM(std::string(wa.get_text("CPFDEPEN")));
    out.push_back(std::move(p));
  }
  return true;
}

std::string write_postings(storage::Tables& tables, const std::string& cpf, const std::vector<Posting>& list) {
  Opened o(tables);
  if (!o.ok) return tables.last_error();
  WorkArea& wa = o.wa();
  const int selected = tables.selected();
  // The table is selected only to take the lock, and the old selection comes back at once; the
  // rest works through the work area directly.
  tables.SELECT(kPostingsTable);
  const bool locked = tables.FIL_LOCK(10);
  tables.SELECT(selected);
  if (!locked) return "A tabela de lançamentos está em uso em outro terminal"_cp.str();
  std::vector<std::uint32_t> mine;
  for (std::uint32_t r = 1, n = wa.reccount(); r <= n; ++r) {
    if (!wa.go(r) || wa.eof()) break;
    // Deleted rows with this CPF are kept too, so they are recalled and reused before any row is
    // appended.
    if (TRIM(std::string(wa.get_text("CPF"))) == cpf) mine.push_back(r);
  }
  DbfStatus st;
  // Example: three existing rows and a list of five overwrite the three and append two; a list of
  // one overwrites the first row and deletes the other two. Any failure stops the remaining steps
  // and skips the commit.
  for (std::size_t i = 0; st && i < list.size(); ++i) {
    if (i < mine.size()) {
      st = wa.go(mine[i]);
      if (st && wa.deleted()) st = wa.recall();
    } else {
      st = wa.append_blank();
    }
    Posting p = list[i];
    p.CPF = cpf;
    if (st) st = write_row(wa, p);
  }
  for (std::size_t i = list.size(); st && i < mine.size(); ++i) {
    st = wa.go(mine[i]);
    if (st && !wa.deleted()) st = wa.delete_record();
  }
  if (st) st = wa.commit();
  wa.unlock();
  return st ? std::string() : st.message;
}

}  // namespace tx::office::postings
