// A generated office for the benchmarks: a data folder of `n` taxpayers
// with about 20 items each (income lines, dependants, assets, debts,
// payments), written straight into the tables and indexed once. With
// `statements` each taxpayer also has a capital-gain sale with its cost
// line, a month of variable income, and a rural activity in Brazil with a
// property and a cash-book entry a month (the other prints of a
// declaration).
#pragma once

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "entry/store/declaration_store.hpp"
#include "entry/store/declaration_tables.hpp"
#include "storage/layout.hpp"
#include "storage/tables.hpp"

namespace tx::bench {

using namespace tx::entry;
namespace fs = std::filesystem;

inline std::string cpf_of(int i) {
  std::string s = std::to_string(10000000000LL + i);
  return s.substr(0, 11);
}

// One generated office with its folder of `n` taxpayers.
struct Folder {
  fs::path root;
  storage::RecordingHost host;
  std::unique_ptr<storage::Tables> t;
  platform::Clock clock;
  std::unique_ptr<DeclarationStore> store;

  explicit Folder(int n, bool statements = false) : statements_(statements) {
    root = fs::temp_directory_path() / ("tx_bench_decl_" + std::to_string(::getpid()) + "_" + std::to_string(n));
    fs::remove_all(root);
    for (const char* d : {"PROG", "DADOS", "TRAB"}) fs::create_directories(root / d);
    t = std::make_unique<storage::Tables>(host);
    t->places.ARQDEF = (root / "PROG").string() + "\\";
    t->places.LOCARQ = (root / "DADOS").string() + "\\";
    t->places.LOCTRAB = (root / "TRAB").string() + "\\";
    t->places.NUSU = "01";
    generate(n);
    store = std::make_unique<DeclarationStore>(*t, clock);
    store->settings().NOMEAG = "BENCH";
  }
  ~Folder() {
    store.reset();
    t.reset();
    fs::remove_all(root);
  }

  // Rows per taxpayer: 09 and 01 one each, 02 five, 03 two, 04 six, 05 two,
  // 06 four. Written straight into the tables, then indexed once.
  void generate(int n) {
    std::map<int, int> rows = {{9, 1}, {1, 1}, {2, 5}, {3, 2}, {4, 6}, {5, 2}, {6, 4}};
    if (statements_) rows.insert({{7, 3}, {8, 1}, {15, 1}, {16, 1}, {19, 12}});
    for (int table = 1; table <= 20; ++table) {
      if (table == 13) continue;
      std::string file = t->table_path(table);
      storage::DbfTable::create(platform_path(file), *storage::table_layout(table));
      auto it = rows.find(table);
      if (it == rows.end()) continue;
      storage::DbfTable d;
      d.open(platform_path(file), storage::DbfTable::Mode::Exclusive);
      for (int i = 0; i < n; ++i)
        for (int k = 1; k <= it->second; ++k) {
          d.append_blank();
          d.set_text("CPF", cpf_of(i));
          if (table == 9) d.set_text("NOMECONTR", "CONTRIBUINTE " + std::to_string(i));
          if (table == 2) d.set_number("I1_4", Decimal(1000 * k));
          if (table == 3) d.set_text("NOMEDEPEN", "DEPENDENTE " + std::to_string(k));
          if (table == 4) d.set_number("I7_0", Decimal(10 * k)), d.set_text("I7_2", "BEM " + std::to_string(k));
          if (table == 5) d.set_number("I8_0", Decimal(10 * k)), d.set_text("I8_2", "DIVIDA");
          if (table == 6) d.set_number("I6_3", Decimal(10 + k)), d.set_number("I6_4", Decimal(100 * k));
          if (statements_) statement_rows(d, table, k);
        }
      d.close();
    }
    for (int table = 1; table <= 20; ++table) {
      if (table == 13) continue;
      storage::WorkArea wa(table);
      detail::open_folder_table(*t, wa, table, true);  // builds the indexes
    }
  }
  // Row k of a table for the other prints.
  static void statement_rows(storage::DbfTable& d, int table, int k) {
    switch (table) {
      case 9:
        d.set_text("TEMRURAL", "S");
        d.set_text("ATV_BRASIL", "S");
        break;
      case 7:
        if (k == 1) {  // a sale of another asset, in cash
          d.set_number("BEM_NRO", Decimal(1));
          d.set_number("TIPO_BEM", Decimal(2));
          d.set_text("ESPC_BEM", "AUTOMOVEL");
          d.set_date("DATA_ADQ", Date::ymd(2010, 5, 1));
          d.set_date("DATA_ALI", Date::ymd(2013, 6, 1));
          d.set_number("VAL_ALI", Decimal(50000));
          d.set_number("CUS_ATUAL", Decimal(30000));
        } else {  // variable income in March: the market and the result
          d.set_number("TIPO_BEM", Decimal(4));
          d.set_number("RVAR_NRO", Decimal(k == 2 ? 1 : 14));
          d.set_text("DAY_TRADE", "1");
          d.set_number("REC_MES03", Decimal(1000));
        }
        break;
      case 8:
        d.set_number("BEM_NRO", Decimal(1));
        d.set_number("VALOR_CUST", Decimal(30000));
        d.set_date("DATA_CUST", Date::ymd(2010, 5, 1));
        break;
      case 15:
      case 16:
        d.set_text("ATV_BRASIL", "S");
        if (table == 16) d.set_text("I2R_01", "FAZENDA"), d.set_number("I2R_04", Decimal(100));
        break;
      case 19:
        d.set_text("ATV_BRASIL", "S");
        d.set_date("DT_LC", Date::ymd(2013, k, 10));
        d.set_text("DESCR", k % 2 ? "VENDA" : "DESPESA");
        d.set_text("TIPOCR", k % 2 ? "C" : "D");
        d.set_number("VALOR", Decimal(1000 * k));
        d.set_number("NROIMO", Decimal(1));
        break;
      default:
        break;
    }
  }

  bool statements_ = false;

  static std::string platform_path(const std::string& program_path) {
    std::string p = program_path + ".DBF";
    for (char& c : p)
      if (c == '\\') c = '/';
    return p;
  }
};

}  // namespace tx::bench
