// The rural months of screen 13: receipts and expenses of the activity in
// Brazil month by month, typed as totals or summed from the rural cash book.
#include <cstdio>
#include <string>
#include <vector>

#include "base/codepage.hpp"
#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "entry/checks/item_checks_totals.hpp"
#include "entry/sheets/sheet_screens.hpp"
#include "items/item_editor.hpp"
#include "items/matrix_sheets.hpp"
#include "platform/console.hpp"
#include "platform/keys.hpp"
#include "tax/rural_herd.hpp"
#include "tax/rural_parameters.hpp"
#include "tax/rural_result.hpp"

namespace tx::entry {

namespace {

namespace rural = tax::rural;

// Builds the record field of a month and column suffix: m 3 with "OD" gives "I3_03OD", which fits
// the 16-byte buffer for any two-digit month.
std::string month_field(int m, const char* suffix) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "I3_%02d%s", m, suffix);
  return buf;
}

// Indexed by column minus one, so column 1 reads and writes the receipts fields and column 2 the
// expenses fields.
constexpr const char* kSuffix[] = {"OR", "OD"};  // column 1 receipts, 2 expenses

// m must be 1 to 12. The table is built once, with "Março" converted through the code page on
// first use.
std::string month_name(int m) {
  static const std::string names[] = {"Janeiro", "Fevereiro", "Março"_cp.str(), "Abril",   "Maio",     "Junho",
                                      "Julho",   "Agosto",    "Setembro",       "Outubro", "Novembro", "Dezembro"};
  return names[m - 1];
}

// The record is the source of truth: every change is written to it or recomputed into it, and the
// matrix is then reloaded from the record.
class RuralMonths {
 public:
  explicit RuralMonths(SheetScreen& s) : s_(s) {}

  // Order matters. load calls draw_months while first_month_row_ is still 0, so no month names are
  // drawn until the descriptor gives the window row.
  int run() {
    items::Matrix m;
    m.headings = {"Receitas", "Despesas"};
    m.pictures.assign(2, rural::kPictureCelula);
    draw_panel();
    load(m);
    draw_header();
    items::RuralSheet sheet;
    // Read on each call rather than captured once, so an Alt-A switch takes effect at once.
    sheet.totals_only = [this] { return s_.rec.logical("SO_TOTAL"); };
    sheet.context.rural = true;
    sheet.context.abroad = s_.rec.trimmed("ATV_BRASIL") == "N";
    sheet.recompute = [this](items::Matrix& mx, int, int) { after_edit(mx); };
    // The months summed from the cash book before it opens and after it closes.
    sheet.before_cash_book = sheet.after_cash_book = [this](items::Matrix& mx) {
      recompute();
      load(mx);
    };
    // Alt-A flips SO_TOTAL, then redraws the header and reloads the months the recomputation
    // produced for the new mode.
    sheet.key_actions[key::Alt('A')] = [this](items::Matrix& mx, int, int) {
      s_.rec.set_logical("SO_TOTAL", !s_.rec.logical("SO_TOTAL"));
      draw_header();
      recompute();
      load(mx);
    };
    const items::MatrixDescriptor d = items::rural_sheet(s_.items, sheet);
    first_month_row_ = d.window.top + 2;  // under the headings and their separator
    draw_months();
    s_.items.MOSBROW(m, d);
    // Returns the key that left the sheet, or Esc when none was recorded.
    return s_.items.ULTTECLA ? s_.items.ULTTECLA : key::kEsc;
  }

 private:
  void recompute() {
    if (s_.recompute) s_.recompute();
  }

  // Twelve rows of two columns are filled from the record; a stored value too large for the cell
  // picture is shown blank. The refusal is cleared, and the totals and marks are redrawn.
  void load(items::Matrix& m) {
    m.rows.assign(12, std::vector<std::string>(2));
    for (int r = 1; r <= 12; ++r)
      for (int c = 1; c <= 2; ++c)
        if (!m.set_number(r, c, s_.rec.number(month_field(r, kSuffix[c - 1])))) m.set(r, c, "");
    m.refused.clear();
    draw_totals();
    draw_months();
  }

  // A typed month: refused when the year's total would not fit its cell,
  // otherwise kept in the record and the activity recomputed.
  void after_edit(items::Matrix& m) {
    // Blank or unreadable cells count as zero in the candidate months.
    rural::MesesRurais meses;
    for (int r = 1; r <= 12; ++r) {
      meses.I3_OR[static_cast<std::size_t>(r - 1)] = m.number(r, 1).value_or(Decimal());
      meses.I3_OD[static_cast<std::size_t>(r - 1)] = m.number(r, 2).value_or(Decimal());
    }
    rural::CargaRend rend = rural::rend_rural_de(meses);
    // The monthly totals are computed only when the receipts loaded; either failure refuses the
    // edit with the too-large message, and the record is left untouched.
    rural::TotaisMensais tm = rend.ok ? rural::totais_mensais(rend.REND_RURAL) : rural::TotaisMensais{};
    if (!rend.ok || !tm.ok) {
      m.refused = PICTURE_TOO_LARGE(rural::kPictureCelula);
      return;
    }
    // All 24 month fields are written only after both checks passed; the reload then shows what
    // the recomputation stored.
    for (int r = 1; r <= 12; ++r) {
      s_.rec.set_number(month_field(r, "OR"), meses.I3_OR[static_cast<std::size_t>(r - 1)]);
      s_.rec.set_number(month_field(r, "OD"), meses.I3_OD[static_cast<std::size_t>(r - 1)]);
    }
    recompute();
    load(m);
  }

  // The panel (rows 2 to 20, columns 20 to 61) is cleared before the
  // sheet is drawn over it, so nothing of the previous screen shows through.
  void draw_panel() {
    s_.screen.console().fill(platform::kScreenTop + 2, 20, platform::kScreenTop + 20, 61, ' ',
                             static_cast<unsigned char>(s_.screen.colours.COR_TEL1));
  }

  void draw_header() {
    platform::Console& con = s_.screen.console();
    const auto attr = static_cast<unsigned char>(s_.screen.colours.COR_TEL1);
    const std::string mode = s_.rec.logical("SO_TOTAL") ? "Só Totais "_cp.str() : " L. Caixa ";
    con.put_text(platform::kScreenTop + 2, 20, PADR(" (3) RECEITAS E DESPESAS    " + mode, 42), attr);
  }

  // The month names, "*" beside each month whose expenses exceed its
  // receipts, and the note telling what the mark means while any is set.
  void draw_months() {
    // Nothing to draw until run has placed January's row.
    if (first_month_row_ == 0) return;
    std::vector<Decimal> receipts, expenses;
    for (int r = 1; r <= 12; ++r) {
      receipts.push_back(s_.rec.number(month_field(r, "OR")));
      expenses.push_back(s_.rec.number(month_field(r, "OD")));
    }
    // The marks are taken from the record rather than the matrix, so they match what is stored.
    const NegativeMonths neg = MARCA_NEG(receipts, expenses);
    platform::Console& con = s_.screen.console();
    const auto attr = static_cast<unsigned char>(s_.screen.colours.COR_TEL1);
    for (int r = 1; r <= 12; ++r)
      con.put_text(platform::kScreenTop + first_month_row_ + r - 1, 21,
                   PADR(month_name(r), 9) + (neg.marked[static_cast<std::size_t>(r - 1)] ? "*" : " "),
                   attr);
    // Padded to 42 columns so an earlier note is wiped when no month is marked any more.
    con.put_text(platform::kScreenTop + 1, 20, PADR(neg.header, 42), attr);
  }

  void draw_totals() {
    platform::Console& con = s_.screen.console();
    const auto attr = static_cast<unsigned char>(s_.screen.colours.COR_TEL1);
    // Row 19 of the panel shows I4R_01 and I4R_02 as the recomputation left them.
    con.put_text(platform::kScreenTop + 19, 20,
                 PADR("Totais " + TRANSFORM(s_.rec.number("I4R_01"), rural::kPictureCelula) + " " +
                          TRANSFORM(s_.rec.number("I4R_02"), rural::kPictureCelula),
                      42),
                 attr);
  }

  SheetScreen& s_;
  int first_month_row_ = 0;  // screen row of January
};

constexpr const char* kHerdPicture = "@Ez 999,999";

// The species index is 0-based into kEspecies and the movement is 1-based: movement 2 of species 0
// gives "I7_2" followed by kEspecies[0].
std::string herd_field(int movement, int species) {
  return "I7_" + std::to_string(movement) + rural::kEspecies[static_cast<std::size_t>(species)];
}

// The herd grid: a row per species, a column per movement and the final
// stock; a count that leaves a final stock negative is refused with the
// message and not kept.
class HerdGrid {
 public:
  explicit HerdGrid(SheetScreen& s) : s_(s) {}

  // Column 1 holds the species name, column c from 2 to 6 holds movement c-1, and column 7 holds
  // the computed final stock.
  int run() {
    items::Matrix m;
    m.headings = {"ESPÉCIE"_cp.str(), "EST.INICIAL", "COMPRAS", "NASCIDOS", "CONS/PERDAS", "VENDAS", "EST.FINAL"};
    m.pictures.assign(7, kHerdPicture);
    m.pictures[0] = "";
    const char* names[] = {" Bovinos e Bufalinos", " Suínos", " Caprinos e Ovinos", " Asininos, Equinos e Muares",
                           " Outros"};
    // The stored herd is validated once so the final stock column is filled before the first edit.
    rural::Rebanho herd = stored();
    const rural::ValidacaoRebanho v = rural::calc_rebanho(herd);
    for (int sp = 0; sp < rural::kNumEspecies; ++sp) {
      m.rows.push_back(std::vector<std::string>(7));
      m.set(sp + 1, 1, from_utf8(names[sp]));
    }
    show(m, herd, v);
    items::MatrixDescriptor d;
    d.code = 15;
    d.title = "    (7) MOVIMENTAÇÃO DO REBANHO (Indicar somente a quantidade de animais)     "_cp.str();
    d.window = {5, 1, 19, 78};
    d.frozen = 1;
    d.ult_pos = 6;
    // Column 7 is computed, so typing there is refused.
    d.refuse = [](const items::Matrix&, int, int col) {
      return col > 6 ? "Não é permitido inserir valor nesse campo."_cp.str() : std::string();
    };
    d.recompute = [this](items::Matrix& mx, int row, int col) { after_edit(mx, row, col); };
    s_.items.MOSBROW(m, d);
    return s_.items.ULTTECLA ? s_.items.ULTTECLA : key::kEsc;
  }

 private:
  // Every count is rebuilt from the record as a whole number, so an edit is validated against
  // stored values and never against refused ones still on screen.
  rural::Rebanho stored() const {
    rural::Rebanho h;
    for (int mv = 1; mv <= rural::kMovimentos; ++mv)
      for (int sp = 0; sp < rural::kNumEspecies; ++sp) h.qtd(mv, sp) = s_.rec.number(herd_field(mv, sp)).to_long();
    return h;
  }

  void show(items::Matrix& m, const rural::Rebanho& h, const rural::ValidacaoRebanho& v) {
    for (int sp = 0; sp < rural::kNumEspecies; ++sp) {
      for (int mv = 1; mv <= rural::kMovimentos; ++mv) m.set_number(sp + 1, mv + 1, Decimal(h.qtd(mv, sp)));
      // A final stock that does not fit the picture is shown blank.
      if (!m.set_number(sp + 1, 7, Decimal(v.I7_T[static_cast<std::size_t>(sp)]))) m.set(sp + 1, 7, "");
    }
  }

  void after_edit(items::Matrix& m, int row, int col) {
    rural::Rebanho h = stored();
    // The cell maps to a movement and a species: row 2, column 5 gives species 1, movement 4.
    const int mv = col - 1, sp = row - 1;
    const std::optional<Decimal> typed = m.number(row, col);
    // A blank cell, or a cell outside the movement columns, stores nothing.
    if (!typed || mv < 1 || mv > rural::kMovimentos || sp < 0 || sp >= rural::kNumEspecies) return;
    h.qtd(mv, sp) = typed->to_long();
    const rural::ValidacaoRebanho v =
        rural::calc_rebanho(h, std::to_string(mv) + rural::kEspecies[static_cast<std::size_t>(sp)]);
    // A refused count keeps the record as it was, and the message is shown on the cell.
    if (!v.aceita) {
      m.refused = v.mensagem;
      return;
    }
    // Stored only once accepted, then the whole grid is redrawn with the new final stocks before
    // the declaration is recomputed.
    s_.rec.set_number(herd_field(mv, sp), *typed);
    show(m, h, v);
    if (s_.recompute) s_.recompute();
  }

  SheetScreen& s_;
};

}  // namespace

int rural_herd_screen(SheetScreen& s) {
  HerdGrid grid(s);
  return grid.run();
}

int rural_months_screen(SheetScreen& s) {
  RuralMonths screen(s);
  return screen.run();
}

}  // namespace tx::entry
