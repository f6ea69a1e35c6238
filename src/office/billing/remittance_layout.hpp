// The bank's remittance records (collection service of bank 341, 400
// characters a record) as data: each record is a table of fields, in
// position order, each with its first and last position (1-based, both
// included), its padding and where its value comes from; one engine
// (monta_registro) writes any of them.
//
// Padding: a number is zero-filled on the left and a text blank-filled on
// the right; a value longer than its field keeps its first characters
// (a number never is: the callers refuse one that does not fit).
//
//   Sacado                     the payer's address as the register holds it
//   Registro                   what a record's values are taken from
//   CampoRemessa               one field: positions, padding, name, value
//   kCabecalho kDetalhe kTrailer   the three records' fields
//   monta_registro(campos, r)  the record's 400 characters (no line end)
//   kTamanhoRegistro           400; kFimDeLinha "\r\n"
#pragma once

#include <span>
#include <string>

#include "base/date.hpp"
#include "office/billing/issuer.hpp"
#include "office/billing/slips.hpp"

namespace tx::office::billing {

struct Sacado {
  std::string TIPOEND, ENDERECO, NUMERO, BAIRRO, CEP, MUNICIPIO, UF;
};

struct Registro {
  const Emitente* emitente = nullptr;
  const Boleto* boleto = nullptr;  // detail records only
  const Sacado* sacado = nullptr;  // detail records only
  Date geracao;                    // the day the file is made
  long sequencia = 0;              // the record's number in the file, from 1
};

enum class Preenche { Zeros, Brancos };

struct CampoRemessa {
  int de, ate;
  Preenche preenche;
  const char* nome;
  std::string (*valor)(const Registro&);
};

inline constexpr int kTamanhoRegistro = 400;
inline constexpr const char* kFimDeLinha = "\r\n";

extern const std::span<const CampoRemessa> kCabecalho;
extern const std::span<const CampoRemessa> kDetalhe;
extern const std::span<const CampoRemessa> kTrailer;

std::string monta_registro(std::span<const CampoRemessa> campos, const Registro& r);

}  // namespace tx::office::billing
