/*
 * Gives the checks their reference lookups and opens the reference pick lists without a form.
 * TableReferences copies banks, street types, countries, embassies, natures, occupations and
 * statuses into memory once, at construction. Municipalities, though, are sought in their table on
 * each call, through up to three index orders. choose_reference and choose_fund run a list, hand
 * back the chosen value and pass the other chosen fields on. spouse_folders lists the working
 * folder followed by the folders held in table 50.
 */
#include "entry/forms/declara_references.hpp"

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "platform/paths.hpp"
#include "screen/picklist.hpp"

namespace tx::entry {

namespace {

// Every row of table n (a table opened only for this is closed again).
void each_row(storage::Tables& t, int n, const std::function<void(storage::WorkArea&)>& row) {
  storage::WorkArea& wa = t.area(n);
  // A table not yet open is opened for the walk and closed afterwards, while an open one gets its
  // record back. A missing file or a failed open means no rows.
  const bool opened = !wa.used();
  if (opened && (!platform::resolve(t.table_path(n) + ".DBF") || !t.ABERTURA(n))) return;
  const std::uint32_t keep = wa.recno();
  for (storage::DbfStatus st = wa.go_top(); st && !wa.eof(); st = wa.skip()) row(wa);
  if (opened) wa.close();
  else if (keep) wa.go(keep);
}

std::string field(const storage::WorkArea& wa, const char* name) {
  // A field the table lacks reads as empty text.
  return wa.table().field_index(name) >= 0 ? std::string(wa.trimmed(name)) : std::string();
}

bool all_digits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string text_of(const GetValue& v) {
  if (auto s = std::get_if<std::string>(&v)) return ALLTRIM(*s);
  // Numbers come back as whole-number text, STR width 20 with no decimals.
  if (auto n = std::get_if<Decimal>(&v)) return ALLTRIM(STR(*n, 20, 0));
  return {};
}

std::string without_prefix(std::string_view target) {
  std::string t = UPPER(std::string(target));
  // "m->codpais" keys as "CODPAIS".
  return t.rfind("M->", 0) == 0 ? t.substr(3) : t;
}

// The pick list of `list_field` run with no form: every value chosen, by
// field name without "M->"; none when nothing was picked. `scope`,
// `position` and `filter` go to the list (screen::PickList).
std::optional<std::map<std::string, GetValue>> pick(screen::Screen& screen, storage::Tables& tables,
                                                    const std::string& list_field, const std::string& typed,
                                                    const std::string& scope = {}, const std::string& position = {},
                                                    const std::string& filter = {}) {
  const screen::PickDef* def = screen::find_pick_list(list_field);
  if (!def) return std::nullopt;
  std::map<std::string, GetValue> chosen;
  screen::PickList list(screen, tables);
  list.QUALHLP = list_field;
  list.scope = scope;
  list.position = position;
  list.filter = filter;
  list.hooks.value = [typed] { return GetValue(typed); };
  list.hooks.put = [&chosen](std::string_view target, const GetValue& v) { chosen[without_prefix(target)] = v; };
  if (!list.show(*def).chosen) return std::nullopt;
  return chosen;
}

constexpr int kTowns = 64;
constexpr int kEmbassies = 61;

// "SP - SÃO PAULO": the line that opens a state's municipalities.
bool state_line(const std::string& name) { return name.size() > 3 && name[2] == ' ' && name[3] == '-'; }

// A state as the municipalities' key begins: two characters, blank abroad.
std::string state_key(std::string_view uf) { return PADR(ALLTRIM(uf), 2); }

// A name in capitals without its accents, as the municipalities' BUSCA
// holds it ("SÃO JOÃO" -> "SAO JOAO").
std::string without_accents(std::string_view name) {
  // Each character found in `accented` becomes the one at the same position in `plain`, so the two
  // must keep the same order.
  static const std::string accented = "ÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑ"_cp.str();
  static const std::string plain = "AAAAAEEEEIIIIOOOOOUUUUCN";
  std::string out = UPPER(std::string(name));
  for (char& c : out)
    if (auto at = accented.find(c); at != std::string::npos) c = plain[at];
  return out;
}

}  // namespace

TableReferences::TableReferences(storage::Tables& t) : tables_(&t) {
  each_row(t, 55, [&](storage::WorkArea& wa) {
    // Without an OK column every bank counts as taking automatic debit.
    const bool marked = wa.table().field_index("OK") >= 0;
    banks.push_back({field(wa, "NUMBAN"), field(wa, "NOMEBAN"), !marked || field(wa, "OK") == "S"});
  });
  each_row(t, 65, [&](storage::WorkArea& wa) {
    const std::string name = field(wa, "NOMELOGRA"), shorter = field(wa, "ABREV");
    // A street type without ABREV keeps its full name as the register's text.
    street_types.push_back({name, shorter.empty() ? name : shorter});
  });
  each_row(t, 60, [&](storage::WorkArea& wa) { countries.push_back({field(wa, "CODPAIS"), field(wa, "NOMPAIS")}); });
  each_row(t, kEmbassies, [&](storage::WorkArea& wa) {
    embassies.push_back({field(wa, "CD_EX"), field(wa, "NM_CIDADE"), field(wa, "NM_PAIS"), field(wa, "NM_REP")});
  });
  each_row(t, 59, [&](storage::WorkArea& wa) { natures.push_back({field(wa, "CODAT"), field(wa, "DESCRAT")}); });
  each_row(t, 58, [&](storage::WorkArea& wa) { occupations.push_back({field(wa, "CDPRO"), field(wa, "OCUPACAO")}); });
  each_row(t, 66, [&](storage::WorkArea& wa) {
    // COD is read as a number, so "01" and "1" share a key and a later row replaces an earlier
    // one.
    statuses_[static_cast<int>(Decimal::val(field(wa, "COD")).to_long())] = field(wa, "DESCRICAO");
  });
}

std::optional<std::string> TableReferences::status_name(int code) const {
  auto it = statuses_.find(code);
  if (it == statuses_.end()) return std::nullopt;
  return it->second;
}

std::optional<MunicipalityRow> TableReferences::town(std::string_view uf, std::string_view name, int order) const {
  storage::Tables& t = *tables_;
  storage::WorkArea& wa = t.area(kTowns);
  // The caller's selected area is restored on both return paths.
  const int selected = t.selected();
  const bool opened = !wa.used();
  if (opened && (!platform::resolve(t.table_path(kTowns) + ".DBF") || !t.ABERTURA(kTowns))) {
    t.SELECT(selected);
    return std::nullopt;
  }
  const int keep_order = wa.order();
  const std::uint32_t keep = wa.recno();
  std::optional<MunicipalityRow> found;
  // An order beyond the table's indexes, or one that cannot be set, finds nothing.
  if (order <= wa.order_count() && wa.set_order(order)) {
    // The key is the two-character state, blank abroad, then the upper-cased name, searched as a
    // prefix: "SP" + "CAMP" finds the first SP town starting "CAMP" in that order.
    const std::string prefix = state_key(uf) + UPPER(ALLTRIM(name));
    for (storage::DbfStatus st = wa.seek(prefix); st && !wa.eof(); st = wa.skip()) {
      if (wa.key_of(order).compare(0, prefix.size(), prefix) != 0) break;
      const std::string town_name = field(wa, "NOMEMUNI");
      // State heading lines such as "SP - SÃO PAULO" are skipped.
      if (state_line(town_name)) continue;
      const std::string shorter = field(wa, "ABREV");
      found = MunicipalityRow{field(wa, "NROMUNI"), shorter.empty() ? town_name : shorter, field(wa, "SIGLAUF")};
      break;
    }
  }
  if (opened) {
    wa.close();
  } else {
    // An area that was already open gets its order and record back.
    wa.set_order(keep_order);
    if (keep) wa.go(keep);
  }
  t.SELECT(selected);
  return found;
}

std::optional<MunicipalityRow> TableReferences::municipality(std::string_view uf, std::string_view name) const {
  if (ALLTRIM(name).empty()) return std::nullopt;
  if (auto m = town(uf, name, 1)) return m;
  if (auto m = town(uf, name, 2)) return m;  // the shorter form a register keeps of a long name
  return town(uf, without_accents(name), 3);  // typed without the accents
}

// An empty name makes the prefix the state key alone, so any town row under it counts;
// municipality() itself refuses empty names.
bool TableReferences::knows_state(std::string_view uf) const { return town(uf, "", 1).has_value(); }

std::optional<std::string> choose_reference(screen::Screen& screen, storage::Tables& tables,
                                            const std::string& table, const std::string& typed,
                                            const ReferencePut& put, const std::string& scope) {
  struct List {
    const char* table;
    const char* field;       // the list's field; the value that comes back
    const char* by_name;     // a typed name: this value comes back instead
  };
  static const List kLists[] = {
      {"BANCOS", "M->BANCO", nullptr},    {"TABLOGR", "M->TIPOEND", nullptr},
      {"TABMUNI", "M->MUNICIPIO", nullptr}, {"TABPAIS", "CODPAIS", nullptr},
      {"TABEMBA", "M->CODEMB", nullptr},  {"CODNATUR", "M->CODAT", "DESCRAT"},
      {"OCUPACAO", "M->CDPRO", "OCUPACAO"}, {"STATUS", "M->ESTATUS", nullptr},
      // The code tables of the item lists, by the list's code column.
      {"CODEPEN", "CODIDEPEN", nullptr},  {"DESPESA", "I6_3", nullptr},
      {"CODBENS", "I7_5", nullptr},       {"CODDIVI", "I8_5", nullptr},
      {"CODABENS", "CODIGOA", nullptr},
  };
  const List* list = nullptr;
  for (const List& l : kLists)
    if (table == l.table) list = &l;
  if (!list) return std::nullopt;
  const std::string value = ALLTRIM(typed);
  // A state left with a municipality not found: the state stays.
  const bool state_typed = table == "TABMUNI" && value.size() == 2 && state_code(value);
  std::string rows_of, position, filter;
  if (table == "TABMUNI") {
    // Rows are limited to the given state, and the list opens at the typed name unless a state
    // code was typed.
    if (!scope.empty()) rows_of = state_key(scope);
    if (!state_typed) position = value;
  }
  if (table == "TABEMBA" && all_digits(ALLTRIM(scope))) {
    // The embassies of the country, when the list has any of it.
    bool any = false;
    // The filter is set only when some embassy row has that CODPAIS; otherwise the whole list
    // opens.
    each_row(tables, kEmbassies, [&](storage::WorkArea& wa) { any |= field(wa, "CODPAIS") == ALLTRIM(scope); });
    if (any) filter = "CODPAIS == \"" + ALLTRIM(scope) + "\"";
  }
  // A state typed is no municipality's name: the list opens at the state's first.
  auto chosen = pick(screen, tables, list->field, state_typed ? std::string() : value, rows_of, position, filter);
  if (!chosen) return std::nullopt;
  std::string back = without_prefix(list->field);
  // For tables with a description column, a typed text that is not all digits gets the description
  // back instead of the code.
  if (list->by_name && !value.empty() && !all_digits(value)) back = list->by_name;
  // With a state typed, the result is that state and every chosen field, the list's own included,
  // goes to `put`.
  std::optional<std::string> result = state_typed ? std::optional<std::string>(value) : std::nullopt;
  for (const auto& [name, v] : *chosen) {
    if (!state_typed && name == back) result = text_of(v);
    else if (put) put(name, v);
  }
  return result;
}

std::optional<FormContext::Fund> choose_fund(screen::Screen& screen, storage::Tables& tables,
                                             const std::string& state, const std::string& city) {
  // Funds are listed within the state's rows, positioned at the city.
  auto chosen = pick(screen, tables, "M->CIDDOA", ALLTRIM(city), state_key(state), ALLTRIM(city));
  if (!chosen) return std::nullopt;
  FormContext::Fund f;
  if (auto it = chosen->find("CIDDOA"); it != chosen->end()) f.city = text_of(it->second);
  if (auto it = chosen->find("CNPJDOA"); it != chosen->end()) f.cnpj = text_of(it->second);
  return f;
}

std::vector<std::string> spouse_folders(storage::Tables& tables) {
  auto with_bar = [](std::string f) {
    f = ALLTRIM(f);
    // A trailing backslash is added unless the folder already ends in a slash; empty stays empty.
    if (!f.empty() && f.back() != '\\' && f.back() != '/') f += '\\';
    return f;
  };
  std::vector<std::string> folders{with_bar(tables.places.LOCARQ)};
  each_row(tables, 50, [&](storage::WorkArea& wa) {
    std::string f = with_bar(field(wa, "DIRETOR"));
    // Empty folders and the working folder itself, compared case-insensitively, are left out;
    // repeats among table 50's rows are kept.
    if (!f.empty() && UPPER(f) != UPPER(folders.front())) folders.push_back(f);
  });
  return folders;
}

}  // namespace tx::entry
