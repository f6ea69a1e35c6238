// The form hooks of the open declaration over the program folder's
// reference tables, the folder list and the declaration store.
#include "base/codepage.hpp"
#include "entry/session/declara.hpp"
#include "entry/forms/declara_references.hpp"
#include "entry/forms/form_spouse.hpp"

namespace tx::entry {

// Creates the reference tables and spouse register, which the session owns, and hands the form raw
// pointers to them plus callbacks that capture the session by reference, so the session must
// outlive the form's use of them.
void install_form_hooks(DeclaraSession& s, FormContext& f) {
  screen::Screen& sc = s.ctx.screen;
  storage::Tables& t = s.ctx.tables;
  s.refs = std::make_shared<TableReferences>(t);
  s.spouses = std::make_shared<FolderSpouseRegister>(spouse_folders(t));
  f.refs = s.refs.get();
  f.spouses = s.spouses.get();
  f.status_name = [&s](int code) { return s.refs->status_name(code); };
  f.choose = [&s, &sc, &t](const std::string& table, const std::string& typed, const std::string& scope) {
    // Each value picked from the reference table is written straight into the declaration record
    // under its field name.
    return choose_reference(
        sc, t, table, typed, [&s](std::string_view field, const GetValue& v) { s.decl.rec.set(field, v); }, scope);
  };
  f.choose_fund = [&sc, &t](const std::string& state, const std::string& city) {
    return choose_fund(sc, t, state, city);
  };
  f.check_declaration = [&s](int mode) {
    if (s.ctx.check) s.ctx.check(s, mode);
  };
  f.switch_rural = [&s](const std::string& from, const std::string& to) {
    StoreResult r = s.store.switch_rural(s.decl, from, to);
    // A failure is boxed only when it is not a cancel and carries a message, but the caller still
    // gets false for every failure.
    if (!r && r.code != StoreCode::Cancelled && !r.message.empty()) s.ctx.screen.AVISOSN(std::vector<std::string>{r.message});
    return static_cast<bool>(r);
  };
}

}  // namespace tx::entry
