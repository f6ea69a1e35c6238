// FAZ_COMPROV: the income statements kept for a taxpayer (page 12), each on
// a sheet of its own.
#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "print/office_reports.hpp"

namespace tx::print {

namespace {

// The one picture used for every amount column of the statement.
constexpr std::string_view kAmount = "@Ez 999,999,999.99";

// One amount row of a section. Its field is the numeric column printed at column 64. text_field is
// set only for "Outros", whose description is printed at column 14, inside the label's width.
struct AmountLine {
  std::string_view label;
  std::string_view field;
  std::string_view text_field;  // "Outros": the text at col 14
};

constexpr AmountLine kTaxable[] = {
    {"01. Total dos Rendimentos (inclusive Férias)", "RENDIMENT", ""},
    {"02. Contribuicao Previdenciaria Oficial", "PREVOFICA", ""},
    {"03. Contribuicao Previdenciaria privada ou FAPI", "PREVPRIVA", ""},
    {"04. Pensao Alimenticia -Informar nome beneficiario em (6)", "PENSAOPAG", ""},
    {"05. Imposto Retido na Fonte", "IRRETIDO", ""},
};
constexpr AmountLine kExempt[] = {
    {"01. Parcela Isenta dos Prov. Aposentadoria,Pensao", "ISENTOAPO", ""},
    {"02. Diarias e Ajudas de Custo", "DIARIAS", ""},
    {"03. Pensao, proventos de Aposentadoria ou Reforma", "PENSAOREC", ""},
    {"04. Lucro e dividendo pago por pessoa juridica", "LUCRODIV", ""},
    {"05. Valores pagos ao Titular ou socio de micro OU EPP", "SOCIO", ""},
    {"06. Idenizacoes por rescisao de contrato de trabalho", "IDENIZA", ""},
    {"07. Outros", "VALOUTRO", "OUTROS"},
};
constexpr AmountLine kExclusive[] = {
    {"01. Decimo terceiro salario", "DECIMO3RO", ""},
    {"02. Outros", "VALOUTRE", "OUTROSEXC"},
};

}  // namespace

void print_statements(PrintSink& s, const Rows& statements, const std::string& responsible, Date today) {
  auto put = [&s](int col, std::string_view text) { s.say(s.QLIN, col, text); };
  auto line = [&](int col, std::string_view text) {
    put(col, text);
    s.QLIN += 1;
  };
  auto div1 = [&] { line(0, s.LIN_DIV1); };
  // Labels are converted from UTF-8 because some of them carry accented text. Sections 4 and 5 pad
  // the label to 72 characters and section 3 does not. The text field and the amount are written
  // after the label on the same line.
  auto amounts = [&](const Row& r, const auto& lines, bool padded) {
    for (const AmountLine& a : lines) {
      const std::string label = from_utf8(a.label);
      put(3, padded ? PADR(label, 72) : label);
      if (!a.text_field.empty()) put(14, r.trimmed(a.text_field));
      s.say(s.QLIN, 64, r.number(a.field), kAmount);
      s.QLIN += 1;
    }
  };
  // Each statement starts at the sink's current line in normal pitch and ends its sheet, so each
  // statement gets a sheet of its own. No rows, no output.
  for (const Row& r : statements) {
    s.at(s.QLIN, 0);
    s.pitch(0);
    line(0, "MINISTERIO DA FAZENDA                    COMPROVANTE DE RENDIMENTOS PAGOS E DE");
    line(41, "RETENCAO DE IMPOSTO DE RENDA NA FONTE");
    line(0, "SECRETARIA DA RECEITA FEDERAL                        ANO CALENDARIO 2013        ");
    div1();
    line(0, "1. FONTE PAGADORA PESSOA JURIDICA OU PESSOA FISICA");
    line(3, "Nome Empresarial/Nome                                CNPJ/CPF");
    // put without advancing, so the payer's name and its CNPJ share one line.
    put(3, r.trimmed("NOMEFONTE"));
    line(57, r.trimmed("CNPJFONTE"));
    div1();
    line(0, "2. PESSOA FISICA BENEFICIARIA DOS RENDIMENTOS");
    line(3, "CPF                  NOME  COMPLETO");
    // The CPF and the name share a line, and the next step leaves a blank line.
    s.say(s.QLIN, 3, r.text("CPF"), "@R 999.999.999-99");
    line(25, r.trimmed("NOMECONTR"));
    s.QLIN += 1;
    line(3, "NATUREZA DO RENDIMENTO");
    line(3, "Rendimento do trabalho assalariado");
    div1();
    line(0, "3. RENDIMENTO TRIBUTAVEIS, DEDUCOES E IMPOSTO RETIDO NA FONTE         EM REAIS");
    s.QLIN += 1;
    amounts(r, kTaxable, false);
    div1();
    line(0, "4. RENDIMENTO ISENTOS E NAO TRIBUTAVEIS                               EM REAIS");
    s.QLIN += 1;
    amounts(r, kExempt, true);
    div1();
    line(0, "5. RENDIMENTO SUJEITOS A TRIBUTACAO EXCLUSIVA                         EM REAIS");
    s.QLIN += 1;
    amounts(r, kExclusive, true);
    div1();
    line(0, "6. INFORMACOES COMPLEMENTARES");
    s.QLIN += 1;
    put(3, "01.");
    put(7, r.trimmed("COMPLENTA"));
    // Leaves four lines for the complementary information after its first line.
    s.QLIN += 4;
    div1();
    line(0, "7. RESPONSAVEL PELAS INFORMACOES");
    line(3, "Nome                                       Data            Assinatura");
    // The name and today's date share a line with the first line of the signature note.
    put(3, responsible);
    put(44, DTOC(today));
    line(56, "Dispensa assinatura de");
    line(56, "acordo c/IN/SRF 120/00");
    div1();
    s.QLIN += 1;
    s.end_sheet();
  }
}

}  // namespace tx::print
