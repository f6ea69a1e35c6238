/*
 * Turns one person's monthly carnê-leão row into the text grid of the screen and back, and
 * supplies the labels and boxes of the fill modes and of the SO_REC switch. para_texto first runs
 * confere_celulas over every month value and every column total, so a grid is built only when all
 * of them fit kPictureLeao; its thirteenth row holds the FX_RT totals. de_texto reads only as many
 * months and columns as the text rows hold and stops at the first cell that does not read as a
 * number. The mode functions share no state.
 */
#include "tax/carne_leao_sheet.hpp"

#include "base/codepage.hpp"
#include "base/helpers.hpp"
#include "base/picture.hpp"
#include "tax/parameters_2013.hpp"
#include "tax/sheet_cell.hpp"

namespace tx::tax::leao {

namespace {

// Value columns I2_1 .. I2_7; in the text grid the label takes index 0, so value column c sits at
// text index c + 1.
constexpr int kColunas = 7;

// Two-digit month, a dash and the first three characters of TRAZ_MES; for example m = 3 gives
// "03-" and three letters, and kLinhaTotais gives "Totais".
std::string rotulo_mes(int m) {
  if (m == kLinhaTotais) return "Totais";
  std::string r = m < 10 ? "0" : "";
  return r + std::to_string(m) + "-" + TRAZ_MES(m).substr(0, 3);
}

}  // namespace

Decimal FX_RT(const LinhaMensal& row, int coluna) {
  Decimal s;
  for (Decimal v : row.I2[static_cast<std::size_t>(coluna)]) s += v;
  return s;
}

// Checks column by column, the twelve months first and then that column's total, so the cell
// reported is the earliest failing month of the leftmost failing column.
std::optional<CelulaLeao> confere_celulas(const LinhaMensal& row) {
  const LimiteCelula celula(kPictureLeao);
  for (int c = 0; c < kColunas; ++c) {
    for (int m = 1; m <= 12; ++m) {
      const Decimal v = row.I2[static_cast<std::size_t>(c)][static_cast<std::size_t>(m - 1)];
      if (!celula.cabe(v)) return CelulaLeao{c, m, v};
    }
    const Decimal total = FX_RT(row, c);
    if (!celula.cabe(total)) return CelulaLeao{c, kLinhaTotais, total};
  }
  return std::nullopt;
}

TextoLeao para_texto(const LinhaMensal& row) {
  TextoLeao out;
  // The refusal returns before any text is built, so linhas stays empty and the caller gets the
  // cell and the message instead.
  if (auto bad = confere_celulas(row)) return {false, *bad, mensagem_estouro(kPictureLeao), {}};
  for (int m = 1; m <= kLinhaTotais; ++m) {
    std::vector<std::string> line{rotulo_mes(m)};
    for (int c = 0; c < kColunas; ++c) {
      const Decimal v = m == kLinhaTotais ? FX_RT(row, c)
                                          : row.I2[static_cast<std::size_t>(c)][static_cast<std::size_t>(m - 1)];
      // Dereferencing texto_celula's result leans on confere_celulas above having accepted every
      // value and total under the same picture.
      line.push_back(*texto_celula(v, kPictureLeao));
    }
    out.linhas.push_back(std::move(line));
  }
  return out;
}

CargaLeao de_texto(const LinhasTexto& rows, const std::string& cpf) {
  CargaLeao out;
  out.linha.CPFdepen = cpf;
  // Rows past the twelfth are ignored; months with no text row and columns missing from a short
  // line keep the values the new row was built with.
  for (int m = 1; m <= 12 && m <= static_cast<int>(rows.size()); ++m) {
    const auto& line = rows[static_cast<std::size_t>(m - 1)];
    for (int c = 0; c < kColunas && c + 1 < static_cast<int>(line.size()); ++c) {
      auto v = le_celula(line[static_cast<std::size_t>(c + 1)], kPictureLeao);
      // The refusal carries a zero valor because the text gave no number, and the partly filled
      // row is dropped.
      if (!v) return {false, {c, m, Decimal()}, {}};
      out.linha.I2[static_cast<std::size_t>(c)][static_cast<std::size_t>(m - 1)] = *v;
    }
  }
  return out;
}

const std::vector<ModoLeao>& MODOS_LEAO() {
  static const std::vector<ModoLeao> modos = {
      {1, "1)INDIVIDUAL  "}, {2, "2)SO OS TOTAIS"}, {3, "3)LIVRO CAIXA "}, {4, "4)CALC.INVERSO"}};
  return modos;
}

// Any mode outside 1..3, including 4, 0 or an unknown value, goes back to 1.
int proximo_modo(int mode) { return mode >= 1 && mode < 4 ? mode + 1 : 1; }

std::vector<std::string> explicacao_modo(int mode) {
  switch (mode) {
    case 1:
      return {"Essa é a opção ideal para o preenchimento da    "_cp.str(),
              "declaração. Deve ser usada principalmente quando "_cp.str(),
              "houver mais de uma pessoa física como pagadora.  "_cp.str()};
    case 2: {
      // NVALDEPEN is formatted with the picture and its leading spaces stripped so it reads inline
      // inside the sentence.
      std::string valor = TRANSFORM(Decimal(NVALDEPEN), "@E 999.99");
      valor.erase(0, valor.find_first_not_of(' '));
      return {"Esse modo deve ser usado APENAS para um cálculo rápido do Carnê Leão. "_cp.str(),
              "Na coluna Dep+Pre+Pen deverá ser informado a soma desses valores "_cp.str(),
              "usando " + valor + " por dependente, mais a pensão se houver "_cp.str(),
              "e o valor do carnê do INSS. Para que o valor da previdência "_cp.str(),
              "seja transferido para o cálculo final na tela 7 deve ser digitado o "_cp.str(),
              "total no campo reservado Totais INSS. O valor da pensão tem que ser "_cp.str(),
              "também informado mês a mês nos pagamentos efetuados."_cp.str()};
    }
    case 3:
      return {"Essa é a opção ideal para o preenchimento de declarações de "_cp.str(),
              "profisionais liberais. Deve ser usada principalmente quando "_cp.str(),
              "houver a necessidade de fazer um livro caixa completo.   "_cp.str()};
    case 4:
      return {"Essa opção faz a conta ao inverso. Informado o valor do imposto "_cp.str(),
              "Dependentes/Previd/Pensão e/ou livro caixa é calculado o valor  "_cp.str(),
              "do rendimento. Uma vêz calculado recomenda-se mudar a opção.    "_cp.str()};
    // An unknown mode gets an empty box.
    default:
      return {};
  }
}

std::vector<std::string> aviso_so_rec(bool so_rec) {
  if (so_rec)
    return {"  ATENÇÂO! O valor total do Carnê Leão a ser transportado "_cp.str(),
            "para a tela 7 será apenas o VALOR INFORMADO COMO PAGO.    "_cp.str(),
            "Um valor para menor será detectado pela Receita que poderá "_cp.str(),
            "emitir a cobrança posterior da diferença com juros e correções.  "_cp.str()};
  return {" ATENÇÃO! O valor total do Carnê Leão a ser transportado   "_cp.str(),
          "para a tela 7 será a SOMA DOS MAIORES VALORES encontrados  "_cp.str(),
          "entre o valor informado como pago e o valor devido.        "_cp.str(),
          "Uma diferença para menor deve ser emitido DARF desse valor"_cp.str()};
}

std::string titulo_coluna_anual(bool so_rec) { return so_rec ? "LEAO PAGO *" : "L. DEVIDO *"; }

}  // namespace tx::tax::leao
