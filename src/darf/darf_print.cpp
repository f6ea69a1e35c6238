// The three DARF layouts as tables of writes (row from the DARF's first row,
// column, what), read by one engine.
#include "darf/darf_print.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "base/helpers.hpp"
#include "base/picture.hpp"
#include "base/xbase.hpp"

namespace tx::darf {

namespace {

enum class Campo {
  Texto,      // the literal
  Passo,      // the printer's normal pitch
  Periodo, Cpf, Codigo, Nome, Telefone, Vencimento, Principal, Multa, Juros, Total,
  Linha1, Linha2, Linha3, Linha4, Linha5,  // DF_OUTR1..5, 35 characters
  Validade,   // the due date when later than the payment date, else the payment date
  Inferior,   // plain sheet, row 20: the warning below 10.00, else "|"
  Rodape,     // plain sheet, row 21: the second warning, the SELIC line or blank
  Aviso1,     // continuous form: the two warnings, only below 10.00
  Aviso2,
};

struct Escrita {
  int linha;
  int coluna;
  Campo campo;
  std::string texto = {};
};

constexpr std::string_view kValor = "@Ez 99,999,999.99";

// The border parts of the plain sheet.
const std::string k2217 = "+" + std::string(22, '-') + "+" + std::string(17, '-') + "+";
const std::string kBorda = "+" + std::string(35, '-') + k2217;
const std::string kBranco = "|" + std::string(35, ' ');
const std::string kFecho = "|" + std::string(40, ' ') + "|";
const std::string kBaseBorda = "+" + std::string(35, '-') + "+" + std::string(40, '-') + "+";

// Plain sheet, from row R (4 rows below the line counter).
const std::vector<Escrita>& folha_avulsa() {
  static const std::vector<Escrita> k = {
      {0, 0, Campo::Passo},
      {0, 0, Campo::Texto, kBorda},
      {1, 0, Campo::Texto, "|    MINISTERIO DA FAZENDA          |02-Periodo de apuracao|"},
      {1, 67, Campo::Periodo},
      {1, 77, Campo::Texto, "|"},
      {2, 0, Campo::Texto, "|    Secretaria da Receita Federal  "},
      {2, 36, Campo::Texto, k2217},
      {3, 0, Campo::Texto, "|Doc. Arrecada. de Receitas Federais|03-Numero do CPF/CGC  |"},
      {3, 61, Campo::Cpf},
      {3, 77, Campo::Texto, "|"},
      {4, 0, Campo::Texto, "|           D  A  R  F              "},
      {4, 36, Campo::Texto, k2217},
      {5, 0, Campo::Texto, "|                                   |04-Codigo da receita  |"},
      {5, 66, Campo::Codigo},
      {5, 77, Campo::Texto, "|"},
      {6, 0, Campo::Texto, kBorda},
      {7, 0, Campo::Texto, "|01-Nome / Telefone                 |05-Nro de referencia  |                 |"},
      {8, 0, Campo::Texto, "|"},
      {8, 1, Campo::Nome},
      {8, 36, Campo::Texto, k2217},
      {9, 0, Campo::Texto, "|"},
      {9, 1, Campo::Telefone},
      {9, 36, Campo::Texto, "|06-Data de Vencimento |"},
      {9, 65, Campo::Vencimento},
      {9, 77, Campo::Texto, "|"},
      {10, 0, Campo::Texto, kBorda},
      {11, 0, Campo::Texto, "|"},
      {11, 1, Campo::Linha5},
      {11, 36, Campo::Texto, "|07-Valor do principal |"},
      {11, 63, Campo::Principal},
      {11, 77, Campo::Texto, "|"},
      {12, 0, Campo::Texto, kBranco},
      {12, 36, Campo::Texto, k2217},
      {13, 0, Campo::Texto, "+" + std::string(35, '-') + "+08-Valor da Multa     |"},
      {13, 63, Campo::Multa},
      {13, 77, Campo::Texto, "|"},
      {14, 0, Campo::Texto, "|"},
      {14, 1, Campo::Linha1},
      {14, 36, Campo::Texto, k2217},
      {15, 0, Campo::Texto, "|"},
      {15, 1, Campo::Linha2},
      {15, 36, Campo::Texto, "|09-Valor dos juros    |"},
      {15, 63, Campo::Juros},
      {15, 77, Campo::Texto, "|"},
      {16, 0, Campo::Texto, "|"},
      {16, 1, Campo::Linha3},
      {16, 36, Campo::Texto, k2217},
      {17, 0, Campo::Texto, "|"},
      {17, 1, Campo::Linha4},
      {17, 36, Campo::Texto, "|10-Valor Total        |"},
      {17, 63, Campo::Total},
      {17, 77, Campo::Texto, "|"},
      {18, 0, Campo::Texto, kBranco},
      {18, 36, Campo::Texto, k2217},
      {19, 0, Campo::Texto, "|Valido p/ pagamento ate "},
      {19, 25, Campo::Validade},
      {19, 36, Campo::Texto, "|11-Autenticacao bancaria" + std::string(16, ' ') + "|"},
      {20, 0, Campo::Inferior},
      {20, 36, Campo::Texto, kFecho},
      {21, 0, Campo::Rodape},
      {22, 0, Campo::Texto, "|Modelo Aprovado pela IN/SRF 81/96  " + kFecho},
      {23, 0, Campo::Texto, kBaseBorda},
  };
  return k;
}

// Continuous form, from the line counter.
const std::vector<Escrita>& formulario_continuo() {
  static const std::vector<Escrita> k = {
      {0, 0, Campo::Passo},       {0, 67, Campo::Periodo},    {2, 61, Campo::Cpf},
      {4, 66, Campo::Codigo},     {7, 1, Campo::Nome},        {8, 1, Campo::Telefone},
      {8, 65, Campo::Vencimento}, {10, 63, Campo::Principal}, {12, 1, Campo::Linha5},
      {12, 63, Campo::Multa},     {14, 63, Campo::Juros},     {16, 63, Campo::Total},
      {19, 40, Campo::Aviso1},    {20, 40, Campo::Aviso2},
  };
  return k;
}

// The continuous form pauses for alignment after these writes.
bool pausa_depois(Campo c) {
  return c == Campo::Periodo || c == Campo::Cpf || c == Campo::Codigo || c == Campo::Vencimento;
}

// Pre-printed paper, from the line counter (plus the offset at the top).
const std::vector<Escrita>& pre_impresso() {
  static const std::vector<Escrita> k = {
      {7, 0, Campo::Passo},       {7, 66, Campo::Periodo},    {9, 61, Campo::Cpf},
      {11, 66, Campo::Codigo},    {15, 18, Campo::Telefone},  {16, 3, Campo::Nome},
      {16, 66, Campo::Vencimento}, {18, 63, Campo::Principal}, {21, 63, Campo::Multa},
      {23, 63, Campo::Juros},     {26, 63, Campo::Total},     {30, 3, Campo::Linha5},
  };
  return k;
}
constexpr int kUltimaLinhaPreImpresso = 30;

bool inferior(const Darf& d) { return d.VAL_TOTAL < Decimal(10); }

// The text of one write; none when nothing is written.
std::optional<std::string> texto(const Escrita& e, const Darf& d) {
  auto linha = [&](int i) { return PADR(d.DF_OUTR[static_cast<std::size_t>(i)], kLinhaTexto); };
  switch (e.campo) {
    case Campo::Texto: return e.texto;
    case Campo::Passo: return std::nullopt;
    case Campo::Periodo: return TRANSFORM(d.DF_PERIODO, "@D");
    case Campo::Cpf: return TRANSFORM(d.cpf, "@r 999.999.999-99");
    case Campo::Codigo: return d.DF_CODIG;
    case Campo::Nome: return PADR(d.nome, 35);
    case Campo::Telefone: return phone_shown(d.telefone);
    case Campo::Vencimento: return TRANSFORM(d.DF_VCTO, "@D");
    case Campo::Principal: return TRANSFORM(d.IMPO_REAL, kValor);
    case Campo::Multa: return TRANSFORM(d.VAL_MULTA, kValor);
    case Campo::Juros:
      if (d.sem_juros) return std::nullopt;
      return TRANSFORM(d.VAL_JURO, kValor);
    case Campo::Total:
      if (d.sem_juros) return std::nullopt;
      return TRANSFORM(d.VAL_TOTAL, kValor);
    case Campo::Linha1: return linha(0);
    case Campo::Linha2: return linha(1);
    case Campo::Linha3: return linha(2);
    case Campo::Linha4: return linha(3);
    case Campo::Linha5: return linha(4);
    case Campo::Validade: return TRANSFORM(d.DF_VCTO > d.DF_PGTO ? d.DF_VCTO : d.DF_PGTO, "@D");
    case Campo::Inferior: return inferior(d) ? std::string("|VALOR INFERIOR R$ 10,00 - NAO PAGAR") : "|";
    case Campo::Rodape:
      if (inferior(d)) return "|SOME C/OUTROS DARFS DO MESMO CODIGO|" + kFecho.substr(1);
      if (d.sem_juros) return "|NOS JUROS POR A CORRECAO DA SELIC  " + kFecho;
      return kBranco + kFecho;
    case Campo::Aviso1:
      if (!inferior(d)) return std::nullopt;
      return std::string("VALOR INFERIOR A R$ 10,00 - NAO PAGAR");
    case Campo::Aviso2:
      if (!inferior(d)) return std::nullopt;
      return std::string(" SOME C/OUTROS DARFS DO MESMO CODIGO ");
  }
  return std::nullopt;
}

class Impressao {
 public:
  Impressao(print::PrintSink& s, const OpcoesImpressao& o) : s_(s), o_(o), pausas_(static_cast<bool>(o.pausa)) {}

  void escreve(const std::vector<Escrita>& layout, int inicio, const Darf& d, bool com_pausas) {
    for (const Escrita& e : layout) {
      const int linha = inicio + e.linha;
      if (e.campo == Campo::Passo) {
        s_.at(linha, e.coluna);
        s_.pitch(0);
        continue;
      }
      if (auto t = texto(e, d)) s_.say(linha, e.coluna, *t);
      if (com_pausas && pausas_ && pausa_depois(e.campo)) {
        s_.say(s_.prow(), 0, " ");
        pausas_ = o_.pausa();
      }
    }
  }

  // One copy of one DARF at the line counter.
  void um(const Darf& d) {
    const bool laser = s_.printer.TEM_LASER != 0;
    switch (o_.QUEMOD) {
      case 2: {
        const int r = s_.QLIN;
        escreve(formulario_continuo(), r, d, true);
        s_.QLIN = r + (laser ? 26 : 24);
        s_.say(s_.QLIN, 0, " ");
        return;
      }
      case 3: {
        if (s_.QLIN > 0 && s_.QLIN + kUltimaLinhaPreImpresso >= s_.NROLINHAS) s_.QLIN = 0;
        const int t = s_.QLIN + (s_.QLIN == 0 ? o_.NDESLOC : 0);
        escreve(pre_impresso(), t, d, false);
        s_.QLIN = t + kUltimaLinhaPreImpresso + 1;
        break;
      }
      default: {
        const int r = s_.QLIN + 4;
        escreve(folha_avulsa(), r, d, false);
        s_.QLIN = r + 24;
        break;
      }
    }
    if (s_.QLIN > 50) s_.QLIN = 0;
    else s_.newline();
  }

 private:
  print::PrintSink& s_;
  const OpcoesImpressao& o_;
  bool pausas_;
};

}  // namespace

bool FAZ_DARF(print::PrintSink& s, const std::vector<Darf>& darfs, const OpcoesImpressao& o) {
  const bool laser = s.printer.TEM_LASER != 0;
  if (laser) {
    s.control("\x1B&l0E");
    s.control("\x1B&l74P");
  }
  const int vias = (o.QUEMOD == 1 || o.QUEMOD == 3) ? std::max(o.NRO_VIAS, 2) : std::max(o.NRO_VIAS, 1);
  Impressao imp(s, o);
  for (const Darf& d : darfs) {
    if (d.IMPO_REAL <= Decimal()) continue;
    for (int v = 0; v < vias && s.ok(); ++v) imp.um(d);
  }
  if (laser) s.form_feed();
  return s.ok();
}

}  // namespace tx::darf
