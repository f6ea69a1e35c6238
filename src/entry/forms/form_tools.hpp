// The tools a form's field offers while a declaration screen runs: the
// calculator (Alt-S) and the monthly values and dollar tool (Alt-U).
//
//   calculator_into_field(ctx, editor)
//        CHAMA_CALC: the calculator opens at row 5, column 10; on
//        confirmation a number field takes the result (rounded to the
//        field's decimals; too large for its picture: refused with the
//        picture's message), a text field its text trimmed, a blank and the
//        result formatted with kCalculatorTextPicture, cut to the field's
//        width. A date field takes nothing.
//   monthly_tool(ctx, editor, screen, rec)
//        CALC_UFIR, only on a number field shown at least 10 wide: the
//        field's rule in monthly_tool_rules() (the first that matches the
//        screen and the field) - a message, or the dollar converter for the
//        month of DATA_ALI whose result above zero replaces the field;
//        otherwise the monthly values window (list 7), whose total above
//        zero replaces the field. It never runs inside itself.
//   dollar_converter(ctx, reais, month, row, col)
//        the window "R$ <-> $US" by the cursor at (row, col): R$, US$ and
//        the month; R$ typed gives US$ = R$ / the month's rate, US$ typed
//        gives R$ = US$ x the rate (both cut to cents); a month outside 1-12
//        is refused. Esc closes it and gives R$ (an amount being
//        typed included); Enter past the month goes back to R$.
//        A month of 0 is taken as 1; a month above 12 gives `reais` back
//        without opening the window.
//   dollar_rate(month)   the 2013 buying rate of the month (0 outside 1-12)
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/decimal.hpp"
#include "entry/store/declaration_record.hpp"

namespace tx::screen {
class FieldEditor;
}

namespace tx::entry {

struct FormContext;

inline constexpr std::string_view kCalculatorTextPicture = "@Ez 99,999,999,999.9999";

enum class MonthlyTool { kMessage, kDollar };
struct MonthlyToolRule {
  int screen = 0;  // 0: any screen
  std::string field;
  MonthlyTool tool = MonthlyTool::kMessage;
  std::string message;  // kMessage: the text shown (UTF-8)
};
const std::vector<MonthlyToolRule>& monthly_tool_rules();

void calculator_into_field(FormContext& ctx, screen::FieldEditor& editor);
void monthly_tool(FormContext& ctx, screen::FieldEditor& editor, int screen, const DeclarationRecord& rec);
Decimal dollar_converter(FormContext& ctx, Decimal reais, int month, int row, int col);
Decimal dollar_rate(int month);

}  // namespace tx::entry
