/*
 * Decides whether a posting may be stored. check_account resolves and validates its account, and
 * check_months validates the month range. check_posting runs both and then the kRules table in
 * order, returning the first refusal. Messages are built in code page 850; rule messages are held
 * in UTF-8 and converted only when a rule fails.
 */
#include "office/postings/posting_checks.hpp"

#include <vector>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "office/postings/destinations.hpp"

namespace tx::office::postings {

namespace {

std::string digits(std::string_view s) {
  std::string d;
  for (char c : s)
    if (c >= '0' && c <= '9') d += c;
  return d;
}

struct Subject {
  const Account& a;
  const Posting& p;
  const IdRules& ids;
};

// A rule: when `fails` holds the posting is refused with `message`.
struct Rule {
  bool (*fails)(const Subject&);
  const char* message;  // UTF-8 here, code page 850 when shown
};

bool needs_number(const Account& a) { return a.TEMCPF || a.TEMCGC; }
bool both(const Account& a) { return a.TEMCPF && a.TEMCGC; }
bool month_range_needed(const Account& a) {
  return a.LIVROCX && a.PAGINA >= 1 && a.PAGINA <= 4 && !(a.PAGINA == 2 && a.LINHA == 6);
}
// For accounts that need both a CPF and a CNPJ on pages 3 or 4, the other party's number is not
// checked.
bool number_asked(const Account& a) { return needs_number(a) && !(both(a) && (a.PAGINA == 3 || a.PAGINA == 4)); }

bool bad_number(const Subject& s) {
  const std::string d = digits(s.p.NROCGCCPF);
  // An empty number passes here; whether it is missing is the first rule's question, and that rule
  // applies only on page 1.
  if (d.empty() || !number_asked(s.a)) return false;
  // A null checker accepts any number of the right length, 11 digits for a CPF and 14 for a CNPJ;
  // when both are allowed, either one passes.
  const bool cpf_ok = d.size() == 11 && (!s.ids.cpf || s.ids.cpf(d));
  const bool cnpj_ok = d.size() == 14 && (!s.ids.cnpj || s.ids.cnpj(d));
  if (both(s.a)) return !cpf_ok && !cnpj_ok;
  return s.a.TEMCPF ? !cpf_ok : !cnpj_ok;
}

constexpr Rule kRules[] = {
    {[](const Subject& s) { return s.a.PAGINA == 1 && needs_number(s.a) && digits(s.p.NROCGCCPF).empty(); },
     "Falta preencher o CNPF ou CPF"},
    {bad_number, "CPF ou CNPJ com dígito verificador errado"},
    {[](const Subject& s) { return both(s.a) && digits(s.p.CPFDEPEN).empty(); }, "Falta preencher o CPF do dependente"},
    {[](const Subject& s) {
       const std::string d = digits(s.p.CPFDEPEN);
       return both(s.a) && !d.empty() && (d.size() != 11 || (s.ids.cpf && !s.ids.cpf(d)));
     },
     "CPF do dependente com dígito verificador errado"},
    {[](const Subject& s) { return month_range_needed(s.a) && s.p.MESINI == 0; }, "Falta preencher o mês de lançamento"},
    {[](const Subject& s) { return s.p.VALODESP <= Decimal(); }, "Falta preencher o valor"},
    {[](const Subject& s) { return s.a.TEMDESCR && ALLTRIM(s.p.DESCONTA).empty(); },
     "Falta preencher a Descrição ou o Nome "},
};

PostingCheck refused(std::string message) {
  PostingCheck c;
  c.ok = false;
  c.message = std::move(message);
  return c;
}

}  // namespace

PostingCheck check_account(const Chart& chart, std::string_view code) {
  const std::string c = account_code(code);
  std::optional<Account> a = chart.find(c);
  if (!a) return refused("A conta "_cp.str() + c + " não existe no plano de contas"_cp.str());
  if (!a->detailed) return refused("Atenção! Essa conta é só título. Use uma conta detalhada"_cp.str());
  // The dependant flag is true when the account needs both a CPF and a CNPJ, which gives page-1
  // lines kind "D".
  const Destination d = destination_of(a->PAGINA, a->LINHA, a->TEMCPF && a->TEMCGC);
  if (d.computed)
    return refused("A conta "_cp.str() + c + " lança numa linha que o programa calcula; lance os valores que a formam"_cp.str());
  if (d.target == Target::None)
    return refused("A conta "_cp.str() + c + " não tem destino na declaração (página e linha)"_cp.str());
  PostingCheck ok;
  ok.account = std::move(a);
  return ok;
}

PostingCheck check_months(const Account& a, int first, int last) {
  if (!a.LIVROCX) return {};
  // With no first month, accounts past page 5 pass; otherwise a first month of 1 to 12 is
  // required. A last month of 0 means none; for example, first 3 with last 2 is refused.
  if (first == 0 && a.PAGINA > 5) return {};
  if (first < 1 || first > 12) return refused("O mês inicial deve ser de 1 a 12"_cp.str());
  if (last != 0 && (last < first || last > 12)) return refused("O mês final deve estar entre o inicial e 12"_cp.str());
  return {};
}

PostingCheck check_posting(const Chart& chart, const Posting& p, const IdRules& ids) {
  PostingCheck c = check_account(chart, p.CDCONTA);
  if (!c.ok) return c;
  const Account& a = *c.account;
  // Months are checked before the rules, so a bad month range is reported ahead of a missing
  // number or value.
  if (PostingCheck m = check_months(a, p.MESINI, p.MESFIM); !m.ok) return m;
  const Subject s{a, p, ids};
  for (const Rule& r : kRules)
    if (r.fails(s)) return refused(from_utf8(r.message));
  return c;
}

}  // namespace tx::office::postings
