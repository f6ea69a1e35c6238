// `tx2014 --exporta` and `tx2014 --repara-indice`, run as the real program
// on a folder made here: one line per taxpayer, a declaration open on
// another terminal skipped, every file accepted by xmllint, the index
// listing what was exported, and the index rebuilt once deleted.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "../exchange/xml_check.hpp"
#include "base/codepage.hpp"
#include "exchange/official_index.hpp"
#include "program_run.hpp"
#include "shell/reference_data.hpp"
#include "startup_fixture.hpp"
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

  // With `one_open` the third taxpayer is open on terminal 03.
  explicit Office(bool one_open = true) {
    fs::create_directories(official);
    RecordingHost host;
    Tables t{host};
    t.places.ARQDEF = t.places.LOCARQ = t.places.LOCTRAB = dir.string() + "/";
    t.places.NUSU = "01";
    for (int n : {1, 2, 9}) EXPECT_TRUE(t.ABERTURA(n));
    for (auto [cpf, nusuat] : {std::pair{"11144477735", ""}, std::pair{"52998224725", ""},
                               std::pair{"12345678909", one_open ? "03" : ""}}) {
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

  ProgramRun run(const std::string& args, const std::string& env = "") const {
    return tx::shell::testing::run_program(
        env + " TX2014_HOJE=15/04/2014 TX2014_AGORA=10:30:00 DVE2014='" + dir.string() + "' ", args + " 2>&1");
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
  // Paths shown as Linux shows them.
  EXPECT_NE(r.out.find("exportado: " + (o.official / "11144477735" / "11144477735.xml").string()), std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find('\\'), std::string::npos) << r.out;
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

// The CPFs the official index lists, and those whose declaration file is in
// place; what else the official folder holds besides them.
struct OfficialFolder {
  std::set<std::string> listed, present;
  std::vector<std::string> litter;  // temporary files, lock files, copies
};

OfficialFolder look(const Office& o) {
  OfficialFolder f;
  if (fs::exists(o.official / "iddeclaracoes.xml")) {
    std::optional<tx::exchange::ParsedIndex> idx = tx::exchange::read_index(o.slurp(o.official / "iddeclaracoes.xml"));
    EXPECT_TRUE(idx) << "index unreadable";
    if (idx)
      for (const auto& e : idx->entries) f.listed.insert(tx::exchange::entry_cpf_digits(e));
  }
  for (const auto& e : fs::recursive_directory_iterator(o.official)) {
    const std::string name = e.path().filename().string();
    if (e.is_directory() || name == "iddeclaracoes.xml" || name.ends_with(".tx2014")) continue;
    if (name == e.path().parent_path().filename().string() + ".xml") f.present.insert(name.substr(0, 11));
    else f.litter.push_back(name);
  }
  return f;
}

// An export stopped by kill -9 at any point of its second taxpayer leaves an
// index that lists exactly the declaration files in place - except between
// the two renames that put the file and then the index in place, where the
// next run lists it. The next run leaves nothing of the stopped one: no
// temporary file, no lock file, no copy of our own file.
TEST(Exporta, StoppedAtAnyPointLeavesAnIndexOfTheFilesThere) {
  const struct Stop {
    const char* point;
    std::set<std::string> present;
    bool listed_at_once;
  } stops[] = {{"arquivo:2", {"11144477735"}, true},
               {"indice:2", {"11144477735"}, true},
               {"renomeado:2", {"11144477735", "12345678909"}, false},
               {"listado:2", {"11144477735", "12345678909"}, true}};
  for (const Stop& s : stops) {
    Office o(false);
    const std::string dest = " --destino '" + o.official.string() + "'";
    ProgramRun r = o.run("--exporta" + dest, std::string("TX2014_PARADA=") + s.point);
    EXPECT_NE(r.status, 0) << s.point << r.out;
    EXPECT_NE(r.out.find("111.444.777-35  exportado"), std::string::npos) << s.point << r.out;
    EXPECT_EQ(r.out.find("123.456.789-09  exportado"), std::string::npos) << s.point << r.out;
    OfficialFolder f = look(o);
    EXPECT_EQ(f.present, s.present) << s.point;
    if (s.listed_at_once) EXPECT_EQ(f.listed, f.present) << s.point;
    else EXPECT_EQ(f.listed, std::set<std::string>{"11144477735"}) << s.point;

    // The next run: one taxpayer of its own.
    r = o.run("--exporta" + dest + " 52998224725");
    EXPECT_EQ(r.status, 0) << s.point << r.out;
    f = look(o);
    EXPECT_EQ(f.listed, f.present) << s.point;
    EXPECT_TRUE(f.present.count("52998224725")) << s.point;
    EXPECT_TRUE(f.litter.empty()) << s.point << ": " << (f.litter.empty() ? "" : f.litter[0]);
    // Then all of them again: no copy (.bak) of the files we wrote.
    r = o.run("--exporta" + dest);
    EXPECT_EQ(r.status, 0) << s.point << r.out;
    f = look(o);
    EXPECT_EQ(f.listed, (std::set<std::string>{"11144477735", "52998224725", "12345678909"})) << s.point;
    EXPECT_EQ(f.listed, f.present) << s.point;
    EXPECT_TRUE(f.litter.empty()) << s.point << ": " << (f.litter.empty() ? "" : f.litter[0]);
  }
}

// The attribute `name` of the first element whose text holds `marker`.
std::string attribute(const std::string& xml, const std::string& marker, const std::string& name) {
  const std::size_t at = xml.find(marker);
  if (at == std::string::npos) return "<no element>";
  const std::size_t start = xml.rfind('<', at);
  const std::size_t end = xml.find('>', at);
  const std::string element = xml.substr(start, end - start);
  const std::size_t a = element.find(" " + name + "=\"");
  if (a == std::string::npos) return "<no attribute>";
  const std::size_t v = a + name.size() + 3;
  return element.substr(v, element.find('"', v) - v);
}

// A folder made with the delivered reference tables: a taxpayer living in
// SÃO PAULO who sold a flat there for 500.000,00 in one payment and shares
// of a company of CAMPINAS in instalments not yet all received.
TEST(Exporta, MunicipalityCodesAndTheLiteralTextsFromTheDeliveredTables) {
  Office o;
  ASSERT_FALSE(tx::shell::install_reference_tables(o.dir.string() + "/", tx::shell::testing::reference_folder())
                   .empty());
  {
    RecordingHost host;
    Tables t{host};
    t.places.ARQDEF = t.places.LOCARQ = t.places.LOCTRAB = o.dir.string() + "/";
    t.places.NUSU = "01";
    ASSERT_TRUE(t.ABERTURA(9));
    WorkArea& reg = t.area(9);
    ASSERT_TRUE(reg.go_top());
    ASSERT_TRUE(reg.lock_record());
    reg.replace_text("MUNICIPIO", "SÃO PAULO"_cp.str());
    reg.replace_text("UF", "SP");
    reg.replace_text("CODMUNI", "7107");
    ASSERT_TRUE(reg.commit());
    ASSERT_TRUE(t.ABERTURA(7));
    t.SELECT(7);
    // A sale of this year by the taxpayer, on 10/06/2013, not of small value.
    auto sale = [&](std::initializer_list<std::pair<const char*, std::string>> texts,
                    std::initializer_list<std::pair<const char*, long>> numbers) {
      ASSERT_TRUE(t.ADD_REC(1));
      WorkArea& g = t.area(7);
      g.replace_text("CPF", "11144477735");
      g.replace_text("PEQ_VALOR", "N");
      g.replace_text("VENDAANT", "N");
      g.replace_date("DATA_ALI", Date::ymd(2013, 6, 10));
      for (const auto& [field, text] : texts) g.replace_text(field, text);
      for (const auto& [field, value] : numbers) g.replace_number(field, Decimal(value));
    };
    sale({{"ESPC_BEM", "APARTAMENTO NA PAULISTA"}, {"MUNICIMO", "SÃO PAULO"_cp.str()}, {"UFIMO", "SP"},
          {"VEN_PRAZO", "N"}},
         {{"BEM_NRO", 1}, {"TIPO_BEM", 1}, {"VAL_ALI", 500000}, {"CUS_ATUAL", 300000}});
    sale({{"ESPC_BEM", "QUOTAS DA EMPRESA"}, {"CID_SOCIE", "CAMPINAS"}, {"EST_SOCIE", "SP"}, {"VEN_PRAZO", "S"}},
         {{"BEM_NRO", 2}, {"TIPO_BEM", 3}, {"TIPOPART", 2}, {"VAL_ALI", 100000}, {"VAL_RECOL", 40000},
          {"CUS_ATUAL", 80000}});
    t.FECHA_TUDO();
  }
  ProgramRun r = o.run("--exporta --destino '" + o.official.string() + "' 11144477735");
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string xml = o.slurp(o.official / "11144477735" / "11144477735.xml");
  std::string why;
  EXPECT_TRUE(tx::exchange::testing::xmllint_accepts(xml, &why)) << why;
  // The address and the sale, each looked up in the delivered table.
  EXPECT_EQ(attribute(xml, "<contribuinte ", "municipio"), "7107");
  EXPECT_EQ(attribute(xml, "descricao=\"APARTAMENTO NA PAULISTA\"", "enderecoMunicipio"), "7107");
  EXPECT_EQ(attribute(xml, "descricao=\"QUOTAS DA EMPRESA\"", "municipio"), "6291");
  // A sale of 500.000,00: the exemption questions are a single space each.
  for (const char* name : {"indConjuntoBensSuperiorAoLimiteIsencao", "indMP252", "indOutraAlienacao",
                           "indPropriedadeOutroImov"})
    EXPECT_EQ(attribute(xml, "descricao=\"APARTAMENTO NA PAULISTA\"", name), " ") << name;
  // Instalments still to come: the last one's date is the blank date text.
  EXPECT_EQ(attribute(xml, "descricao=\"QUOTAS DA EMPRESA\"", "indRecebimentoUltimaParcela"), "N");
  EXPECT_EQ(attribute(xml, "descricao=\"QUOTAS DA EMPRESA\"", "dataRecebimentoUltimaParcela"), " / / ");
  EXPECT_EQ(attribute(xml, "descricao=\"APARTAMENTO NA PAULISTA\"", "dataRecebimentoUltimaParcela"),
            "28/12/2013");
}

}  // namespace
