/*
 * Runs the named checks of list-column cells and draws the totals lines under the lists. Each
 * check takes the cell's typed value, a reader for the rest of its row and a summer over the other
 * rows. It returns a verdict: accepted or refused, message lines, a replacement value and other
 * cells to set. install_column_checks wraps every entry of the rows() table in a registry check
 * that shows the message, writes the replacement and side cells, and then, by the entry's After,
 * stores the value, recomputes the declaration's totals and redraws the list's totals.
 * other_rows_total and column_sum walk the work area and go back to the record they started on.
 */
#include "entry/forms/item_checks_columns.hpp"

#include "base/codepage.hpp"
#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "entry/forms/form_fields_income_line.hpp"
#include "items/field_value.hpp"
#include "items/item_editor.hpp"
#include "platform/console.hpp"
#include "screen/colour.hpp"
#include "screen/picklist.hpp"
#include "tax/deductions.hpp"
#include "tax/over65.hpp"

namespace tx::entry {

namespace {

// Keeps only the ASCII digits, so a punctuated "123.456.789-01" and a bare "12345678901" compare
// equal when typed and registered CPFs are matched.
std::string digits_of(std::string_view s) {
  std::string d;
  for (char c : s)
    if (c >= '0' && c <= '9') d += c;
  return d;
}

// The edited field answers with the typed value, not the stored one. Any other field comes from
// the row reader, or is an empty GetValue when there is no reader.
GetValue row_value(const ListCheckIn& in, std::string_view field) {
  if (field == in.field) return in.value;
  return in.get ? in.get(field) : GetValue{};
}

// The row's code in I6_3, read as a number and truncated by to_long.
int row_code(const ListCheckIn& in) { return static_cast<int>(items::value_number(row_value(in, "I6_3")).to_long()); }

// A refusal is ok false with its message lines. A default ListCheckOut passes.
ListCheckOut refused(std::vector<std::string> message) {
  ListCheckOut out;
  out.ok = false;
  out.message = std::move(message);
  return out;
}

// An identifier check's verdict as the cell's: refused with its box.
ListCheckOut verdict(const CpfCheck& check, const std::string& text) {
  // A missing check or a blank text passes unchecked.
  if (!check || ALLTRIM(text).empty()) return {};
  IdVerdict v = check(text, false);
  if (v.ok) return {};
  return refused(v.message);
}

// Without a row reader the typed value never counts as the stored one. When either side is a
// Decimal they are compared as numbers, so 1.50 matches 1.5. Otherwise they are compared as
// trimmed text.
bool same_as_stored(const ListCheckIn& in) {
  if (!in.get) return false;
  const GetValue stored = in.get(in.field);
  if (std::holds_alternative<Decimal>(in.value) || std::holds_alternative<Decimal>(stored))
    return items::value_number(stored) == items::value_number(in.value);
  return ALLTRIM(items::value_text(stored)) == ALLTRIM(items::value_text(in.value));
}

// ---- store and totals ----------------------------------------------------

ListCheckOut store(const ColumnCheckIn&, const ColumnLookups&) { return {}; }

// ---- identifiers -----------------------------------------------------------

// The payer's or payee's CPF / CNPJ, punctuated by `code` (0: by its digits).
ListCheckOut punctuated_id(const ColumnCheckIn& in, const ColumnLookups& l, int code, const CpfCheck& check) {
  // A blank cell passes untouched. The text is checked in its punctuated form, and the cell takes
  // that form only when it is accepted and differs from what was typed.
  const std::string typed = items::value_text(in.value);
  if (ALLTRIM(typed).empty()) return {};
  std::string shown = l.punctuate ? l.punctuate(typed, code) : typed;
  ListCheckOut out = verdict(check, shown);
  if (out.ok && shown != typed) out.value = shown;
  return out;
}

ListCheckOut CPF_CNPJ(const ColumnCheckIn& in, const ColumnLookups& l) { return punctuated_id(in, l, 0, l.cpf_cnpj); }

ListCheckOut CPF_NIT(const ColumnCheckIn& in, const ColumnLookups& l) {
  // A row with code 50 is checked by the NIT check instead of the CPF/CNPJ check. The code also
  // goes to the punctuation.
  const int code = row_code(in);
  return punctuated_id(in, l, code, code == 50 ? l.nit : l.cpf_cnpj);
}

ListCheckOut CPF(const ColumnCheckIn& in, const ColumnLookups& l) { return verdict(l.cpf, items::value_text(in.value)); }

// A CPF that must be one of the declaration's dependants (kind 1) or
// alimony receivers (kind 2): the registered CPF replaces the typed one; a
// CPF not registered (or a blank one, for dependants) opens their list.
ListCheckOut registered_person(const ColumnCheckIn& in, const ColumnLookups& l, int kind) {
  // The comparison uses digits only. A blank alimony receiver passes, while a blank dependant goes
  // on to the list.
  const std::string typed = digits_of(items::value_text(in.value));
  if (typed.empty() && kind == 2) return {};
  if (!typed.empty()) {
    // The digits must pass the CPF check first. A refused CPF never reaches the lookup.
    ListCheckOut digits = verdict(l.cpf, typed);
    if (!digits.ok) return digits;
    if (l.people)
      for (const Person& p : l.people()) {
        // Codes 98 and 99 are alimony receivers, and any code below 98 is a dependant. A person
        // with code 98 and the same digits matches kind 2 but not kind 1.
        const bool of_kind = kind == 2 ? (p.code == 98 || p.code == 99) : p.code < 98;
        if (of_kind && digits_of(p.cpf) == typed) {
          ListCheckOut out;
          // The cell takes the registered text only when it differs, e.g. when bare digits were
          // typed and the registered CPF is punctuated.
          if (p.cpf != items::value_text(in.value)) out.value = p.cpf;
          return out;
        }
      }
  }
  ListCheckOut out;
  // The message appears only when something was typed. A blank dependant goes straight to the
  // list.
  if (!typed.empty())
    out.message = {"CPF digitado não consta na relação dos "_cp.str() + (kind == 2 ? "alimentandos" : "dependentes")};
  // With no chooser, no choice, or a choice without digits, the cell is refused. The message is
  // still shown before the refusal.
  std::optional<std::string> chosen = l.choose_person ? l.choose_person(kind) : std::nullopt;
  if (!chosen || digits_of(*chosen).empty()) {
    out.ok = false;
    return out;
  }
  out.value = *chosen;
  return out;
}

ListCheckOut CPF_DEPEN(const ColumnCheckIn& in, const ColumnLookups& l) { return registered_person(in, l, 1); }
ListCheckOut CPF_ALIMENT(const ColumnCheckIn& in, const ColumnLookups& l) { return registered_person(in, l, 2); }

// ---- limits ------------------------------------------------------------------

std::string money(Decimal v) { return ALLTRIM(TRANSFORM(v, "@EZ 999,999.99")); }

// The exempt retirement part after 65 of the holder or of the line's
// dependant, within the person's limit of the year.
ListCheckOut over_65(const ColumnCheckIn& in, const ColumnLookups& l, bool dependant) {
  ListCheckOut out;
  tax::Limit3Entrada e;
  e.valor = items::value_number(in.value);
  e.titular = !dependant;
  const std::string who = dependant ? "dependente" : "contribuinte";
  // I1_8 is the row's dependant CPF. It looks up the dependant's birth date and keys the other
  // rows' totals.
  const std::string cpf = digits_of(items::value_text(row_value(in, "I1_8")));
  if (dependant) e.nascimento = l.birth_of && !cpf.empty() ? l.birth_of(cpf) : Date();
  else e.nascimento = l.holder_birth ? l.holder_birth() : Date();
  e.CODAT = l.occupation ? ALLTRIM(l.occupation()) : std::string();
  // For a dependant, only the other rows whose I1_8 digits equal this CPF are summed. For the
  // holder, every other row is summed (empty key).
  if (in.others) e.outros = dependant ? in.others("I1_17", "I1_8", cpf) : in.others("I1_17", "", "");
  // The first call assumes the occupation is confirmed, so LIMIT3's verdict is known before anyone
  // is asked about the code.
  e.confirma_codat = true;
  tax::Limit3Saida r = tax::LIMIT3(e);
  // An empty value, a missing birth date or an age under 65 zeroes the cell. The last two also
  // show a message, but the cell is not refused.
  switch (r.motivo) {
    case tax::Limit3Motivo::Vazio:
      out.value = Decimal(0);
      return out;
    case tax::Limit3Motivo::FaltaNascimento:
      out.message = {"Falta data do nascimento do "_cp.str() + who + "."};
      out.value = Decimal(0);
      return out;
    case tax::Limit3Motivo::Menor65:
      out.message = {"O " + who + " tem menos de 65 anos", "e não pode usar desse beneficio!"_cp.str()};
      out.value = Decimal(0);
      return out;
    default: break;
  }
  // A holder whose occupation code is not "61" must confirm. Without an ask function, or on a No,
  // the cell becomes zero.
  if (!dependant && e.CODAT != "61") {
    e.confirma_codat = l.ask && l.ask({"ATENÇÃO! Esse campo só pode ser usado por"_cp.str(),
                                       " aposentados, reformados ou pensionistas."_cp.str(),
                                       "A situação é essa mesmo com o código errado? "_cp.str()});
    if (!e.confirma_codat) {
      out.value = Decimal(0);
      return out;
    }
  }
  // Over the limit, the user is asked whether the excess moves to I1_4, and LIMIT3 runs again with
  // that answer. If it returns an amount to add, I1_4 gets its current value plus that amount,
  // e.g. 1,000.00 plus 500.00 gives 1,500.00.
  if (r.motivo == tax::Limit3Motivo::Excesso) {
    const Decimal taxable = items::value_number(row_value(in, "I1_4"));
    std::vector<std::string> q = {
        "O limite para esse ano é de R$ "_cp.str() + money(r.limite) + " e o excedente",
        "de R$ " + money(r.excesso) + " deve ser " + (taxable > Decimal(0) ? "somado ao" : "lançado no"_cp.str()) +
            " rendimento tributável"_cp.str()};
    if (r.fez_65_no_ano)
      q.push_back("Obs. O limite é menor pois o "_cp.str() + who + " fez 65 anos no mês "_cp.str() +
                  std::to_string(e.nascimento.month()));
    q.push_back("Deseja que o programa faça isso?"_cp.str());
    e.transfere_excesso = l.ask && l.ask(q);
    r = tax::LIMIT3(e);
    if (r.somar_tributavel > Decimal(0)) out.sets = {{"I1_4", taxable + r.somar_tributavel}};
  }
  // The cell is replaced only when LIMIT3 changed the value, e.g. cut it to the limit.
  if (!(r.valor == e.valor)) out.value = r.valor;
  return out;
}

ListCheckOut LIM_65(const ColumnCheckIn& in, const ColumnLookups& l) { return over_65(in, l, false); }
ListCheckOut LIM_65_DEP(const ColumnCheckIn& in, const ColumnLookups& l) { return over_65(in, l, true); }

ListCheckOut MOLESTIA(const ColumnCheckIn& in, const ColumnLookups& l) {
  const Decimal v = items::value_number(in.value);
  const std::string codat = l.occupation ? ALLTRIM(l.occupation()) : std::string();
  // LIMIT2 first runs with confirmation assumed. Only when it asks for a question is the user
  // asked, and the second run with the answer decides the value. The cell is replaced only when
  // that value differs.
  tax::Limit2Saida first = tax::LIMIT2(v, codat, true);
  if (!first.pergunta) return {};
  const bool yes = l.ask && l.ask({"ATENÇÃO! Esse campo só pode ser usado  "_cp.str(),
                                   "por aposentados ou reformados. Preencha", "o código correto da natureza na tela 6."_cp.str(),
                                   " Você deseja usá-lo assim mesmo ?      "_cp.str()});
  ListCheckOut out;
  const tax::Limit2Saida r = tax::LIMIT2(v, codat, yes);
  if (!(r.valor == v)) out.value = r.valor;
  return out;
}

// Builds the payment from the row's code I6_3 and its I6_4 and I6_5 values, with the edited cell
// taking its typed value.
tax::Pagamento payment_of(const ListCheckIn& in) {
  tax::Pagamento p;
  p.I6_3 = row_code(in);
  p.I6_4 = items::value_number(row_value(in, "I6_4"));
  p.I6_5 = items::value_number(row_value(in, "I6_5"));
  return p;
}

ListCheckOut LIM_PAGTO(const ColumnCheckIn& in, const ColumnLookups& l) {
  ListCheckOut out;
  const tax::Pagamento p = payment_of(in);
  // FDOAPAG's result goes into I6_5 when it differs, while the edited cell itself is left as
  // typed.
  const Decimal excess = tax::FDOAPAG(p);
  if (!(excess == p.I6_5)) out.sets = {{"I6_5", excess}};
  // Codes 36 and 38 warn when declaration field I13_09 is zero. Without a number lookup no warning
  // is shown. The cell is never refused here.
  if ((p.I6_3 == 36 || p.I6_3 == 38) && l.number && l.number("I13_09").is_zero())
    out.message = {"Atenção! As contribuições de previdência complementar cujo o ônus "_cp.str(),
                   "seja do próprio contribuinte fica condicionado a contribuição para"_cp.str(),
                   "a previdência oficial, exceto se já aposentado. Na previdência dos"_cp.str(),
                   "dependentes menores de 16 anos só podem ser deduzidas se o titular",
                   "contribuir a P. Oficial e se maior de 16 o próprio dependente deve"_cp.str(),
                   "recolher a Previdência. Lei 10.887 de 18/06/04 artigo 13.   "_cp.str()};
  return out;
}

ListCheckOut NAO_DEDUT(const ColumnCheckIn& in, const ColumnLookups&) {
  ListCheckOut out;
  // FCONFNDEDU's reason only picks a message. The cell takes r.valor when it differs from what was
  // typed, and it is never refused.
  const tax::NaoDedutivelSaida r = tax::FCONFNDEDU(payment_of(in), items::value_number(in.value));
  if (r.motivo == tax::NaoDedutivel::SoConvenios)
    out.message = {"Valores não dedutíveis só deve ser preenchido para convênios"_cp.str(),
                   "hospitalares ou médicos quando o contribuinte é reembolsado. "_cp.str(),
                   "Esse campo será preenchido pelo programa nas situações onde"_cp.str(),
                   "os valores ultrapassam o limite permitido"};
  else if (r.motivo == tax::NaoDedutivel::MaiorQuePago)
    out.message = {"O valor não dedutível ou reembolsado"_cp.str(), "não pode ser maior que o valor pago "};
  if (!(r.valor == items::value_number(in.value))) out.value = r.valor;
  return out;
}

// ---- required and computed cells -----------------------------------------------

ListCheckOut MES_RAA(const ColumnCheckIn& in, const ColumnLookups&) {
  // Only months 1 to 12 pass, so a blank cell, read as 0, is refused.
  const long month = items::value_number(in.value).to_long();
  if (month >= 1 && month <= 12) return {};
  return refused({"Deve ser informado o mes do recebimento!"});
}

// A computed cell: the value shown passes, any other is refused.
ListCheckOut computed(const ColumnCheckIn& in, std::string message) {
  // A computed cell accepts only the value it already holds. Any edit is refused with the given
  // message.
  if (same_as_stored(in)) return {};
  ListCheckOut out = refused({std::move(message)});
  return out;
}

ListCheckOut IR_CALCULADO(const ColumnCheckIn& in, const ColumnLookups&) {
  return computed(in, "O imposto calculado não pode ser modificado!"_cp.str());
}

ListCheckOut CALCULADO(const ColumnCheckIn& in, const ColumnLookups&) {
  return computed(in, "Os valores aqui são calculados. Não pode editar."_cp.str());
}

// Before the input opens: the row's stored code.
ListCheckOut TEM_ALIMENT(const ColumnCheckIn& in, const ColumnLookups& l) {
  // Uses the stored code, not a typed one. Codes 30 to 34 need at least one registered person with
  // code 98 or 99. Without a people lookup those codes are always refused.
  const int code = in.get ? static_cast<int>(items::value_number(in.get("I6_3")).to_long()) : 0;
  if (code < 30 || code > 34) return {};
  if (l.people)
    for (const Person& p : l.people())
      if (p.code == 98 || p.code == 99) return {};
  return refused({"Para lançar a pensão precisa antes cadastrar o alimentando"_cp.str()});
}

// ---- the table ---------------------------------------------------------------------

// What follows an accepted value: nothing more, the value stored, the
// declaration's totals recomputed, and the list's own totals shown.
enum class After { Nothing, Store, Totals, ListTotals };

// One named check with what follows its acceptance. For ListTotals it also names the two fields
// whose column totals are shown.
struct Row {
  const char* name;
  ColumnCheck check;
  After after;
  const char* first = "";   // ListTotals: the two value fields summed
  const char* second = "";
};

// Built once on first use. The installed checks keep pointers to these entries, so the table must
// outlive them.
const std::vector<Row>& rows() {
  static const std::vector<Row> r = {
      {"TOTAIS", store, After::Totals},
      {"TOT_BENS", store, After::ListTotals, "I7_3", "I7_4"},
      {"TOT_DIVIDAS", store, After::ListTotals, "I8_3", "I8_4"},
      {"TOT_DIV_RURAL", store, After::ListTotals, "I9R_2", "I9R_3"},
      {"DESC_POPUP", store, After::Store},
      {"CPF", CPF, After::Nothing},
      {"CPF_CNPJ", CPF_CNPJ, After::Nothing},
      {"CPF_CNPJ_DEP", CPF_CNPJ, After::Nothing},
      {"CPF_NIT", CPF_NIT, After::Nothing},
      {"CPF_DEPEN", CPF_DEPEN, After::Totals},
      {"CPF_ALIMENT", CPF_ALIMENT, After::Nothing},
      {"LIM_65", LIM_65, After::Totals},
      {"LIM_65_DEP", LIM_65_DEP, After::Totals},
      {"MOLESTIA", MOLESTIA, After::Totals},
      {"LIM_PAGTO", LIM_PAGTO, After::Totals},
      {"NAO_DEDUT", NAO_DEDUT, After::Totals},
      {"MES_RAA", MES_RAA, After::Nothing},
      {"IR_CALCULADO", IR_CALCULADO, After::Nothing},
      {"CALCULADO", CALCULADO, After::Nothing},
      {"TEM_ALIMENT", TEM_ALIMENT, After::Nothing},
  };
  return r;
}

// Linear search by name. It returns the first match, or nullptr for an unknown name.
const Row* row_named(const std::string& name) {
  for (const Row& r : rows())
    if (name == r.name) return &r;
  return nullptr;
}

// A column's total with the row being edited taking the value being stored.
Decimal column_total(storage::WorkArea& area, const std::string& field, const std::string& cell,
                     const GetValue& value) {
  // The edited row's own value is the typed value when the field is the edited one. Otherwise it
  // is read from the current record if the area is on a record that has the field; if not, it is
  // empty and counts as zero. Example: rows 100 and 200, editing 200 to 250, gives 100 + 250 =
  // 350.
  const GetValue own = field == cell ? value
                       : area.used() && !area.eof() && items::field_def(area, field) ? items::read_field(area, field)
                                                                                    : GetValue{};
  return other_rows_total(area, field, "", "") + items::value_number(own);
}

}  // namespace

// Sums a field over the rows that are not deleted, skipping the current row. When a key is given,
// only rows whose key field's digits equal key_value count, so key_value must be digits only. A
// missing area or field gives 0.
Decimal other_rows_total(storage::WorkArea& area, std::string_view field, std::string_view key,
                         const std::string& key_value) {
  Decimal sum(0);
  if (!area.used() || !items::field_def(area, field)) return sum;
  const std::uint32_t at = area.recno();
  // Taken before go_top moves the cursor. At eof there is no current row to skip.
  const bool on_row = !area.eof();
  for (storage::DbfStatus st = area.go_top(); st && !area.eof(); st = area.skip()) {
    if (area.deleted() || (on_row && area.recno() == at)) continue;
    if (!key.empty() && digits_of(area.get_text(key)) != key_value) continue;
    sum += area.get_number(field);
  }
  // Record 0 means there was no position to go back to.
  if (at) area.go(at);
  return sum;
}

// The pointer refers to the static table, so it stays valid after the call.
const ColumnCheck* column_check(const std::string& name) {
  const Row* r = row_named(name);
  return r ? &r->check : nullptr;
}

std::vector<std::string> column_check_names() {
  std::vector<std::string> names;
  for (const Row& r : rows()) names.push_back(r.name);
  return names;
}

// The CPF check falls back to the setup's one, and the income line forms are installed only when a
// form is given. Each registered check captures its table entry's pointer and its own copies of
// setup and lookups.
void install_column_checks(items::Registry& registry, const ItemCheckSetup& setup, ColumnLookups lookups) {
  if (!lookups.cpf) lookups.cpf = setup.cpf;
  if (lookups.form) install_income_line_forms(registry, *lookups.form, lookups);
  for (const Row& row : rows()) {
    const Row* r = &row;
    registry.add_check(r->name, [r, setup, lookups](items::EditContext& c) {
      ColumnCheckIn in;
      in.list = c.list.code;
      in.list_name = c.list.name;
      in.field = c.column ? c.column->field : std::string();
      in.value = c.value;
      storage::WorkArea* area = &c.area;
      in.get = items::row_reader(c.area);
      // Other rows are summed in the edit context's area, with the cursor restored afterwards.
      in.others = [area](std::string_view field, std::string_view key, const std::string& value) {
        return other_rows_total(*area, field, key, value);
      };
      ListCheckOut out = r->check(in, lookups);
      // The message is shown before the verdict is acted on, so a refusal shows its reason and an
      // accepted value shows its warning.
      if (!out.message.empty() && setup.show) setup.show(out.message);
      if (!out.ok) return false;
      if (out.value) c.value = *out.value;
      // Side cells whose field the area lacks are skipped. Any side cell written forces a full
      // redraw.
      for (const auto& [field, value] : out.sets) {
        if (!items::field_def(c.area, field)) continue;
        c.editor.F_TROCA(field, value);
        c.refresh_all = true;
      }
      if (r->after == After::Nothing) return true;
      // The value goes in before the totals are taken from the rows.
      if (!in.field.empty()) c.editor.F_TROCA(in.field, c.value);
      if (r->after == After::Store) return true;
      // Totals and ListTotals recompute the declaration and redraw the list's totals. ListTotals
      // also shows its two column totals, with the edited cell counted at its new value.
      if (lookups.recompute) lookups.recompute();
      if (lookups.redraw_totals) lookups.redraw_totals(c.list.code);
      if (r->after == After::ListTotals && lookups.show_totals)
        lookups.show_totals(c.list.code, column_total(c.area, r->first, in.field, c.value),
                            column_total(c.area, r->second, in.field, c.value));
      return true;
    });
  }
}

// ---- the totals lines under the lists ---------------------------------------------

namespace {

constexpr const char* kTotalsPicture = "@Ez 999,999,999.99";

// Rows count from the screen's top line. The text is clipped at the right edge from its column and
// drawn in the COR_1_CLI colour.
void put(screen::Screen& sc, int row, int col, const std::string& text) {
  sc.console().put_text(row + platform::kScreenTop, col,
                        std::string_view(text).substr(0, static_cast<std::size_t>(platform::kCols - col)),
                        static_cast<unsigned char>(screen::ACHACOR(sc.colours.COR_1_CLI)));
}

}  // namespace

// The totals layout of lists 5 and 6. draw_property_totals picks the entry whose list matches, and
// lists without an entry draw nothing.
const std::vector<PropertyTotals>& property_totals() {
  static const std::vector<PropertyTotals> t = {
      {5, 11, 12, "A", "B", 24, "I7_9", "I13_39", "I13_40"},
      {6, 20, 21, "C", "D", 25, "I8_6", "I13_41", "I13_42"},
  };
  return t;
}

// Blanks both lines across 80 columns, then writes the caption, the previous total at column 24,
// and the two labelled totals. On a non-rectification, a previous total that differs from the
// first total, e.g. 10,000.00 against 12,000.00, is drawn in the "R/W" attention colour.
void draw_property_totals(screen::Screen& sc, int list, Decimal previous, Decimal first, Decimal second,
                          bool rectification) {
  const PropertyTotals* p = nullptr;
  for (const PropertyTotals& t : property_totals())
    if (t.list == list) p = &t;
  if (!p) return;
  put(sc, p->caption_row, 0, std::string(80, ' '));
  put(sc, p->totals_row, 0, std::string(80, ' '));
  put(sc, p->caption_row, 22, "Declarado em 2012");
  put(sc, p->totals_row, 0, " Totais  ");
  // A rectification uses the Z picture, which leaves a zero blank. Otherwise a zero previous total
  // is printed.
  const std::string prev = TRANSFORM(previous, rectification ? kTotalsPicture : "@E 999,999,999.99");
  const int attention = screen::ACHACOR("R/W");
  const int normal = screen::ACHACOR(sc.colours.COR_1_CLI);
  sc.console().put_text(p->totals_row + platform::kScreenTop, 24, prev,
                        static_cast<unsigned char>(!rectification && previous != first ? attention : normal));
  put(sc, p->totals_row, 46, p->first_label);
  put(sc, p->totals_row, 48, TRANSFORM(first, kTotalsPicture));
  put(sc, p->totals_row, 64, p->second_label);
  put(sc, p->totals_row, 66, TRANSFORM(second, kTotalsPicture));
}

// Sums the field over every row that is not deleted, the current one included, and goes back to
// the starting record when there was one.
Decimal column_sum(storage::WorkArea& area, std::string_view field) {
  Decimal sum(0);
  if (!area.used() || !items::field_def(area, field)) return sum;
  const std::uint32_t at = area.recno();
  for (storage::DbfStatus st = area.go_top(); st && !area.eof(); st = area.skip())
    if (!area.deleted()) sum += area.get_number(field);
  if (at) area.go(at);
  return sum;
}

// Each list has fixed screen positions. Lists 5 and 6 and any unknown list draw nothing here.
void draw_list_totals(screen::Screen& sc, int list, Decimal first, Decimal second) {
  const std::string a = TRANSFORM(first, kTotalsPicture), b = TRANSFORM(second, kTotalsPicture);
  switch (list) {
    case 36:
      put(sc, 21, 48, a);
      put(sc, 21, 63, b);
      return;
    case 5: case 6:
      return;  // screen 5: draw_property_totals
    case 22:
      put(sc, 22, 0, " Totais  A ");
      put(sc, 22, 11, a);
      put(sc, 22, 26, " B ");
      put(sc, 22, 29, b);
      return;
    case 23:
      put(sc, 22, 0, " Totais  ");
      put(sc, 22, 43, " C ");
      put(sc, 22, 46, a);
      put(sc, 22, 61, " D ");
      put(sc, 22, 64, b);
      return;
    default: return;
  }
}

}  // namespace tx::entry
