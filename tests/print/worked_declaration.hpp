// A worked declaration for the print tests: a program folder, a data folder
// and a working folder, and one taxpayer saved through the declaration
// store with income from companies and individuals, dependants, an
// alimentando, payments, assets (one kept over two records) and a debt.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "base/xbase.hpp"
#include "entry/store/declaration_store.hpp"
#include "entry/tax_bridge/tax_bridge.hpp"
#include "storage/host.hpp"
#include "storage/tables.hpp"

namespace tx::print::testing {

namespace fs = std::filesystem;

// The taxpayer that worked() saves; tests also put it in the CPF column of rows they add.
inline const std::string kWorkedCpf = "12345678909";
// MARIA's CPF, which is repeated in her dependant row and in the I1_8 field of the second company
// income.
inline const std::string kDependantCpf = "98765432100";

// Members are built in declaration order: tables takes host and store takes tables and clock.
// Moving a member above one it uses would hand over a reference to an unbuilt object.
struct PrintOffice {
  fs::path root;
  storage::RecordingHost host;
  storage::Tables tables{host};
  platform::Clock clock;
  entry::DeclarationStore store{tables, clock};

  // The process id plus a random number makes the root unique, even between two offices in one
  // process.
  PrintOffice() {
    root = fs::temp_directory_path() /
           ("tx_print_" + std::to_string(::getpid()) + "_" + std::to_string(std::random_device{}()));
    for (const char* d : {"PROG", "DADOS", "TRAB"}) fs::create_directories(root / d);
    // The folder paths for the tables, each given a trailing slash.
    tables.places.ARQDEF = (root / "PROG").string() + "/";
    tables.places.LOCARQ = (root / "DADOS").string() + "/";
    tables.places.LOCTRAB = (root / "TRAB").string() + "/";
    tables.places.NUSU = "01";
    // With the date fixed at 15/04/2014 and the time at 36000 s (10:00:00), every run prints the
    // same dates and times, which golden-sheet comparisons need.
    clock.fix_date(Date::ymd(2014, 4, 15));
    clock.fix_time(10 * 3600);
    store.settings().NOMEAG = "OPERADOR 01";
    store.settings().wait_seconds = 5;
  }
  // All tables are closed before their folders are removed. The error_code overload keeps a failed
  // removal from throwing out of the destructor.
  ~PrintOffice() {
    tables.FECHA_TUDO();
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // A row of a working copy (table nn: area nn + 20).
  void row(int table, const std::map<std::string, std::string>& values) {
    // Each working copy sits 20 areas above its table, so row(7, ...) appends to area 27.
    storage::WorkArea& wa = tables.area(table + 20);
    // ASSERT_* in this void helper returns only from row; the calling test goes on with whatever
    // was appended.
    ASSERT_TRUE(wa.append_blank());
    for (const auto& [f, v] : values) {
      // A field name the table lacks gives a negative index and stops the row there.
      const int i = wa.table().field_index(f);
      ASSERT_GE(i, 0) << f;
      const char type = wa.table().field(i).type;
      // The field's type picks the conversion: 'N' text is parsed by Decimal::val, 'D' text by
      // CTOD, and any other type is stored as given.
      if (type == 'N') ASSERT_TRUE(wa.replace_number(f, Decimal::val(v))) << f;
      else if (type == 'D') ASSERT_TRUE(wa.replace_date(f, CTOD(v))) << f;
      else ASSERT_TRUE(wa.replace_text(f, v)) << f;
    }
    ASSERT_TRUE(wa.commit());
  }

  // The worked taxpayer; `more` adds to the record before it is saved.
  void worked(const std::function<void(entry::DeclarationRecord&)>& more = {}) {
    // INIC_VAR starts a new declaration for kWorkedCpf, and its rows go into the working copies.
    // RECALCULA then runs and SALVATUDO saves the record and rows together.
    entry::OpenDeclaration d;
    d.cpf = kWorkedCpf;
    ASSERT_TRUE(store.INIC_VAR(d, entry::Source::New, true));
    auto& r = d.rec;
    const std::map<std::string, std::string> texts = {
        {"NOMECONTR", "JOSE DA SILVA"}, {"TIPOEND", "RUA"},        {"ENDERECO", "DAS FLORES"},
        {"NUMERO", "100"},              {"COMPLEM", "APTO 12"},    {"BAIRRO", "CENTRO"},
        {"CEP", "01001000"},            {"MUNICIPIO", "SAO PAULO"}, {"UF", "SP"},
        {"DDDTEL", "11"},               {"TELEFO", "32221234"},    {"EMAIL", "jose@exemplo.com.br"},
        {"TITULO", "1234567890123"},    {"CODAT", "11"},           {"DESCRAT", "EMPREGADO DE EMPRESA"},
        {"CDPRO", "241"},               {"OCUPACAO", "ADVOGADO"},  {"RETIFICA", "N"},
        {"NOVOEND", "N"},               {"BANCO", "001"},          {"AGENCIA", "123456"},
        {"CONTACO", "000001234567809"},       {"DEBITAUT", "N"},         {"RECIBOANT", "123456789012"},
    };
    for (const auto& [k, v] : texts) r.set_text(k, v);
    r.set_date("NASCIMENTO", Date::ymd(1960, 5, 10));
    r.set_number("ESTATUS", Decimal(2));
    r.set_number("I3_08", Decimal::val("350.25"));  // savings
    r.set_number("I4_01", Decimal::val("5000.00"));  // 13th salary
    row(2, {{"I1_1", "J"}, {"I1_2", "EMPRESA ALFA LTDA"}, {"I1_3", "11.222.333/0001-81"},
            {"I1_4", "60000.00"}, {"I1_5", "5000.00"}, {"I1_6", "4000.00"}, {"I1_7", "5000.00"},
            {"I1_11", "S"}});
    row(2, {{"I1_1", "D"}, {"I1_2", "EMPRESA BETA SA"}, {"I1_3", "22.333.444/0001-05"},
            {"I1_4", "12000.00"}, {"I1_5", "0"}, {"I1_6", "1320.00"}, {"I1_8", kDependantCpf},
            {"I1_11", "N"}, {"I1_15", "800.00"}});
    row(3, {{"NOMEDEPEN", "MARIA DA SILVA"}, {"CODIDEPEN", "21"}, {"DATADEPEN", "01/02/2000"},
            {"CPFDEPEN", kDependantCpf}});
    // JOAO is the one dependant with no CPF.
    row(3, {{"NOMEDEPEN", "JOAO PEDRO SOUZA"}, {"CODIDEPEN", "99"}, {"DATADEPEN", "03/04/2005"}});
    row(6, {{"I6_1", "ESCOLA ABC"}, {"I6_2", "33.444.555/0001-90"}, {"I6_3", "2"}, {"I6_4", "2000.00"},
            {"I6_6", "1"}});
    row(6, {{"I6_1", "DR. CARLOS MEDICO"}, {"I6_2", "111.222.333-96"}, {"I6_3", "10"}, {"I6_4", "1500.00"},
            {"I6_6", "1"}});
    row(4, {{"I7_0", "1"}, {"I7_1", "1"}, {"I7_5", "11"},
            {"I7_2", "APARTAMENTO RESIDENCIAL NA RUA DAS FLORES 100, APTO 12, CENTRO, SAO PAULO - SP, "}});
    row(4, {{"I7_0", "2"}, {"I7_1", "0"}, {"I7_2", "ADQUIRIDO EM 2005 DE FULANO DE TAL"},
            {"I7_3", "150000.00"}, {"I7_4", "150000.00"}});
    row(4, {{"I7_0", "3"}, {"I7_1", "2"}, {"I7_5", "21"}, {"I7_2", "AUTOMOVEL MARCA X ANO 2010"},
            {"I7_3", "30000.00"}, {"I7_4", "0"}});
    row(5, {{"I8_0", "1"}, {"I8_1", "1"}, {"I8_5", "11"}, {"I8_2", "FINANCIAMENTO IMOBILIARIO BANCO Y"},
            {"I8_3", "50000.00"}, {"I8_4", "40000.00"}});
    // Income from individuals month by month, and a cash-book expense.
    row(2, {{"I1_1", "F"}, {"I1_2", "CONSULTAS PARTICULARES"}, {"I1_11", "S"}, {"I1_4", "3500.00"},
            {"I1_401", "1000.00"}, {"I1_402", "1000.00"}, {"I1_403", "1500.00"}});
    row(2, {{"I1_1", "L"}, {"I1_2", "ALUGUEL DO CONSULTORIO"}, {"I1_11", "S"}, {"I1_4", "200.00"},
            {"I1_401", "200.00"}});
    // The callback runs after the standard data and before the recalculation, so what it sets or
    // appends is recomputed and saved with the rest.
    if (more) more(r);
    // The screens recompute before every save.
    std::string error;
    // The recalculation takes the fixed clock date; any error text it returns goes into the
    // failure message.
    ASSERT_TRUE(entry::RECALCULA(r, tables, clock.DATE(), {}, error)) << error;
    // StoreResult converts to bool and carries a message that is printed on failure.
    entry::StoreResult res = store.SALVATUDO(d, true);
    ASSERT_TRUE(res) << res.message;
  }
};

}  // namespace tx::print::testing
