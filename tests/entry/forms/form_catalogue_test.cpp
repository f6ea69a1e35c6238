// The forms as data: every field is a value of the declaration record,
// every condition, check and action it names is registered, everything
// stands inside the 25 x 80 screen and no two fields of one layout share a
// cell. And the balance of income against expenses as a table of cases.
#include <gtest/gtest.h>

#include <set>

#include "base/codepage.hpp"
#include "entry/forms/form_balance.hpp"
#include "entry/forms/form_catalogue.hpp"
#include "entry/forms/form_checks.hpp"
#include "entry/forms/form_run.hpp"
#include "screen/get_buffer.hpp"

namespace tx::entry::testing {
namespace {

// True when the name is one of the entries of kFormAnswers. This lets a form field that is an
// answer, and not a value of the record, pass the field check below.
bool is_answer(const std::string& name) {
  for (const auto& a : kFormAnswers)
    if (a == name) return true;
  return false;
}

// Measures the columns a field takes on screen. It uses the field's picture and its own width, or
// the record's text width when the width is 0 or less, then asks a GetBuffer built over the
// record's current value for its display width.
int shown_width(const FormField& f, DeclarationRecord& rec) {
  screen::GetField g;
  g.picture = f.picture;
  g.width = f.width > 0 ? f.width : record_text_width(f.name);
  return screen::GetBuffer::for_field(g, rec.value(f.name)).display_width();
}

TEST(FormCatalogue, EveryFormIsWholeAndFitsTheScreen) {
  DeclarationRecord rec;
  const auto& conds = form_conditions();
  const auto& actions = form_actions();
  std::set<int> items;
  for (const FormDef& form : form_defs()) {
    SCOPED_TRACE("form " + std::to_string(form.item));
    // The set's insert fails on a repeated item number, so two forms sharing an item fail here.
    EXPECT_TRUE(items.insert(form.item).second);
    for (const std::string* a : {&form.leave_check, &form.on_enter, &form.on_esc})
      if (!a->empty()) {
        EXPECT_TRUE(actions.count(*a)) << *a;
      }
    for (const FormLabel& l : form.labels) {
      EXPECT_TRUE(l.row >= 0 && l.row <= 24 && l.col >= 0) << l.text;
      // The label's last column must be 79 or less. For example, a 10-character label at column 70
      // ends at 79 and passes, while 11 characters fail. size() counts bytes of the label text.
      EXPECT_LE(l.col + static_cast<int>(l.text.size()), 80) << l.text;
      if (!l.variant.empty()) {
        EXPECT_TRUE(conds.count(l.variant)) << l.variant;
      }
    }
    for (const FormShow& s : form.shows) {
      EXPECT_TRUE(s.row >= 0 && s.row <= 24 && s.col >= 0 && s.col < 80) << s.value;
      if (!s.variant.empty()) {
        EXPECT_TRUE(conds.count(s.variant)) << s.variant;
      }
    }
    // Inclusive columns first..last of each field already placed, with its variant, so each new
    // field is tested against all earlier ones of this form.
    struct Cell {
      int row, first, last;
      std::string variant, name;
    };
    std::vector<Cell> cells;
    for (const FormField& f : form.fields) {
      SCOPED_TRACE(f.name);
      EXPECT_TRUE(rec.is_field(f.name) || is_answer(f.name));
      if (!f.when.empty()) {
        EXPECT_TRUE(conds.count(f.when)) << f.when;
      }
      if (!f.variant.empty()) {
        EXPECT_TRUE(conds.count(f.variant)) << f.variant;
      }
      if (!f.valid.empty()) {
        EXPECT_TRUE(check_registered(f.valid)) << f.valid;
      }
      if (!f.after.empty()) {
        EXPECT_TRUE(actions.count(f.after)) << f.after;
      }
      const int w = shown_width(f, rec);
      EXPECT_GT(w, 0);
      EXPECT_TRUE(f.row >= 0 && f.row <= 24 && f.col >= 0);
      EXPECT_LE(f.col + w, 80);
      for (const Cell& c : cells) {
        // An empty variant is drawn in every layout and so meets any other field. Two different
        // non-empty variants are alternatives and may share cells.
        const bool same_layout = c.variant.empty() || f.variant.empty() || c.variant == f.variant;
        // The inclusive ranges intersect. For example, an earlier cell at 10-19 and a field at
        // column 15 of width 3 (15-17) give 15 <= 19 and 17 >= 10, so they overlap.
        const bool overlap = c.row == f.row && f.col <= c.last && f.col + w - 1 >= c.first;
        EXPECT_FALSE(same_layout && overlap) << f.name << " over " << c.name;
      }
      cells.push_back({f.row, f.col, f.col + w - 1, f.variant, f.name});
    }
  }
  // These items must each resolve to a form, whether or not the loop above met them.
  for (int item : {31, 32, 56, 57, 58, 61, 62, 71, 72, kGainWindow}) EXPECT_TRUE(find_form(item)) << item;
}

// Labels and values never run into each other: on every row of a layout a
// value stands in its own columns, clear of the letters of every label, and
// a blank follows it before the next label or value ("90.000,00" then a
// space); a text value, which starts at its first column, has a blank
// before it too (amounts are right-aligned in their picture).
TEST(FormCatalogue, LabelsAndValuesNeverRunTogether) {
  DeclarationRecord rec;
  struct Value {
    int row, first, last;
    std::string variant, what;
    bool text;
  };
  struct Letter {
    int row, col;
    std::string variant, label;
    char ch;
  };
  // Same rule as the cell check of the test above: an empty variant belongs to every layout.
  auto same_layout = [](const std::string& a, const std::string& b) { return a.empty() || b.empty() || a == b; };
  for (const FormDef& form : form_defs()) {
    SCOPED_TRACE("form " + std::to_string(form.item));
    std::vector<Letter> letters;
    // Records each non-blank character as a letter at its own column. Blanks inside a label are
    // skipped, so a value may sit in a label's gap.
    auto add_letters = [&](int row, int col, const std::string& text, const std::string& variant) {
      for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] != ' ') letters.push_back({row, col + static_cast<int>(i), variant, to_utf8(text), text[i]});
    };
    for (const FormLabel& l : form.labels) add_letters(l.row, l.col, l.text, l.variant);
    // A show whose value starts with a quote is constant text; substr(1) drops the quote before
    // its letters are laid out.
    for (const FormShow& sh : form.shows)  // a constant text is a label
      if (!sh.attention && !sh.value.empty() && sh.value[0] == '"')
        add_letters(sh.row, sh.col, sh.value.substr(1), sh.variant);
    std::vector<Value> values;
    for (const FormField& f : form.fields) {
      const bool text = std::holds_alternative<std::string>(rec.value(f.name));
      values.push_back({f.row, f.col, f.col + shown_width(f, rec) - 1, f.variant, "field " + f.name, text});
    }
    for (const FormShow& sh : form.shows) {
      if (sh.attention || !sh.slot.empty()) continue;  // notices drawn over the page on purpose
      const bool literal = !sh.value.empty() && sh.value[0] == '"';
      if (literal) continue;
      const bool text = (rec.is_field(sh.value) && std::holds_alternative<std::string>(rec.value(sh.value)));
      int w = sh.width;
      if (w == 0 && literal) w = static_cast<int>(sh.value.size()) - 1;
      // The width comes from the picture. A text value is measured over the record's value with
      // its text width; anything else is measured over a zero Decimal with width 0.
      if (w == 0 && !sh.picture.empty()) {
        screen::GetField g;
        g.picture = sh.picture;
        g.width = text ? record_text_width(sh.value) : 0;
        w = screen::GetBuffer::for_field(g, text ? rec.value(sh.value) : screen::GetValue(Decimal())).display_width();
      }
      if (w == 0 && rec.is_field(sh.value)) w = record_text_width(sh.value);
      // A show whose width cannot be worked out takes no part in the checks.
      if (w <= 0) continue;
      values.push_back({sh.row, sh.col, sh.col + w - 1, sh.variant, "shown " + sh.value, text});
    }
    for (const Value& v : values) {
      for (const Letter& l : letters) {
        if (l.row != v.row || !same_layout(l.variant, v.variant)) continue;
        const bool over = l.col >= v.first && l.col <= v.last;
        // (A number's unit may follow it: "15%".)
        // A frame line may close a value.
        const bool line = static_cast<unsigned char>(l.ch) >= 0xB3 && static_cast<unsigned char>(l.ch) <= 0xDA;
        // A letter directly after the value's last column counts as running together. For example,
        // a value at 10-19 and a letter at 20 fail, unless it is '%' after a number or a frame
        // character.
        const bool after = l.col == v.last + 1 && !(l.ch == '%' && !v.text) && !line;
        // Only text values need a blank before them; amounts are right-aligned, so their first
        // columns stay blank.
        const bool before = v.text && l.col == v.first - 1 && !line;
        EXPECT_FALSE(over || after || before) << "row " << v.row << ": " << v.what << " (" << v.first << "-"
                                              << v.last << ") and label \"" << l.label << "\" at " << l.col;
      }
      for (const Value& o : values) {
        if (&o == &v || o.row != v.row || !same_layout(o.variant, v.variant)) continue;
        // Another value may not start inside this one or right after it. With this value at 10-19,
        // one at 20 fails and one at 21 passes. A value starting before is caught when the loop
        // swaps the two.
        EXPECT_FALSE(o.first >= v.first && o.first <= v.last + 1)
            << "row " << v.row << ": " << v.what << " (" << v.first << "-" << v.last << ") and " << o.what << " ("
            << o.first << "-" << o.last << ")";
      }
    }
  }
}

// Every shown or entered number with decimals is in the Brazilian format
// ("45,41"): its picture has the E function.
TEST(FormCatalogue, NumbersAreShownInTheBrazilianFormat) {
  // Passes empty pictures, ones not starting with '@' and ones with no '.'. Otherwise the function
  // letters between '@' and the first space must include R, D or E in either case. For example,
  // "@Ez 9999,999.99" gives "Ez" and passes.
  auto european = [](const std::string& p) {
    if (p.empty() || p[0] != '@' || p.find('.') == std::string::npos) return true;
    const auto space = p.find(' ');
    const std::string functions = p.substr(1, space == std::string::npos ? std::string::npos : space - 1);
    return functions.find_first_of("RrDd") != std::string::npos || functions.find_first_of("Ee") != std::string::npos;
  };
  for (const FormDef& form : form_defs()) {
    SCOPED_TRACE("form " + std::to_string(form.item));
    for (const FormField& f : form.fields) EXPECT_TRUE(european(f.picture)) << f.name << ": " << f.picture;
    for (const FormShow& sh : form.shows) EXPECT_TRUE(european(sh.picture)) << sh.value << ": " << sh.picture;
  }
}

// One balance case: the record numbers to set, the expected RECEITA, DESPESA and SALDO, INDGAS as
// text for Decimal::val, and the expected cash_problem result.
struct BalanceCase {
  const char* what;
  std::vector<std::pair<const char*, int>> values;
  int receita, despesa, saldo;
  const char* indgas;
  bool problem;
};

TEST(FormBalance, IncomeAgainstExpenses) {
  // For example, "wealth grew" has 6,000 of income and 5,000 of assets, leaving 1,000, and 1,000 /
  // 6,000 gives 16.67. "5 % left" is 500 of 10,000 and is flagged, while 20 % left is not.
  const std::vector<BalanceCase> cases = {
      {"no income: a deficit, percent 0", {{"IMPOANTER", 300}}, 0, 300, -300, "0", true},
      {"5 % left with an alert at 10 %", {{"I13_08", 10000}, {"OUTRDES", 9500}}, 10000, 9500, 500, "5", true},
      {"20 % left", {{"I13_08", 10000}, {"OUTRDES", 8000}}, 10000, 8000, 2000, "20", false},
      {"deferred gain counted", {{"I13_08", 1000}, {"VALFUTUR", 500}}, 1500, 0, 1500, "100", false},
      {"assets bought with a loan", {{"I13_40", 5000}, {"I13_42", 8000}}, 3000, 0, 3000, "100", false},
      {"wealth grew", {{"I13_08", 6000}, {"I13_40", 5000}}, 6000, 5000, 1000, "16.67", false},
      {"assets sold", {{"I13_39", 9000}, {"I13_40", 4000}}, 5000, 0, 5000, "100", false},
  };
  for (const BalanceCase& c : cases) {
    SCOPED_TRACE(c.what);
    DeclarationRecord rec;
    // Each case starts from a fresh record with the defaults of the same fixed date and the
    // complete model.
    rec.DEFAULTS(Date::ymd(2014, 3, 10));
    rec.set_text("USAPADRAO", "N");
    for (auto [name, v] : c.values) rec.set_number(name, Decimal(v));
    balance_values(rec);
    EXPECT_EQ(rec.number("RECEITA"), Decimal(c.receita));
    EXPECT_EQ(rec.number("DESPESA"), Decimal(c.despesa));
    EXPECT_EQ(rec.number("SALDO"), Decimal(c.saldo));
    EXPECT_EQ(rec.number("INDGAS"), Decimal::val(c.indgas));
    EXPECT_EQ(cash_problem(rec), c.problem);
  }
}

TEST(FormBalance, DeferredGainAnsweredNoIsAFutureReceipt) {
  DeclarationRecord rec;
  rec.set_number("VALFUTUR", Decimal(500));
  // With SOMAG "N" the 500 stays out of RECEITA and goes to VALFUT_FUT. In the "deferred gain
  // counted" case above it is added to RECEITA instead.
  rec.set_text("SOMAG", "N");
  balance_values(rec);
  EXPECT_EQ(rec.number("RECEITA"), Decimal(0));
  EXPECT_EQ(rec.number("VALFUT_REC"), Decimal(0));
  EXPECT_EQ(rec.number("VALFUT_FUT"), Decimal(500));
}

TEST(FormBalance, FeeAndTimeSpent) {
  // The same rates give 120 at 600 and 300 at 3600.
  EXPECT_EQ(fee(600, 20000, Decimal(4), Decimal(3), Decimal(120)), Decimal(120));
  EXPECT_EQ(fee(3600, 20000, Decimal(4), Decimal(3), Decimal(120)), Decimal(300));
  // 5100 s is 1 h 25 min. 90061 s is one day plus 3661 s, shown as 01D01h01m with the leftover
  // second dropped.
  EXPECT_EQ(time_spent(5100), "00D01h25m");
  EXPECT_EQ(time_spent(90061), "01D01h01m");
}

}  // namespace
}  // namespace tx::entry::testing
