// A program folder with the billing tables as the program makes them
// (DEFINE and BOLETO created by their first opening), and an issuer.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "office/billing/issuer.hpp"
#include "office/billing/slips.hpp"
#include "storage/tables.hpp"

namespace tx::office::testing {

namespace fs = std::filesystem;

inline fs::path nova_pasta(const char* prefixo) {
  fs::path dir = fs::temp_directory_path() /
                 (std::string(prefixo) + std::to_string(::getpid()) + "_" + std::to_string(std::random_device{}()));
  fs::create_directories(dir / "trab");
  return dir;
}

// Tables over `dir` as terminal 01 (a second one is another terminal).
struct Mesa {
  storage::RecordingHost host;
  storage::Tables t{host};
  explicit Mesa(const fs::path& dir) {
    t.places.ARQDEF = t.places.LOCARQ = dir.string() + "/";
    t.places.LOCTRAB = (dir / "trab").string() + "/";
    t.places.NUSU = "01";
    host.real_pauses = true;  // another program may hold a lock for a moment
  }
};

inline billing::Emitente emitente_cnpj() {
  billing::Emitente e;
  e.BOL_AGENCI = "0123";
  e.BOL_CONTA = "456789";
  e.BOL_NOME = "ESCRITORIO CONTABIL MODELO";
  e.BOL_CNPJ = "11222333000181";
  e.BOL_CARTEI = "109";
  return e;
}

struct PastaBoletos {
  fs::path dir = nova_pasta("tx_boleto_");
  Mesa m{dir};
  storage::Tables& t = m.t;
  PastaBoletos() {
    std::string erro;
    EXPECT_TRUE(billing::grava_emitente(t, emitente_cnpj(), erro)) << erro;
    // The slips' table as its first opening makes it.
    EXPECT_TRUE(t.ABERTURA(billing::kTabelaBoleto));
    t.area(billing::kTabelaBoleto).close();
  }
  ~PastaBoletos() {
    t.FECHA_TUDO();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

}  // namespace tx::office::testing
