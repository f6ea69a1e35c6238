// Page 2 of the printed declaration: exempt and exclusive income with their
// detail lists, income with suspended liability, cumulative income, tax
// paid and the payments.
#include <cstdio>

#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "print/declaration_layout.hpp"
#include "print/declaration_print.hpp"

namespace tx::print {

namespace {
// Searches kDetailFields linearly for the entry of this kind; an empty view means the kind has no
// detail list, and detail_list then prints nothing.
std::string_view detail_field(int kind) {
  for (const auto& d : kDetailFields)
    if (d.kind == kind) return d.field;
  return {};
}
// Zero-pads to two digits so a line index maps onto its field suffix: income_lines passes i + 1,
// so index 0 reads I3_01 or I4_01, and index 9 reads I3_10.
std::string two(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}
}  // namespace

void DeclarationReport::PAGINA2() {
  // With QUEPAG 7 and CSOPAG "N", the page holds only the payments whose codes lie in
  // NDESINI..NDESFIM. They get their own sheet, and the income sections are never printed.
  const bool payments_only = opt_.QUEPAG == 7 && opt_.CSOPAG == "N";
  if (opt_.QUEPAG == 7) {
    if (payments_only) {
      REL_PAGAMENTO(opt_.NDESINI, opt_.NDESFIM);
      end_sheet();
      return;
    }
    new_sheet_with_header();
  } else if (sink_.QLIN == 0) {
    CABEC_PAG(0);
  } else if (sink_.QLIN >= 50) {
    next();
  }
  // The exempt section comes first and the exclusive one second, and each section prints its own
  // title.
  income_lines(true);
  income_lines(false);
  PULA_PAG(7);
  TRIBUPJ(21);
  PULA_PAG(8);
  TRIBUPJ(22);
  PULA_PAG(5);
  // Only style 1 adds the tax-paid block, which shows the complementary tax (I13_31) and the tax
  // paid abroad (I13_32).
  if (style1()) {
    normal();
    div1();
    put(0, "IMPOSTO PAGO");
    put(61, kValuesInReais);
    next();
    condensed();
    div2();
    put(0, "Imposto Complementar:");
    put(24, n("I13_31"), kMoney);
    put(39, "Imposto Pago no Exterior:");
    put(65, n("I13_32"), kMoney);
    next();
    div2();
  }
  // Codes 1 to 99 are passed, so every payment in that range is listed, not just the
  // NDESINI..NDESFIM range used when printing payments only.
  REL_PAGAMENTO(1, 99);
  normal();
  div1();
  // The sheet is closed here only when QUEPAG 7 opened a sheet of its own above; otherwise the
  // next page goes on printing on this sheet.
  if (opt_.QUEPAG == 7) end_sheet();
}

// The section title with its "(Valores em Reais)" and divider (also repeated
// by the detail lists on a new sheet).
void DeclarationReport::section_title(std::string_view title) {
  put(0, title);
  put(61, kValuesInReais);
  next();
  normal();
  div1();
}

// The exempt (I3_nn, labels padded to 63) or the exclusive (I4_nn) lines,
// each followed by its detail list, and the section's total.
void DeclarationReport::income_lines(bool exempt) {
  const std::string_view title = exempt ? kExemptTitle : kExclusiveTitle;
  const IncomeLine* lines = exempt ? kExemptLines : kExclusiveLines;
  // These counts must equal the lengths of kExemptLines and kExclusiveLines. They make the exempt
  // lines read I3_01..I3_24 and the exclusive lines read I4_01..I4_10.
  const int count = exempt ? 24 : 10;
  PULA_PAG(5);
  section_title(title);
  for (int i = 0; i < count; ++i) {
    const IncomeLine& l = lines[i];
    // Exempt labels are padded to 63 characters so the amount at column 64 follows them directly;
    // exclusive labels are printed as they are.
    put(0, exempt ? PADR(l.label, 63) : std::string(l.label));
    put(64, n((exempt ? "I3_" : "I4_") + two(i + 1)), kMoney);
    next();
    if (l.detail) TRIBUPJ(l.detail);
    // When PULA_PAG reports a new sheet, the section title is printed again so the remaining lines
    // keep a heading.
    if (PULA_PAG(4)) section_title(title);
  }
  put(0, "TOTAL");
  put(64, n(exempt ? "I13_44" : "I13_45"), kMoney);
  next();
  // Only the exempt section ends with normal print and a divider; the exclusive total runs
  // straight into whatever PAGINA2 prints next.
  if (exempt) {
    normal();
    div1();
  }
}

// Lists income rows whose value in this kind's field is positive: first the titular's rows (I1_1
// "J"), then the dependants' rows ("D"). Kinds 11 to 13 show only the CPF; other kinds also show
// I1_3 and the first 30 characters of I1_2.
void DeclarationReport::detail_list(int kind) {
  const std::string_view field = detail_field(kind);
  if (field.empty()) return;
  const bool by_cpf = kind >= 11 && kind <= 13;
  const std::string_view titles = by_cpf ? kDetailTitlesCpf : kDetailTitles;
  bool titled = false;
  for (const char* pass : {"J", "D"}) {
    const bool titular = pass[0] == 'J';
    Decimal total;
    for (const Row& r : income_)
      if (r.trimmed("I1_1") == pass) total += r.number(field);
    // A pass is skipped entirely when its rows' values in the field sum to zero.
    if (total == Decimal()) continue;
    for (const Row& r : income_) {
      if (r.trimmed("I1_1") != pass || !(r.number(field) > Decimal())) continue;
      // The column titles are printed once, before the first item printed in either pass, so a
      // kind with no printed items leaves no heading at all.
      if (!titled) {
        line(titles);
        titled = true;
      }
      // Titular rows show the declaration's own CPF; dependant rows show their I1_8.
      const std::string cpf = titular ? t("CPF") : r.text("I1_8");
      if (by_cpf) {
        put_text(37, cpf, kCpf);
      } else {
        put_text(0, cpf, kCpf);
        put(16, r.text("I1_3"));
        put(35, SUBSTR(r.text("I1_2"), 1, 30));
      }
      put(65, r.number(field), kMoney);
      next();
      // Kinds 17 and 20 carry a free-text description from I1_35 on a line of its own.
      if (kind == 17 || kind == 20) {
        put(0, " Descricao:");
        put(14, r.text("I1_35"));
        next();
      }
      if (PULA_PAG(3)) {
        // After a sheet break, kinds 18 and above continue under the exclusive title and lower
        // kinds under the exempt title, followed by the column titles again.
        section_title(kind >= 18 ? kExclusiveTitle : kExemptTitle);
        line(titles);
      }
    }
  }
}

void DeclarationReport::suspended_income() {
  for (const char* pass : {"J", "D"}) {
    const std::string sub = pass[0] == 'J' ? "PELO TITULAR COM EXIGIBILIDADE SUSPENSA"
                                           : "PELOS DEPENDENTES COM EXIGIBILIDADE SUSPENSA";
    auto titles = [&] {
      normal();
      div1();
      line("RENDIMENTOS TRIBUTAVEIS RECEBIDOS DE PESSOAS JURIDICAS");
      line(sub);
      div1();
    };
    titles();
    Decimal s19, s20;
    for (const Row& r : income_)
      if (r.trimmed("I1_1") == pass) {
        s19 += r.number("I1_19");
        s20 += r.number("I1_20");
      }
    // When both sums are zero the pass prints "Sem informacoes" under its titles and moves on to
    // the next pass.
    if (s19 == Decimal() && s20 == Decimal()) {
      line("Sem informacoes");
      continue;
    }
    line(kSuspendedTitles);
    for (const Row& r : income_) {
      if (r.trimmed("I1_1") != pass) continue;
      // A row is listed when either I1_19 or I1_20 is positive, but the totals printed after the
      // list cover every row of the pass.
      if (!(r.number("I1_19") > Decimal()) && !(r.number("I1_20") > Decimal())) continue;
      put(1, SUBSTR(r.text("I1_2"), 1, 29));
      put(31, r.text("I1_3"));
      put(50, r.number("I1_19"), kMoney);
      put(65, r.number("I1_20"), kMoney);
      next();
      if (PULA_PAG(7)) {
        titles();
        line(kSuspendedTitles);
      }
    }
    put(1, "TOTAIS");
    put(50, s19, kMoney);
    put(65, s20, kMoney);
    next();
    PULA_PAG(5);
  }
}

void DeclarationReport::cumulative_income() {
  for (const char* who : {"S", "N"}) {
    const bool titular = who[0] == 'S';
    const std::string title = std::string("RENDIMENTOS TRIBUTAVEIS RECEBIDOS DE P.JURIDICAS ACUMULADAMENTE DO") +
                              (titular ? " TITULAR " : "S DEPENDENTES ");
    auto mine = [&](const Row& r) { return r.trimmed("I1_1") == "A" && r.trimmed("I1_11") == who; };
    normal();
    div1();
    line(title);
    div1();
    Decimal total;
    for (const Row& r : income_)
      if (mine(r)) total += r.number("I1_4");
    // The gate uses the sum of I1_4 over the pass's "A" rows; a zero sum prints "Sem informacoes"
    // and goes on to the dependants.
    if (total == Decimal()) {
      line("Sem informacoes");
      continue;
    }
    condensed();
    line(kCumulativeTitles);
    Decimal s5, s6, s12;
    for (const Row& r : income_) {
      if (!mine(r) || !(r.number("I1_4") > Decimal())) continue;
      company_line(r, "I1_12");
      if (!titular) {
        put(10, "CPF do dependente:");
        put(31, r.text("I1_8"));
        next();
      }
      // TIPOCR "S" is labelled "Ajuste" and any other value "Exclusiva". The RRA tax column
      // appears only when TIPOCR is exactly "N".
      const bool adjust = r.trimmed("TIPOCR") == "S";
      put(1, "Tributado");
      put(12, adjust ? "Ajuste" : "Exclusiva");
      put(22, "Recebimento");
      put(34, r.date("DT_LC"), "@D");
      put(45, "Nro. Meses");
      put(56, r.number("I1_21"), "@Z 999.9");
      if (r.trimmed("TIPOCR") == "N") {
        put(62, "Imposto devido RRA");
        put(80, r.number("I1_20"), kMoney);
      }
      next();
      s5 += r.number("I1_5");
      s6 += r.number("I1_6");
      s12 += r.number("I1_12");
      if (PULA_PAG(7)) {
        normal();
        line(title);
        div1();
        condensed();
        line(kCumulativeTitles);
      }
    }
    // The sums are passed as total, s6, s5, s12, which puts s6 ahead of s5.
    company_totals(total, s6, s5, s12);
  }
}

// Numbers are 1-based indexes into ARELDEP, the dependant names built by REL_PAGAMENTO. For
// example, 0 or the dependant count + 1 both yield an empty name.
std::string DeclarationReport::person_name(int number) const {
  if (number < 1 || number > static_cast<int>(ARELDEP.size())) return {};
  return ARELDEP[static_cast<std::size_t>(number - 1)];
}

void DeclarationReport::REL_PAGAMENTO(int first, int last) {
  // ARELDEP is rebuilt on every call, in the order of dependants_, so a payment whose I6_6 is 2
  // names the second dependant.
  ARELDEP.clear();
  for (const Row& d : dependants_) ARELDEP.push_back(d.text("NOMEDEPEN"));
  std::vector<const Row*> counted;
  for (const Row& p : payments_) {
    const int code = p.integer("I6_3");
    if (code >= first && code <= last) counted.push_back(&p);
  }
  // With no payments in range, CSOPAG "N" prints nothing at all; any other CSOPAG prints the
  // heading on a new sheet with "Sem informacoes".
  if (counted.empty()) {
    if (opt_.CSOPAG == "N") return;
    new_sheet_with_header();
    line("PAGAMENTOS E DOACOES EFETUADOS ");
    condensed();
    div2();
    line("Sem informacoes");
    return;
  }
  // With CSOPAG "N" the payment list starts its own sheet; otherwise it goes on from the current
  // sheet.
  if (opt_.CSOPAG == "N") new_sheet_with_header();
  line("PAGAMENTOS E DOACOES EFETUADOS ");
  condensed();
  div2();
  line(kPaymentTitles);
  div2();
  for (const Row* p : counted) {
    put(0, p->number("I6_3"), "@ 99");
    put(8, p->text("I6_1"));
    put(65, p->text("I6_2"));
    put(88, p->number("I6_4"), kMoney);
    put(117, p->number("I6_5"), kMoney);
    next();
    const int who = p->integer("I6_6");
    // A dependant or alimony name line follows only payments with code 2 whose I6_6 names an
    // existing dependant.
    if (p->integer("I6_3") == 2 && !person_name(who).empty()) {
      put(8, "Nome do dependente/alimentando:");
      put(41, person_name(who));
      next();
    }
    if (sink_.QLIN > 59) CABEC_PAG(6);
  }
}

}  // namespace tx::print
