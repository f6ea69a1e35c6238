/*
 * Holds the named conditions, checks and actions that form definitions refer to by name, each
 * table built on its first request into a static map. A condition tells whether a field, label or
 * layout applies, and some of them clear fields that no longer apply while they are asked. A check
 * judges a field left forward and returns a CheckResult that may refuse, show text or set values.
 * An action runs once a field is accepted and returns a flag. Most actions call the context's
 * recompute and then redo the balance values so the screen shows current numbers. The property and
 * sale groups add their own entries to these maps.
 */
#include "entry/forms/form_checks.hpp"

#include "base/codepage.hpp"
#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "entry/forms/form_balance.hpp"
#include "entry/forms/form_details.hpp"
#include "entry/forms/form_model.hpp"
#include "entry/forms/form_run.hpp"
#include "entry/forms/form_screens.hpp"
#include "entry/forms/form_spouse.hpp"
#include "entry/forms/gain_sale_fields.hpp"
#include "entry/forms/item_checks_property.hpp"
#include "entry/checks/item_checks_totals.hpp"
#include "entry/tax_bridge/tax_bridge.hpp"
#include "storage/tables.hpp"
#include "tax/rural_parameters.hpp"
#include "tax/rural_result.hpp"

namespace tx::entry {

namespace {

std::string t(const DeclarationRecord& rec, const char* name) { return ALLTRIM(rec.text(name)); }
bool blank(const DeclarationRecord& rec, const char* name) { return t(rec, name).empty(); }
bool is(const DeclarationRecord& rec, const char* name, const char* v) { return t(rec, name) == v; }

bool final_estate(const DeclarationRecord& rec) { return is(rec, "DECFINAL", "S"); }



// The sum of a column over the rows of a working copy (0 when not open).
Decimal column_sum(FormContext& ctx, int area, const char* field) {
  Decimal total;
  if (!ctx.tables) return total;
  storage::WorkArea& wa = ctx.tables->area(area);
  if (!wa.used()) return total;
  for (wa.go_top(); !wa.eof(); wa.skip(1)) total += wa.get_number(field);
  return total;
}

void recompute(FormInput& in) {
  // Does nothing when the context has no recompute callback.
  if (in.ctx.recompute) in.ctx.recompute(in.rec);
}

// An identifier's check digits through the context's check.
CheckResult id_check(FormInput& in, const CpfCheck& check) {
  if (!check) return {};
  // The argument "mandatory" tells the context's check that an empty identifier is an error. An
  // unset check accepts anything.
  const bool required = ALLTRIM(in.field->arg) == "mandatory";
  IdVerdict v = check(in.rec.text(in.field->name), required);
  if (v.ok) return {};
  return refusal(v.message);
}

std::map<std::string, FormCondition, std::less<>> build_conditions() {
  // The maps use std::less<> so a name can be looked up as a string_view without building a
  // string.
  std::map<std::string, FormCondition, std::less<>> c;
  c["RURAL"] = [](DeclarationRecord& r, const FormContext&) { return is(r, "TEMRURAL", "S"); };
  // The rural activity shown: abroad when ATV_BRASIL is "N".
  c["RURAL_BRASIL"] = [](DeclarationRecord& r, const FormContext&) { return !is(r, "ATV_BRASIL", "N"); };
  c["RURAL_EXTERIOR"] = [](DeclarationRecord& r, const FormContext&) { return is(r, "ATV_BRASIL", "N"); };
  c["SE_RETIFI"] = [](DeclarationRecord& r, const FormContext&) { return is(r, "RETIFICA", "S"); };
  // Automatic debit is never offered without quotas. Before the cut-off day, when the context
  // knows today's date, it is always offered. Afterwards it is offered only for more than one
  // quota, and a single quota clears any DEBITAUT chosen.
  c["VE_DEBIT"] = [](DeclarationRecord& r, const FormContext& ctx) {
    const Decimal q = r.number("QTD_QUOTA");
    if (q == Decimal(0)) return false;
    if (!ctx.today.empty() && ctx.today < Date::ymd(2014, 4, 1)) return true;
    if (q > Decimal(1)) return true;
    r.set_text("DEBITAUT", "");
    return false;
  };
  c["SE_EXTER"] = [](DeclarationRecord& r, const FormContext&) { return is(r, "EXTERIOR", "S"); };
  c["SE_BRASIL"] = [](DeclarationRecord& r, const FormContext&) { return !is(r, "EXTERIOR", "S"); };
  c["VE_ESPO"] = [](DeclarationRecord& r, const FormContext&) { return !final_estate(r); };
  c["INFO_VAZIA"] = [](DeclarationRecord& r, const FormContext&) { return blank(r, "CODAT"); };
  c["VE_OCUP"] = [](DeclarationRecord& r, const FormContext&) {
    // A final estate has no occupation. CODAT "81" clears CDPRO and OCUPACAO and skips them.
    if (final_estate(r)) return false;
    if (is(r, "CODAT", "81")) {
      r.set_text("CDPRO", "");
      r.set_text("OCUPACAO", "");
      return false;
    }
    return true;
  };
  c["VE_OCUP1"] = [](DeclarationRecord& r, const FormContext&) {
    return blank(r, "CDPRO") && !is(r, "CODAT", "81");
  };
  // Spouse form.
  c["CONJUGE"] = [](DeclarationRecord& r, const FormContext&) { return !blank(r, "CPFCONJU"); };
  c["PMANU"] = [](DeclarationRecord& r, const FormContext&) {
    return !blank(r, "CPFCONJU") && !is(r, "I9_4", "S");
  };
  c["INF_VAZ"] = [](DeclarationRecord& r, const FormContext&) {
    return !blank(r, "CPFCONJU") && is(r, "I9_4", "N") && is(r, "I9_5", "N");
  };
  c["MANUAL"] = [](DeclarationRecord& r, const FormContext&) { return is(r, "I9_5", "S"); };
  // Estate form.
  c["INVENT"] = [](DeclarationRecord& r, const FormContext&) { return !blank(r, "CPFINVENT"); };
  c["FINAL"] = [](DeclarationRecord& r, const FormContext&) { return final_estate(r); };
  c["NAO_FINAL"] = [](DeclarationRecord& r, const FormContext&) { return !final_estate(r); };
  c["JUDICIAL"] = [](DeclarationRecord& r, const FormContext&) {
    // Anything but "N" in DECJUDI, blank included, counts as judicial, so JUDICIAL and ESCRITURA
    // divide every final estate between them.
    return final_estate(r) && !is(r, "DECJUDI", "N");
  };
  c["ESCRITURA"] = [](DeclarationRecord& r, const FormContext&) {
    return final_estate(r) && is(r, "DECJUDI", "N");
  };
  c["VE_JUDI"] = [](DeclarationRecord& r, const FormContext&) {
    // A blank DECFINAL hides DECJUDI; "N" hides it too and clears a DECJUDI kept from before.
    if (blank(r, "DECFINAL")) return false;
    if (is(r, "DECFINAL", "N")) {
      r.set_text("DECJUDI", "");
      return false;
    }
    return true;
  };
  c["MORTE2"] = [](DeclarationRecord& r, const FormContext&) { return final_estate(r) && is(r, "MORTE2", "S"); };
  c["COMPANHEIRO"] = [](DeclarationRecord& r, const FormContext&) {
    return final_estate(r) && is(r, "MORTE2", "S") && is(r, "INVCONJ", "S");
  };
  // Departure form.
  c["SAIDA"] = [](DeclarationRecord& r, const FormContext&) { return is(r, "DECSAIDA", "S"); };
  // Calculation screen.
  c["SIMPLIFICADO"] = [](DeclarationRecord& r, const FormContext&) { return is(r, "USAPADRAO", "S"); };
  c["COMPLETO"] = [](DeclarationRecord& r, const FormContext&) { return !is(r, "USAPADRAO", "S"); };
  c["TROCA_MODELO"] = [](DeclarationRecord& r, const FormContext&) {
    return !final_estate(r) && !is(r, "DECSAIDA", "S");
  };
  c["RENDA_EXTERIOR"] = [](DeclarationRecord& r, const FormContext&) {
    return r.number("I13_49") + r.number("I13_50") > Decimal(0);
  };
  c["QUOTAS"] = [](DeclarationRecord& r, const FormContext&) {
    // Quotas are offered only with I13_36 above 0 and for neither a final estate nor a departure.
    // A single quota clears DEBITAUT.
    if (!(r.number("I13_36") > Decimal(0)) || final_estate(r) || is(r, "DECSAIDA", "S")) return false;
    if (r.number("QTD_QUOTA") == Decimal(1)) r.set_text("DEBITAUT", "");
    return true;
  };
  c["PROBLEMA_CAIXA_SIMPLES"] = [](DeclarationRecord& r, const FormContext&) {
    // These two split cash_problem by model, so at most one of them is true.
    return is(r, "USAPADRAO", "S") && cash_problem(r);
  };
  c["PROBLEMA_CAIXA_COMPLETO"] = [](DeclarationRecord& r, const FormContext&) {
    return !is(r, "USAPADRAO", "S") && cash_problem(r);
  };
  // The cheaper model (CONSELHO, form_model.hpp).
  c["CONSELHO_SIMPLES"] = [](DeclarationRecord& r, const FormContext&) {
    return is(r, "CONSELHO", "S") && !is(r, "TEMRURAL", "S");
  };
  c["CONSELHO_SIMPLES_RURAL"] = [](DeclarationRecord& r, const FormContext&) {
    return is(r, "CONSELHO", "S") && is(r, "TEMRURAL", "S");
  };
  c["CONSELHO_COMPLETO"] = [](DeclarationRecord& r, const FormContext&) { return is(r, "CONSELHO", "C"); };
  c["PREJUIZO_RURAL"] = [](DeclarationRecord& r, const FormContext&) {
    return is(r, "USAPADRAO", "S") && is(r, "PREJRURAL", "S");
  };
  // Balance screen.
  c["GANHO_DIFERIDO"] = [](DeclarationRecord& r, const FormContext&) { return !(r.number("VALFUTUR") == Decimal(0)); };
  c["SALDO_POSITIVO"] = [](DeclarationRecord& r, const FormContext&) { return r.number("SALDO") > Decimal(0); };
  c["SALDO_NEGATIVO"] = [](DeclarationRecord& r, const FormContext&) { return !(r.number("SALDO") > Decimal(0)); };
  // SALDO_NEGATIVO, SALDO_ALERTA and SALDO_NORMAL exclude each other and cover every record. The
  // first two together give the same answer as cash_problem.
  c["SALDO_ALERTA"] = [](DeclarationRecord& r, const FormContext&) {
    return r.number("SALDO") > Decimal(0) && r.number("INDGAS") < r.number("INDALERTA");
  };
  c["SALDO_NORMAL"] = [](DeclarationRecord& r, const FormContext&) {
    return r.number("SALDO") > Decimal(0) && !(r.number("INDGAS") < r.number("INDALERTA"));
  };
  c["SOMAG_NAO"] = [](DeclarationRecord& r, const FormContext&) { return is(r, "SOMAG", "N"); };
  c["SOMAG_SIM"] = [](DeclarationRecord& r, const FormContext&) { return !is(r, "SOMAG", "N"); };
  // Direct donation: the kind of fund.
  c["DOA_ESTADO"] = [](DeclarationRecord& r, const FormContext&) {
    // Type "1" has no state and only type "3" has a city. The field that does not apply is cleared
    // as the condition is asked.
    if (is(r, "TIPODOA", "1")) r.set_text("UFDOA", "");
    return !is(r, "TIPODOA", "1");
  };
  c["DOA_MUNICIPIO"] = [](DeclarationRecord& r, const FormContext&) {
    if (!is(r, "TIPODOA", "3")) r.set_text("CIDDOA", "");
    return is(r, "TIPODOA", "3");
  };
  add_property_conditions(c);
  add_sale_conditions(c);
  return c;
}

std::map<std::string, FormCheck, std::less<>> build_checks() {
  std::map<std::string, FormCheck, std::less<>> c;
  c["VAL_CPF"] = [](FormInput& in) { return id_check(in, in.ctx.cpf); };
  c["VAL_CGC"] = [](FormInput& in) { return id_check(in, in.ctx.cnpj); };
  // The spouse: never the taxpayer's own CPF.
  c["CPF_CONJU"] = [](FormInput& in) {
    const std::string cpf = digits_of(in.rec.text("CPFCONJU"));
    // Only digits are compared, so punctuation cannot hide the taxpayer's own number. An empty
    // spouse CPF skips this test.
    if (!cpf.empty() && cpf == digits_of(in.rec.text("CPF")))
      return refusal({"O CPF do cônjuge não pode ser o do próprio contribuinte."_cp});
    return CPF_CONJU(in.rec.text("CPFCONJU"), in.ctx.cpf);
  };
  c["BUSCA_CONJU"] = [](FormInput& in) { return BUSCA_CONJU(in); };
  c["SOMA_CONJ"] = [](FormInput& in) {
    // For example, 1000 + 200 + 0 + 50 - 100 = 1150 goes into I9_2, I9_3 and I13_43 alike.
    const Decimal v = in.rec.number("I13_1C") + in.rec.number("I13_2C") + in.rec.number("I13_3C") +
                      in.rec.number("I13_5C") - in.rec.number("I13_4C");
    CheckResult r;
    r.sets = {{"I9_2", v}, {"I9_3", v}, {"I13_43", v}};
    return r;
  };
  // The rural tables follow the place of the activity: compared with the
  // value before this change, so S -> N -> S loads the right rows each time.
  c["MUDA_ATV"] = [](FormInput& in) {
    const std::string now = ALLTRIM(in.rec.text("ATV_BRASIL"));
    CheckResult r = ESIMOUNAO(now);
    // Without the value from before the field was entered there is nothing to compare, so the
    // yes/no check's answer stands.
    if (!r.ok || !in.before) return r;
    const std::string was = ALLTRIM(std::get<std::string>(*in.before));
    if (was == now) return r;
    if (in.ctx.switch_rural && !in.ctx.switch_rural(was, now)) {
      // When the switch fails, the field takes back its former value, as the message then tells
      // the operator.
      in.rec.set_text("ATV_BRASIL", was);
      return refusal({"Não foi possível trocar os dados da atividade rural."_cp,
                     "A atividade continua como estava."});
    }
    return r;
  };
  c["GANHO_CAPITAL"] = [](FormInput& in) {
    run_gain_window(in.ctx, in.rec);
    return CheckResult{};
  };
  c["ESTATUS"] = [](FormInput& in) { return status_check(in); };
  // The status's description alone (no list offered).
  c["NOME_STATUS"] = [](FormInput& in) {
    CheckResult r;
    if (!in.ctx.status_name) return r;
    const auto name = in.ctx.status_name(in.rec.integer("ESTATUS"));
    // The text is always 13 characters wide and blank for an unknown code, so a shorter name
    // covers a longer one shown before.
    r.shown["status"] = PADR(name ? *name : std::string(), 13);
    return r;
  };
  c["MODELO"] = [](FormInput& in) { return switch_model(in); };
  c["SIMULA_SIMPLES"] = [](FormInput& in) { return simulate_simple(in); };
  c["SIMULADOR"] = [](FormInput& in) { return simulator(in); };
  c["SIMULA_DEDUCAO"] = [](FormInput& in) { return simulate_deduction(in); };
  c["SIMULA_INVERSO"] = [](FormInput& in) { return simulate_inverse(in); };
  // The donation fund of the state (and city) typed.
  c["FUNDO"] = [](FormInput& in) {
    CheckResult r = VEEST(in.rec.text("UFDOA"));
    if (!r.ok) return r;
    // The state check's choice list is dropped, and the fund list below is offered in its place.
    r.choose.clear();
    if (in.ctx.choose_fund) {
      auto fund = in.ctx.choose_fund(t(in.rec, "UFDOA"), t(in.rec, "CIDDOA"));
      if (fund) {
        // The picked fund's city is written only for type "3", while its CNPJ is always written.
        // With nothing picked, both fields stay as they were.
        if (is(in.rec, "TIPODOA", "3")) in.rec.set_text("CIDDOA", fund->city);
        in.rec.set_text("CNPJDOA", fund->cnpj);
      }
    }
    return r;
  };
  c["VALDOA"] = [](FormInput& in) {
    // A value equal to the limit is accepted.
    if (in.rec.number("VALDOA") > in.rec.number("DOACAO_DIRETA"))
      return refusal({"Valor acima do limite da doação! Confira."_cp});
    return CheckResult{};
  };
  c["OPTOU20"] = [](FormInput& in) {
    const tax::rural::RespostaOpcao r = tax::rural::optou20(ALLTRIM(in.rec.text(in.field->name)));
    if (!r.aceita) return refusal(r.mensagem);
    CheckResult ok;
    // An accepted answer can still carry a message, which is shown without refusing.
    ok.message = r.mensagem;
    return ok;
  };
  c["CONFERE"] = [](FormInput& in) {
    const std::string v = ALLTRIM(in.rec.text("CONFERE"));
    // "S" runs the declaration check at once with argument 2, and "N" or blank simply accept. "A"
    // makes the check run automatically on passing this screen. Anything else is refused.
    if (v == "S") {
      if (in.ctx.check_declaration) in.ctx.check_declaration(2);
      return CheckResult{};
    }
    if (v == "N" || v.empty()) return CheckResult{};
    if (v == "A") {
      in.ctx.CCONFERE = "A";
      CheckResult r;
      r.message = {"A declaração passa ser conferida automaticamente ao passar nessa tela"_cp};
      return r;
    }
    return refusal({"Informe com 'S'(Sim) ou 'N'(Não) ou 'A'(Automático)"_cp,
                   "para verificar pendências e conferir a declaração.   "_cp});
  };
  add_property_checks(c);  // the property form of an estate's asset
  add_sale_checks(c);
  return c;
}

std::map<std::string, FormAction, std::less<>> build_actions() {
  std::map<std::string, FormAction, std::less<>> a;
  a["CALCULA"] = [](FormInput& in) {
    recompute(in);
    return true;
  };
  // The rural result recomputed, with the dollar rate it used as text.
  a["CALCRUR"] = [](FormInput& in) {
    recompute(in);
    Decimal dolar = in.rec.number("NVALDOLAR");
    // A missing or non-positive rate falls back to the rural module's default year rate.
    if (!(dolar > Decimal(0))) dolar = tax::rural::kDolarAnoPadrao;
    // The rate is written with comma decimals and four places, followed by a closing parenthesis.
    in.rec.set_text("CVALDOLAR", ALLTRIM(TRANSFORM(dolar, "@E 9.9999")) + ")");
    return true;
  };
  a["BALANCO_CAIXA"] = [](FormInput& in) {
    balance_screen_values(in.ctx, in.rec);
    return true;
  };
  a["CALCULA_BALANCO"] = [](FormInput& in) {
    recompute(in);
    balance_screen_values(in.ctx, in.rec);
    return true;
  };
  // Exempt income: line 04 is what was typed plus what was computed.
  a["ENTRA_ISENTOS"] = [](FormInput& in) {
    recompute(in);
    in.rec.set_number("I3_04", in.rec.number("I3_04D") + in.rec.number("I3_04C"));
    return true;
  };
  a["GANHO_TOTAIS"] = [](FormInput& in) {
    gain_window_totals(in.rec);
    recompute(in);
    gain_window_totals(in.rec);
    return true;
  };
  // TEMRURAL "N": no place of activity.
  a["LIMPA_ATV"] = [](FormInput& in) {
    if (is(in.rec, "TEMRURAL", "N")) in.rec.set_text("ATV_BRASIL", "");
    return true;
  };
  a["ATV_PADRAO"] = [](FormInput& in) {
    // A rural activity with no place gets ATV_BRASIL "S".
    if (is(in.rec, "TEMRURAL", "S") && blank(in.rec, "ATV_BRASIL")) in.rec.set_text("ATV_BRASIL", "S");
    return true;
  };
  // A final estate has no spouse values.
  a["ESPOLIO_FINAL"] = [](FormInput& in) {
    if (!final_estate(in.rec)) return true;
    // Both spouse answers become "N" and every spouse value is cleared.
    in.rec.set_text("I9_4", "N");
    in.rec.set_text("I9_5", "N");
    clear_spouse(in.rec);
    return true;
  };
  a["DATA_ESPOLIO"] = [](FormInput& in) {
    if (!final_estate(in.rec)) return true;
    const bool judicial = !is(in.rec, "DECJUDI", "N");
    // A judicial estate needs DATAPARTI and a deed needs DATALAVRA; when that date is set the
    // action passes.
    if (!in.rec.date(judicial ? "DATAPARTI" : "DATALAVRA").empty()) return true;
    in.ctx.show_box({judicial ? "Informe a data da partilha. Sem ela o cálculo estará errado"_cp.str()
                              : "Informe a data da lavratura. Sem ela o cálculo estará errado"_cp.str()});
    // The action answers false when the date is missing, after telling the operator.
    return false;
  };
  a["DATA_SAIDA"] = [](FormInput& in) {
    // Passes outside a departure or when DATASAIDA is set; otherwise the operator is told and the
    // answer is false.
    if (!is(in.rec, "DECSAIDA", "S") || !in.rec.date("DATASAIDA").empty()) return true;
    in.ctx.show_box({"Informe a data de saída. Sem ela o cálculo estará errado"_cp});
    return false;
  };
  a["DOACAO"] = [](FormInput& in) {
    add_donation(in.ctx, in.rec);
    return true;
  };
  // The investments list's totals replace the six screen values it feeds,
  // each value it would zero confirmed first.
  a["POUPANCA"] = [](FormInput& in) {
    if (!in.ctx.tables) return true;
    // Each question about zeroing a value goes to the operator as a yes/no box.
    auto confirm = [&in](const std::string& question) { return in.ctx.ask_yes({question}); };
    // The record is recomputed only when FCALPOUPA answers true.
    if (FCALPOUPA(in.ctx.tables->area(34), in.rec, 0, confirm)) recompute(in);
    return true;
  };
  // The monthly maintenance costs of the assets, a year of them.
  a["MANUTENCAO"] = [](FormInput& in) {
    edit_maintenance_expenses(in.ctx);
    // Monthly costs become a year's worth: rows of 100 and 50 give 12 x 150 = 1800 in DESPNAO, and
    // the balance is then redone.
    in.rec.set_number("DESPNAO", Decimal(12) * column_sum(in.ctx, 30, "VALODESP"));
    balance_screen_values(in.ctx, in.rec);
    return true;
  };
  // DETALHE1 to DETALHE9 each capture their own number for run_detail.
  for (int n = 1; n <= 9; ++n)
    a["DETALHE" + std::to_string(n)] = [n](FormInput& in) {
      run_detail(in.ctx, in.rec, n);
      return true;
    };
  a["ENTRA_CALCULO"] = [](FormInput& in) {
    // A final estate or a departure takes the complete model, and both switch flags start at "N"
    // on each entry.
    if (final_estate(in.rec) || is(in.rec, "DECSAIDA", "S")) in.rec.set_text("USAPADRAO", "N");
    in.rec.set_text("NUSACOMP", "N");
    in.rec.set_text("TROCA", "N");
    recompute(in);
    balance_values(in.rec);
    MODEL_ADVICE(in.ctx, in.rec);
    return true;
  };
  // Alt-M on the calculation screen: the other model, as answering "S" in
  // its switch field (with the same refusals and questions).
  a["MUDA_MODELO"] = [](FormInput& in) {
    in.rec.set_text("TROCA", "S");
    // TROCA "S" makes switch_model act as though the operator had answered it. Its message is
    // shown, and its restart flag is the action's answer.
    const CheckResult r = switch_model(in);
    in.ctx.show_box(r.message);
    return r.restart;
  };
  a["CALCULA_MODELO"] = [](FormInput& in) {
    recompute(in);
    balance_screen_values(in.ctx, in.rec);
    MODEL_ADVICE(in.ctx, in.rec);
    return true;
  };
  // The credit for tax paid abroad: what was typed is kept as the operator's
  // value, the field then shows the credit counted.
  a["CALCULA_EXTERIOR"] = [](FormInput& in) {
    // Passing over the field (it shows the credit counted) changes nothing.
    const Decimal* was = in.before ? std::get_if<Decimal>(&*in.before) : nullptr;
    // EXTERIOR_DIGITADO runs only when the value differs from the one the field held before entry.
    if (was && *was != in.rec.number("I13_32")) EXTERIOR_DIGITADO(in.rec);
    recompute(in);
    balance_screen_values(in.ctx, in.rec);
    MODEL_ADVICE(in.ctx, in.rec);
    return true;
  };
  add_sale_actions(a);
  return a;
}

}  // namespace

// A CheckResult that refuses, carrying the lines to show.
CheckResult refusal(std::vector<std::string> message) {
  CheckResult r;
  r.ok = false;
  r.message = std::move(message);
  return r;
}

std::string digits_of(std::string_view id) {
  // Keeps only the digits, so "12.3-4" gives "1234".
  std::string d;
  for (char c : id)
    if (c >= '0' && c <= '9') d += c;
  return d;
}

void clear_spouse(DeclarationRecord& rec) {
  // Writes each assignment of clear_spouse_values into the record.
  for (const Assign& a : clear_spouse_values()) rec.set(a.field, a.value);
}

const std::map<std::string, FormCondition, std::less<>>& form_conditions() {
  // Built on the first call; every later call returns the same map.
  static const auto table = build_conditions();
  return table;
}

const std::map<std::string, FormCheck, std::less<>>& form_checks() {
  static const auto table = build_checks();
  return table;
}

const std::map<std::string, FormAction, std::less<>>& form_actions() {
  static const auto table = build_actions();
  return table;
}

bool check_registered(const std::string& name) {
  // A check name is known when either the form checks or the shared validators have it.
  return form_checks().count(name) > 0 || validators().find(name) != nullptr;
}

}  // namespace tx::entry
