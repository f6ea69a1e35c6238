/*
 * Runs the tax engine over a snapshot of the record for the calculation screen and turns its
 * totals into the model advice and the simulators' results. model_pass builds that snapshot and
 * its totals, and every other function here starts from it. MODEL_ADVICE writes CONSELHO and
 * PREJRURAL. The simulate functions are field checks that hand back values to set instead of
 * writing them. simulator is the exception: it resets CCALCINV itself and runs the simulator
 * window.
 */
#include "entry/forms/form_model.hpp"

#include "base/codepage.hpp"
#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "entry/forms/form_run.hpp"
#include "entry/forms/form_screens.hpp"
#include "entry/tax_bridge/tax_bridge.hpp"
#include "tax/model_choice.hpp"

namespace tx::entry {

namespace {

constexpr const char* kMaxPicture = "@Ez 99,999,999.99";

// The refusal's text is followed by the tax paid in the shorter money picture, so the user sees
// the ceiling the refund cannot pass.
CheckResult refund_too_large(const char* text, Decimal paid) {
  return refusal({std::string(text) + TRANSFORM(paid, kMaxPicture)});
}

}  // namespace

std::optional<ModelPass> model_pass(FormContext& ctx, const DeclarationRecord& rec) {
  // Without working copies there is no pass: the advice comes out as "" and the simulators accept
  // without setting anything.
  if (!ctx.tables) return std::nullopt;
  ModelPass p;
  // The SELIC rates only correct late carnê-leão payments; neither model's
  // tax depends on them.
  p.decl = FOTO(rec, *ctx.tables, {});
  p.totais = tax::BALANCO(p.decl, ctx.today).totais;
  return p;
}

void MODEL_ADVICE(FormContext& ctx, DeclarationRecord& rec) {
  const auto pass = model_pass(ctx, rec);
  std::string advice;
  // Any other advice from the engine leaves CONSELHO empty.
  if (pass && pass->totais.conselho == tax::Conselho::UsarSimplificado) advice = "S";
  if (pass && pass->totais.conselho == tax::Conselho::UsarCompleto) advice = "C";
  rec.set_text("CONSELHO", advice);
  const bool rural_loss = pass && pass->totais.aviso_prejuizo_rural;
  // The box appears only while PREJRURAL is not yet "S". The flag is set just below, so the box
  // shows once until GTELA's screen 7 puts it back to "N".
  if (rural_loss && !rec.yes("PREJRURAL"))
    ctx.show_box({"ATENÇÃO! Com prejuízo a compensar na Atividade Rural "_cp,
                  "NÃO É vantajoso utilizar o desconto padrão."_cp});
  rec.set_text("PREJRURAL", rural_loss ? "S" : "N");
}

void clear_simulators(DeclarationRecord& rec) {
  for (const char* name : {"NSDEDUCAO", "NSIMPOSTO", "NSRECEITA"}) rec.set_number(name, Decimal());
  rec.set_text("CCALCINV", "N");
}

CheckResult simulate_simple(FormInput& in) {
  const Decimal wanted = in.rec.number("NSIMPOSTO");
  const Decimal paid = in.rec.number("I13_35");
  const auto income = tax::SIMULA_SIMPLES(wanted, paid);
  // When the engine finds no income for the typed tax, the value is refused with the record's paid
  // tax (I13_35) as the limit.
  if (!income) return refund_too_large("O valor máximo de restituição de imposto é R$"_cp.c_str(), paid);
  CheckResult r;
  r.sets = {{"NSRECEITA", ROUND(*income, 2)}};
  return r;
}

CheckResult simulator(FormInput& in) {
  const std::string v = ALLTRIM(in.rec.text("CCALCINV"));
  if (v == "N" || v.empty()) return {};
  if (v != "S")
    return refusal({"Digite S (sim) ou N (não) se deseja simular   "_cp, "o imposto devido colocando novo abatimento ou "_cp,
                    "fazer um cálculo inverso informando o imposto"_cp});
  // CCALCINV is reset before the window runs, so the field reads "N" again when the window closes.
  in.rec.set_text("CCALCINV", "N");
  // The window spans rows 1 to 13 and columns 2 to 22. It runs as screen 0, so no page heading or
  // hint is looked up for it.
  if (const FormDef* def = find_form(kSimulatorWindow)) {
    draw_window(in.ctx, 1, 2, 13, 22);
    FormRun run(in.ctx, in.rec, *def, 0);
    run.run();
  }
  return {};
}

CheckResult simulate_deduction(FormInput& in) {
  const auto pass = model_pass(in.ctx, in.rec);
  if (!pass) return {};
  CheckResult r;
  const Decimal balance = tax::SIMULA_DEDUCAO(pass->decl, pass->totais, in.rec.number("NSDEDUCAO"));
  r.sets = {{"NSIMPOSTO", ROUND(balance, 2)}};
  return r;
}

CheckResult simulate_inverse(FormInput& in) {
  const auto pass = model_pass(in.ctx, in.rec);
  if (!pass) return {};
  const auto income = tax::SIMULA_INVERSO(pass->decl, pass->totais, in.rec.number("NSIMPOSTO"));
  if (!income)
    return refund_too_large("O valor máximo da restituição de imposto é R$"_cp.c_str(), pass->totais.I13(35));
  CheckResult r;
  r.sets = {{"NSRECEITA", ROUND(*income, 2)}};
  return r;
}

}  // namespace tx::entry
