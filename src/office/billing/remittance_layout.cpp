/*
 * Describes the three fixed-width record types of the remittance file as tables of fields. Each
 * field has a first and last position (1-based, inclusive), a fill rule, a label, and a function
 * that makes the value from a Registro. monta_registro joins the fields in table order. In each
 * table the positions run without gaps from 1 to 400. The detail functions dereference boleto and
 * sacado, so kDetalhe needs both set; header and trailer use only emitente, geracao and sequencia.
 */
#include "office/billing/remittance_layout.hpp"

#include <cstdio>

#include "base/xbase.hpp"

namespace tx::office::billing {

namespace {

using P = Preenche;

// An empty value turns the whole field into its fill character.
std::string nada(const Registro&) { return {}; }
// An empty date gives "", which a Zeros field renders as 000000. buf holds the six digits and the
// terminator.
std::string ddmmaa(Date d) {
  if (d.empty()) return {};
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d%02d%02d", d.day(), d.month(), d.year() % 100);
  return buf;
}
std::string geracao(const Registro& r) { return ddmmaa(r.geracao); }
std::string sequencia(const Registro& r) { return std::to_string(r.sequencia); }
std::string agencia(const Registro& r) { return so_digitos(r.emitente->BOL_AGENCI); }
std::string conta(const Registro& r) { return so_digitos(r.emitente->BOL_CONTA); }
bool tem_cnpj(const Registro& r) { return !so_digitos(r.emitente->BOL_CNPJ).empty(); }

// Turns fixed text into a field function that ignores the record.
#define LIT(text) [](const Registro&) { return std::string(text); }

constexpr CampoRemessa kCabecalhoCampos[] = {
    {1, 1, P::Zeros, "registro header", LIT("0")},
    {2, 2, P::Zeros, "operação remessa", LIT("1")},
    {3, 9, P::Brancos, "literal remessa", LIT("REMESSA")},
    {10, 11, P::Zeros, "serviço cobrança", LIT("01")},
    {12, 26, P::Brancos, "literal serviço", LIT("COBRANCA")},
    {27, 30, P::Zeros, "agência", agencia},
    {31, 32, P::Zeros, "complemento", LIT("00")},
    {33, 38, P::Zeros, "conta com dígito", conta},
    {39, 46, P::Brancos, "brancos", nada},
    {47, 76, P::Brancos, "nome do cedente", [](const Registro& r) { return r.emitente->BOL_NOME; }},
    {77, 79, P::Zeros, "código do banco", LIT("341")},
    {80, 94, P::Brancos, "nome do banco", LIT("BANCO ITAU SA")},
    {95, 100, P::Zeros, "data de geração", geracao},
    {101, 394, P::Brancos, "brancos", nada},
    {395, 400, P::Zeros, "sequência", sequencia},
};

constexpr CampoRemessa kDetalheCampos[] = {
    {1, 1, P::Zeros, "registro detalhe", LIT("1")},
    {2, 3, P::Zeros, "tipo de inscrição do cedente", [](const Registro& r) { return std::string(tem_cnpj(r) ? "02" : "01"); }},
    {4, 17, P::Zeros, "inscrição do cedente",
     [](const Registro& r) { return tem_cnpj(r) ? so_digitos(r.emitente->BOL_CNPJ) : "000" + so_digitos(r.emitente->BOL_CPF); }},
    {18, 21, P::Zeros, "agência", agencia},
    {22, 23, P::Zeros, "complemento", LIT("00")},
    {24, 29, P::Zeros, "conta com dígito", conta},
    {30, 62, P::Brancos, "brancos", nada},
    {63, 70, P::Zeros, "nosso número", [](const Registro& r) { return std::to_string(r.boleto->NOSSONRO); }},
    {71, 83, P::Zeros, "zeros", nada},
    {84, 86, P::Zeros, "carteira", [](const Registro& r) { return so_digitos(r.emitente->BOL_CARTEI); }},
    {87, 107, P::Brancos, "brancos", nada},
    {108, 108, P::Brancos, "carteira I", LIT("I")},
    {109, 110, P::Zeros, "ocorrência remessa", LIT("01")},
    {111, 115, P::Zeros, "número do documento", [](const Registro& r) { return std::to_string(r.boleto->NRODOCUM); }},
    {116, 120, P::Brancos, "brancos", nada},
    {121, 126, P::Zeros, "vencimento", [](const Registro& r) { return ddmmaa(r.boleto->DATADOC); }},
    {127, 139, P::Zeros, "valor em centavos",
     [](const Registro& r) { return std::to_string((r.boleto->VALORDOC * Decimal(100)).round(0).to_long()); }},
    {140, 142, P::Zeros, "código do banco", LIT("341")},
    {143, 147, P::Zeros, "agência cobradora", LIT("00000")},
    {148, 149, P::Zeros, "espécie", LIT("17")},
    {150, 150, P::Brancos, "aceite", LIT("N")},
    {151, 156, P::Zeros, "data de emissão", geracao},
    {157, 218, P::Zeros, "zeros", nada},
    {219, 220, P::Zeros, "tipo de inscrição do sacado", LIT("01")},
    {221, 234, P::Zeros, "CPF do sacado", [](const Registro& r) { return "000" + so_digitos(r.boleto->CPFSAC); }},
    {235, 264, P::Brancos, "nome do sacado", [](const Registro& r) { return r.boleto->NOMESAC; }},
    {265, 274, P::Brancos, "brancos", nada},
    {275, 279, P::Brancos, "tipo de logradouro", [](const Registro& r) { return r.sacado->TIPOEND; }},
    {280, 280, P::Brancos, "branco", nada},
    {281, 307, P::Brancos, "logradouro", [](const Registro& r) { return r.sacado->ENDERECO; }},
    {308, 308, P::Brancos, "branco", nada},
    {309, 314, P::Brancos, "número", [](const Registro& r) { return r.sacado->NUMERO; }},
    {315, 326, P::Brancos, "bairro", [](const Registro& r) { return r.sacado->BAIRRO; }},
    {327, 334, P::Brancos, "CEP", [](const Registro& r) { return so_digitos(r.sacado->CEP); }},
    {335, 349, P::Brancos, "município", [](const Registro& r) { return r.sacado->MUNICIPIO; }},
    {350, 351, P::Brancos, "UF", [](const Registro& r) { return r.sacado->UF; }},
    {352, 385, P::Brancos, "brancos", nada},
    {386, 393, P::Zeros, "zeros", LIT("00000000")},
    {394, 394, P::Brancos, "branco", nada},
    {395, 400, P::Zeros, "sequência", sequencia},
};

constexpr CampoRemessa kTrailerCampos[] = {
    {1, 1, P::Zeros, "registro trailer", LIT("9")},
    {2, 394, P::Brancos, "brancos", nada},
    {395, 400, P::Zeros, "sequência", sequencia},
};

#undef LIT

}  // namespace

const std::span<const CampoRemessa> kCabecalho{kCabecalhoCampos};
const std::span<const CampoRemessa> kDetalhe{kDetalheCampos};
const std::span<const CampoRemessa> kTrailer{kTrailerCampos};

std::string monta_registro(std::span<const CampoRemessa> campos, const Registro& r) {
  std::string out;
  out.reserve(kTamanhoRegistro);
  for (const CampoRemessa& c : campos) {
    // Positions are inclusive; for example, 27 to 30 gives a width of 4.
    const auto largura = static_cast<std::size_t>(c.ate - c.de + 1);
    std::string v = c.valor(r);
    // A value that is too long keeps its leftmost characters.
    if (v.size() > largura) v.resize(largura);
    // Zeros pad on the left and blanks pad on the right. For example, "57" in a Zeros field of
    // width 8 becomes "00000057".
    if (c.preenche == Preenche::Zeros) out += std::string(largura - v.size(), '0') + v;
    else out += v + std::string(largura - v.size(), ' ');
  }
  return out;
}

}  // namespace tx::office::billing
