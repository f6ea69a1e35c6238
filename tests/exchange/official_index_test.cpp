// The official program's index: reading it whatever its formatting,
// replacing this declaration's entry and keeping every other one, the lock
// that lets two exporters work on one folder, and a failure that leaves it
// as it was.
#include "exchange/official_index.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <set>

#include "base/codepage.hpp"
#include "exchange/declaration_file.hpp"
#include "exchange/values.hpp"
#include "exchange/export_run.hpp"
#include "export_fixture.hpp"
#include "xml_check.hpp"

namespace tx::exchange {
namespace {

using namespace testing;

const std::string kMoment = "15/04/2014 10:30:00";
const std::string kHead = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><classe xmlns=\"") +
                          std::string(kNamespace) +
                          "\" classeJava=\"serpro.ppgd.irpf.DeclaracaoIRPF\" dataHoraSalvamento=\"" + kMoment + "\">";

std::string entry(const std::string& cpf, const std::string& name) {
  return "<item cpf=\"" + cpf_mask(cpf) + "\" nome=\"" + name + "\"/>";
}

struct Folder {
  Office office;
  std::string dir = official(office);
  storage::RecordingHost host;
  fs::path index() const { return office.root / "RECEITA" / "iddeclaracoes.xml"; }
  IndexResult update(const std::string& cpf, const std::string& name) {
    return update_index(dir, cpf, entry(cpf, name), kMoment, host);
  }
};

TEST(OfficialIndex, NewFolderGetsAnIndexWithTheLongStartTag) {
  Folder f;
  ASSERT_TRUE(f.update("11144477735", "ANA").ok);
  EXPECT_EQ(slurp(f.index()), kHead + entry("11144477735", "ANA") + "</classe>");
}

TEST(OfficialIndex, EmptyIndexOfTheOfficialProgramIsOpenedUp) {
  Folder f;
  spit(f.index(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<classe xmlns=\"" + std::string(kNamespace) +
                      "\" classeJava=\"serpro.ppgd.irpf.ColecaoIdDeclaracao\" "
                      "tipoItens=\"serpro.ppgd.irpf.IdentificadorDeclaracao\"/>");
  ASSERT_TRUE(f.update("11144477735", "ANA").ok);
  EXPECT_EQ(slurp(f.index()), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + kHead.substr(38) +
                                  entry("11144477735", "ANA") + "</classe>");
}

// Other taxpayers keep their entries and their order; line breaks between
// and inside the tags are understood; this CPF's old entry goes and its new
// one is last.
TEST(OfficialIndex, OtherEntriesKeptThisOneReplacedAndLast) {
  Folder f;
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<classe xmlns=\"" + std::string(kNamespace) +
                           "\"\r\n    classeJava=\"serpro.ppgd.irpf.ColecaoIdDeclaracao\">";
  spit(f.index(), head + "\r\n  <item cpf=\"529.982.247-25\" nome=\"RUI &amp; FILHOS\"/>\r\n  <item\r\n   "
                         "cpf=\"111.444.777-35\"\r\n   nome=\"VELHO\" />\r\n  <item cpf=\"123.456.789-09\" "
                         "nome=\"JO\xc3\x83O\"/>\r\n</classe>\r\n");
  ASSERT_TRUE(f.update("11144477735", "NOVO").ok);
  const std::string got = slurp(f.index());
  EXPECT_EQ(got, head + "<item cpf=\"529.982.247-25\" nome=\"RUI &amp; FILHOS\"/>"
                        "<item cpf=\"123.456.789-09\" nome=\"JO\xc3\x83O\"/>" +
                     entry("11144477735", "NOVO") + "</classe>");
  std::string why;
  EXPECT_TRUE(xmllint_accepts(got, &why)) << why;

  // Exported again: still one entry, still last; the others byte for byte.
  ASSERT_TRUE(f.update("52998224725", "RUI").ok);
  ASSERT_TRUE(f.update("11144477735", "NOVISSIMO").ok);
  std::optional<ParsedIndex> back = read_index(slurp(f.index()));
  ASSERT_TRUE(back);
  std::vector<std::string> cpfs;
  for (const auto& e : back->entries) cpfs.push_back(e.cpf);
  EXPECT_EQ(cpfs, (std::vector<std::string>{"123.456.789-09", "529.982.247-25", "111.444.777-35"}));
  EXPECT_EQ(back->entries[0].text, "<item cpf=\"123.456.789-09\" nome=\"JO\xc3\x83O\"/>");
}

TEST(OfficialIndex, DamagedIndexIsRefusedAndLeftAsItWas) {
  for (const std::string bad : {std::string("<classe><item cpf=\"1\"></classe>"), std::string("<outro/>"),
                                std::string("\x00\x01 lixo", 7)}) {
    Folder f;
    spit(f.index(), bad);
    IndexResult r = f.update("11144477735", "ANA");
    EXPECT_FALSE(r.ok);
    ASSERT_FALSE(r.message.empty());
    EXPECT_EQ(r.message[0], "Erro de leitura! Execute uma vez o programa da receita.");
    EXPECT_EQ(slurp(f.index()), bad);
  }
}

TEST(OfficialIndex, IndexHeldElsewhereIsWaitedForThenGivenUp) {
  Folder f;
  IndexLock other(f.dir);
  ASSERT_TRUE(other.acquire(f.host));
  IndexResult r = f.update("11144477735", "ANA");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message[0], "ATENÇÃO! Registro não disponível. Dado não será gravado."_cp.str());
  EXPECT_EQ(f.host.pauses, 20) << "every half second for 10 seconds";
  EXPECT_EQ(f.host.statuses.front(), "Aguardando registro do programa receita ficar disponível!"_cp.str());
  EXPECT_FALSE(fs::exists(f.index()));
}

// The file and the index together: a failure of either leaves both as they
// were - the index never lists a file that is not there, and a file is not
// put in place without its entry.
TEST(OfficialIndex, FailureOfFileOrIndexLeavesBothAsTheyWere) {
  Folder f;
  ASSERT_TRUE(f.update("52998224725", "RUI").ok);
  const std::string before = slurp(f.index());

  // The declaration's folder cannot be made (a file has its name).
  spit(f.office.root / "RECEITA" / "12345678909", "not a folder");
  FileResult r = deliver(f.dir, "12345678909", "<y/>", kMoment, f.host);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message[0], "Problemas ao criar a pasta indicada abaixo. Confira se o ");
  EXPECT_EQ(slurp(f.index()), before);

  // The index is held by another exporter the whole time.
  {
    IndexLock other(f.dir);
    ASSERT_TRUE(other.acquire(f.host));
    r = deliver(f.dir, "11144477735", "<x/>", kMoment, f.host);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(slurp(f.index()), before);
    EXPECT_FALSE(fs::exists(f.office.root / "RECEITA" / "11144477735" / "11144477735.xml"));
  }

  // The index is damaged: the declaration's old file stays.
  ASSERT_TRUE(deliver(f.dir, "11144477735", "<old/>", kMoment, f.host).ok);
  spit(f.index(), "<classe><item");
  r = deliver(f.dir, "11144477735", "<new/>", kMoment, f.host);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(slurp(f.office.root / "RECEITA" / "11144477735" / "11144477735.xml"), "<old/>");
  for (const auto& e : fs::recursive_directory_iterator(f.office.root / "RECEITA"))
    EXPECT_EQ(e.path().filename().string().find(".~tx"), std::string::npos) << e.path();
}

// The lock file goes with the lock: nothing is left beside the index after
// an update, and an exporter that waited on the lock file of another takes
// the lock of the one that bears the name.
TEST(OfficialIndex, NoLockFileLeftBehind) {
  Folder f;
  ASSERT_TRUE(f.update("11144477735", "ANA").ok);
  ASSERT_TRUE(deliver(f.dir, "52998224725", "<x/>", kMoment, f.host).ok);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(f.office.root / "RECEITA")) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"52998224725", "iddeclaracoes.xml"}));

  auto first = std::make_unique<IndexLock>(f.dir);
  ASSERT_TRUE(first->acquire(f.host));
  IndexLock second(f.dir);
  EXPECT_FALSE(second.acquire(f.host, 0));  // opened the lock file and found it held
  first.reset();                             // released: its file is gone
  EXPECT_FALSE(fs::exists(f.office.root / "RECEITA" / "iddeclaracoes.xml.lock"));
  ASSERT_TRUE(second.acquire(f.host, 0));
  IndexLock third(f.dir);
  EXPECT_FALSE(third.acquire(f.host, 0)) << "the lock of the file that bears the name is held";
}

// An export stopped between putting its file in place and putting the new
// index in place: the next update lists that declaration (the new index it
// left whole says which); one stopped before its file was in place is not
// listed; neither leaves anything behind.
TEST(OfficialIndex, StoppedBetweenFileAndIndexIsListedByTheNextUpdate) {
  Folder f;
  ASSERT_TRUE(f.update("52998224725", "RUI").ok);
  const fs::path folder = f.office.root / "RECEITA";
  pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ::waitpid(dead, nullptr, 0);
  const std::string mark = ".~tx" + std::to_string(dead) + "-0";
  auto left_index = [&](const std::string& cpf, const std::string& name) {
    spit(folder / ("iddeclaracoes.xml" + mark),
         kHead + entry("52998224725", "RUI") + entry(cpf, name) + "</classe>");
  };
  // In place: listed.
  fs::create_directories(folder / "11144477735");
  spit(folder / "11144477735" / "11144477735.xml", "<ana/>");
  left_index("11144477735", "ANA");
  // Its file still waiting beside the place: not listed.
  ASSERT_TRUE(f.update("39053344705", "EVA").ok);
  fs::create_directories(folder / "12345678909");
  spit(folder / "12345678909" / ("12345678909.xml" + mark), "<jo/>");
  left_index("12345678909", "JO");
  ASSERT_TRUE(f.update("71428793860", "LU").ok);
  std::optional<ParsedIndex> idx = read_index(slurp(f.index()));
  ASSERT_TRUE(idx);
  std::vector<std::string> cpfs;
  for (const auto& e : idx->entries) cpfs.push_back(entry_cpf_digits(e));
  EXPECT_EQ(cpfs, (std::vector<std::string>{"52998224725", "11144477735", "39053344705", "71428793860"}));
  EXPECT_FALSE(fs::exists(folder / ("iddeclaracoes.xml" + mark)));
}

// Two processes exporting different taxpayers into one folder at once: no
// entry is lost.
TEST(OfficialIndex, TwoExportersAtOnceLoseNoEntry) {
  Folder f;
  const std::vector<std::string> a = {"11144477735", "52998224725", "12345678909"};
  const std::vector<std::string> b = {"98765432100", "39053344705", "71428793860"};
  auto worker = [&](const std::vector<std::string>& cpfs) {
    storage::RecordingHost h;
    h.real_pauses = true;
    for (int round = 0; round < 15; ++round)
      for (const auto& c : cpfs)
        if (!update_index(f.dir, c, entry(c, "R" + std::to_string(round)), kMoment, h).ok) ::_exit(3);
    ::_exit(0);
  };
  pid_t p1 = ::fork();
  if (p1 == 0) worker(a);
  pid_t p2 = ::fork();
  if (p2 == 0) worker(b);
  int s1 = 0, s2 = 0;
  ::waitpid(p1, &s1, 0);
  ::waitpid(p2, &s2, 0);
  ASSERT_TRUE(WIFEXITED(s1) && WEXITSTATUS(s1) == 0);
  ASSERT_TRUE(WIFEXITED(s2) && WEXITSTATUS(s2) == 0);
  std::optional<ParsedIndex> idx = read_index(slurp(f.index()));
  ASSERT_TRUE(idx);
  std::set<std::string> cpfs;
  for (const auto& e : idx->entries) cpfs.insert(entry_cpf_digits(e));
  EXPECT_EQ(idx->entries.size(), 6u);
  EXPECT_EQ(cpfs.size(), 6u);
  for (const auto& e : idx->entries) EXPECT_NE(e.text.find("nome=\"R14\""), std::string::npos) << e.text;
}

}  // namespace
}  // namespace tx::exchange
