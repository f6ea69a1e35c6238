// The sample folder "EXEMPLO" as a newcomer meets it: a real first start of
// the program makes it and lists it; its two declarations are then checked,
// printed, recomputed and exported by the program's own commands, with the
// family's figures worked out by hand. An office's own folder of that name
// is left alone, and a second start keeps the sample as the operator left it.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../exchange/xml_check.hpp"
#include "base/codepage.hpp"
#include "program_run.hpp"
#include "shell/config_record.hpp"
#include "shell/sample_folder.hpp"
#include "storage/tables.hpp"

namespace fs = std::filesystem;
using namespace tx;
using tx::shell::testing::ProgramRun;
using tx::shell::testing::run_program;

namespace {

constexpr const char* kFamily = "38627091838";
constexpr const char* kFarmer = "60431827508";

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

struct NewOffice {
  fs::path root = fs::temp_directory_path() /
                  ("tx_exemplo_" + std::to_string(::getpid()) + "_" + std::to_string(std::random_device{}()));
  fs::path program = root / "TX2014";
  fs::path sample = program / "EXEMPLO";

  NewOffice() { fs::create_directories(program); }
  ~NewOffice() { fs::remove_all(root); }

  std::string env() const {
    return "cd '" + program.string() + "' && TX2014_HOJE=15/04/2014 TX2014_AGORA=10:30:00 CUPS_SERVER=127.0.0.1:1 "
           "TERMINAL=01 DVE2014='" + program.string() + "' ";
  }
  // The program on the screen (headless), left at once with Esc and "S".
  ProgramRun start() const {
    const fs::path keys = root / "sair.keys";
    std::ofstream(keys) << "{Tick*2}{Esc}{Tick*2}S";
    return run_program(env(), "--headless-script '" + keys.string() + "' 2>&1");
  }
  ProgramRun command(const std::string& args) const { return run_program(env(), args + " 2>&1"); }

  // Terminal 01's folder list.
  std::vector<std::string> folder_list() const {
    storage::RecordingHost host;
    storage::Tables t(host);
    t.places.ARQDEF = t.places.LOCARQ = t.places.LOCTRAB = program.string() + "/";
    t.places.NUSU = "01";
    std::vector<std::string> out;
    if (!t.ABERTURA(shell::kFolderListTable, true)) return out;
    auto& wa = t.area(shell::kFolderListTable);
    wa.set_order(0);
    for (wa.go_top(); !wa.eof(); wa.skip()) out.push_back(wa.trimmed("DIRETOR"));
    t.FECHA_TUDO();
    return out;
  }
  // The CPFs of a data folder's register.
  std::vector<std::string> register_of(const fs::path& folder) const {
    storage::RecordingHost host;
    storage::Tables t(host);
    t.places.ARQDEF = program.string() + "/";
    t.places.LOCARQ = t.places.LOCTRAB = folder.string() + "/";
    t.places.NUSU = "01";
    std::vector<std::string> out;
    if (!t.ABERTURA(9)) return out;
    auto& wa = t.area(9);
    wa.set_order(0);
    for (wa.go_top(); !wa.eof(); wa.skip()) out.push_back(wa.trimmed("CPF"));
    t.FECHA_TUDO();
    return out;
  }
  // Removes `folder` from terminal 01's folder list.
  void unlist(const fs::path& folder) const {
    storage::RecordingHost host;
    storage::Tables t(host);
    t.places.ARQDEF = t.places.LOCARQ = t.places.LOCTRAB = program.string() + "/";
    t.places.NUSU = "01";
    ASSERT_TRUE(t.ABERTURA(shell::kFolderListTable, true));
    auto& wa = t.area(shell::kFolderListTable);
    for (wa.go_top(); !wa.eof(); wa.skip())
      if (wa.trimmed("DIRETOR") == folder.string()) ASSERT_TRUE(wa.delete_record());
    ASSERT_TRUE(wa.commit());
    t.FECHA_TUDO();
  }
  // A money field of the sample's table 01 row of `cpf`.
  Decimal total(const std::string& cpf, const std::string& field) const {
    storage::RecordingHost host;
    storage::Tables t(host);
    t.places.ARQDEF = program.string() + "/";
    t.places.LOCARQ = t.places.LOCTRAB = sample.string() + "/";
    t.places.NUSU = "01";
    Decimal v(-1);
    if (!t.ABERTURA(1)) return v;
    auto& wa = t.area(1);
    for (wa.go_top(); !wa.eof(); wa.skip())
      if (wa.trimmed("CPF") == cpf) v = wa.get_number(field);
    t.FECHA_TUDO();
    return v;
  }
};

Decimal D(const char* s) { return *Decimal::parse(s); }

// The family, worked by hand (complete model, as chosen):
//   salary 96,000.00; official social security 5,500.00; withheld 12,000.00
//   three dependants x 2,063.64 = 6,190.92
//   school: 4,000.00 and 5,000.00, each limited to 3,230.46 = 6,460.92
//   health: doctor 4,800.00 + health plan 6,000.00 = 10,800.00
//   deductions 5,500.00 + 6,190.92 + 6,460.92 + 10,800.00 = 28,951.84
//   base 96,000.00 - 28,951.84 = 67,048.16
//   tax 67,048.16 x 27.5 % - 9,486.91 = 8,951.33; paid 12,000.00
//   refund 12,000.00 - 8,951.33 = 3,048.67
//   (simplified: 96,000.00 - 15,197.02 = 80,802.98 -> 12,733.91: to pay 733.91)
TEST(SampleFolder, FirstStartMakesItAndEveryCommandWorksOnIt) {
  NewOffice o;
  // What a start killed while making the sample left behind.
  fs::create_directories(o.program / "EXEMPLO.novo-999999" / "TRABALHO");
  ASSERT_NE(::kill(999999, 0), 0);
  ProgramRun first = o.start();
  ASSERT_EQ(first.status, 0) << first.out;
  ASSERT_TRUE(fs::is_directory(o.sample));
  EXPECT_TRUE(fs::exists(o.sample / "LEIAME-EXEMPLO.TXT"));
  EXPECT_EQ(o.register_of(o.sample), (std::vector<std::string>{kFamily, kFarmer}));
  // Nothing of the sample in the office's own folder (the program folder).
  EXPECT_TRUE(o.register_of(o.program).empty());
  const auto list = o.folder_list();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], o.program.string());
  EXPECT_EQ(list[1], o.sample.string());
  for (const auto& e : fs::directory_iterator(o.program))
    EXPECT_EQ(e.path().filename().string().find("EXEMPLO.novo"), std::string::npos) << e.path();

  // The family's figures, as the program computed them when it made the folder.
  EXPECT_EQ(o.total(kFamily, "I13_01"), D("96000.00"));
  EXPECT_EQ(o.total(kFamily, "I13_20"), D("67048.16"));
  EXPECT_EQ(o.total(kFamily, "I13_21"), D("8951.33"));
  EXPECT_EQ(o.total(kFamily, "I13_36"), D("0"));

  const std::string folder = "--pasta '" + o.sample.string() + "'";
  ProgramRun check = o.command("--confere " + folder);
  EXPECT_EQ(check.status, 0) << check.out;
  EXPECT_NE(check.out.find("386.270.918-38"), std::string::npos) << check.out;
  EXPECT_NE(check.out.find("604.318.275-08"), std::string::npos) << check.out;

  const fs::path text = o.root / "exemplo.txt";
  ProgramRun print = o.command("--imprime " + folder + " --texto '" + text.string() + "'");
  EXPECT_EQ(print.status, 0) << print.out;
  EXPECT_NE(print.out.find("2 contribuinte(s) impresso(s), 0 não impresso(s)"), std::string::npos) << print.out;
  const std::string printed = slurp(text);
  // (the print file is in the printer's code page: the names without their accents here)
  EXPECT_NE(printed.find("CARLOS EXEMPLO DA SILVA"), std::string::npos);
  EXPECT_NE(printed.find("EXEMPLO FERREIRA"), std::string::npos);
  EXPECT_NE(printed.find("11.222.333/0001-81"), std::string::npos);
  EXPECT_NE(printed.find("3.048,67"), std::string::npos);
  EXPECT_NE(printed.find("8.951,33"), std::string::npos);

  // The program's recomputation finds nothing to change: the totals the
  // sample was saved with are the program's own.
  ProgramRun again = o.command("--recalcula " + folder);
  EXPECT_EQ(again.status, 0) << again.out;
  EXPECT_NE(again.out.find("386.270.918-38  modelo completo  devido: completo 8.951,33, simplificado 12.733,91  "
                           "a restituir 3.048,67"),
            std::string::npos)
      << again.out;
  EXPECT_EQ(o.total(kFamily, "I13_38"), D("3048.67"));

  const fs::path official = o.root / "RECEITA";
  fs::create_directories(official);
  ProgramRun exported = o.command("--exporta " + folder + " --destino '" + official.string() + "'");
  EXPECT_EQ(exported.status, 0) << exported.out;
  EXPECT_NE(exported.out.find("2 contribuinte(s) exportado(s), 0 não exportado(s), 0 com erro"), std::string::npos)
      << exported.out;
  for (const char* cpf : {kFamily, kFarmer}) {
    const std::string xml = slurp(official / cpf / (std::string(cpf) + ".xml"));
    std::string why;
    EXPECT_TRUE(tx::exchange::testing::xmllint_accepts(xml, &why)) << cpf << ": " << why;
  }
}

TEST(SampleFolder, SecondStartKeepsItAndAnOfficeFolderOfThatNameIsLeftAlone) {
  {
    NewOffice o;
    ASSERT_EQ(o.start().status, 0);
    const auto made = fs::last_write_time(o.sample / "IMP0114.DBF");
    ProgramRun second = o.start();
    EXPECT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(fs::last_write_time(o.sample / "IMP0114.DBF"), made);
    EXPECT_EQ(o.folder_list().size(), 2u);
    // An entry the operator removed from the list stays removed.
    o.unlist(o.sample);
    ASSERT_EQ(o.start().status, 0);
    EXPECT_EQ(o.folder_list(), std::vector<std::string>{o.program.string()});
    // A sample deleted is made again, and listed again.
    fs::remove_all(o.sample);
    ASSERT_EQ(o.start().status, 0);
    EXPECT_EQ(o.register_of(o.sample), (std::vector<std::string>{kFamily, kFarmer}));
    EXPECT_EQ(o.folder_list().size(), 2u);
  }
  {
    NewOffice o;
    fs::create_directories(o.sample);
    std::ofstream(o.sample / "clientes.txt") << "do escritório";
    ProgramRun r = o.start();
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(fs::exists(o.sample / "LEIAME-EXEMPLO.TXT"));
    EXPECT_FALSE(fs::exists(o.sample / "IMP0914.DBF"));
    EXPECT_EQ(slurp(o.sample / "clientes.txt"), "do escritório");
    EXPECT_EQ(o.folder_list(), std::vector<std::string>{o.program.string()});
  }
}

// The rows are written as keyed or not at all: a name, a number, a date or a
// table the declaration does not have stops the sample with the line's
// reason, and a sound row lands in the register through the store.
TEST(SampleFolder, RowsThatCannotBeKeyedStopTheSampleByName) {
  NewOffice o;
  struct Case {
    const char* rows;
    const char* reason;
  } cases[] = {
      {"contribuinte 38627091838\nficha NOMECONTR=A|NASCIMENTOX=01/01/1970", "campo desconhecido: NASCIMENTOX"},
      {"contribuinte 38627091838\n02 I1_1=J|I1_4=12,50", "número inválido em I1_4: 12,50"},
      {"contribuinte 38627091838\n03 NOMEDEPEN=B|DATADEPEN=31/02/2005", "data inválida em DATADEPEN: 31/02/2005"},
      {"contribuinte 38627091838\n02 I1_1=J|I1_99=1", "campo desconhecido na tabela 2: I1_99"},
      {"contribuinte 38627091838\n13 DT_LC=01/01/2013", "linha 2: tabela inválida: 13"},
      {"ficha NOMECONTR=A", "linha 1: linha antes do primeiro contribuinte"},
      {"contribuinte 3862709183", "CPF inválido: 3862709183"},
      {"contribuinte 38627091838\nficha NOMECONTR", "valor sem nome: NOMECONTR"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const fs::path data = o.root / ("dados" + std::to_string(++n));
    fs::create_directories(data);
    storage::RecordingHost host;
    storage::Tables t(host);
    t.places.ARQDEF = o.program.string() + "/";
    t.places.LOCARQ = t.places.LOCTRAB = data.string() + "/";
    t.places.NUSU = "01";
    platform::Clock clock;
    clock.fix_date(Date::ymd(2014, 4, 15));
    std::string error;
    EXPECT_FALSE(shell::write_sample_declarations(t, clock, c.rows, error)) << c.rows;
    EXPECT_NE(to_utf8(error).find(c.reason), std::string::npos) << c.rows << " -> " << to_utf8(error);
    t.FECHA_TUDO();
  }
  const fs::path data = o.root / "bom";
  fs::create_directories(data);
  {
    storage::RecordingHost host;
    storage::Tables t(host);
    t.places.ARQDEF = o.program.string() + "/";
    t.places.LOCARQ = t.places.LOCTRAB = data.string() + "/";
    t.places.NUSU = "01";
    platform::Clock clock;
    clock.fix_date(Date::ymd(2014, 4, 15));
    std::string error;
    EXPECT_TRUE(shell::write_sample_declarations(
        t, clock, "contribuinte 38627091838\nficha NOMECONTR=MARIA|NASCIMENTO=10/05/1970\n02 I1_1=J|I1_4=30000.00",
        error))
        << to_utf8(error);
    t.FECHA_TUDO();
  }
  EXPECT_EQ(o.register_of(data), std::vector<std::string>{kFamily});
}

}  // namespace
