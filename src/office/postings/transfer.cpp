/*
 * Writes a taxpayer's pending postings into the open declaration. LANCAVAL first refuses on a
 * store error, a missing taxpayer or a declaration held by a terminal. It then loads the
 * declaration and passes each pending posting that passes the check to Writer. Writer uses
 * destination_of on the account to pick one of five targets: income rows, carnê-leão rows,
 * dependant rows, declaration record fields or payment rows. Refusals become notes. When anything
 * was written, the declaration is recomputed and saved. Any failure from loading on, or having
 * nothing written, discards the working declaration. Postings are marked LANCADO only after a
 * successful save.
 */
#include "office/postings/transfer.hpp"

#include <algorithm>
#include <cstdio>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "entry/tax_bridge/tax_bridge.hpp"
#include "office/postings/destinations.hpp"

namespace tx::office::postings {

namespace {

using storage::DbfStatus;
using storage::WorkArea;

// Work area numbers in the store's tables. kIncome holds the company, carnê-leão and dependant
// rows; kPayments holds the payment rows.
constexpr int kIncome = 22, kPayments = 26;

// Builds the prefix followed by a two-digit month, e.g. ("I1_4", 3) gives "I1_403".
std::string month_field(const char* prefix, int m) {
  char b[12];
  std::snprintf(b, sizeof b, "%s%02d", prefix, m);
  return b;
}

// Comparison key that ignores case and surrounding blanks.
std::string same(std::string_view s) { return UPPER(ALLTRIM(std::string(s))); }

// Keeps only the digits, e.g. "123.456.789-09" gives "12345678909", so punctuated and plain
// numbers compare equal.
std::string digits(std::string_view s) {
  std::string d;
  for (char c : s)
    if (c >= '0' && c <= '9') d += c;
  return d;
}

// The first live row of the area for which `match` holds; 0 when none.
std::uint32_t find_row(WorkArea& wa, const std::function<bool(const WorkArea&)>& match) {
  for (std::uint32_t r = 1, n = wa.reccount(); r <= n; ++r) {
    if (!wa.go(r) || wa.eof()) break;
    if (!wa.deleted() && match(wa)) return r;
  }
  return 0;
}

// One posting written into the declaration; "" when written, else why not.
class Writer {
 public:
  Writer(entry::OpenDeclaration& d, storage::Tables& t, const TransferContext& ctx) : d_(d), t_(t), ctx_(ctx) {}

  std::string write(const Account& a, const Posting& p) {
    // The target depends on the account's page and line, and on whether it takes both CPF and
    // CNPJ.
    const Destination dest = destination_of(a.PAGINA, a.LINHA, a.TEMCPF && a.TEMCGC);
    // Kept for the messages built in record().
    code_ = a.CDCONTA;
    switch (dest.target) {
      case Target::CompanyLine: return company(a, dest, p);
      case Target::CarneLeaoItem: return carne_leao(a, dest, p);
      case Target::RecordField: return record(dest, p);
      case Target::DependantLine: return dependant(dest, p);
      case Target::Payment: return payment(a, p);
      default: return "A conta "_cp.str() + a.CDCONTA + " não tem destino na declaração"_cp.str();
    }
  }

 private:
  // Numbers are stored in the form the identifier rules punctuate them. That way find_row's
  // comparisons meet stored and typed numbers in the same form.
  std::string punctuated(const std::string& n) const {
    return ctx_.ids.punctuate ? ctx_.ids.punctuate(n) : ALLTRIM(n);
  }
  // DbfStatus converts to true on success. The result is an empty string then, otherwise the
  // status message.
  std::string failed(DbfStatus st) const { return st ? std::string() : st.message; }

  // Every new row is tagged with the declaration's CPF. Callers chain each later step on st, so
  // the first failing step's message is the one returned.
  DbfStatus new_row(WorkArea& wa) {
    DbfStatus st = wa.append_blank();
    if (st) st = wa.replace_text("CPF", d_.cpf);
    return st;
  }

  std::string company(const Account& a, const Destination& dest, const Posting& p) {
    WorkArea& wa = t_.area(kIncome);
    const std::string number = punctuated(p.NROCGCCPF);
    // A company row is found by its kind and the payer's number.
    const std::uint32_t r = find_row(wa, [&](const WorkArea& w) {
      return same(w.get_text("I1_1")) == dest.kind && same(w.get_text("I1_3")) == same(number);
    });
    DbfStatus st;
    if (r == 0) {
      // Without a matching row, only a destination that allows it may create one.
      if (!dest.may_create)
        return "O Lançamento código "_cp.str() + a.CDCONTA + " precisa ter Fonte Pagadora c/ mesmo CNPJ";
      st = new_row(wa);
      if (st) st = wa.replace_text("I1_1", dest.kind);
      if (st) st = wa.replace_text("I1_3", number);
      if (st) st = wa.replace_text("I1_11", dest.kind == "J" ? "S" : "N");
    } else {
      st = wa.go(r);
    }
    if (st && a.LINHA == 4 && !ALLTRIM(p.DESCONTA).empty()) st = wa.replace_text("I1_2", p.DESCONTA);
    if (st && dest.kind == "D") st = wa.replace_text("I1_8", digits(p.CPFDEPEN));
    // A second posting of the same line adds to the first.
    if (st) st = wa.replace_number(dest.field, wa.get_number(dest.field) + p.VALODESP);
    if (st) st = wa.commit();
    return failed(st);
  }

  std::string carne_leao(const Account& a, const Destination& dest, const Posting& p) {
    WorkArea& wa = t_.area(kIncome);
    // The destination's fixed name wins over the posting's description.
    const std::string name = dest.fixed_name.empty() ? p.DESCONTA : dest.fixed_name;
    std::string person = digits(p.CPFDEPEN);
    // The person is the dependant's CPF. For accounts taking only a CPF, the typed number is used
    // as a fallback.
    if (person.empty() && a.TEMCPF && !a.TEMCGC) person = digits(p.NROCGCCPF);
    const std::uint32_t r = find_row(wa, [&](const WorkArea& w) {
      return same(w.get_text("I1_1")) == dest.kind && same(w.get_text("I1_2")) == same(name) &&
             digits(w.get_text("I1_8")) == person;
    });
    // Months are clamped so that first is at least 1 and last stays between first and 12. MESINI 3
    // with MESFIM 15 gives 3..12; MESINI 5 with MESFIM 2 gives 5..5; 0 and 0 give month 1 only.
    const int first = std::max(1, p.MESINI);
    const int last = p.MESFIM < first ? first : std::min(p.MESFIM, 12);
    DbfStatus st;
    if (r == 0) {
      st = new_row(wa);
      if (st) st = wa.replace_text("I1_1", dest.kind);
      if (st) st = wa.replace_text("I1_2", name);
      if (st) st = wa.replace_text("I1_11", a.TEMCPF && !person.empty() ? "N" : "S");
      if (st && !person.empty()) st = wa.replace_text("I1_8", person);
      // The cash books print rows by date: the row carries the posting's.
      if (st) st = wa.replace_date("DT_LC", Date::ymd(2013, first, 1));
    } else {
      st = wa.go(r);
    }
    // Months in range are replaced, not added, and the total is summed over all twelve, so months
    // set by earlier postings stay counted. Example: January to March hold 100 each and a posting
    // of 50 covers March to April. The months become 100, 100, 50, 50 and the total is 300.
    for (int m = first; st && m <= last; ++m) st = wa.replace_number(month_field("I1_4", m), p.VALODESP);
    Decimal total;
    for (int m = 1; m <= 12; ++m) total += wa.get_number(month_field("I1_4", m));
    if (st) st = wa.replace_number("I1_4", total);
    if (st) st = wa.commit();
    return failed(st);
  }

  std::string record(const Destination& dest, const Posting& p) {
    entry::DeclarationRecord& rec = d_.rec;
    // A field the record does not have is refused with the account code.
    if (!rec.is_field(dest.field))
      return "A conta "_cp.str() + code_ + " não tem destino na declaração"_cp.str();
    // With a description field, both text and value are replaced and no question is asked.
    if (!dest.description.empty()) {
      rec.set_text(dest.description, p.DESCONTA);
      rec.set_number(dest.field, p.VALODESP);
      return {};
    }
    // The operator is asked only when the field already holds a value and a question is provided.
    // If it holds 200 and the posting is 50, "add" gives 250; any other outcome gives 50.
    const Decimal held = rec.number(dest.field);
    const bool add = !held.is_zero() && ctx_.ask_add &&
                     ctx_.ask_add({"No código "_cp.str() + code_ + " já existe valor lançado nesse mês."_cp.str(),
                                   "Soma ao valor existente ?                "});
    rec.set_number(dest.field, add ? held + p.VALODESP : p.VALODESP);
    return {};
  }

  std::string dependant(const Destination& dest, const Posting& p) {
    WorkArea& wa = t_.area(kIncome);
    const std::string person = digits(p.CPFDEPEN);
    const std::uint32_t r =
        find_row(wa, [&](const WorkArea& w) { return !person.empty() && digits(w.get_text("I1_8")) == person; });
    // New rows get the person and I1_11 "N". The value is then added to what the field holds.
    DbfStatus st = r ? wa.go(r) : new_row(wa);
    if (st && !r) st = wa.replace_text("I1_8", person);
    if (st && !r) st = wa.replace_text("I1_11", "N");
    if (st) st = wa.replace_number(dest.field, wa.get_number(dest.field) + p.VALODESP);
    if (st) st = wa.commit();
    return failed(st);
  }

  std::string payment(const Account& a, const Posting& p) {
    WorkArea& wa = t_.area(kPayments);
    const std::string number = punctuated(p.NROCGCCPF);
    // A payment row is matched by the payer's number together with the account line stored in
    // I6_3.
    const std::uint32_t r = find_row(wa, [&](const WorkArea& w) {
      return same(w.get_text("I6_2")) == same(number) && w.get_number("I6_3").to_long() == a.LINHA;
    });
    DbfStatus st = r ? wa.go(r) : new_row(wa);
    if (st) st = wa.replace_text("I6_1", p.DESCONTA);
    if (st) st = wa.replace_text("I6_2", number);
    if (st) st = wa.replace_number("I6_3", Decimal(a.LINHA));
    // MESINI 0 puts the value straight into I6_4, replacing it. Otherwise the months from MESINI
    // to a clamped MESFIM are replaced and I6_4 becomes their twelve-month sum.
    if (st && p.MESINI == 0) {
      st = wa.replace_number("I6_4", p.VALODESP);
    } else if (st) {
      const int last = p.MESFIM < p.MESINI ? p.MESINI : std::min(p.MESFIM, 12);
      for (int m = p.MESINI; st && m <= last; ++m) st = wa.replace_number(month_field("I6_4", m), p.VALODESP);
      Decimal total;
      for (int m = 1; m <= 12; ++m) total += wa.get_number(month_field("I6_4", m));
      if (st) st = wa.replace_number("I6_4", total);
    }
    if (st) st = wa.commit();
    return failed(st);
  }

  entry::OpenDeclaration& d_;
  storage::Tables& t_;
  const TransferContext& ctx_;
  std::string code_;
};

// A refusal has ok false, zero counts and no notes.
TransferResult refusal(std::string message) {
  TransferResult r;
  r.message = std::move(message);
  return r;
}

}  // namespace

TransferResult LANCAVAL(entry::DeclarationStore& store, const Chart& chart, std::vector<Posting>& postings,
                        const std::string& cpf, const TransferContext& ctx) {
  const entry::MasterInfo info = store.find(cpf);
  if (!info.error.empty()) return refusal(info.error);
  if (!info.found) return refusal("Contribuinte não encontrado na pasta"_cp.str());
  if (!info.NUSUAT.empty()) return refusal("A declaração está aberta no terminal "_cp.str() + info.NUSUAT + ".");
  bool pending = false;
  // Without any posting lacking LANCADO, an ok result with zero counts returns before the
  // declaration is loaded.
  for (const Posting& p : postings) pending = pending || !p.LANCADO;
  TransferResult result;
  result.ok = true;
  if (!pending) return result;

  entry::OpenDeclaration d;
  d.cpf = cpf;
  // When loading fails, the working copies are closed before refusing.
  if (entry::StoreResult r = store.INIC_VAR(d, entry::Source::Existing, true); !r) {
    store.close_working();
    return refusal(r.message);
  }
  Writer writer(d, store.tables(), ctx);
  std::vector<std::size_t> written;
  for (std::size_t i = 0; i < postings.size(); ++i) {
    const Posting& p = postings[i];
    if (p.LANCADO) continue;
    // Each posting is checked against the chart as it is now. A failed check or a failed write
    // counts as kept, with the note "Conta <code>: <reason>".
    PostingCheck c = check_posting(chart, p, ctx.ids);
    std::string why = c.ok ? writer.write(*c.account, p) : c.message;
    if (!why.empty()) {
      ++result.kept;
      result.notes.push_back("Conta "_cp.str() + p.CDCONTA + ": " + why);
      continue;
    }
    written.push_back(i);
  }
  // With nothing written, the declaration is discarded and the result is still ok, carrying the
  // notes.
  if (written.empty()) {
    store.discard(d);
    return result;
  }
  std::string erro;
  // Only a false result that also carries a message refuses; a false result with an empty erro
  // goes on to the save.
  if (!entry::RECALCULA(d.rec, store.tables(), ctx.today, ctx.selic, erro) && !erro.empty()) {
    store.discard(d);
    return refusal(erro);
  }
  if (entry::StoreResult r = store.SALVATUDO(d, true); !r) {
    store.discard(d);
    return refusal(r.message);
  }
  // Marking comes last, so a refused save leaves every posting pending for a later transfer.
  for (std::size_t i : written) postings[i].LANCADO = true;
  result.transferred = static_cast<int>(written.size());
  return result;
}

}  // namespace tx::office::postings
