// The body of the declaration file, element by element, for
// declaration_file.cpp. Each section writes its elements in order into one
// Doc; the attributes of every element are tables of Field (xml_out.hpp)
// kept beside the section that writes them.
//
//   taxpayer_and_income(doc)   contribuinte ... rendPJComExigibilidade
//   monthly_income(doc)        rendPFTitular, rendPFDependente, rendAcm
//   exempt_and_exclusive(doc)  rendIsentos, rendTributacaoExclusiva,
//                              impostoPago
//   people(doc)                dependentes, alimentandos, herdeiros
//   payments(doc)              pagamentos, doacoes (and the sums the summary
//                              and the later collections take from them)
//   assets(doc)                bens, dividas, espolio
//   summary(doc)               resumo, colecaoEstatutoCriancaAdolescente,
//                              comparativo, doacoesEleitorais, saida
//   variable_income(doc)       rendaVariavel, rendaVariavelDependente,
//                              fundosInvestimentos,
//                              fundosInvestimentosDependente
//   rural(doc)                 atividadeRural
//   gains(doc)                 ganhosDeCapital, moedaEstrangeira
//   IDENTIF(x, element, scope, moment)  the identification record
#pragma once

#include <string>
#include <vector>

#include "exchange/export_data.hpp"
#include "exchange/xml_out.hpp"

namespace tx::exchange::body {

// A person of the dependants table (heirs left out): GERAR's list.
struct Person {
  long nro = 0;
  std::string name;
  long code = 0;
  std::string cpf;
};

// The titular's ("J") or the dependants' ("D") income from companies.
struct PjSide {
  Decimal income, tax, social, thirteenth, deposits;
  std::string payer;  // the number of the largest payer
};

struct Doc {
  Doc(const ExportData& data, std::string& text) : d(data), x(text), top(data.rec) {}
  const ExportData& d;
  XmlOut x;
  Scope top;  // the record; values the export computes shadow it
  std::vector<std::vector<std::string>> warnings;

  int dependants = 0;           // codes below 97
  std::vector<Person> people;   // every code but 100
  PjSide J, D;
  // From the payments.
  Decimal eca_gross, eca_net, incentive, electoral;
  int eca_count = 0, incentive_count = 0;

  std::string moment() const;   // "dd/mm/yyyy hh:mm:ss"
  const Person* person(long nro) const;
};

extern const char* const kMonths[12];  // "janeiro" ... "dezembro"

// "I2_1" + month 3 -> "I2_103".
std::string month_field(std::string_view prefix, int month, std::string_view suffix = {});

void taxpayer_and_income(Doc& doc);
void monthly_income(Doc& doc);
void exempt_and_exclusive(Doc& doc);
void people(Doc& doc);
void payments(Doc& doc);
void child_funds(Doc& doc);            // colecaoEstatutoCriancaAdolescente
void electoral_donations(Doc& doc);    // doacoesEleitorais
void assets(Doc& doc);
void summary(Doc& doc);
void variable_income(Doc& doc);
void rural(Doc& doc);
void gains(Doc& doc);

void IDENTIF(XmlOut& x, std::string_view element, const Scope& s, const std::string& moment);

}  // namespace tx::exchange::body
