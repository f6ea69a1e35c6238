#include "entry/forms/declara_references.hpp"

#include "base/xbase.hpp"
#include "platform/paths.hpp"
#include "screen/picklist.hpp"

namespace tx::entry {

namespace {

// Every row of table n (a table opened only for this is closed again).
void each_row(storage::Tables& t, int n, const std::function<void(storage::WorkArea&)>& row) {
  storage::WorkArea& wa = t.area(n);
  const bool opened = !wa.used();
  if (opened && (!platform::resolve(t.table_path(n) + ".DBF") || !t.ABERTURA(n))) return;
  const std::uint32_t keep = wa.recno();
  for (storage::DbfStatus st = wa.go_top(); st && !wa.eof(); st = wa.skip()) row(wa);
  if (opened) wa.close();
  else if (keep) wa.go(keep);
}

std::string field(const storage::WorkArea& wa, const char* name) {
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
  if (auto n = std::get_if<Decimal>(&v)) return ALLTRIM(STR(*n, 20, 0));
  return {};
}

std::string without_prefix(std::string_view target) {
  std::string t = UPPER(std::string(target));
  return t.rfind("M->", 0) == 0 ? t.substr(3) : t;
}

// The pick list of `list_field` run with no form: every value chosen, by
// field name without "M->"; none when nothing was picked.
std::optional<std::map<std::string, GetValue>> pick(screen::Screen& screen, storage::Tables& tables,
                                                    const std::string& list_field, const std::string& typed) {
  const screen::PickDef* def = screen::find_pick_list(list_field);
  if (!def) return std::nullopt;
  std::map<std::string, GetValue> chosen;
  screen::PickList list(screen, tables);
  list.QUALHLP = list_field;
  list.hooks.value = [typed] { return GetValue(typed); };
  list.hooks.put = [&chosen](std::string_view target, const GetValue& v) { chosen[without_prefix(target)] = v; };
  if (!list.show(*def).chosen) return std::nullopt;
  return chosen;
}

}  // namespace

TableReferences::TableReferences(storage::Tables& t) {
  each_row(t, 55, [&](storage::WorkArea& wa) {
    const bool marked = wa.table().field_index("OK") >= 0;
    banks.push_back({field(wa, "NUMBAN"), field(wa, "NOMEBAN"), !marked || field(wa, "OK") == "S"});
  });
  each_row(t, 65, [&](storage::WorkArea& wa) { street_types.push_back({"", field(wa, "NOMELOGRA")}); });
  std::string state;
  each_row(t, 64, [&](storage::WorkArea& wa) {
    const std::string name = field(wa, "NOMEMUNI");
    if (wa.table().field_index("UF") >= 0) {
      municipalities.push_back({field(wa, "NROMUNI"), name, field(wa, "UF")});
    } else if (name.size() > 3 && name[2] == ' ' && name[3] == '-' && state_code(name.substr(0, 2))) {
      state = name.substr(0, 2);  // a state line
    } else {
      municipalities.push_back({field(wa, "NROMUNI"), name, state});
    }
  });
  each_row(t, 60, [&](storage::WorkArea& wa) { countries.push_back({field(wa, "CODPAIS"), field(wa, "NOMPAIS")}); });
  each_row(t, 61, [&](storage::WorkArea& wa) {
    embassies.push_back({field(wa, "CD_EX"), field(wa, "NM_CIDADE"), field(wa, "NM_PAIS"), field(wa, "NM_REP")});
  });
  each_row(t, 59, [&](storage::WorkArea& wa) { natures.push_back({field(wa, "CODAT"), field(wa, "DESCRAT")}); });
  each_row(t, 58, [&](storage::WorkArea& wa) { occupations.push_back({field(wa, "CDPRO"), field(wa, "OCUPACAO")}); });
  each_row(t, 66, [&](storage::WorkArea& wa) {
    statuses_[static_cast<int>(Decimal::val(field(wa, "COD")).to_long())] = field(wa, "DESCRICAO");
  });
}

std::optional<std::string> TableReferences::status_name(int code) const {
  auto it = statuses_.find(code);
  if (it == statuses_.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> choose_reference(screen::Screen& screen, storage::Tables& tables,
                                            const std::string& table, const std::string& typed,
                                            const ReferencePut& put) {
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
  auto chosen = pick(screen, tables, list->field, value);
  if (!chosen) return std::nullopt;
  std::string back = without_prefix(list->field);
  if (list->by_name && !value.empty() && !all_digits(value)) back = list->by_name;
  // A state left with a municipality not found: the state stays.
  const bool state_typed = table == "TABMUNI" && value.size() == 2 && state_code(value);
  std::optional<std::string> result = state_typed ? std::optional<std::string>(value) : std::nullopt;
  for (const auto& [name, v] : *chosen) {
    if (!state_typed && name == back) result = text_of(v);
    else if (put) put(name, v);
  }
  return result;
}

std::optional<FormContext::Fund> choose_fund(screen::Screen& screen, storage::Tables& tables,
                                             const std::string& state, const std::string& city) {
  (void)state;  // the funds table keeps no state of its own: every fund is listed
  auto chosen = pick(screen, tables, "M->CIDDOA", ALLTRIM(city));
  if (!chosen) return std::nullopt;
  FormContext::Fund f;
  if (auto it = chosen->find("CIDDOA"); it != chosen->end()) f.city = text_of(it->second);
  if (auto it = chosen->find("CNPJDOA"); it != chosen->end()) f.cnpj = text_of(it->second);
  return f;
}

std::vector<std::string> spouse_folders(storage::Tables& tables) {
  auto with_bar = [](std::string f) {
    f = ALLTRIM(f);
    if (!f.empty() && f.back() != '\\' && f.back() != '/') f += '\\';
    return f;
  };
  std::vector<std::string> folders{with_bar(tables.places.LOCARQ)};
  each_row(tables, 50, [&](storage::WorkArea& wa) {
    std::string f = with_bar(field(wa, "DIRETOR"));
    if (!f.empty() && UPPER(f) != UPPER(folders.front())) folders.push_back(f);
  });
  return folders;
}

}  // namespace tx::entry
