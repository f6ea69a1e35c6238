// The full forms of an income line (Alt-+ in the income lists): every
// column of a line of legal-entity income as a labelled field one under the
// other, and the form of a line of accumulated income. The form runs over a
// copy of the row with the lists' own column checks; it repeats until Esc
// and every field of it is then stored into the row.
#include "entry/forms/form_fields_income_line.hpp"

#include <set>

#include "base/codepage.hpp"
#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "entry/forms/form_run.hpp"
#include "entry/forms/form_screens.hpp"
#include "items/field_value.hpp"
#include "items/item_editor.hpp"

namespace tx::entry {

namespace {

constexpr const char* kMoney = "@Ez 999,999,999.99";
constexpr const char* kCpfPicture = "@R 999.999.999-99";
constexpr int kTop = 0, kLeft = 14, kBottom = 23, kRight = 66;  // the box; its lines inside the frame
constexpr int kLabelCol = 16, kFieldCol = 45;

struct Line {
  const char* field;
  const char* label;
  const char* picture = kMoney;
  const char* valid = "";
  int width = 0;
  const char* when = "";
};

// Leaving a field whose name is checked by the line's kind: holder or
// dependant.
constexpr const char* kHolderOrDependant = "*";

constexpr Line kIncomeLines[] = {
    {"I1_8", "CPF Dependente", kCpfPicture, "CPF_DEPEN", 11},
    {"I1_4", "Rendimentos"},
    {"I1_6", "Previdência"},
    {"I1_5", "Imposto Fonte"},
    {"I1_3", "CNPJ/CPF Fonte", "@S18", kHolderOrDependant, 18},
    {"I1_7", "13o salário"},
    {"I1_15", "Lucro Distr."},
    {"I1_19", "Exig. Suspensa"},
    {"I1_20", "Depo.Judicial"},
    {"I1_16", "Sócio ME/EPP"},
    {"I1_13", "75% Exter"},
    {"I1_14", "Bonificação"},
    {"I1_23", "Doação/Heran"},
    {"I1_24", "Bolsa Médico"},
    {"I1_25", "FIFA"},
    {"I1_26", "Divorcio"},
    {"I1_27", "Ação <20mil"},
    {"I1_28", "Ouro <20mil"},
    {"I1_18", "Apos. Moléstia", kMoney, "MOLESTIA"},
    {"I1_17", "Apos.> 65", kMoney, kHolderOrDependant},
    {"I1_9", "Outros Isento"},
};

constexpr Line kAccumulatedLines[] = {
    {"I1_8", "CPF Dependente", kCpfPicture, "CPF_DEPEN", 11},
    {"I1_4", "Rendimentos", kMoney, "CALC_RAA"},
    {"I1_6", "Previdência", kMoney, "CALC_RAA"},
    {"I1_5", "Imposto Fonte"},
    {"I1_3", "CNPJ/CPF Fonte", "@S18", "CPF_CNPJ", 18},
    {"I1_12", "Pensao Jud.", kMoney, "CALC_RAA"},
    {"I1_22", "CPF Aliment.", kCpfPicture, "CPF_ALIMENT", 11, "RAA_PENSAO"},
    {"I1_36", "Mes ", "99", "MES_RAA"},
    {"TIPOCR", "AA/EF", "@!", "VERAA", 1},
    {"I1_21", "Qtd. meses", "@Ez 999.9", "CALC_RAA_MESES", 0, "RAA_EXCLUSIVA"},
};

// Fields only a dependant's line has.
bool dependants_only(std::string_view field, bool accumulated) {
  return field == "I1_8" || (!accumulated && field == "I1_9");
}

FormDef form_of(const Line* begin, const Line* end, bool dependant, bool accumulated) {
  FormDef d;
  d.item = accumulated ? kAccumulatedForm : kIncomeLineForm;
  d.repeat = true;
  d.labels.emplace_back(kTop + 1, kLabelCol, "Fonte pagadora");
  d.shows.emplace_back(kTop + 1, kLabelCol + 15, "I1_2", "", "", kRight - kLabelCol - 16);
  int row = kTop + 2;
  for (const Line* l = begin; l != end; ++l) {
    if (dependants_only(l->field, accumulated) && !dependant) continue;
    std::string valid = l->valid;
    if (valid == kHolderOrDependant)
      valid = std::string(l->field) == "I1_3" ? (dependant ? "CPF_CNPJ_DEP" : "CPF_CNPJ")
                                              : (dependant ? "LIM_65_DEP" : "LIM_65");
    d.labels.emplace_back(row, kLabelCol, from_utf8(l->label));
    FormField f;
    f.name = l->field;
    f.row = row;
    f.col = kFieldCol;
    f.picture = l->picture;
    f.width = l->width;
    f.valid = valid;
    f.when = l->when;
    d.fields.push_back(std::move(f));
    ++row;
  }
  if (accumulated) {
    // Beside the kind, the other kind's letter; under the fields, the tax
    // of income taxed at source.
    const FormField& kind = d.fields[d.fields.size() - 2];
    d.shows.emplace_back(kind.row, kFieldCol + 3, "", "", "", 0, "outra");
    d.shows.emplace_back(row + 1, kLabelCol, "", "", "", 0, "ir_label");
    d.shows.emplace_back(row + 1, kFieldCol, "", "", "", 0, "ir_raa");
  }
  return d;
}

// A refusal box as the form shows it, and the values the check gives.
CheckResult result_of(const ListCheckOut& out, const std::string& field) {
  CheckResult r;
  r.ok = out.ok;
  r.message = out.message;
  if (out.value) r.sets.push_back({field, *out.value});
  for (const auto& [f, v] : out.sets) r.sets.push_back({f, v});
  return r;
}

// The accumulated income's kind and tax beside and under the fields.
void accumulated_slots(const DeclarationRecord& rec, const CheckResult& r, CheckResult& out) {
  std::string kind = rec.trimmed("TIPOCR");
  Decimal tax = rec.number("I1_20");
  for (const Assign& a : r.sets) {
    if (a.field == "TIPOCR")
      if (const auto* t = std::get_if<std::string>(&a.value)) kind = ALLTRIM(*t);
    if (a.field == "I1_20")
      if (const auto* v = std::get_if<Decimal>(&a.value)) tax = *v;
  }
  out.shown["outra"] = kind == "S" ? "N" : kind == "N" ? "S" : " ";
  const bool at_source = kind == "N";
  out.shown["ir_label"] = at_source ? "IR Devido" : std::string(9, ' ');
  out.shown["ir_raa"] = at_source ? TRANSFORM(tax, kMoney) : std::string(18, ' ');
}

}  // namespace

FormDef income_line_form(bool dependant) {
  return form_of(std::begin(kIncomeLines), std::end(kIncomeLines), dependant, false);
}

FormDef accumulated_income_form(bool dependant) {
  return form_of(std::begin(kAccumulatedLines), std::end(kAccumulatedLines), dependant, true);
}

std::optional<CheckResult> income_line_check(const std::string& name, const std::string& field,
                                             DeclarationRecord& rec, storage::WorkArea& area,
                                             const ColumnLookups& lookups) {
  ListCheckOut out;
  ColumnCheckIn in;
  in.field = field;
  in.value = rec.value(field);
  in.get = [&rec](std::string_view f) { return rec.value(f); };
  in.others = [&area](std::string_view f, std::string_view key, const std::string& value) {
    return other_rows_total(area, f, key, value);
  };
  if (const ColumnCheck* c = column_check(name)) out = (*c)(in, lookups);
  else if (const ListCheck* l = list_check(name)) out = (*l)(in, ListLookups{});
  else return std::nullopt;
  CheckResult r = result_of(out, field);
  if (name == "VERAA" || name == "CALC_RAA" || name == "CALC_RAA_MESES" || name == "MES_RAA")
    accumulated_slots(rec, r, r);
  return r;
}

bool income_line_condition(const std::string& name, const DeclarationRecord& rec, bool& holds) {
  if (name == "RAA_PENSAO") holds = rec.number("I1_12") != Decimal(0);
  else if (name == "RAA_EXCLUSIVA") holds = rec.trimmed("TIPOCR") == "N";
  else return false;
  return true;
}

items::ActionResult run_income_line_form(items::EditContext& c, FormContext& ctx, const ColumnLookups& lookups,
                                         bool accumulated) {
  storage::WorkArea& area = c.area;
  if (area.eof() || ALLTRIM(area.get_text("I1_2")).empty()) {
    ctx.show_box({"Preencha o nome da fonte pagadora antes de usar esse recurso!"});
    return items::ActionResult::Stay;
  }
  const bool dependant = accumulated ? c.list.name == "accumulated_dependants" : c.list.code == 2;
  const FormDef def = accumulated ? accumulated_income_form(dependant) : income_line_form(dependant);
  const std::uint32_t recno = area.recno();
  DeclarationRecord rec;
  rec.load_from(area);
  FormContext form = ctx;
  // A value its check refused stays in the form's copy while the cursor is
  // on it; it never reaches the row.
  std::set<std::string> refused;
  form.row_check = [&area, &lookups, &refused](const std::string& name, const std::string& field,
                                               DeclarationRecord& r) {
    std::optional<CheckResult> out = income_line_check(name, field, r, area, lookups);
    if (out && !out->ok) refused.insert(field);
    else refused.erase(field);
    return out;
  };
  form.row_condition = [](const std::string& name, const DeclarationRecord& r) -> std::optional<bool> {
    bool holds = false;
    if (!income_line_condition(name, r, holds)) return std::nullopt;
    return holds;
  };
  {
    auto window = ctx.screen.LDLGBOX(kTop, kLeft, kBottom, kRight,
                                     accumulated ? "Rendimento recebido acumuladamente" : "Todos os campos",
                                     ctx.screen.colours.COR_SAY);
    FormRun run(form, rec, def, 0);
    run.run();
    if (window) window->close();
  }
  // Every field of the form goes into the row, and the accumulated tax the
  // checks computed.
  area.go(recno);
  std::vector<std::string> fields;
  for (const FormField& f : def.fields) fields.push_back(f.name);
  if (accumulated) fields.push_back("I1_20");
  for (const std::string& f : fields)
    if (!refused.count(f) && items::field_def(area, f) && !(items::read_field(area, f) == rec.value(f)))
      c.editor.F_TROCA(f, rec.value(f));
  if (lookups.recompute) lookups.recompute();
  return items::ActionResult::Refresh;
}

void install_income_line_forms(items::Registry& registry, FormContext& ctx, ColumnLookups lookups) {
  registry.add_action("FORM_RENDIMENTO", [&ctx, lookups](items::EditContext& c) {
    return run_income_line_form(c, ctx, lookups, false);
  });
  registry.add_action("FORM_RAA", [&ctx, lookups](items::EditContext& c) {
    return run_income_line_form(c, ctx, lookups, true);
  });
}

}  // namespace tx::entry
