// A data folder (also the program folder) with three declarations and a
// SELIC register, for the DARF tests of the dialog and of the command.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "base/decimal.hpp"
#include "storage/dbf_table.hpp"
#include "storage/tables.hpp"

namespace tx::darf::testing {

namespace fs = std::filesystem;

inline Decimal V(const char* s) { return *Decimal::parse(s); }

// The folder (program and data folder at once):
//   111.444.777-35 (A): company income 60000 (withheld 5000, social security
//     4000), a domestic employer's 500 and 3000 from individuals in January
//     2013 (carnê-leão 3000 x 0.15 - 320.60 = 129.40, not paid): 1108.69 to
//     pay in 8 quotas of 138.58.
//   529.982.247-25 (B): company income 60000; 3000 from individuals in March
//     (less the dependant's 171.97: 103.60); a dependant, MARIA
//     (123.456.789-09), with 3000 from individuals in January (129.40).
//   390.533.447-05 (C): company income 60000, open on terminal 03.
// SELIC register January 2013 - June 2014:
//   2013: 0.60 0.49 0.55 0.61 0.60 0.61 0.72 0.71 0.71 0.81 0.72 0.79
//   2014: 0.85 0.79 0.77 0.82 0.87 0.82
struct PastaDarf {
  fs::path dir = fs::temp_directory_path() /
                 ("tx_darf_" + std::to_string(::getpid()) + "_" + std::to_string(std::random_device{}()));
  storage::RecordingHost host;
  storage::Tables t{host};

  template <class F>
  void add(int n, F&& fill) {
    t.SELECT(n);
    ASSERT_TRUE(t.ADD_REC(1));
    fill(t.area(n));
  }
  void item(const char* cpf, const char* tipo, const char* titular, const char* dependente, const char* valor,
            int mes, const char* retido, const char* inss) {
    add(2, [&](storage::WorkArea& wa) {
      wa.replace_text("CPF", cpf);
      wa.replace_text("I1_1", tipo);
      wa.replace_text("I1_11", titular);
      wa.replace_text("I1_8", dependente);
      wa.replace_number("I1_4", V(valor));
      if (mes) wa.replace_number(std::string("I1_4") + (mes < 10 ? "0" : "") + std::to_string(mes), V(valor));
      wa.replace_number("I1_5", V(retido));
      wa.replace_number("I1_6", V(inss));
    });
  }

  PastaDarf() {
    fs::create_directories(dir / "trab");
    t.places.ARQDEF = t.places.LOCARQ = dir.string() + "/";
    t.places.LOCTRAB = (dir / "trab").string() + "/";
    t.places.NUSU = "01";
    EXPECT_TRUE(storage::DbfTable::create((dir / "UFIRM.DBF").string(),
                                          {{"ANOMES", 'C', 6, 0}, {"TJM", 'N', 6, 2}}));
    for (int n : {1, 2, 3, 6, 9, 43, 51}) EXPECT_TRUE(t.ABERTURA(n)) << n;
    for (const char* cpf : {"11144477735", "52998224725", "39053344705"}) {
      add(9, [&](storage::WorkArea& wa) {
        wa.replace_text("CPF", cpf);
        wa.replace_text("NOMECONTR", std::string("CONTRIBUINTE ") + cpf);
        wa.replace_text("USAPADRAO", "N");
        wa.replace_text("TELEFO", "987654321");
        if (std::string(cpf) == "39053344705") wa.replace_text("NUSUAT", "03");
      });
      add(1, [&](storage::WorkArea& wa) {
        wa.replace_text("CPF", cpf);
        wa.replace_number("CAL_AUTO", Decimal(1));
      });
      item(cpf, "J", "S", "", "60000", 0, "5000", "4000");
    }
    item("11144477735", "F", "S", "", "3000", 1, "0", "0");
    add(6, [](storage::WorkArea& wa) {
      wa.replace_text("CPF", "11144477735");
      wa.replace_number("I6_3", Decimal(50));
      wa.replace_number("I6_4", V("500"));
    });
    item("52998224725", "F", "S", "", "3000", 3, "0", "0");
    item("52998224725", "F", "N", "12345678909", "3000", 1, "0", "0");
    add(3, [](storage::WorkArea& wa) {
      wa.replace_text("CPF", "52998224725");
      wa.replace_text("NOMEDEPEN", "MARIA");
      wa.replace_number("CODIDEPEN", Decimal(21));
      wa.replace_text("CPFDEPEN", "12345678909");
      wa.replace_date("DATADEPEN", Date::ymd(2000, 1, 1));
    });
    const char* taxas[] = {"0.60", "0.49", "0.55", "0.61", "0.60", "0.61", "0.72", "0.71", "0.71",
                           "0.81", "0.72", "0.79", "0.85", "0.79", "0.77", "0.82", "0.87", "0.82"};
    for (int i = 0; i < 18; ++i)
      add(51, [&](storage::WorkArea& wa) {
        wa.replace_text("ANOMES", std::to_string((2013 + i / 12) * 100 + i % 12 + 1));
        wa.replace_number("TJM", V(taxas[i]));
      });
    t.FECHA_TUDO();
  }
  ~PastaDarf() { fs::remove_all(dir); }
};

}  // namespace tx::darf::testing
