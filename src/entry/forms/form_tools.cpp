/*
 * Runs the two tools a declaration screen's field offers: the calculator, whose result goes into
 * the active number or text field, and the monthly tool. For a wide number field the monthly tool
 * shows a message, opens the dollar converter for the sale's month, or opens the monthly values
 * window. Results go back through put_number, which refuses a value the field's picture cannot
 * show and rounds to the field's decimals. dollar_converter draws its own window, saves the screen
 * beneath it and restores it on exit; its fields' valid callbacks keep R$ and US$ in step through
 * shared locals.
 */
#include "entry/forms/form_tools.hpp"

#include <algorithm>
#include <functional>
#include <optional>

#include "base/codepage.hpp"
#include "base/helpers.hpp"
#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "entry/forms/form_run.hpp"
#include "entry/forms/form_screens.hpp"
#include "items/item_editor.hpp"
#include "items/monthly_window.hpp"
#include "platform/keys.hpp"
#include "screen/calculator.hpp"
#include "screen/field_editor.hpp"
#include "tax/parameters_2013.hpp"

namespace tx::entry {

// Rules are tried in order and the first whose screen and field both match wins; a screen of 0
// matches any screen.
const std::vector<MonthlyToolRule>& monthly_tool_rules() {
  static const std::vector<MonthlyToolRule> rules = {
      {7, "I13_31", MonthlyTool::kMessage,
       "Tecle antes CTRL ENTER para acionar o conversor mensal do DOLAR        "},
      {0, "VAL_ALI", MonthlyTool::kDollar, ""},
  };
  return rules;
}

// Reads entry month − 1 of the 2013 table. A month outside 1 to 12 gives 0, which the converter
// treats as no conversion.
Decimal dollar_rate(int month) {
  if (month < 1 || month > 12) return Decimal(0);
  return tax::TAB_DOLAR[static_cast<std::size_t>(month - 1)].value;
}

namespace {

// The digits after the point of a number field: its picture's, else its own.
int decimals_of(const screen::GetField& f) {
  // Counts the 9 or # places right after the point, so "@E 999,999.99" gives 2. With no template
  // the field's own decimals are used; a template without a point gives 0.
  const Picture p = parse_picture(f.picture);
  const std::size_t dot = p.tmpl.find('.');
  if (dot == std::string::npos) return p.tmpl.empty() ? f.decimals : 0;
  int n = 0;
  for (std::size_t i = dot + 1; i < p.tmpl.size() && (p.tmpl[i] == '9' || p.tmpl[i] == '#'); ++i) ++n;
  return n;
}

// A number into the active number field, when it fits the field's picture.
bool put_number(FormContext& ctx, screen::FieldEditor& ed, Decimal value) {
  const screen::GetField& f = ed.field(static_cast<std::size_t>(ed.active()));
  const Picture p = parse_picture(f.picture);
  // Only pictures with digit places and without scrolling are checked for fit. A value too large
  // shows the picture's message and leaves the field unchanged.
  if (p.tmpl.find_first_of("9#") != std::string::npos && !p.scroll && !PICTURE_FIT(value, f.picture)) {
    ctx.show_box({PICTURE_TOO_LARGE(f.picture)});
    return false;
  }
  return ed.set_active_value(GetValue(value.round(decimals_of(f))));
}

// The active field as a number field shown at least `width` wide.
bool wide_number(const screen::FieldEditor& ed, int width) {
  // Guards the monthly tool: there must be an active field, of number kind, shown at least `width`
  // columns wide.
  return ed.active() >= 0 && ed.buffer().kind() == screen::GetKind::Number && ed.buffer().display_width() >= width;
}

// A blank buffer, or one that does not hold a number, reads as 0.
Decimal active_number(const screen::FieldEditor& ed) {
  if (auto v = ed.buffer().value())
    if (const Decimal* n = std::get_if<Decimal>(&*v)) return *n;
  return Decimal(0);
}

}  // namespace

void calculator_into_field(FormContext& ctx, screen::FieldEditor& ed) {
  // Only number and text fields take a result; a calculator that is cancelled changes nothing.
  if (ed.active() < 0) return;
  const screen::GetKind kind = ed.buffer().kind();
  if (kind != screen::GetKind::Number && kind != screen::GetKind::Text) return;
  Decimal result;
  if (!screen::CALCULADORA(ctx.screen, 0, 5, 10, result)) return;
  if (kind == screen::GetKind::Number) {
    put_number(ctx, ed, result);
    return;
  }
  std::string text;
  if (auto v = ed.buffer().value())
    if (const std::string* t = std::get_if<std::string>(&*v)) text = ALLTRIM(*t);
  // A text field gets the number appended: "obs" and 12.5 become "obs " followed by 12.5 formatted
  // with the picture. An empty field takes the number alone.
  if (!text.empty()) text += ' ';
  text += ALLTRIM(TRANSFORM(result, kCalculatorTextPicture));
  ed.set_active_value(GetValue(text));  // cut or padded to the field's width
}

void monthly_tool(FormContext& ctx, screen::FieldEditor& ed, int screen, const DeclarationRecord& rec) {
  // The static flag stops a nested call, for example the tool asked for again from inside its own
  // window. The Reset guard's destructor clears the flag on every return.
  static bool running = false;
  if (running || !wide_number(ed, 10)) return;
  running = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{running};

  const screen::GetField& f = ed.field(static_cast<std::size_t>(ed.active()));
  const std::string name = UPPER(f.name);
  const Decimal current = active_number(ed);
  for (const MonthlyToolRule& r : monthly_tool_rules()) {
    if ((r.screen != 0 && r.screen != screen) || UPPER(r.field) != name) continue;
    if (r.tool == MonthlyTool::kMessage) {
      ctx.show_box({from_utf8(r.message)});
      return;
    }
    const Date sale = rec.date("DATA_ALI");
    // With no DATA_ALI the month is 0, which dollar_converter turns into January.
    const int month = sale.empty() ? 0 : sale.month();
    const Decimal reais = dollar_converter(ctx, current, month, f.row, f.col);
    // Only a positive result replaces the field, so a converter closed at 0 leaves it as it was.
    if (reais > Decimal(0)) put_number(ctx, ed, reais);
    return;
  }
  // When no rule matched, the monthly window opens, but only if the context has an item editor. A
  // set LSAI returns without touching the field; otherwise the total row's third column, when
  // above zero, becomes the field's value.
  if (!ctx.items) return;
  items::Matrix m = items::monthly_matrix({}, dollar_rate);
  ctx.items->MOSBROW(m, items::monthly_descriptor(dollar_rate, current));
  if (ctx.items->LSAI) return;
  const Decimal total = m.number(items::kMonthlyTotalRow, 2).value_or(Decimal(0));
  if (total > Decimal(0)) put_number(ctx, ed, total);
}

Decimal dollar_converter(FormContext& ctx, Decimal reais, int month, int row, int col) {
  if (month > 12) return reais;
  if (month < 1) month = 1;
  constexpr std::string_view kAmount = "@Ez 999,999,999.99";
  constexpr int kWidth = 32, kHeight = 7;
  // The window goes below the cursor unless the row is 18 or more, in which case it goes six rows
  // above. Left is 20 columns before the cursor and kept on screen: col 70 gives min(50, kCols −
  // 32).
  const int top = row >= 18 ? row - 6 : row + 1;
  const int left = col <= 20 ? 0 : std::min(col - 20, platform::kCols - kWidth);
  const int bottom = top + kHeight - 1, right = left + kWidth - 1;
  auto& con = ctx.screen.console();
  // The saved region is offset by kScreenTop, the same offset the restore at the end uses.
  const auto under = con.save(top + platform::kScreenTop, left, bottom + platform::kScreenTop, right);

  Decimal dollars;
  Decimal rate = dollar_rate(month);
  // US$ is R$ / rate, cut to cents, so R$ 100.00 at a rate of 3 gives 33.33. A zero rate gives 0
  // instead of dividing.
  auto in_dollars = [&] { dollars = rate == Decimal(0) ? Decimal(0) : (reais / rate).trunc(2); };
  in_dollars();
  Decimal shown_month(month);
  const int text = ctx.screen.colours.COR_TEL1, line = ctx.screen.colours.COR_TEL2;
  draw_window(ctx, top, left, bottom, right);
  put_text(ctx, top, left + (kWidth - 11) / 2, "R$ \x11\xC4\xC4\x10 $US", line);
  put_text(ctx, top + 2, left + 2, "R$", text);
  put_text(ctx, top + 3, left + 2, "US$", text);
  put_text(ctx, top + 4, left + 2, "Mês"_cp.str(), text);
  auto show_month = [&] { put_text(ctx, top + 4, left + 13, PADR(NOME_MES(month), 10), text); };
  show_month();

  const unsigned char colour =
      static_cast<unsigned char>(ctx.screen.colours.COR_PEGA == 15 ? 0x70 : ctx.screen.colours.COR_PEGA);
  std::vector<screen::GetField> fields(3);
  fields[0] = {top + 2, left + 8, "R$", screen::bind(reais), std::string(kAmount)};
  fields[1] = {top + 3, left + 8, "US$", screen::bind(dollars), std::string(kAmount)};
  fields[2] = {top + 4, left + 8, "MES", screen::bind(shown_month), "@ 99"};
  for (auto& f : fields) f.color = colour;
  screen::FieldEditor* editor = nullptr;
  // What the window gives back: R$ as last accepted (Esc does not undo it).
  Decimal result = reais;
  auto from_reais = [&] {
    in_dollars();
    result = reais;
  };
  auto from_dollars = [&] {
    reais = (dollars * rate).trunc(2);
    result = reais;
  };
  // These hold the amounts as last left. Only a change from them converts, so leaving R$ untouched
  // does not overwrite a US$ typed before.
  Decimal last_reais = reais, last_dollars = dollars;
  // An amount left: the other one follows when it changed.
  auto amount_left = [&](bool changed, const std::function<void()>& convert) {
    if (changed) convert();
    last_reais = reais;
    last_dollars = dollars;
    if (editor) editor->redraw();
    return true;
  };
  fields[0].valid = [&] { return amount_left(reais != last_reais, from_reais); };
  fields[1].valid = [&] { return amount_left(dollars != last_dollars, from_dollars); };
  // A month outside 1 to 12 keeps the cursor in the field. A valid one changes the rate and
  // recomputes US$ from R$, which stays as it is.
  fields[2].valid = [&] {
    const long m = shown_month.to_long();
    if (m < 1 || m > 12) {
      ctx.show_box({"O mês deve ser de 1 a 12."_cp.str()});
      return false;
    }
    month = static_cast<int>(m);
    rate = dollar_rate(month);
    from_reais();
    last_dollars = dollars;
    show_month();
    if (editor) editor->redraw();
    return true;
  };
  screen::ReadOptions opt;
  opt.valid_mode = 2;
  screen::FieldEditor ed(con, std::move(fields), opt);
  // The valid callbacks reach the editor through this pointer to redraw it; the pointer is null
  // until this point.
  editor = &ed;
  // Esc closes the window with R$ as it stands, an amount being typed
  // included (a month being typed is dropped); Enter past the month goes
  // back to R$.
  bool closing = false;
  ed.bind_key(key::kEsc, [&](screen::FieldEditor& e) {
    closing = true;
    // Only an amount field that was edited but not yet left is taken in, converted as if it had
    // been left, so `result` follows it.
    if ((e.active() == 0 || e.active() == 1) && e.buffer().edited())
      if (auto v = e.buffer().value())
        if (const Decimal* n = std::get_if<Decimal>(&*v)) {
          if (e.active() == 0) {
            reais = *n;
            from_reais();
          } else {
            dollars = *n;
            from_dollars();
          }
        }
    return screen::KeyAction::Abandon;
  });
  while (!closing && !ed.quit()) ed.read();
  con.restore(top + platform::kScreenTop, left, bottom + platform::kScreenTop, right, under);
  return result;
}

}  // namespace tx::entry
