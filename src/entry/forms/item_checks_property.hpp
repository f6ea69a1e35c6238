// The property and the heirs' shares of an asset of a final estate.
//
//   property_form(ctx, assets, code)  the form of the asset the area stands
//                          on, until Esc: real estate (codes 1 to 19) the
//                          heirs' share flag (CPEGPERC), the address (abroad,
//                          I7_7 "S", only the city; in Brazil the postal
//                          code, the state and the city of that state, its
//                          code kept in CODMIMO) and whether it is
//                          registered (REGISTRO), with the registry fields
//                          (area, unit, registry office, registration, book)
//                          only when it is; other assets only the flag. What
//                          was accepted is written into the asset's row.
//   add_heir_shares(tables, cpf, property)  one share row (table 20) per
//                          registered heir for a property that has none;
//                          the number of rows created
//   open_heir_shares(items, tables, property)  the heirs' share list (21)
//                          of the property, its window sized by the heirs
//   add_property_conditions / add_property_checks  the names the property
//                          form refers to, into the form engine's tables
#pragma once

#include <map>
#include <string>

#include "entry/forms/form_checks.hpp"
#include "items/edit_context.hpp"
#include "storage/tables.hpp"

namespace tx::items {
class ItemEditor;
}

namespace tx::entry {

struct FormContext;

void property_form(FormContext& ctx, storage::WorkArea& assets, int code);
int add_heir_shares(storage::Tables& tables, const std::string& cpf, int property);
void open_heir_shares(items::ItemEditor& items, storage::Tables& tables, int property);

void add_property_conditions(std::map<std::string, FormCondition, std::less<>>& c);
void add_property_checks(std::map<std::string, FormCheck, std::less<>>& c);

}  // namespace tx::entry
