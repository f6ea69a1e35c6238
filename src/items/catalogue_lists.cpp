// The catalogue by code and by name.
#include "items/catalogue_lists.hpp"

#include <algorithm>

#include "items/item_editor.hpp"
#include "items/list_selection.hpp"
#include "platform/keys.hpp"

namespace tx::items {

namespace {

constexpr int kCodes[] = {1,  2,  3,  4,  5,  6,  8,  9,  10, 11, 13, 15, 17, 18, 20, 21, 22, 23, 24, 25, 26,
                          28, 29, 30, 31, 32, 33, 34, 35, 36, 38, 40, 45, 46, 48, 49, 50, 51, 52, 53, 54, 55};

// The function keys that end a list and tell its caller where to go (the
// declaration's screens go by them), unless the list uses the key itself:
// F1 to F3 every list but the folder list (F1 also the billing slips) and
// the agenda; F4 to F11 the declaration lists (below 40); Alt-F2 and F12
// these too when the declaration has rural activity. The declaration lists
// also take the calculator's result (Alt-S).
void add_leaving_keys(ListDescriptor& d, const CatalogueContext& ctx) {
  auto leave = [&d](int k) {
    auto& keys = d.caps.leave_keys;
    if (!d.caps.key_actions.count(k) && std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
  };
  const bool agenda = d.code >= 48 && d.code <= 50;
  if (d.code != 40 && d.code != 45 && !agenda) leave(key::F(1));
  if (d.code != 40 && !agenda) leave(key::F(2));
  if (d.code != 40) leave(key::F(3));
  if (d.code >= 40) return;
  d.caps.calculator = true;  // Alt-S puts its result into the cell
  for (int f = 4; f <= 11; ++f) leave(key::F(f));
  if (ctx.rural) {
    leave(key::AltF(2));
    leave(key::F(12));
  }
}

ListDescriptor build(int code, const CatalogueContext& ctx) {
  ListDescriptor d = declaration_list(code, ctx);
  if (d.code == 0) d = office_list(code, ctx);
  if (d.code != 0) add_leaving_keys(d, ctx);
  return d;
}

// Lists known by a name of their own besides the default of their code.
struct Variant {
  const char* name;
  ListDescriptor (*make)(const CatalogueContext&);
};

const Variant kVariants[] = {
    {"alimony_receivers",
     [](const CatalogueContext& c) {
       ListDescriptor d = people_list(42, c);
       add_leaving_keys(d, c);
       return d;
     }},
    {"heirs",
     [](const CatalogueContext& c) {
       ListDescriptor d = people_list(45, c);
       add_leaving_keys(d, c);
       return d;
     }},
    {"accumulated_dependants",
     [](const CatalogueContext& c) {
       CatalogueContext d = c;
       d.dependants = true;
       return build(20, d);
     }},
};

}  // namespace

std::vector<int> catalogue_codes() { return {std::begin(kCodes), std::end(kCodes)}; }

std::vector<std::pair<std::string, int>> catalogue_names() {
  std::vector<std::pair<std::string, int>> names;
  CatalogueContext ctx;
  for (int code : kCodes) names.emplace_back(build(code, ctx).name, code);
  for (const Variant& v : kVariants) names.emplace_back(v.name, v.make(ctx).code);
  return names;
}

ListDescriptor catalogue_list(int code, const CatalogueContext& ctx) {
  for (int c : kCodes)
    if (c == code) return build(code, ctx);
  return {};
}

ListDescriptor read_only(ListDescriptor d, std::string hint) {
  d.caps = Capabilities{};
  d.caps.append = false;
  d.caps.remove = false;
  d.caps.cell_clipboard = false;
  d.caps.declaration_keys = false;
  for (ColumnDef& c : d.columns) {
    if (c.shown.empty()) c.shown = c.field;
    c.field.clear();
  }
  d.hint = std::move(hint);
  return d;
}

ListDescriptor catalogue_list(const std::string& name, const CatalogueContext& ctx) {
  for (const Variant& v : kVariants)
    if (name == v.name) return v.make(ctx);
  CatalogueContext plain;
  for (int code : kCodes)
    if (build(code, plain).name == name) return build(code, ctx);
  return {};
}

void register_catalogue(ItemEditor& ed, const CatalogueContext& ctx) {
  add_selection_actions(ed.registry);
  for (int code : kCodes) {
    ListDescriptor d = build(code, ctx);
    ed.catalogue[d.name] = d;
  }
  for (const Variant& v : kVariants) {
    ListDescriptor d = v.make(ctx);
    d.name = v.name;
    ed.catalogue[d.name] = d;
  }
}

}  // namespace tx::items
