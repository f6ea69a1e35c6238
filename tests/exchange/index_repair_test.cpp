// The repair of a lost index from the declaration folders of the official
// program's data folder.
#include "exchange/index_repair.hpp"

#include <gtest/gtest.h>

#include "base/codepage.hpp"
#include "exchange/declaration_file.hpp"
#include "exchange/official_index.hpp"
#include "export_fixture.hpp"
#include "xml_check.hpp"

namespace tx::exchange {
namespace {

using namespace testing;

// The one save moment given both to RECUP_INDICE and to identification below, so the index entry
// the repair writes can be compared byte for byte with one built here.
const std::string kMoment = "15/04/2014 10:30:00";

// Creates the folder RECEITA/<cpf> under the office root before writing into it, so each call sets
// up one per-taxpayer folder of the kind the repair walks. The cpf argument is only a folder name,
// so "NOTACPF" is accepted too.
void put(const Office& o, const std::string& cpf, const std::string& file, const std::string& text) {
  fs::create_directories(o.root / "RECEITA" / cpf);
  spit(o.root / "RECEITA" / cpf / file, text);
}

// A declaration file with no copiaIdentificador element. Its CPF appears only inside an XML
// comment, so the repair has to find the taxpayer elsewhere. The exact text is compared later
// against the untouched and .bak copies.
std::string body_without_identification(const std::string& cpf) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<classe xmlns=\"" + std::string(kNamespace) +
         "\"><contribuinte cidade=\"X\"/><resumo/>" + "<!-- " + cpf + " --></classe>";
}

// Six folders are made, but only the five named by a CPF are counted. Two are recovered: 111 from
// its own identification, which the office does not register, and 529 from the office register.
// Three are not: the empty folder and the notes folder have no XML, and 390 has no CPF to repair.
TEST(IndexRepair, RebuildsTheIndexFromTheFoldersAndReports) {
  Office o;
  Terminal t(o, "01");
  // Registers 529 in the office with these values, which must come back in the entry the repair
  // builds for its file.
  save_declaration(t, "52998224725", [](entry::OpenDeclaration& d, storage::Tables&) {
    d.rec.set_text("NOMECONTR", "REGISTRADA NO ESCRITORIO");
    d.rec.set_number("I13_38", Decimal(100));
    d.rec.set_text("RETIFICA", "S");
  });
  // The folder handed to the repair; results are read back under o.root / RECEITA.
  const std::string dir = official(o);
  // An exported file with its identification; one without (registered);
  // one without and registered nowhere; an empty folder; a folder with
  // something else; a folder not named by a CPF.
  const std::string exported = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<classe xmlns=\"") +
                               std::string(kNamespace) + "\"><resumo/><copiaIdentificador cpf=\"111.444.777-35\" "
                               "nome=\"ANA\" transmitida=\"0\"/></classe>";
  // This file already carries its identification, so its attributes become its index entry
  // unchanged.
  put(o, "11144477735", "11144477735.xml", exported);
  // Registered in the office by save_declaration above, so the repair can rebuild this
  // identification.
  put(o, "52998224725", "52998224725.xml", body_without_identification("52998224725"));
  // Registered nowhere, so this one is reported in a message and left as it is.
  put(o, "39053344705", "39053344705.xml", body_without_identification("39053344705"));
  // An empty CPF-named folder: counted under "Pasta Vazia" and the only folder the repair removes.
  fs::create_directories(o.root / "RECEITA" / "12345678909");
  // A CPF-named folder with no XML file: also counted as having no XML, but kept with its content.
  put(o, "98765432100", "notas.txt", "guardado");
  // Not named by a CPF, so it is not among the five folders counted.
  put(o, "NOTACPF", "NOTACPF.xml", "<x/>");

  storage::RecordingHost host;
  // The repair is given the list of office data to search for taxpayers whose files lack their
  // identification.
  RepairResult r = RECUP_INDICE(dir, {o.data()}, kMoment, host);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.report, (std::vector<std::string>{"    Do total de 5 pastas foram:", "    Recuperadas 2 declarações"_cp.str(),
                                                " sendo 1 com o CPF no TX2014", "     e 1 com o CPF não encontrado"_cp.str(),
                                                "Não recuperadas 3 sendo:"_cp.str(), "   Pasta Vazia  2 sem arquivo XML",
                                                "   Sem o CPF    1 para reparar"}));
  // Only 390 produces a message; the folders without XML are reported in the totals alone.
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_EQ(r.messages[0][0], "O contribuinte não foi localizado em nenhuma das pastas indicadas. Impossível "
                              "recuperar o CPF 390.533.447-05"_cp.str());

  const std::string index = slurp(o.root / "RECEITA" / "iddeclaracoes.xml");
  std::string why;
  EXPECT_TRUE(xmllint_accepts(index, &why)) << why;
  // The entry expected for 529: its CPF and registered values, plus USAPADRAO "S", run through
  // identification with the same moment.
  const std::string from_register = identification("item", [] {
    entry::DeclarationRecord rec;
    rec.set_text("CPF", "52998224725");
    rec.set_text("NOMECONTR", "REGISTRADA NO ESCRITORIO");
    rec.set_text("RETIFICA", "S");
    rec.set_number("I13_38", Decimal(100));
    rec.set_text("USAPADRAO", "S");
    return rec;
  }(), kMoment);
  // The rebuilt index starts directly at the classe tag with the collection's classeJava and
  // tipoItens. The exported entry comes first and the registered one after it.
  EXPECT_EQ(index, "<classe xmlns=\"" + std::string(kNamespace) +
                       "\" classeJava=\"serpro.ppgd.irpf.ColecaoIdDeclaracao\" "
                       "tipoItens=\"serpro.ppgd.irpf.IdentificadorDeclaracao\">"
                       "<item cpf=\"111.444.777-35\" nome=\"ANA\" transmitida=\"0\"/>" +
                       from_register + "</classe>");
  // The entry built from the register must carry this resultadoDeclaracao value.
  EXPECT_NE(from_register.find("resultadoDeclaracao=\"IAR\""), std::string::npos);

  // The file without its identification got it back; the old one is kept.
  const std::string repaired = slurp(o.root / "RECEITA" / "52998224725" / "52998224725.xml");
  // The identification put back into the file uses the masked CPF.
  EXPECT_NE(repaired.find("<copiaIdentificador cpf=\"529.982.247-25\""), std::string::npos);
  EXPECT_TRUE(xmllint_accepts(repaired, &why)) << why;
  // The .bak keeps the file's original bytes, CR LF included.
  EXPECT_EQ(slurp(o.root / "RECEITA" / "52998224725" / "52998224725.xml.bak"),
            body_without_identification("52998224725"));
  // Only the empty folder went; nothing else was touched.
  EXPECT_FALSE(fs::exists(o.root / "RECEITA" / "12345678909"));
  EXPECT_EQ(slurp(o.root / "RECEITA" / "98765432100" / "notas.txt"), "guardado");
  EXPECT_TRUE(fs::exists(o.root / "RECEITA" / "NOTACPF" / "NOTACPF.xml"));
  // 390 could not be repaired, so its file keeps its exact bytes and gets no identification.
  EXPECT_EQ(slurp(o.root / "RECEITA" / "39053344705" / "39053344705.xml"),
            body_without_identification("39053344705"));
}

// With only a folder not named by a CPF, zero folders count. The repair reports failure and writes
// no index at all.
TEST(IndexRepair, NothingToRecover) {
  Office o;
  const std::string dir = official(o);
  fs::create_directories(o.root / "RECEITA" / "OUTRA");
  storage::RecordingHost host;
  RepairResult r = RECUP_INDICE(dir, {o.data()}, kMoment, host);
  EXPECT_FALSE(r.ok);
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_EQ(r.messages[0][0], "Não existem arquivos para serem recuperados! A Pasta esta correta?"_cp.str());
  EXPECT_FALSE(fs::exists(o.root / "RECEITA" / "iddeclaracoes.xml"));
}

// The third report line changes wording at the extremes: all recovered files registered gives
// "Todas", and all unregistered gives "Nenhuma". A mix gives the " sendo 1 com o CPF no TX2014"
// form seen above.
TEST(IndexRepair, ReportWords) {
  RepairCounts all_registered;
  all_registered.folders = 2;
  all_registered.recovered = 2;
  EXPECT_EQ(repair_report(all_registered)[2], " Todas com o CPF cadastrado no Tx2014");
  RepairCounts none_registered = all_registered;
  none_registered.recovered_unregistered = 2;
  EXPECT_EQ(repair_report(none_registered)[2], "  Nenhuma com o CPF cadastrado no Tx2014");
}

}  // namespace
}  // namespace tx::exchange
