/*
 * Runs the declaration check from its entry points. run_on feeds the record through the rule
 * engine, turns each finding into a catalogue note and counts the grades. check_loaded recomputes
 * the totals first and stops on failure, CONFERE drives modes 2 and 3 over the open declaration,
 * and check_chosen covers mode 1. Each of these paths stores the findings as finding_rows followed
 * by separator_row, in the working notes or in the folder's notes. office_check points the working
 * folder at a temporary one, runs DECLARA with CONFERE as its check, and restores the folder
 * afterwards.
 */
#include "check/confere.hpp"

#include <optional>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "check/progress.hpp"
#include "entry/store/declaration_tables.hpp"
#include "entry/tax_bridge/tax_bridge.hpp"
#include "items/catalogue_lists.hpp"
#include "items/item_editor.hpp"
#include "platform/paths.hpp"
#include "platform/temp_folder.hpp"

namespace tx::check {

namespace {

constexpr int kSelicTable = 51;
constexpr int kNotes = 11;
constexpr int kWorkingNotes = 31;
// The separator note's code and page. 99 is not among the shipped codes.
constexpr int kSeparatorCode = 99;
constexpr int kSeparatorPage = 10;

// The rules over the declaration as it stands, the counters kept as the
// findings come.
CheckOutcome run_on(const entry::DeclarationRecord& rec, storage::Tables& tables, const Catalogue& catalogue,
                    const std::function<void(Section)>& on_section,
                    const std::function<void(const Counters&)>& on_count) {
  CheckOutcome out;
  const CheckData data(rec, tables);
  // The counters take the catalogue's grade for the code, so an office that regrades a code
  // changes the counts. on_count sees the running totals after each note.
  run_rules(data, rules(), on_section, [&](const Finding& f) {
    out.notes.push_back(note_of(catalogue, f));
    out.counters.add(out.notes.back().grade);
    if (on_count) on_count(out.counters);
  });
  return out;
}

std::vector<tax::TaxaSelic> office_selic(storage::Tables& t) {
  storage::WorkArea& wa = t.area(kSelicTable);
  const bool opened_here = !wa.used();
  // The .DBF is checked for existence only when this call would open the table. A missing SELIC
  // table then yields no rates instead of an open error.
  if (opened_here && (!platform::exists(t.table_path(kSelicTable) + ".DBF") || !t.ABERTURA(kSelicTable)))
    return {};
  std::vector<tax::TaxaSelic> v = entry::taxas_selic(wa);
  if (opened_here) wa.close();
  return v;
}

void box(screen::Screen& sc, const std::vector<std::string>& lines) { sc.AVISOSN(lines); }

// The taxpayer's notes, as the folder holds them after the check, in the
// notes list - to be read: the declaration is not open.
void show_notes(entry::DeclaraSession& s, const std::vector<entry::NoteRow>& notes) {
  storage::Tables& t = s.ctx.tables;
  // When opening fails, the loop stops before appending anything and the failure message is shown
  // in a box.
  storage::DbfStatus st = entry::detail::open_working(t, kNotes, true);
  storage::WorkArea& wa = t.area(kWorkingNotes);
  for (const entry::NoteRow& n : notes) {
    if (!st) break;
    st = wa.append_blank();
    if (st) st = wa.replace_text("CPF", s.decl.cpf);
    if (st) st = wa.replace_text("OBSERV", n.OBSERV);
    if (st) st = wa.replace_number("CODERR", Decimal(n.CODERR));
    if (st) st = wa.replace_number("PAGINA", Decimal(n.PAGINA));
  }
  // A single commit covers all appended rows.
  if (st) st = wa.commit();
  if (!st) {
    box(s.ctx.screen, {st.message});
    wa.close();
    return;
  }
  wa.go_top();
  items::CatalogueContext cc;
  cc.notes_from = 1;
  const items::ListDescriptor d =
      items::read_only(items::catalogue_list(kNotes, cc), "Pendências da declaração - ESC sai"_cp);
  items::ItemEditor ed(s.ctx.screen, [&t](int n) { return &t.area(n); });
  ed.CPF = s.decl.cpf;
  // EDITA returns only when the operator leaves the list, and the area is closed after that.
  ed.EDITA(d);
  wa.close();
}

// Mode 1: the folder's notes of the chosen taxpayer.
void check_chosen(entry::DeclaraSession& s, const Catalogue& catalogue) {
  screen::Screen& sc = s.ctx.screen;
  storage::Tables& t = s.ctx.tables;
  const std::string name = s.decl.rec.trimmed("NOMECONTR");
  auto window = sc.LDLGSHOW(0, 0, 24, 76, "Conferência da declaração de "_cp + LEFT(name, 30), sc.colours.COR_SAY);
  {
    // Above the notes list (rows 7-22), so that the result stays in view
    // while the notes are read.
    ProgressLine line(sc, 5);
    // Rates the session already holds are used first; otherwise the office table is read, and it
    // may yield none.
    const std::vector<tax::TaxaSelic> selic = s.selic.empty() ? office_selic(t) : s.selic;
    CheckOutcome out = check_loaded(
        s.decl.rec, t, s.ctx.clock.DATE(), selic, catalogue, [&line](Section x) { line.section(x); },
        [&line](const Counters& c) { line.count(c); });
    std::vector<entry::NoteRow> after;
    entry::StoreResult r;
    // Findings are stored only when the totals could be computed. A failed recomputation leaves
    // the folder's earlier findings untouched.
    if (out.error.empty())
      r = entry::replace_folder_findings(s.store, s.decl.cpf, finding_rows(out.notes), separator_row(), &after);
    // The working copies are closed on every outcome, before any box or list is shown.
    s.store.close_working();
    line.done(out.counters);
    if (!out.error.empty()) {
      box(sc, {"A declaração não pôde ser conferida:"_cp.str(), out.error});
    } else if (!r) {
      // A store the operator cancelled shows nothing.
      if (r.code != entry::StoreCode::Cancelled)
        box(sc, {"As pendências não foram gravadas:"_cp.str(), r.message});
    } else if (out.counters.total() == 0) {
      // With no finding the OK message replaces the list.
      box(sc, end_message(1, out.counters));
    } else {
      show_notes(s, after);
    }
  }
  if (window && window->is_open()) sc.close_dialog(*window);
}

std::string with_backslash(std::string p) {
  // Appends a backslash unless the path already ends in either slash. For example, "C:\tmp"
  // becomes "C:\tmp\" and an empty path becomes "\".
  if (p.empty() || (p.back() != '\\' && p.back() != '/')) p += '\\';
  return p;
}

}  // namespace

Catalogue office_catalogue(storage::Tables& tables) {
  std::string error;
  // A failure to install or to read the table falls back to the shipped rows, so a check always
  // has texts.
  if (install_catalogue(tables, &error) < 0) return Catalogue::shipped();
  Catalogue c = Catalogue::load(tables, &error);
  return error.empty() ? c : Catalogue::shipped();
}

CheckOutcome check_loaded(entry::DeclarationRecord& rec, storage::Tables& tables, Date today,
                          const std::vector<tax::TaxaSelic>& selic, const Catalogue& catalogue,
                          const std::function<void(Section)>& on_section,
                          const std::function<void(const Counters&)>& on_count) {
  std::string erro;
  if (!entry::RECALCULA(rec, tables, today, selic, erro)) {
    CheckOutcome out;
    // Failure returns no notes and zero counters; an empty message is replaced by a general one.
    out.error = erro.empty() ? "Não foi possível calcular o imposto da declaração."_cp.str() : erro;
    return out;
  }
  return run_on(rec, tables, catalogue, on_section, on_count);
}

std::vector<entry::NoteRow> finding_rows(const std::vector<Note>& notes) {
  std::vector<entry::NoteRow> rows;
  for (const Note& n : notes) rows.push_back({n.text, n.code, n.page});
  return rows;
}

// The separator is 60 bytes: "+", 58 dashes and "+". It is filed with code 99 and page 10.
entry::NoteRow separator_row() { return {"+" + std::string(58, '-') + "+", kSeparatorCode, kSeparatorPage}; }

std::vector<std::string> end_message(int mode, const Counters& c) {
  // With no findings, modes 1 and 2 get the OK line and mode 3 gets nothing. With findings, only
  // mode 2 gets a message.
  if (c.total() == 0)
    return mode == 3 ? std::vector<std::string>{} : std::vector<std::string>{"Declaração OK e pronta para transferir"_cp};
  if (mode != 2) return {};
  // The general warning wins when grades() exceeds 1. Otherwise the single grade picks the text,
  // checked in the order errors, dangers, attentions.
  if (c.grades() > 1)
    return {"Atenção! O programa localizou alguns erros que devem"_cp,
            "ser conferidos. Veja a relação na tela 11(F11)     "};
  if (c.errors > 0)
    return {"Atenção! Essa declaração tem erro que não irá passar no programa da"_cp,
            "Receita. Corrija-o antes de enviar. Veja a relação na tela 11(F11)"};
  if (c.dangers > 0)
    return {"Atenção! Declaração com problemas embora passe no programa da"_cp,
            "Receita. Confira a relação na tela 11 (F11) antes de enviar."};
  return {"Atenção! Há algum item que pode ser erro de digitação. Ela passar "_cp,
          "no programa da Receita, mas convém ver a relação na tela 11 (F11)"_cp};
}

void CONFERE(entry::DeclaraSession& s, int mode) {
  screen::Screen& sc = s.ctx.screen;
  storage::Tables& t = s.ctx.tables;
  const Catalogue catalogue = office_catalogue(t);
  if (mode == 1) {
    check_chosen(s, catalogue);
    return;
  }
  std::optional<ProgressLine> line;
  if (mode == 2) line.emplace(sc, 22);
  // The screens recompute and tell a failure themselves; the rules then read
  // the totals as they stand.
  std::string erro;
  // The result is ignored, and the rules still run on whatever totals the record holds.
  entry::RECALCULA(s.decl.rec, t, s.ctx.clock.DATE(), s.selic, erro);
  const CheckOutcome out = run_on(
      s.decl.rec, t, catalogue,
      [&line](Section x) {
        if (line) line->section(x);
      },
      [&line](const Counters& c) {
        if (line) line->count(c);
      });
  // In every mode the findings plus the separator replace the taxpayer's working findings. Mode 3
  // passes a failure over silently.
  const storage::DbfStatus st =
      entry::replace_working_findings(t, s.decl.cpf, finding_rows(out.notes), separator_row());
  if (line) line->done(out.counters);
  if (!st) {
    if (mode == 2) box(sc, {"As pendências não foram gravadas:"_cp.str(), st.message});
    return;
  }
  if (mode == 2) {
    const std::vector<std::string> message = end_message(mode, out.counters);
    if (!message.empty()) box(sc, message);
  }
}

void office_check(entry::DeclaraContext& ctx) {
  storage::Tables& t = ctx.tables;
  // The temporary folder lasts for this call. Its path is empty when it could not be created.
  platform::TempFolder work("tx2014-confere");
  if (work.path().empty()) {
    box(ctx.screen, {"Não foi possível criar a pasta de trabalho da conferência."_cp.str()});
    return;
  }
  const std::string keep = t.places.LOCTRAB;
  // The working copies are closed before LOCTRAB changes and again before it is restored, so none
  // stays open across the switch of folder.
  t.FECHA_PROV();
  t.places.LOCTRAB = with_backslash(work.path());
  // DECLARA runs command 13 with CONFERE as its check.
  ctx.OPCAO_1 = 13;
  ctx.check = CONFERE;
  entry::DECLARA(ctx);
  t.FECHA_PROV();
  t.places.LOCTRAB = keep;
}

}  // namespace tx::check
