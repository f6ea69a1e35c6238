/*
 * Changes a declaration's CPF. ask_cpf prompts for a CPF until the answer is blank or passes the
 * given check. MUDA_CPF asks for the current and the new CPF and makes the change with area 9
 * closed, reopening it afterwards. It then gives the changed callback the keys of both CPFs, shows
 * the outcome and asks again.
 */
#include "maintenance/cpf_change_screen.hpp"

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "entry/store/declaration_housekeeping.hpp"

namespace tx::maintenance {

std::string ask_cpf(ScreenContext& c, std::string_view question, const CpfCheck& check) {
  for (;;) {
    screen::Variable v = std::string(11, ' ');
    screen::MensOptions o;
    o.top = 10;
    o.column = "C";
    o.variable = &v;
    o.width = 11;
    o.picture = "@R 999.999.999-99";
    c.screen.MENS(4, question, o);
    const std::string cpf = TRIM(std::get<std::string>(v));
    // A blank answer or a quitting screen returns "", which MUDA_CPF takes as the end of the loop;
    // a refused CPF shows its message and asks again.
    if (cpf.empty() || c.screen.quitting()) return {};
    const std::vector<std::string> refusal = check ? check(cpf) : std::vector<std::string>{};
    if (refusal.empty()) return cpf;
    c.screen.AVISOSN(refusal);
  }
}

void MUDA_CPF(ScreenContext& c, const CpfCheck& check,
              const std::function<void(const std::string&, const std::string&)>& changed) {
  for (;;) {
    const std::string from = ask_cpf(c, "Muda CPF - CPF atual:", check);
    if (from.empty()) return;
    const std::string to = ask_cpf(c, "Muda CPF - CPF novo: ", check);
    if (to.empty()) return;
    // Area 9 is closed while the store changes the CPF and is reopened whether or not the change
    // succeeded; changed runs only on success.
    c.tables.area(9).close();
    entry::DeclarationStore store(c.tables, c.clock, c.settings);
    const entry::StoreResult r = entry::change_cpf(store, from, to);
    c.tables.ABERTURA(9);
    if (r && changed) changed(entry::cpf_key(from), entry::cpf_key(to));
    c.screen.AVISOSN(r ? "Pronto. CPF Trocado!"_cp.str() : r.message);
  }
}

}  // namespace tx::maintenance
