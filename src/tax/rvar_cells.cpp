/*
 * Converts a variable-income sheet to the editor's text rows and back. para_texto writes each row
 * as its label followed by twelve month texts in the cell picture. de_texto parses the same shape
 * into a fresh sheet for the given kind and person and then recomputes it through
 * carga_recalculada, so derived rows never keep typed values.
 */
#include "tax/rvar_cells.hpp"

#include <algorithm>

#include "base/codepage.hpp"
#include "tax/rvar_parameters.hpp"
#include "tax/sheet_cell.hpp"

namespace tx::tax::rvar {

const std::vector<std::string>& rotulos(char kind) {
  static const std::vector<std::string> renvar = {
      "01.Mercado à Vista - Açoes     "_cp.str(), "02.Mercado à Vista - Ouro      "_cp.str(),
      "03.Mer.Vista Ouro fora de bolsa"_cp.str(), "04.Mercado de Opçöes - Açoes   "_cp.str(),
      "05.Mercado de Opçöes - Ouro    "_cp.str(), "06.Merc.de Opçöes fora de bolsa"_cp.str(),
      "07.Mercado de Opçöes - Outros  "_cp.str(), "08.Mercado Futuro Dolar do EUA "_cp.str(),
      "09.Mercado Futuro - Indices    "_cp.str(), "10.Mercado Futuro - Juros      "_cp.str(),
      "11.Mercado Futuro - Outros     "_cp.str(), "12.Mercado a Termo - Açöes/Ouro"_cp.str(),
      "13.Mercado a Termo - Outros    "_cp.str(), "14.RESUL.LIQUIDO DO MES        "_cp.str(),
      "15.RESUL.NEGAT. MES ANTERIOR   "_cp.str(), "16.BASE DE CALCULO             "_cp.str(),
      "17.PREJUIZO A COMPENSAR        "_cp.str(), "18.Imposto Operação comum (15%)"_cp.str(),
      "19.Imposto no Day Trade   (20%)"_cp.str(), "20.Total do Imposto devido     "_cp.str(),
      "21.IR fonte Day Trade no mês   "_cp.str(), "22.IR fonte D.Trade anteriores "_cp.str(),
      "23.IR fonte D.Trade a compensar"_cp.str(), "24.IR Lei 11.033  no mes       "_cp.str(),
      "25.IR Lei 11.033 outros meses  "_cp.str(), "26.IR Lei 11.033 a compensar   "_cp.str(),
      "27.Imposto a Pagar             "_cp.str(), "28.Imposto Pago                "_cp.str(),
  };
  static const std::vector<std::string> renfin = {
      "01.Valor do Investimento       ", "02.Resultado negativo ate o mes", "03.BASE DE CALCULO             ",
      "04.Prejuizo a compensar        ", "05.Imposto                (20%)", "06.Imposto Pago                ",
  };
  // Any kind other than funds gets the 28 common or day-trade labels.
  return kind == kFundos ? renfin : renvar;
}

std::string titulo_coluna(char kind) {
  if (kind == kFundos) return "Fundo investimento mobiliario  ";
  if (kind == kDayTrade) return "Mercado/Ativo em Oper. DayTrade";
  return "Mercado/Ativo em Operacao Comum";
}

Texto para_texto(const Planilha& sheet) {
  Texto out;
  const auto& labels = rotulos(sheet.DAY_TRADE);
  for (int r = 1; r <= sheet.numero_linhas(); ++r) {
    // numero_linhas must not exceed the label count of the sheet's kind, since labels are indexed
    // by row.
    std::vector<std::string> row{labels[static_cast<std::size_t>(r - 1)]};
    for (int m = 1; m <= 12; ++m) {
      auto text = texto_celula(sheet.cel(r, m), kPictureCelula);
      // The first cell that does not fit ends the conversion, with its row, month and value named
      // and no rows returned.
      if (!text) return {false, {r, m, sheet.cel(r, m)}, mensagem_estouro(kPictureCelula), {}};
      row.push_back(*text);
    }
    out.linhas.push_back(std::move(row));
  }
  return out;
}

Carga de_texto(const LinhasTexto& rows, char kind, const std::string& person) {
  Carga out;
  out.planilha = nova_planilha(kind, person);
  Planilha& p = out.planilha;
  // Extra rows are ignored and missing rows stay zero. In each row, column 0 is the label and is
  // skipped, and missing month columns stay zero.
  const int n = std::min<int>(p.numero_linhas(), static_cast<int>(rows.size()));
  for (int r = 1; r <= n; ++r) {
    const auto& row = rows[static_cast<std::size_t>(r - 1)];
    for (int m = 1; m <= 12 && m < static_cast<int>(row.size()); ++m) {
      auto v = le_celula(row[static_cast<std::size_t>(m)], kPictureCelula);
      if (!v) {
        out.ok = false;
        // Unreadable text has no value, so the overflow records a default Decimal.
        out.estouro = {r, m, Decimal()};
        return out;
      }
      p.cel(r, m) = *v;
    }
  }
  // Carga reports failure when the recomputation overflows.
  return carga_recalculada(std::move(p));
}

}  // namespace tx::tax::rvar
