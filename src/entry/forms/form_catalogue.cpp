/*
 * Builds the list of every form once, on first use, by calling each group's builder in turn;
 * find_form scans that list and returns the first form with the item.
 */
#include "entry/forms/form_catalogue.hpp"

namespace tx::entry {

const std::vector<FormDef>& form_defs() {
  static const std::vector<FormDef> forms = [] {
    std::vector<FormDef> out;
    add_identification_forms(out);
    add_special_forms(out);
    add_income_forms(out);
    add_calculation_forms(out);
    add_balance_forms(out);
    add_rural_forms(out);
    return out;
  }();
  return forms;
}

const FormDef* find_form(int item) {
  for (const FormDef& f : form_defs())
    if (f.item == item) return &f;
  return nullptr;
}

}  // namespace tx::entry
