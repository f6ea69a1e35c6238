/*
 * Draws and runs the screens that are more than one form, all sharing the open declaration's
 * record and FormContext. put_text and draw_window paint on the 25 x 80 screen, and pj_totals
 * paints screen 1's totals block from record sums. RENDPJ walks items 11 to 14 of screen 1 with
 * Tab and Shift+Tab, recomputing before each totals draw. The direct donation, notes, status and
 * capital-gain screens build a FormRun over a catalogue form. add_donation, status_check and
 * switch_model are the checks and actions those forms call; they write the record, and
 * add_donation also writes payment area 26.
 */
#include "entry/forms/form_screens.hpp"

#include "base/codepage.hpp"
#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "entry/forms/form_run.hpp"
#include "entry/forms/navigation.hpp"
#include "items/catalogue_lists.hpp"
#include "items/item_editor.hpp"
#include "platform/keys.hpp"
#include "storage/tables.hpp"

// The tables name only the columns a field uses; the others keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace tx::entry {

namespace {

// Converts a UTF-8 catalogue heading to the screen's code page; the conversion's ok flag is not
// looked at.
std::string utf8_heading(std::string_view h) {
  bool ok = true;
  return from_utf8(h, &ok);
}

}  // namespace

void put_text(FormContext& ctx, int row, int col, const std::string& text, int attr) {
  // Rows are 0..24 of the form area, shifted by kScreenTop; text is cut to end at the last column,
  // so at col kCols-5 only 5 characters are drawn.
  if (row < 0 || row > 24 || col < 0 || col >= platform::kCols) return;
  ctx.screen.console().put_text(row + platform::kScreenTop, col,
                                text.substr(0, static_cast<std::size_t>(platform::kCols - col)),
                                static_cast<unsigned char>(attr));
}

// Every row from top to bottom is cleared in COR_TEL1, then the frame lines are drawn in COR_TEL2
// over the outer rows and columns.
void draw_window(FormContext& ctx, int top, int left, int bottom, int right, bool framed) {
  const int text = ctx.screen.colours.COR_TEL1, line = ctx.screen.colours.COR_TEL2;
  const int width = right - left + 1;
  for (int r = top; r <= bottom; ++r) put_text(ctx, r, left, SPACE(width), text);
  if (!framed) return;
  put_text(ctx, top, left, "\xDA" + REPLICATE("\xC4", width - 2) + "\xBF", line);
  put_text(ctx, bottom, left, "\xC0" + REPLICATE("\xC4", width - 2) + "\xD9", line);
  for (int r = top + 1; r < bottom; ++r) {
    put_text(ctx, r, left, "\xB3", line);
    put_text(ctx, r, right, "\xB3", line);
  }
}

// ------------------------------------------------------------ screen 1

void pj_totals(FormContext& ctx, DeclarationRecord& rec) {
  const int text = ctx.screen.colours.COR_TEL1;
  const char* const inc = "@Ez 9999,999.99";
  const char* const tax = "@EZ 999,999.99";
  // Heading on row 16 and one row per entry on rows 17 to 22; each value is a sum_of expression,
  // so "I13_03+I13_49" adds two record fields.
  put_text(ctx, 16, 1,
      PADR("RENDIMENTOS", 16) + PADR("Titular", 12) + PADR("Dependente", 12) + PADR("IMPOSTOS", 10) +
          PADR(" Titular", 11) + PADR("Dependente", 11),
      text);
  struct Row {
    std::string income_label, tit, dep, tax_label, ttax, dtax;
  };
  const std::vector<Row> rows = {
      {"Pessoa Jurídica "_cp, "I13_01", "I13_02", "Rec. Fonte", "I13_27", "I13_28"},
      {"13ro Salário    "_cp, "I4_01", "I4_06", "Prev./INSS", "NPREVTIT+CARNEINSS+I13_10A",
       "NPREVDEP+CARNEDEPEN+I13_10B"},
      {"P.Físi/Exterior "_cp, "I13_03+I13_49", "I13_04+I13_50", "Carnê Leão"_cp, "I13_29", "I13_30"},
      {"Recebido Acumul.", "I13_05", "I13_06", "Retido RRA", "I13_34A", "I13_34B"},
      {"Isentos         ", "NISENTIT", "NISENDEP", "Devido RRA", "I13_25A", "I13_25B"},
      {"Tributado Fonte ", "NTRIFTIT", "NTRIFDEP", "Exterior  ", "I13_32", ""},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int r = 17 + static_cast<int>(i);
    const Row& x = rows[i];
    put_text(ctx, r, 2, x.income_label, text);
    put_text(ctx, r, 19, TRANSFORM(sum_of(rec, x.tit), inc), text);
    put_text(ctx, r, 32, TRANSFORM(sum_of(rec, x.dep), inc), text);
    put_text(ctx, r, 45, x.tax_label, text);
    put_text(ctx, r, 56, TRANSFORM(sum_of(rec, x.ttax), tax), text);
    // An empty dependant-tax expression leaves that cell blank (the foreign-tax row).
    if (!x.dtax.empty()) put_text(ctx, r, 68, TRANSFORM(sum_of(rec, x.dtax), tax), text);
  }
}

int RENDPJ(FormContext& ctx, DeclarationRecord& rec, int item) {
  // Any item outside 11..14 starts at 11.
  int it = item >= 11 && item <= 14 ? item : 11;
  const bool dependants = rec.integer("N_DEPEN") > 0;
  int last = key::kEsc;
  for (;;) {
    // Items 13 and 14 are the dependants' lists and are skipped without dependants. Tab moves on
    // (from 13 to 14 to the end, returning Tab), Shift+Tab steps back to 12, and arriving directly
    // ends at once with Esc, the initial value of last.
    if ((it == 13 || it == 14) && !dependants) {
      // Nothing runs there; the key that brought the operator stays.
      if (last == key::kTab) {
        if (++it > 14) break;
        continue;
      }
      if (last == key::kShiftTab) {
        --it;
        continue;
      }
      break;
    }
    draw_window(ctx, 1, 0, 23, 78);
    const ScreenPage* page = find_page(1, it);
    if (page) {
      auto hs = headings(*page, it, {}, Zoom::kAssets);
      if (!hs.empty()) put_text(ctx, 1, 2, utf8_heading(hs.front()), ctx.screen.colours.COR_TEL2);
    }
    put_text(ctx, 3, 1, REPLICATE("\xC4", 77), ctx.screen.colours.COR_TEL2);
    // Recomputing before drawing makes the totals block match the record.
    if (ctx.recompute) ctx.recompute(rec);
    pj_totals(ctx, rec);
    // Without the item editor only the window and totals are shown.
    if (!ctx.items) return key::kEsc;
    items::CatalogueContext cc;
    cc.dependants = it == 14;
    cc.rural = rec.yes("TEMRURAL");
    cc.exit_declaration = rec.yes("DECSAIDA");  // list 1's "Comun. Saida" column
    cc.final_estate = rec.yes("DECFINAL");
    // Item 11 edits list 1, item 13 list 2, items 12 and 14 list 20; 12 and 14 differ only by
    // cc.dependants.
    const int code = it == 11 ? 1 : it == 13 ? 2 : 20;
    ctx.items->EDITA(items::catalogue_list(code, cc));
    // The key that left the list decides the move: Tab past 14 or Shift+Tab before 11 ends with
    // that key, any other key ends at once.
    last = ctx.items->ULTTECLA;
    if (ctx.recompute) ctx.recompute(rec);
    pj_totals(ctx, rec);
    if (last == key::kTab) {
      if (it >= 14) break;
      ++it;
    } else if (last == key::kShiftTab) {
      if (it <= 11) break;
      --it;
    } else {
      break;
    }
  }
  return last;
}

// ------------------------------------------------------- direct donation

int run_direct_donation(FormContext& ctx, DeclarationRecord& rec) {
  // Recomputing first makes DOACAO_DIRETA current; zero or negative shows a box and ends with Esc.
  if (ctx.recompute) ctx.recompute(rec);
  const Decimal available = rec.number("DOACAO_DIRETA");
  if (!(available > Decimal(0))) {
    ctx.show_box({"Não ha valor disponível para a doação direta na declaração"_cp});
    return key::kEsc;
  }
  const FormDef* form = find_form(44);
  if (!form) return key::kEsc;
  // Each entry starts as a type 1 donation of 0, so nothing from an earlier donation carries over.
  rec.set_text("TIPODOA", "1");
  rec.set_number("VALDOA", Decimal(0));
  FormRun run(ctx, rec, *form, 4);
  return run.run();
}

void add_donation(FormContext& ctx, DeclarationRecord& rec) {
  const Decimal value = rec.number("VALDOA");
  if (!(value > Decimal(0))) return;
  // Type 1 keeps the fixed national payee and CNPJ; type 2 names the state, type 3 the city and
  // state, and every type but 1 takes CNPJDOA.
  std::string payee = "Nacional", cnpj = "99.999.999/9999-99";
  const std::string uf = ALLTRIM(rec.text("UFDOA"));
  if (ALLTRIM(rec.text("TIPODOA")) == "2") payee = "Estadual - " + uf;
  if (ALLTRIM(rec.text("TIPODOA")) == "3") payee = ALLTRIM(rec.text("CIDDOA")) + " - " + uf;
  if (ALLTRIM(rec.text("TIPODOA")) != "1") cnpj = rec.text("CNPJDOA");
  if (ctx.tables) {
    storage::WorkArea& wa = ctx.tables->area(26);
    // Without a usable area 26 nothing is written, yet VALDOA is still cleared below.
    if (wa.used()) {
      // Each step runs only if the one before succeeded, so the first failure skips the rest,
      // commit included, and its message is shown.
      storage::DbfStatus st = wa.append_blank();
      if (st.is_ok()) st = wa.replace_text("CPF", rec.text("CPF"));
      if (st.is_ok()) st = wa.replace_text("I6_1", payee);
      if (st.is_ok()) st = wa.replace_text("I6_2", cnpj);
      if (st.is_ok()) st = wa.replace_number("I6_3", Decimal(39));
      if (st.is_ok()) st = wa.replace_number("I6_4", value);
      if (st.is_ok()) st = wa.commit();
      if (!st.is_ok()) ctx.show_box({"A doação não foi gravada: "_cp + st.message});
    }
  }
  // VALDOA is cleared whatever the write's outcome, then the totals are recomputed.
  rec.set_number("VALDOA", Decimal(0));
  if (ctx.recompute) ctx.recompute(rec);
}

// ------------------------------------------------------------ screen 11

CheckResult status_check(FormInput& in) {
  CheckResult r;
  const int code = in.rec.integer("ESTATUS");
  // Without a status table the check returns its default result.
  if (!in.ctx.status_name) return r;
  auto name = in.ctx.status_name(code);
  // An unknown code opens the STATUS list; the row picked becomes ESTATUS and is looked up again.
  if (!name && in.ctx.choose) {
    if (auto pick = in.ctx.choose("STATUS", std::to_string(code), "")) {
      in.rec.set_number("ESTATUS", Decimal::val(*pick));
      name = in.ctx.status_name(in.rec.integer("ESTATUS"));
    }
  }
  // A code still without a description is refused.
  if (!name) {
    r.ok = false;
    return r;
  }
  // The description fills the "status" slot, padded to 13.
  r.shown["status"] = PADR(*name, 13);
  return r;
}

int run_notes(FormContext& ctx, DeclarationRecord& rec) {
  const FormDef* def = find_form(62);
  // The notes under the status form: shown first, edited after the form.
  items::CatalogueContext cc;
  cc.notes_from = 1;
  auto show_notes = [&] {
    if (!ctx.items) return;
    ctx.items->SO_MOS = false;
    ctx.items->EDITA(items::catalogue_list(11, cc));
    ctx.items->SO_MOS = true;
  };
  FormRun run(ctx, rec, *def, 11);
  // The notes are drawn under the form before each pass reads its fields.
  run.before_entry = show_notes;
  const int k = run.run();
  // Only Esc, Tab, Enter and PgDn go on to edit the notes; other keys (screen keys, Shift+Tab,
  // PgUp) end the screen with that key.
  if (k != key::kEsc && k != key::kTab && k != key::kEnter && k != key::kPgDn) return k;
  if (!ctx.items) return k;
  ctx.items->EDITA(items::catalogue_list(11, cc));
  return ctx.items->ULTTECLA;
}

// -------------------------------------------------- capital-gain window

void gain_window_totals(DeclarationRecord& rec) {
  // For example 100, 0, 50 and 0 give I3_04D 150; with I3_04C 20, I3_04 is 170.
  rec.set_number("I3_04D", sum_of(rec, "I3_04GCPV+I3_04UNIC+I3_04REDU+I3_04EXTR"));
  rec.set_number("I3_04C", sum_of(rec, "I3_04GCPVC+I3_04UNICC+I3_04REDUC"));
  rec.set_number("I3_04", rec.number("I3_04D") + rec.number("I3_04C"));
}

void run_gain_window(FormContext& ctx, DeclarationRecord& rec) {
  const FormDef* def = find_form(kGainWindow);
  if (!def) return;
  // Computed before so the window shows current totals, and again after so the edits reach them.
  gain_window_totals(rec);
  draw_window(ctx, 5, 12, 12, 79);
  FormRun run(ctx, rec, *def, 0);
  run.run();
  gain_window_totals(rec);
}

// ------------------------------------------------------------- screen 7

CheckResult switch_model(FormInput& in) {
  CheckResult r;
  // Without a field the answer is read from TROCA.
  const std::string field = in.field ? in.field->name : std::string("TROCA");
  const std::string v = ALLTRIM(in.rec.text(field));
  // "N" or blank leaves the model as it is.
  if (v == "N" || v.empty()) return r;
  if (v != "S") {
    r.ok = false;
    r.message = {"Informe com 'S'(Sim) ou 'N'(Não) "_cp};
    return r;
  }
  // The answer is set back to "N" before the guards, so every path from here leaves it "N".
  in.rec.set_text(field, "N");
  // USAPADRAO other than "S" means the switch goes to the simplified model.
  const bool to_simple = ALLTRIM(in.rec.text("USAPADRAO")) != "S";
  if (to_simple) {
    if (in.rec.yes("DECFINAL")) {
      r.ok = false;
      r.message = {"A declaração final de espólio só pode ser uma completa"_cp};
      return r;
    }
    if (in.rec.yes("DECSAIDA")) {
      r.ok = false;
      r.message = {"A declaração de saída definitiva só pode ser uma completa"_cp};
      return r;
    }
    // Declining the question returns the default result and the model stays.
    if (in.rec.number("I4R_03") < Decimal(0) &&
        !in.ctx.ask_yes({"Atenção! Esse contribuinte esta com prejuízo na Atividade Rural"_cp,
                         "ao optar pela declaração simplificada ele NÃO poderá compensar"_cp,
                         "esse prejuízo no próximo ano. Muda mesmo assim para o simples?"_cp}))
      return r;
    // Accepting here also clears the earlier rural loss being offset (I4R_04).
    if (in.rec.number("I4R_04") > Decimal(0)) {
      if (!in.ctx.ask_yes({"Esse contribuinte esta compensando prejuízo na Atividade Rural"_cp,
                           "e deve optar pela declaração completa se desejar compensa-lá. "_cp,
                           "Ao mudar para simplificada o programa ira zerar o prejuízo anterior"_cp,
                           " Muda mesmo assim para o simples?"}))
        return r;
      in.rec.set_number("I4R_04", Decimal(0));
    }
  }
  in.rec.set_text("USAPADRAO", to_simple ? "S" : "N");
  if (in.ctx.recompute) in.ctx.recompute(in.rec);
  // restart makes the form be entered again with its window redrawn for the new model.
  r.restart = true;
  return r;
}

}  // namespace tx::entry
