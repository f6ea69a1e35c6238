// GERAR: the whole declaration file of one taxpayer, as the official
// program reads it, from ExportData (export_data.hpp):
//
//   <?xml version="1.0" encoding="UTF-8"?> CR LF, then on one line the
//   `classe` start tag (kNamespace, "serpro.ppgd.irpf.DeclaracaoIRPF", the
//   moment), the body (body.hpp) in order, "<copiaIdentificador" with the
//   identification record and "</classe>". Nothing else breaks a line.
//
// Before the body (on the data, never on the open declaration): the number
// of dependants (codes below 97), the list of persons (every code but 100:
// number, name, code, CPF), and for the titular ("J") and the dependants
// ("D") the sums of their company income, tax, social security, 13th salary
// and the largest payer (the first among equals).
//
//   declaration_file(data)   the text and the warnings the body raised
//                            (blank payment code, rural activity without a
//                            property, shareholdings incomplete): each a
//                            box of lines, shown by the caller; they never
//                            stop the file
//   identification(rec, moment)   the attributes of IDENTIF (from
//                            " cpf=" to the last quote), for the index
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exchange/export_data.hpp"

namespace tx::exchange {

// The namespace of the official declaration format.
inline constexpr std::string_view kNamespace = "http://www.receita.fazenda.gov.br/declaracao";

struct DeclarationFile {
  std::string xml;
  std::vector<std::vector<std::string>> warnings;
};

DeclarationFile declaration_file(const ExportData& data);

// The identification record of a declaration as "<item" ... "/>" for the
// index (`element` "item") or any other element name.
std::string identification(std::string_view element, const entry::DeclarationRecord& rec,
                           const std::string& moment);

// "dd/mm/yyyy hh:mm:ss".
std::string moment_text(Date today, const std::string& time);

}  // namespace tx::exchange
