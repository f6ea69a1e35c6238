/*
 * Turns the named form checks of validators() into item-editor checks. Each wrapper fills a
 * CheckInput from the cell's column field, its typed value and its row, then runs the check and
 * shows its box. It returns false on a refusal; otherwise it writes each changed field back.
 */
#include "entry/checks/validators_items.hpp"

#include "items/field_value.hpp"
#include "items/item_editor.hpp"

namespace tx::entry {

items::Check item_check(const std::string& name, const ItemCheckSetup& setup) {
  const Validator* v = validators().find(name);
  // An unknown name yields an empty check; install_item_checks only passes names taken from
  // validators(), so each of its lookups finds a check.
  if (!v) return {};
  return [v, setup](items::EditContext& c) {
    CheckInput in;
    in.field = c.column ? c.column->field : std::string();
    in.value = c.value;
    in.get = items::row_reader(c.area);
    in.refs = setup.refs;
    in.cpf = setup.cpf;
    if (setup.today) in.today = setup.today();
    CheckResult r = (*v)(in);
    if (!r.message.empty() && setup.show) setup.show(r.message);
    // A refusal returns before any of the result's changes are stored.
    if (!r.ok) return false;
    for (const Assign& a : r.sets) {
      if (a.field == in.field) {
        c.value = a.value;
        continue;
      }
      auto def = items::field_def(c.area, a.field);
      if (!def) continue;
      // A blank text written to a date or number field is its empty value.
      GetValue value = a.value;
      if (!items::kind_fits(value, def->type)) {
        const auto* s = std::get_if<std::string>(&value);
        // Values of the wrong kind are skipped, except a blank text.
        if (!s || !s->empty()) continue;
        value = items::blank_of(def->type);
      }
      c.editor.F_TROCA(a.field, value);
      c.refresh_all = true;
    }
    return true;
  };
}

void install_item_checks(items::Registry& registry, const ItemCheckSetup& setup) {
  for (const std::string& name : validators().names()) registry.add_check(name, item_check(name, setup));
}

}  // namespace tx::entry
