// The rural months of screen 13: receipts and expenses of the activity in
// Brazil month by month, typed as totals or summed from the rural cash book.
#include <cstdio>

#include "base/codepage.hpp"
#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "entry/sheet_screens.hpp"
#include "items/item_editor.hpp"
#include "items/matrix_sheets.hpp"
#include "platform/console.hpp"
#include "platform/keys.hpp"
#include "tax/rural_parameters.hpp"
#include "tax/rural_result.hpp"

namespace tx::entry {

namespace {

namespace rural = tax::rural;

// Builds the record field name. For example, month 3 with "OR" gives "I3_03OR".
std::string month_field(int m, const char* suffix) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "I3_%02d%s", m, suffix);
  return buf;
}

// Indexed by column minus 1, so column 1 reads the OR fields and column 2 the OD fields.
constexpr const char* kSuffix[] = {"OR", "OD"};  // column 1 receipts, 2 expenses

class RuralMonths {
 public:
  explicit RuralMonths(SheetScreen& s) : s_(s) {}

  // Shows the twelve months in two columns. Every edit goes through after_edit, and Alt-A switches
  // SO_TOTAL. Returns the browser's last key, or Esc when it gave none.
  int run() {
    items::Matrix m;
    m.headings = {"Receitas", "Despesas"};
    m.pictures.assign(2, rural::kPictureCelula);
    load(m);
    draw_header();
    items::RuralSheet sheet;
    sheet.totals_only = [this] { return s_.rec.logical("SO_TOTAL"); };
    sheet.recompute = [this](items::Matrix& mx, int, int) { after_edit(mx); };
    sheet.after_cash_book = [this](items::Matrix& mx) {
      recompute();
      load(mx);
    };
    // Alt-A flips SO_TOTAL, then redraws the header, recomputes and reloads the months, since the
    // mode changes what is computed.
    sheet.key_actions[key::Alt('A')] = [this](items::Matrix& mx, int, int) {
      s_.rec.set_logical("SO_TOTAL", !s_.rec.logical("SO_TOTAL"));
      draw_header();
      recompute();
      load(mx);
    };
    s_.items.MOSBROW(m, items::rural_sheet(s_.items, sheet));
    return s_.items.ULTTECLA ? s_.items.ULTTECLA : key::kEsc;
  }

 private:
  void recompute() {
    if (s_.recompute) s_.recompute();
  }

  // A stored value that set_number rejects shows as a blank cell. Any earlier refusal is cleared.
  void load(items::Matrix& m) {
    m.rows.assign(12, std::vector<std::string>(2));
    for (int r = 1; r <= 12; ++r)
      for (int c = 1; c <= 2; ++c)
        if (!m.set_number(r, c, s_.rec.number(month_field(r, kSuffix[c - 1])))) m.set(r, c, "");
    m.refused.clear();
    draw_totals();
  }

  // A typed month: refused when the year's total would not fit its cell,
  // otherwise kept in the record and the activity recomputed.
  void after_edit(items::Matrix& m) {
    // Blank cells count as zero. Both checks run on the whole year, so a single cell can make the
    // year's total too large.
    rural::MesesRurais meses;
    for (int r = 1; r <= 12; ++r) {
      meses.I3_OR[static_cast<std::size_t>(r - 1)] = m.number(r, 1).value_or(Decimal());
      meses.I3_OD[static_cast<std::size_t>(r - 1)] = m.number(r, 2).value_or(Decimal());
    }
    rural::CargaRend rend = rural::rend_rural_de(meses);
    rural::TotaisMensais tm = rend.ok ? rural::totais_mensais(rend.REND_RURAL) : rural::TotaisMensais{};
    // On refusal nothing is written to the record, and the sheet's refusal text is the too-large
    // message of the cell picture.
    if (!rend.ok || !tm.ok) {
      m.refused = PICTURE_TOO_LARGE(rural::kPictureCelula);
      return;
    }
    // All 24 fields are written only after both checks pass.
    for (int r = 1; r <= 12; ++r) {
      s_.rec.set_number(month_field(r, "OR"), meses.I3_OR[static_cast<std::size_t>(r - 1)]);
      s_.rec.set_number(month_field(r, "OD"), meses.I3_OD[static_cast<std::size_t>(r - 1)]);
    }
    recompute();
    load(m);
  }

  void draw_header() {
    platform::Console& con = s_.screen.console();
    const auto attr = static_cast<unsigned char>(s_.screen.colours.COR_TEL1);
    const std::string mode = s_.rec.logical("SO_TOTAL") ? "Só Totais "_cp.str() : " L. Caixa ";
    con.put_text(platform::kScreenTop + 2, 20, PADR(" (3) RECEITAS E DESPESAS    " + mode, 42), attr);
  }

  void draw_totals() {
    platform::Console& con = s_.screen.console();
    const auto attr = static_cast<unsigned char>(s_.screen.colours.COR_TEL1);
    // The totals come from the record's I4R_01 and I4R_02, not from a sum of the matrix cells.
    con.put_text(platform::kScreenTop + 19, 20,
                 PADR("Totais " + TRANSFORM(s_.rec.number("I4R_01"), rural::kPictureCelula) + " " +
                          TRANSFORM(s_.rec.number("I4R_02"), rural::kPictureCelula),
                      42),
                 attr);
  }

  SheetScreen& s_;
};

}  // namespace

int rural_months_screen(SheetScreen& s) {
  RuralMonths screen(s);
  return screen.run();
}

}  // namespace tx::entry
