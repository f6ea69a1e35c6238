/*
 * Fetches a spouse's figures into the declaration once field I9_4 is answered. BUSCA_CONJU accepts
 * only "S" or "N", then fetch looks up the spouse's register row by CPF, first in the remembered
 * folder and then in the register's other folders, and copies its values into the record.
 * FolderSpouseRegister reads and writes that row in the folder's IMP0914.DBF, opening the table
 * anew on every call and scanning it for the CPF. Any change to the spouse's row goes through
 * write, which locks the record, rereads it, applies the changes and commits before unlocking.
 */
#include "entry/forms/form_spouse.hpp"

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "entry/forms/form_run.hpp"
#include "platform/paths.hpp"
#include "storage/dbf_table.hpp"

namespace tx::entry {

namespace {

// Folders compare by their path, upper-cased, without the trailing "\".
std::string folder_key(std::string_view f) {
  // ALLTRIM comes before UPPER, then trailing separators are stripped in a loop, so "c:\dados\\"
  // and "C:\DADOS" give the same key; an empty or all-separator folder gives an empty key.
  std::string k = UPPER(ALLTRIM(f));
  while (!k.empty() && (k.back() == '\\' || k.back() == '/')) k.pop_back();
  return k;
}


// Scans from record 1 and skips deleted records, leaving the table on the first match; write
// relies on that position through recno(). Both sides are reduced to digits, so "123.456.789-09"
// matches a stored "12345678909".
bool seek(storage::DbfTable& t, const std::string& cpf) {
  const std::string want = digits_of(cpf);
  for (std::uint32_t n = 1; n <= t.record_count(); ++n) {
    if (!t.go(n) || t.deleted()) continue;
    if (digits_of(t.get_text("CPF")) == want) return true;
  }
  return false;
}

// The file name is appended to the folder as given, so the folder string must already end with a
// separator for the path to name a file inside it. A failed resolve or open gives false, and
// callers then treat the row as absent.
bool open_register(storage::DbfTable& t, const std::string& folder) {
  auto path = platform::resolve(folder + "IMP0914.DBF");
  return path && t.open(*path, storage::DbfTable::Mode::Shared).is_ok();
}

// The changes that take the mark off the spouse's row: the spouse-clearing values without I13_43,
// so the spouse's own I13_43 is not written, with I9_4 "N" placed first.
std::vector<Assign> cleared_mark() {
  std::vector<Assign> s = clear_spouse_values();
  std::erase_if(s, [](const Assign& a) { return a.field == "I13_43"; });
  s.insert(s.begin(), Assign{"I9_4", std::string("N")});
  return s;
}

// The fetch once I9_4 is a valid answer.
CheckResult fetch(FormInput& in) {
  DeclarationRecord& rec = in.rec;
  auto flag = [&](const char* f) { return ALLTRIM(rec.text(f)); };
  const std::string cpf = digits_of(rec.text("CPFCONJU"));
  // With no CPF, or with both flags "N", there is nothing to fetch: the spouse values are cleared
  // and I9_4 is forced to "N".
  if (cpf.empty() || (flag("I9_4") == "N" && flag("I9_5") == "N")) {
    clear_spouse(rec);
    rec.set_text("I9_4", "N");
    return {};
  }
  // I9_5 "S" keeps values typed by hand unless I9_4 is "S"; in that case I9_5 is reset and the
  // typed values are cleared before the fetch.
  if (flag("I9_5") == "S") {
    if (flag("I9_4") != "S") return {};  // the values typed by hand stay
    rec.set_text("I9_5", "N");
    clear_spouse(rec);
  }
  if (cpf == digits_of(rec.text("CPF")))
    return refusal({"O CPF do cônjuge não pode ser o do próprio contribuinte."_cp});

  // The spouse's register row: the folder remembered first, then the others.
  std::optional<SpouseRow> row;
  // Without a register no row is found, and the fetch is refused below.
  SpouseRegister* reg = in.ctx.spouses;
  if (reg) {
    std::string first = ALLTRIM(rec.text("DIRCONJU"));
    // An empty DIRCONJU makes the current declaration's folder the one tried first.
    if (first.empty()) first = in.ctx.folder;
    row = reg->find(first, cpf);
    if (row) row->folder = first;
    for (const std::string& f : reg->folders()) {
      if (row) break;
      // The first folder is skipped by key, so a spelling that differs only in case or in a
      // trailing separator is not searched twice.
      if (folder_key(f) == folder_key(first)) continue;
      row = reg->find(f, cpf);
      if (row) row->folder = f;
    }
  }
  if (!row) return refusal({"ATENÇÃO!CPF do conjuge não foi localizado nenhuma pasta."_cp});

  // Open on another terminal: its values are about to change; nothing of it
  // is read or written.
  const std::string held = ALLTRIM(row->NUSUAT);
  // An empty NUSUAT, or one equal to this terminal, lets the fetch go on.
  if (!held.empty() && held != ALLTRIM(in.ctx.terminal))
    return refusal({"A declaração do cônjuge está aberta no terminal "_cp + held + ".",
                   "Busque os valores quando ela for fechada."});

  std::string error;
  // Found in another folder: the spouse's row is given this declaration's folder and this record
  // the spouse's, so each side tries the other's folder first next time. A failed write refuses
  // with the register's text and changes nothing here.
  if (folder_key(row->folder) != folder_key(in.ctx.folder)) {
    if (!reg->write(row->folder, cpf, {{"DIRCONJU", in.ctx.folder}}, error)) return refusal({error});
    rec.set_text("DIRCONJU", row->folder);
  }
  rec.set_text("CONJPAD", row->USAPADRAO);
  rec.set_number("I9_3", row->SALDO);
  // The spouse's declaration is also marked to fetch, and only one of the couple may be. Declining
  // to clear it undoes the fetch on this side (I9_4 "N", I9_6 "S", spouse values cleared).
  // Accepting takes the mark off the spouse's row.
  if (ALLTRIM(row->I9_4) == "S") {
    const bool clear_other = in.ctx.ask_yes({"Na declaração do conjugue já está  marcada para buscar"_cp,
                                             "essas informações. Somente na declaração daquele que "_cp,
                                             "estiver declarado os bens em comum pode estar marcado"_cp,
                                             "Deseja que o programa retire a marca da outra declaração?"_cp});
    if (!clear_other) {
      rec.set_text("I9_5", "N");
      clear_spouse(rec);
      rec.set_text("I9_4", "N");
      rec.set_text("I9_6", "S");
      return {};
    }
    if (!reg->write(row->folder, cpf, cleared_mark(), error)) return refusal({error});
  }
  CheckResult r;
  // When the spouse has no form type, CONJPAD and I9_3 stay as already set and the spouse values
  // are cleared. The result is returned as built by default, with only its message filled in.
  if (ALLTRIM(row->USAPADRAO).empty()) {
    r.message = {"A declaração do conjuge não foi feita ou ainda "_cp,
                 "não foi definido o tipo do formulário. Verique!"_cp};
    clear_spouse(rec);
    return r;
  }
  rec.set_number("I13_4C", row->I13_35);
  rec.set_number("I13_1C", row->I13_20);
  rec.set_number("I13_2C", row->I13_44);
  rec.set_number("I13_3C", row->I13_45);
  rec.set_number("I13_5C", row->EXGSUSP);
  // The total is I13_20 + I13_44 + I13_45 + EXGSUSP − I13_35; for example 1000 + 200 + 50 + 0 −
  // 300 = 950, stored in both I9_2 and I13_43.
  const Decimal total = row->I13_20 + row->I13_44 + row->I13_45 + row->EXGSUSP - row->I13_35;
  rec.set_number("I9_2", total);
  rec.set_number("I13_43", total);
  return r;
}

}  // namespace

// The table is opened shared and scanned on every call. The text fields are trimmed and the
// numbers are read as stored.
std::optional<SpouseRow> FolderSpouseRegister::find(const std::string& folder, const std::string& cpf) {
  storage::DbfTable t;
  if (!open_register(t, folder) || !seek(t, cpf)) return std::nullopt;
  SpouseRow r;
  r.folder = folder;
  r.NUSUAT = TRIM(std::string(t.get_text("NUSUAT")));
  r.I9_4 = TRIM(std::string(t.get_text("I9_4")));
  r.USAPADRAO = TRIM(std::string(t.get_text("USAPADRAO")));
  r.SALDO = t.get_number("SALDO");
  r.I13_35 = t.get_number("I13_35");
  r.I13_20 = t.get_number("I13_20");
  r.I13_44 = t.get_number("I13_44");
  r.I13_45 = t.get_number("I13_45");
  r.EXGSUSP = t.get_number("EXGSUSP");
  return r;
}

// The row is opened and sought again rather than reused from a find, then locked; the reread after
// the lock picks up anything another terminal wrote before it. Changes apply in order and the
// first failure stops the rest. Commit and flush run only when everything succeeded, and the lock
// is released on every path past it.
bool FolderSpouseRegister::write(const std::string& folder, const std::string& cpf,
                                 const std::vector<Assign>& changes, std::string& error) {
  storage::DbfTable t;
  if (!open_register(t, folder) || !seek(t, cpf)) {
    error = "O cadastro do cônjuge não pôde ser aberto."_cp;
    return false;
  }
  const std::uint32_t n = t.recno();
  if (!t.lock_record(n).is_ok()) {
    error = "O cadastro do cônjuge está em uso em outro terminal. Tente de novo."_cp;
    return false;
  }
  storage::DbfStatus st = t.reread();
  for (const Assign& a : changes) {
    if (!st.is_ok()) break;
    // Each Assign holds a string, a Decimal or a Date, and the matching setter is used for it.
    if (const auto* s = std::get_if<std::string>(&a.value)) st = t.set_text(a.field, *s);
    else if (const auto* d = std::get_if<Decimal>(&a.value)) st = t.set_number(a.field, *d);
    else if (const auto* dt = std::get_if<Date>(&a.value)) st = t.set_date(a.field, *dt);
  }
  if (st.is_ok()) st = t.commit();
  if (st.is_ok()) st = t.flush();
  t.unlock_record(n);
  if (!st.is_ok()) error = st.message;
  return st.is_ok();
}

CheckResult BUSCA_CONJU(FormInput& in) {
  const std::string v = ALLTRIM(in.rec.text("I9_4"));
  if (v != "S" && v != "N")
    return refusal({"Digite (S)im ou N)ão caso deseje transportar automáticamente os"_cp,
                   "valores da declaração do conjuge. Lembre-se que só deve ser "_cp,
                   "respondido com S(sim) na declaração do conjuge contiver bens em comum."_cp});
  CheckResult r = fetch(in);
  // After a successful fetch, I9_6 becomes "S" while either flag is still "S"; a fetch that
  // cleared both leaves I9_6 as fetch set it.
  if (r.ok && (ALLTRIM(in.rec.text("I9_4")) == "S" || ALLTRIM(in.rec.text("I9_5")) == "S"))
    in.rec.set_text("I9_6", "S");
  return r;
}

}  // namespace tx::entry
