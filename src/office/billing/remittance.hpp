// The remittance file of the pending slips (GERA_BOLETO) and how it reaches
// the disk.
//
// What stays true:
//   - the file is written beside its final name, flushed, its size checked
//     against the number of records (each 400 characters and CR LF), and
//     only then renamed into place;
//   - only after that are the slips it holds taken off the table; a file
//     that could not be written leaves every slip pending, and says why;
//   - a payer whose CPF is not valid or whose address is not complete
//     (street, number, postal code of 8 digits, municipality and state) gets
//     no record: the slip stays pending and the refusal names it.
//
//   BuscaSacado                 the payer's address by CPF, none when the
//                               payer is found in no folder
//   CpfValido                   the CPF's check digits
//   monta_remessa(e, boletos, busca, cpf_ok, hoje)  the file's text: header,
//                               one detail per accepted slip, trailer
//   falta_no_endereco(s)        "" or what the address lacks
//   nome_remessa(pasta, hoje)   pasta + "C" + yymmdd + the first letter A..Z
//                               for which no file exists + ".txt"; "" when
//                               all 26 exist
//   grava_remessa(destino, r, erro)  the write described above
//   GERA_BOLETO(tables, pedido) the whole run: the issuer, the slips, the
//                               file, the slips sent taken off; Resultado
//                               says what happened
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/date.hpp"
#include "office/billing/remittance_layout.hpp"
#include "storage/tables.hpp"

namespace tx::office::billing {

using BuscaSacado = std::function<std::optional<Sacado>(const std::string& cpf)>;
using CpfValido = std::function<bool(const std::string& cpf)>;

struct Remessa {
  std::string texto;
  long registros = 0;
  std::vector<std::uint32_t> incluidos;  // the slips with a detail record
  std::vector<std::string> recusados;    // one line per slip left out (code page 850)
};

Remessa monta_remessa(const Emitente& e, const std::vector<Boleto>& boletos, const BuscaSacado& busca,
                      const CpfValido& cpf_ok, Date hoje);
std::string falta_no_endereco(const Sacado& s);
std::string nome_remessa(const std::string& pasta, Date hoje);
bool grava_remessa(const std::string& destino, const Remessa& r, std::string& erro);

struct PedidoRemessa {
  std::string pasta;    // the program folder: where the file goes without `destino`
  std::string destino;  // the file named by the operator ("" : nome_remessa)
  BuscaSacado busca;
  CpfValido cpf_ok;
  Date hoje;
};

struct Resultado {
  enum class Estado { Gerado, NadaAGerar, Falhou } estado = Estado::Falhou;
  std::string arquivo;                // the file written
  int enviados = 0;                   // detail records written
  std::vector<std::string> recusados; // the slips left pending, why (code page 850)
  std::string erro;                   // why nothing was written (code page 850)
};

Resultado GERA_BOLETO(storage::Tables& tables, const PedidoRemessa& pedido);

extern const std::string kSemBoletos;

}  // namespace tx::office::billing
