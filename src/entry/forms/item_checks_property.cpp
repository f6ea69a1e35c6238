// The property form of an estate's asset and the heirs' shares it opens.
#include "entry/forms/item_checks_property.hpp"

#include <algorithm>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "entry/forms/declara_references.hpp"
#include "entry/forms/form_run.hpp"
#include "entry/checks/item_checks.hpp"
#include "items/catalogue_lists.hpp"
#include "items/field_value.hpp"
#include "items/item_editor.hpp"

// The tables name only the columns a field uses; the others keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace tx::entry {

namespace {

constexpr int kAreaPeople = 23;  // working copy of table 03
constexpr int kAreaShares = 40;  // working copy of table 20
constexpr int kHeirCode = 100;

// The asset's fields the form edits, as text; AREAIMO is its one number.
const char* const kTexts[] = {"ENDEIMO", "NUMIMO",   "COMPIMO", "BAIRIMO", "CEPIMO",  "MUNICIMO", "UFIMO",
                              "CODMIMO", "REGISTRO", "UNIDADE", "CARTORIO", "MATRICU", "LIVRORG"};

using items::each_row;
using items::whole;

// Scans every row of the shares area and is true when any row's REFEREN equals the property; a
// closed area or property 0 gives false without a scan, and once a match is found the later rows
// are not compared.
bool has_shares(storage::Tables& tables, int property) {
  storage::WorkArea& shares = tables.area(kAreaShares);
  if (!shares.used() || property == 0) return false;
  bool found = false;
  each_row(shares, [&] { found = found || whole(shares, "REFEREN") == property; });
  return found;
}

// With an item editor present, the editor's lock decides; otherwise an exclusive area needs no
// record lock. A false result makes property_form leave the asset unwritten.
bool locked(FormContext& ctx, storage::WorkArea& wa) {
  if (ctx.items) return ctx.items->lock(wa);
  return wa.exclusive() || wa.lock_record();
}

// These names join the labels' and fields' variants in property_def to the conditions in
// add_property_conditions, so both places must use the same text.
const char* const kWhereAbroad = "IMOVEL_EXTERIOR";
const char* const kWhereBrazil = "IMOVEL_BRASIL";
const char* const kRegistered = "IMOVEL_REGISTRADO";
const char* const kNotRegistered = "IMOVEL_NAO_REGISTRADO";

// The form's window: rows 6 to 16 for real estate, 6 to 8 for the flag alone.
constexpr int kTop = 6, kLeft = 4, kRight = 75;
// The flag-only window ends at row 8, one row below the single prompt on row 7.
constexpr int kBottomRealEstate = 16, kBottomFlag = 8;

// Without real estate the form holds only the CPEGPERC flag. Real estate adds the address and
// registry lines, where pairs of labels and fields share a place but carry opposite variants, so
// only one of each pair shows: at row 10, column 6, "Cidade" for a property abroad, "CEP" for one
// in Brazil.
FormDef property_def(bool real_estate) {
  FormDef f;
  f.repeat = true;
  f.labels = {{7, 6, "Informa o percentual de cada herdeiro (S/N)?"}};
  f.fields = {{.name = "CPEGPERC", .row = 7, .col = 52, .picture = "@!", .width = 1, .valid = "ANEXHER"}};
  if (!real_estate) return f;
  // 75 - 4 - 1 = 70 spaces; drawn from column kLeft + 1 = 5, they cover the frame's inside from
  // column 5 to 74.
  const std::string blank(static_cast<std::size_t>(kRight - kLeft - 1), ' ');
  f.labels.insert(f.labels.end(), {
      {8, 6, "Endereço"_cp.str()},
      {8, 52, "Número"_cp.str()},
      {9, 6, "Complemento"},
      {9, 39, "Bairro"},
      {10, 6, "Cidade", kWhereAbroad},
      {10, 6, "CEP", kWhereBrazil},
      {10, 30, "UF", kWhereBrazil},
      {10, 37, "Município"_cp.str(), kWhereBrazil},
      {11, 6, "Registrado em cartório (S/N)?"_cp.str()},
      {12, 6, "Área"_cp.str(), kRegistered},
      {12, 32, "Unidade: M2 (S) ou Ha (N)", kRegistered},
      {13, 6, "Cartório"_cp.str(), kRegistered},
      {14, 6, "Matrícula"_cp.str(), kRegistered},
      {15, 6, "Livro", kRegistered},
  });
  // The registry's lines are cleared when the property is not registered.
  for (int row = 12; row <= 15; ++row) f.labels.push_back({row, kLeft + 1, blank, kNotRegistered});
  f.shows = {{12, 62, "!UNIDADE", {}, kRegistered}};
  // MUNICIMO appears twice: abroad it is free text, in Brazil it is checked by CIDADE_IMOVEL
  // against the state's cities.
  f.fields.insert(f.fields.end(), {
      {.name = "ENDEIMO", .row = 8, .col = 19, .picture = "@s30", .width = 30},
      {.name = "NUMIMO", .row = 8, .col = 60, .width = 6},
      {.name = "COMPIMO", .row = 9, .col = 19, .picture = "@s18", .width = 30},
      {.name = "BAIRIMO", .row = 9, .col = 46, .picture = "@s16", .width = 30},
      {.name = "MUNICIMO", .row = 10, .col = 19, .picture = "@s21", .width = 30, .variant = kWhereAbroad},
      {.name = "CEPIMO", .row = 10, .col = 19, .picture = "@r 99999-999", .width = 8, .variant = kWhereBrazil},
      {.name = "UFIMO", .row = 10, .col = 33, .picture = "@!", .width = 2, .valid = "UF_IMOVEL",
       .variant = kWhereBrazil},
      {.name = "MUNICIMO", .row = 10, .col = 47, .picture = "@s21", .width = 30, .valid = "CIDADE_IMOVEL",
       .variant = kWhereBrazil},
      {.name = "REGISTRO", .row = 11, .col = 52, .picture = "@!", .width = 1, .valid = "VE_REGIS"},
      {.name = "AREAIMO", .row = 12, .col = 19, .picture = "@Ez 999,999.9", .variant = kRegistered},
      {.name = "UNIDADE", .row = 12, .col = 60, .picture = "@!", .width = 1, .valid = "VERUNI",
       .variant = kRegistered},
      {.name = "CARTORIO", .row = 13, .col = 19, .picture = "@S23", .width = 40, .variant = kRegistered},
      {.name = "MATRICU", .row = 14, .col = 19, .picture = "@S27", .width = 40, .variant = kRegistered},
      {.name = "LIVRORG", .row = 15, .col = 19, .picture = "@S27", .width = 40, .variant = kRegistered},
  });
  return f;
}

// A list check of the property's flags run on the form's field.
CheckResult flag_check(const char* name, FormInput& in, ListLookups lookups = {}) {
  // Runs the named list check as if on the assets list (list 5), with the field's value and the
  // form record's other fields. A missing check or field gives the default result. When the check
  // asks for heir shares and both tables and item editor exist, the shares of property I7_6 are
  // created (only if it has none) and their list is opened.
  CheckResult r;
  const ListCheck* check = list_check(name);
  if (!check || !in.field) return r;
  ListCheckIn li;
  li.list = 5;
  li.list_name = "assets";
  li.field = in.field->name;
  li.value = in.rec.value(in.field->name);
  li.get = [&in](std::string_view f) { return in.rec.value(f); };
  ListCheckOut out = (*check)(li, lookups);
  r.ok = out.ok;
  r.message = out.message;
  if (out.heir_shares && in.ctx.tables && in.ctx.items) {
    const int property = in.rec.integer("I7_6");
    add_heir_shares(*in.ctx.tables, in.ctx.items->CPF, property);
    open_heir_shares(*in.ctx.items, *in.ctx.tables, property);
  }
  return r;
}

std::string trimmed_text(const DeclarationRecord& r, const char* name) { return ALLTRIM(r.text(name)); }

}  // namespace

// Loads the current asset row into a record, runs the form in a window, and writes back only for
// codes 1 to 19 and only once the row is locked; a closed area or end of file does nothing.
// CPEGPERC starts as "S" when share rows exist for the property, and it is never written to the
// asset; I7_7 is loaded only to choose between the abroad and Brazil lines.
void property_form(FormContext& ctx, storage::WorkArea& assets, int code) {
  if (!assets.used() || assets.eof()) return;
  const bool real_estate = code >= 1 && code <= 19;
  DeclarationRecord r;
  for (const char* name : kTexts) r.set_text(name, ALLTRIM(std::string(assets.get_text(name))));
  r.set_text("I7_7", ALLTRIM(std::string(assets.get_text("I7_7"))));
  r.set_number("AREAIMO", assets.get_number("AREAIMO"));
  const int property = whole(assets, "I7_6");
  r.set_number("I7_6", Decimal(property));
  r.set_text("CPEGPERC", ctx.tables && has_shares(*ctx.tables, property) ? "S" : "N");
  {
    // The block closes the window before any writing.
    const int bottom = real_estate ? kBottomRealEstate : kBottomFlag;
    auto window = ctx.screen.LDLGSHOW(kTop, kLeft, bottom, kRight, " Imóvel do Espólio "_cp.str(),
                                      ctx.screen.colours.COR_SAY);
    const FormDef def = property_def(real_estate);
    FormRun form(ctx, r, def, 0);
    form.run();
    if (window) window->close();
  }
  // Other codes show only the flag, whose effect comes through the ANEXHER check, so there is
  // nothing to store.
  if (!real_estate || !locked(ctx, assets)) return;
  for (const char* name : kTexts) items::write_field(assets, name, GetValue(trimmed_text(r, name)));
  items::write_field(assets, "AREAIMO", GetValue(r.number("AREAIMO")));
  // Committed before unlocking, so the new values are in place while the lock is still held.
  assets.commit();
  assets.unlock();
}

// Creates one share row per heir (CODIDEPEN 100) with the holder's CPF, the property number and
// the heir's name and CPF. It returns 0 when either area is closed, the property is 0 or it
// already has shares, so a second call adds no duplicates. An append that fails skips that heir.
// Example: three heirs give three rows and return 3; a second call returns 0.
int add_heir_shares(storage::Tables& tables, const std::string& cpf, int property) {
  storage::WorkArea& people = tables.area(kAreaPeople);
  storage::WorkArea& shares = tables.area(kAreaShares);
  if (!people.used() || !shares.used() || property == 0 || has_shares(tables, property)) return 0;
  int made = 0;
  each_row(people, [&] {
    if (whole(people, "CODIDEPEN") != kHeirCode || !shares.append_blank()) return;
    shares.replace_text("CPF", cpf);
    shares.replace_number("REFEREN", Decimal(property));
    shares.replace_text("NOMEDEPEN", std::string(people.get_text("NOMEDEPEN")));
    shares.replace_text("CPFHERDE", std::string(people.get_text("CPFHERDE")));
    shares.commit();
    ++made;
  });
  return made;
}

// Counts the heirs and opens catalogue list 21 filtered to the property. The window gets heirs + 3
// rows below its top, capped at row 19: with top 8, four heirs end at row 15 and twenty at row 19.
// When the catalogue has no list 21 (code 0), nothing opens.
void open_heir_shares(items::ItemEditor& items, storage::Tables& tables, int property) {
  int heirs = 0;
  storage::WorkArea& people = tables.area(kAreaPeople);
  // Each heir adds the comparison's true, that is 1.
  if (people.used()) each_row(people, [&] { heirs += whole(people, "CODIDEPEN") == kHeirCode; });
  items::ListDescriptor list = items::catalogue_list(21, {});
  if (list.code == 0) return;
  list.filter = "REFEREN = " + std::to_string(property);
  list.window.bottom = std::min(19, list.window.top + heirs + 3);
  items.EDITA(list, heirs);
}

// Each pair is complementary: abroad only when trimmed I7_7 is "S", registered only when REGISTRO
// is "S"; a blank or any other value counts as Brazil or not registered.
void add_property_conditions(std::map<std::string, FormCondition, std::less<>>& c) {
  auto abroad = [](const DeclarationRecord& r) { return trimmed_text(r, "I7_7") == "S"; };
  auto registered = [](const DeclarationRecord& r) { return trimmed_text(r, "REGISTRO") == "S"; };
  c[kWhereAbroad] = [abroad](DeclarationRecord& r, const FormContext&) { return abroad(r); };
  c[kWhereBrazil] = [abroad](DeclarationRecord& r, const FormContext&) { return !abroad(r); };
  c[kRegistered] = [registered](DeclarationRecord& r, const FormContext&) { return registered(r); };
  c[kNotRegistered] = [registered](DeclarationRecord& r, const FormContext&) { return !registered(r); };
}

void add_property_checks(std::map<std::string, FormCheck, std::less<>>& c) {
  c["ANEXHER"] = [](FormInput& in) {
    ListLookups l;
    storage::Tables* tables = in.ctx.tables;
    // Without tables the check sees an empty list of people.
    l.people = [tables] { return tables ? declaration_people(*tables) : std::vector<Person>{}; };
    return flag_check("ANEXHER", in, l);
  };
  c["VERUNI"] = [](FormInput& in) { return flag_check("VERUNI", in); };
  // A change of the registry flag draws the form again: the registry's
  // fields come or go.
  c["VE_REGIS"] = [](FormInput& in) {
    CheckResult r = flag_check("VE_REGIS", in);
    // The previous value counts only when it is held as text; otherwise no restart happens.
    const std::string* before = in.before ? std::get_if<std::string>(&*in.before) : nullptr;
    // Both sides are trimmed, so "S " and "S" are no change; a refused value never restarts the
    // form.
    if (r.ok && before && ALLTRIM(*before) != trimmed_text(in.rec, "REGISTRO")) r.restart = true;
    return r;
  };
  c["UF_IMOVEL"] = [](FormInput& in) {
    // A blank or unknown state is refused.
    if (state_code(trimmed_text(in.rec, "UFIMO"))) return CheckResult{};
    return refusal({"Informe a Sigla do Estado"});
  };
  // The city among the state's cities; one not found is picked from the
  // list (its code kept), and refused while none is picked. Without the
  // reference tables the city is kept as typed.
  c["CIDADE_IMOVEL"] = [](FormInput& in) {
    CheckResult r;
    // Without reference tables the city is kept as typed.
    if (!in.ctx.refs) return r;
    const std::string typed = trimmed_text(in.rec, "MUNICIMO");
    // A state the references do not know keeps a typed city as it is, while a blank city still
    // goes on to the picker.
    if (!typed.empty() && !in.ctx.refs->knows_state(trimmed_text(in.rec, "UFIMO"))) return r;
    if (!typed.empty())
      if (auto m = in.ctx.refs->municipality(trimmed_text(in.rec, "UFIMO"), typed)) {
        r.sets = {{"MUNICIMO", m->name}, {"CODMIMO", m->code}};
        return r;
      }
    std::optional<std::string> picked;
    if (in.ctx.tables) {
      DeclarationRecord& rec = in.rec;
      // The picker opens on the state's cities with the typed text; its callback copies CODMUNI
      // into CODMIMO.
      picked = choose_reference(in.ctx.screen, *in.ctx.tables, "TABMUNI", typed,
                                [&rec](std::string_view field, const GetValue& v) {
                                  if (field == "CODMUNI") rec.set("CODMIMO", v);
                                },
                                trimmed_text(in.rec, "UFIMO"));
    }
    // Without tables or without a choice, the refusal carries no message.
    if (!picked) {
      r.ok = false;
      return r;
    }
    // CODMIMO is already set by the picker's callback, so only the name is set here.
    r.sets = {{"MUNICIMO", *picked}};
    return r;
  };
}

}  // namespace tx::entry
