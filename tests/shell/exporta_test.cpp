// `tx2014 --exporta` and `tx2014 --repara-indice`, run as the real program
// on a folder made here: one line per taxpayer, a declaration open on
// another terminal skipped, every file accepted by xmllint, the index
// listing what was exported, and the index rebuilt once deleted.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "../exchange/xml_check.hpp"
#include "program_run.hpp"
#include "storage/tables.hpp"

namespace fs = std::filesystem;
using namespace tx;
using namespace tx::storage;

namespace {

using tx::shell::testing::ProgramRun;

struct Office {
  fs::path dir = fs::temp_directory_path() /
                 ("tx_exporta_" + std::to_string(::getpid()) + "_" + std::to_string(std::random_device{}()));
  fs::path official = dir / "RECEITA";

  Office() {
    fs::create_directories(official);
    RecordingHost host;
    Tables t{host};
    t.places.ARQDEF = t.places.LOCARQ = t.places.LOCTRAB = dir.string() + "/";
    t.places.NUSU = "01";
    for (int n : {1, 2, 9}) EXPECT_TRUE(t.ABERTURA(n));
    for (auto [cpf, nusuat] : {std::pair{"11144477735", ""}, std::pair{"52998224725", ""},
                               std::pair{"12345678909", "03"}}) {
      t.SELECT(9);
      EXPECT_TRUE(t.ADD_REC(1));
      t.area(9).replace_text("CPF", cpf);
      t.area(9).replace_text("NOMECONTR", std::string("CONTRIBUINTE & CIA ") + cpf);
      t.area(9).replace_text("NUSUAT", nusuat);
      t.SELECT(1);
      EXPECT_TRUE(t.ADD_REC(1));
      t.area(1).replace_text("CPF", cpf);
      t.SELECT(2);
      EXPECT_TRUE(t.ADD_REC(1));
      t.area(2).replace_text("CPF", cpf);
      t.area(2).replace_text("I1_1", "J");
      t.area(2).replace_text("I1_2", "EMPRESA <X>");
      t.area(2).replace_number("I1_4", Decimal(50000));
    }
    t.FECHA_TUDO();
  }
  ~Office() { fs::remove_all(dir); }

  ProgramRun run(const std::string& args) const {
    return tx::shell::testing::run_program(
        "TX2014_HOJE=15/04/2014 TX2014_AGORA=10:30:00 DVE2014='" + dir.string() + "' ", args + " 2>&1");
  }
  std::string slurp(const fs::path& p) const {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }
};

TEST(Exporta, ExportsTheFolderSkipsTheOpenOneAndListsTheFiles) {
  Office o;
  ProgramRun r = o.run("--exporta --destino '" + o.official.string() + "'");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("111.444.777-35  exportado: "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("529.982.247-25  exportado: "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("123.456.789-09  não exportado: declaração aberta no terminal 03"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("2 contribuinte(s) exportado(s), 1 não exportado(s), 0 com erro"), std::string::npos) << r.out;
  for (const char* cpf : {"11144477735", "52998224725"}) {
    const std::string xml = o.slurp(o.official / cpf / (std::string(cpf) + ".xml"));
    std::string why;
    EXPECT_TRUE(tx::exchange::testing::xmllint_accepts(xml, &why)) << cpf << ": " << why;
    EXPECT_NE(xml.find("nomeFontePagadora=\"EMPRESA -X-\""), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(o.official / "12345678909"));
  const std::string index = o.slurp(o.official / "iddeclaracoes.xml");
  std::string why;
  EXPECT_TRUE(tx::exchange::testing::xmllint_accepts(index, &why)) << why;
  EXPECT_NE(index.find("<item cpf=\"111.444.777-35\""), std::string::npos);
  EXPECT_NE(index.find("<item cpf=\"529.982.247-25\""), std::string::npos);
  EXPECT_EQ(index.find("123.456.789-09"), std::string::npos);

  // The repair makes the index again from the folders.
  fs::remove(o.official / "iddeclaracoes.xml");
  r = o.run("--repara-indice --destino '" + o.official.string() + "'");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("Recuperadas 2 declarações"), std::string::npos) << r.out;
  const std::string rebuilt = o.slurp(o.official / "iddeclaracoes.xml");
  EXPECT_TRUE(tx::exchange::testing::xmllint_accepts(rebuilt, &why)) << why;
  EXPECT_NE(rebuilt.find("<item cpf=\"111.444.777-35\""), std::string::npos);
  EXPECT_NE(rebuilt.find("<item cpf=\"529.982.247-25\""), std::string::npos);
}

TEST(Exporta, OneTaxpayerByCpfAndItsErrors) {
  Office o;
  // A CPF with a wrong check digit refuses the whole command, before anything.
  ProgramRun r = o.run("--exporta --destino '" + o.official.string() + "' 111.444.777-35 11144477736 39053344705");
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find("CPF inválido: 11144477736"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("exportado"), std::string::npos) << r.out;
  r = o.run("--exporta --destino '" + o.official.string() + "' 111.444.777-35 39053344705");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("111.444.777-35  exportado"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("390.533.447-05  erro: contribuinte não encontrado na pasta"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("1 contribuinte(s) exportado(s), 0 não exportado(s), 1 com erro"), std::string::npos);
}

// Without a destination and without the terminal's ROTAJAVA nothing is
// written anywhere, least of all in the root folder.
TEST(Exporta, NoOfficialFolderIsAnError) {
  Office o;
  ProgramRun r = o.run("--exporta");
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find("ROTAJAVA vazio"), std::string::npos) << r.out;
  r = o.run("--exporta --destino '" + (o.dir / "NAO_EXISTE").string() + "'");
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_TRUE(fs::is_empty(o.official));
  EXPECT_EQ(o.run("--exporta --pasta").status, 2);
  EXPECT_EQ(o.run("--repara-indice 11144477735").status, 2);
}

}  // namespace
