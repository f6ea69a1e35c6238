// The form screens that are more than one form: the company-income screen
// (its four lists over the totals block), the direct donation, the notes
// and status screen, the capital-gain window of exempt line 04 and the
// checks of the calculation and notes forms.
//
// Interface
//   sum_of(rec, "A+B-C")        the sum of record values
//   put_text draw_window        the forms' drawing
//   shown_value(rec, expr, picture, width)  a form's shown value as text
//   RENDPJ(ctx, rec, item)      screen 1 from item 11..14; the ending key
//   pj_totals(ctx, rec)         draws the totals block of screen 1
//   run_direct_donation(ctx, rec)  screen 4 item 44; the ending key
//   run_notes(ctx, rec)         screen 11: the status form, then the notes list
//   run_gain_window(ctx, rec)   the capital-gain window of exempt line 04
//   gain_window_totals(rec)     I3_04D, I3_04C and I3_04
//   status_check(in)            ESTATUS against the status table
//   switch_model(in)            the model switch fields of screen 7
#pragma once

#include <string>

#include "base/decimal.hpp"
#include "entry/store/declaration_record.hpp"
#include "entry/forms/form_checks.hpp"

namespace tx::entry {

struct FormContext;

Decimal sum_of(const DeclarationRecord& rec, const std::string& expr);
std::string shown_value(const DeclarationRecord& rec, const std::string& expr, const std::string& picture,
                        int width);

// Text at (row, col) of the 25 x 80 screen, cut at the right edge; a window
// cleared with a single frame around it (without the frame when `framed`
// is false).
void put_text(FormContext& ctx, int row, int col, const std::string& text, int attr);
void draw_window(FormContext& ctx, int top, int left, int bottom, int right, bool framed = true);

int RENDPJ(FormContext& ctx, DeclarationRecord& rec, int item);
void pj_totals(FormContext& ctx, DeclarationRecord& rec);
int run_direct_donation(FormContext& ctx, DeclarationRecord& rec);
// A typed donation above 0 becomes a code 39 row of the payments (area 26).
void add_donation(FormContext& ctx, DeclarationRecord& rec);
int run_notes(FormContext& ctx, DeclarationRecord& rec);
void run_gain_window(FormContext& ctx, DeclarationRecord& rec);
void gain_window_totals(DeclarationRecord& rec);
CheckResult status_check(FormInput& in);
CheckResult switch_model(FormInput& in);

}  // namespace tx::entry
