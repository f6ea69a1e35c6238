// The calculation screen (screen 7) and the tax engine's model choice: the
// advice on the cheaper model and the simulators, all computed by the
// engine (tax/model_choice.hpp) over this pass's snapshot of the record and
// its working copies. The simulators never change the declaration: their
// inputs and results are values of the form only (NSDEDUCAO, NSIMPOSTO,
// NSRECEITA, CCALCINV), set to 0 (and "N") on every visit of the screen.
//
// Interface
//   model_pass(ctx, rec)      the snapshot and the engine's totals of the
//                             record as it is now; none without working
//                             copies (ctx.tables)
//   MODEL_ADVICE(ctx, rec)    the advice of this pass into the record's
//                             CONSELHO: "S" the simplified model is cheaper
//                             (complete in use), "C" the complete one is
//                             cheaper (simplified in use), "" none; and
//                             PREJRURAL "S" when the simplified model is used
//                             with a rural loss to compensate (its box is
//                             shown once per visit of that layout)
//   clear_simulators(rec)     the simulators' values back to 0 and "N"
//   simulate_simple(in)       check of NSIMPOSTO on the simplified layout:
//                             NSRECEITA, the income whose simplified tax is
//                             the value typed
//   simulator(in)             check of CCALCINV on the complete layout: "S"
//                             runs the simulator window until Esc
//   simulate_deduction(in)    check of NSDEDUCAO in the window: NSIMPOSTO,
//                             the balance with that extra deduction
//   simulate_inverse(in)      check of NSIMPOSTO in the window: NSRECEITA,
//                             the taxable income that gives that balance
#pragma once

#include <optional>

#include "entry/store/declaration_record.hpp"
#include "entry/forms/form_checks.hpp"
#include "tax/balanco.hpp"

namespace tx::entry {

struct FormContext;

struct ModelPass {
  tax::Declaracao decl;
  tax::Totais totais;
};

std::optional<ModelPass> model_pass(FormContext& ctx, const DeclarationRecord& rec);
void MODEL_ADVICE(FormContext& ctx, DeclarationRecord& rec);
void clear_simulators(DeclarationRecord& rec);
CheckResult simulate_simple(FormInput& in);
CheckResult simulator(FormInput& in);
CheckResult simulate_deduction(FormInput& in);
CheckResult simulate_inverse(FormInput& in);

}  // namespace tx::entry
