// The report dispatcher of the declaration, its page header and page break.
#include "print/declaration_print.hpp"

#include "base/codepage.hpp"
#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "print/declaration_layout.hpp"

namespace tx::print {

// Maps a print kind QUEIMP and a page choice QUEPAG to report page numbers in print order. For
// styles 1 and 2, QUEPAG 3 gives pages 1 to 4 and an unknown QUEPAG falls back to 1 to 6. Any
// unlisted QUEIMP, say 8, returns itself as its only page.
std::vector<int> pages_for(int queimp, int quepag) {
  auto range = [](int a, int b) {
    std::vector<int> v;
    for (int p = a; p <= b; ++p) v.push_back(p);
    return v;
  };
  switch (queimp) {
    case 1:
    case 2:
      switch (quepag) {
        case 1: case 2: return range(1, 6);
        case 3: case 4: return range(1, 4);
        case 5: return {1};
        case 6: return {17};
        case 7: return {2};
        case 8: return {3};
        case 9: case 10: return {4};
        case 11: return {5};
        default: return range(1, 6);
      }
    case 3:
      // QUEPAG 2 and 3 pick one page each; every other choice prints both 14 and 15.
      if (quepag == 2) return {14};
      if (quepag == 3) return {15};
      return {14, 15};
    case 4:
    case 10:
      return {10};
    case 5:
    case 12:
      return {};  // the DARF and the register have prints of their own
    case 13: return {12};
    case 14: return {13};
    case 15: return {16};
    default: return {queimp};
  }
}

// The rows of each area are read once here, so every section works from the rows as they stood
// when the report was built.
DeclarationReport::DeclarationReport(PrintSink& sink, entry::DeclarationRecord& rec, storage::Tables& tables,
                                     DeclarationPrintOptions options)
    : sink_(sink), rec_(rec), tables_(tables), opt_(std::move(options)) {
  income_ = rows(tables, 22);
  dependants_ = rows(tables, 23);
  assets_ = rows(tables, 24);
  debts_ = rows(tables, 25);
  payments_ = rows(tables, 26);
  monthly_ = rows(tables, 32);
}

// Only a trimmed "S" counts as yes; lowercase, blank or any other text is no.
bool DeclarationReport::yes(std::string_view name) const { return ALLTRIM(rec_.text(name)) == "S"; }

// None of the put overloads moves QLIN; callers advance with next() or line().
void DeclarationReport::put(int col, std::string_view text) { sink_.say(sink_.QLIN, col, text); }
void DeclarationReport::put(int col, Decimal v, std::string_view picture) {
  sink_.say(sink_.QLIN, col, v, picture);
}
void DeclarationReport::put(int col, Date d, std::string_view picture) { sink_.say(sink_.QLIN, col, d, picture); }
void DeclarationReport::put_text(int col, std::string_view text, std::string_view picture) {
  sink_.say(sink_.QLIN, col, text, picture);
}
void DeclarationReport::normal() {
  sink_.at(sink_.QLIN, 0);
  sink_.pitch(0);
}
void DeclarationReport::condensed() {
  sink_.at(sink_.QLIN, 0);
  sink_.pitch(1);
}
void DeclarationReport::money_line(int label_col, std::string_view label, int value_col, Decimal v) {
  put(label_col, label);
  put(value_col, v, kMoney);
}

void DeclarationReport::FOLHA(int page) {
  sink_.set_dividers('-');
  sink_.NROLINHAS = 60;
  // The two control strings go out only for QUEMOD 1 on a printer whose TEM_LASER is positive.
  if (opt_.QUEMOD == 1 && sink_.printer.TEM_LASER > 0) {
    sink_.control("\x1B&l0E");
    sink_.control("\x1B&l74P");
  }
  if (page == 5 && status) status("Imprimindo a malha fina.");
  // LIMPBAL is false only for styles 1 and 2 with QUEPAG 2, 3 or 10, e.g. QUEIMP 1 with QUEPAG 3;
  // every other combination leaves it true.
  LIMPBAL = !((opt_.QUEIMP == 1 || opt_.QUEIMP == 2) &&
              (opt_.QUEPAG == 2 || opt_.QUEPAG == 3 || opt_.QUEPAG == 10));
  // Dividers, line count and LIMPBAL are set even for a page outside the switch, which then prints
  // nothing.
  switch (page) {
    case 1: PAGINA1(); break;
    case 2: PAGINA2(); break;
    case 3: PAGINA3(); break;
    case 4: PAGINA4(); break;
    case 5: PAGINA5(); break;
    case 17: PAGINA17(); break;
    default: break;
  }
}

// Returns true only when a break happened; the repeated header is then the plain kind 0 one, with
// no continuation heading.
bool DeclarationReport::PULA_PAG(int n) {
  if (!sink_.passes(n)) return false;
  new_sheet_with_header();
  return true;
}

void DeclarationReport::CABEC_PAG(int kind) {
  // The subtotal is written before the sheet ends, so it closes the old sheet rather than opening
  // the new one.
  if (kind == 3 || kind == 4) {
    put(2, "SUBTOTAL");
    put(102, subtotal12_, kMoney);
    put(118, subtotal13_, kMoney);
  }
  // Kind 0 only resets QLIN, because its caller new_sheet_with_header has already ended the sheet;
  // any other nonzero kind ends the sheet here.
  if (kind != 0) end_sheet();
  else sink_.QLIN = 0;
  normal();
  div1();
  put(0, "Nome: " + ALLTRIM(t("NOMECONTR")));
  next();
  put(0, "CPF: ");
  put_text(6, t("CPF"), kCpf);
  put(44, "IMPOSTO DE RENDA - PESSOA FISICA");
  next();
  // A final-estate declaration wins over a departure one when both flags are "S".
  put(0, final_estate() ? "DECLARACAO DE FINAL DE ESPOLIO"
         : departure()  ? "DECLARACAO DE SAIDA DEFINITIVA"
                        : "DECLARACAO DE AJUSTE ANUAL");
  put(44, "EXERCICIO 2014 Ano-Calendario 2013");
  next();
  div1();
  // Kinds without a case, 0 among them, stop after the identification lines in normal pitch.
  switch (kind) {
    case 2:
      line("DEPENDENTES ");
      condensed();
      div2();
      dependants_titles();
      div2();
      break;
    case 3:
    case 4:
      line(kind == 3 ? "DECLARACAO DE BENS E DIREITOS" : "DIVIDAS E ONUS REAIS");
      condensed();
      // The third divider and "SITUACAO EM" share one line, placed before the column titles.
      put(0, sink_.LIN_DIV3);
      put(115, "SITUACAO EM");
      next();
      assets_titles(kind == 3);
      div2();
      break;
    case 6:
      line("PAGAMENTOS E DOACOES EFETUADOS ");
      condensed();
      div2();
      line(kPaymentTitles);
      div2();
      break;
    case 7:
      line("ALIMENTANDOS");
      condensed();
      div2();
      alimony_titles();
      div2();
      break;
    default:
      break;
  }
}

}  // namespace tx::print
