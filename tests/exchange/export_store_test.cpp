// The export of declarations kept by the declaration store: what is read
// (both places of the rural activity included), what PREPARA asks and
// writes, and what it never touches.
#include <gtest/gtest.h>

#include "base/codepage.hpp"
#include "exchange/declaration_file.hpp"
#include "exchange/official_index.hpp"
#include "export_fixture.hpp"
#include "xml_check.hpp"

namespace tx::exchange {
namespace {

using namespace testing;

// A CPF whose check digits pass cpf_ok; the tests make PREPARA fail by changing its last digit to
// 6.
const std::string kCpf = "11144477735";

// A declaration with company income, a dependant, a payment, an asset, and
// rural activity in Brazil and abroad (the abroad place saved first, then
// Brazil loaded: the export must read both).
void keyed(Terminal& t, const std::string& cpf = kCpf) {
  // save_declaration opens a new declaration, lets this lambda fill it and then runs the final
  // save, so every row below is stored through the declaration store.
  save_declaration(t, cpf, [&](entry::OpenDeclaration& d, storage::Tables& tables) {
    d.rec.set_text("NOMECONTR", "FULANO DE TAL");
    d.rec.set_text("TEMRURAL", "S");
    d.rec.set_text("ATV_BRASIL", "N");
    // The expected XML shows I1_4 here as rendRecebidoPJ="40.000,00", with a dot between thousands
    // and a comma before the cents.
    add_row(tables, 2, {{"I1_1", "J"}, {"I1_2", "EMPRESA X"}, {"I1_3", "11.111.111/0001-11"}, {"I1_4", "40000"},
                        {"I1_5", "2000"}, {"I1_7", "3000"}});
    add_row(tables, 3, {{"NRODEPEN", "1"}, {"NOMEDEPEN", "FILHA"}, {"CODIDEPEN", "21"}, {"CPFDEPEN", "12345678909"}});
    add_row(tables, 6, {{"I6_1", "HOSPITAL"}, {"I6_2", "22.222.222/0001-22"}, {"I6_3", "10"}, {"I6_4", "1000"}});
    add_row(tables, 4, {{"I7_0", "1"}, {"I7_1", "1"}, {"I7_2", "CASA"}, {"I7_3", "100"}, {"I7_4", "100"}, {"I7_5", "11"}});
    // The test expects receitaBruta="1.000,00" from RECEXT and resultadoIMoedaOriginal="600,00",
    // which is RECEXT 1000 less DESEXT 400.
    add_row(tables, 16, {{"ATV_BRASIL", "N"}, {"I2R_01", "RANCHO NO EXTERIOR"}, {"CODPAIS", "249"},
                         {"RECEXT", "1000"}, {"DESEXT", "400"}});
    // This row is expected to come out as codigo="99" with indice="1" taken from ITEM and
    // pais="249" taken from I8R_3.
    add_row(tables, 17, {{"ATV_BRASIL", "N"}, {"ITEM", "1"}, {"I8R_1", "TRATOR LA FORA"}, {"I8R_2", "900"},
                         {"I8R_3", "249"}});
    // The abroad rows are added while ATV_BRASIL is "N". switch_rural from "N" to "S" runs before
    // the flag is set to "S" and before the Brazil row is added, so the save keeps both places.
    ASSERT_TRUE(t.store.switch_rural(d, "N", "S"));
    d.rec.set_text("ATV_BRASIL", "S");
    add_row(tables, 16, {{"ATV_BRASIL", "S"}, {"I2R_01", "SITIO NO BRASIL"}, {"I2R_03", "11112222"}});
  });
}

// load_export reads the saved declaration by CPF into ExportData, and the XML built from it must
// hold every listed attribute, the Brazil and abroad rural places among them.
TEST(ExportStore, ReadsTheDeclarationAndBothRuralPlaces) {
  Office o;
  Terminal t(o, "01");
  keyed(t);
  ExportData data;
  entry::StoreResult r = load_export(t.store, kCpf, options(t), data);
  ASSERT_TRUE(r) << r.message;
  const std::string xml = declaration_file(data).xml;
  // Setting TX_EXPORT_DUMP to a folder writes the XML there as store.xml so it can be inspected.
  if (const char* dump = std::getenv("TX_EXPORT_DUMP")) spit(fs::path(dump) / "store.xml", xml);
  std::string why;
  EXPECT_TRUE(xmllint_accepts(xml, &why)) << why;
  for (const char* part : {"nomeFontePagadora=\"EMPRESA X\"", "rendRecebidoPJ=\"40.000,00\"",
                           "nome=\"FILHA\"", "nomeBeneficiario=\"HOSPITAL\"", "discriminacao=\"CASA\"",
                           "nome=\"SITIO NO BRASIL\"", "receitaBruta=\"1.000,00\"", "resultadoIMoedaOriginal=\"600,00\"",
                           "codigo=\"99\" discriminacao=\"TRATOR LA FORA\" indice=\"1\" nomePais=\"249 -\" pais=\"249\"",
                           "nome=\"FULANO DE TAL\""})
    EXPECT_NE(xml.find(part), std::string::npos) << part;
  // Read only: not marked open, nothing left to recover on this terminal.
  EXPECT_EQ(t.store.find(kCpf).NUSUAT, "");
  // Loading for export must not mark the declaration as open on this terminal or leave a CPF for
  // recovery.
  EXPECT_EQ(t.store.recovery_cpf(), "");
}

// The export works on its own copy: the declaration it was taken from keeps
// its values (13th salary, medical and alimony totals, the handicap flag)
// and its working copies their rows and scratch marks.
TEST(ExportStore, NeverChangesTheDeclarationItReads) {
  Office o;
  Terminal t(o, "01");
  keyed(t);
  entry::OpenDeclaration d;
  d.cpf = kCpf;
  // The existing declaration is opened and then changed only in memory, never saved, so any write
  // by snapshot or declaration_file would show up as a difference from before.
  ASSERT_TRUE(t.store.INIC_VAR(d, entry::Source::Existing, false));
  d.rec.set_number("I4_01", Decimal(123));
  d.rec.set_number("I13_14", Decimal(999));
  d.rec.set_text("E_INVALIDO", " ");
  const entry::DeclarationRecord before = d.rec;
  ExportData data;
  // snapshot copies the open declaration into data, and declaration_file then works only on that
  // copy.
  ASSERT_TRUE(snapshot(t.store, d, options(t), data));
  declaration_file(data);
  for (const char* name : {"I4_01", "I13_14", "E_INVALIDO", "ATV_BRASIL", "I4R_01", "NOMECONTR"})
    EXPECT_EQ(d.rec.value(name), before.value(name)) << name;
  storage::WorkArea& income = t.t.area(22);
  // Every row of work area 22 must still have its NEW1 mark false after the export has read it.
  for (auto st = income.go_top(); st && !income.eof(); st = income.skip()) EXPECT_FALSE(income.get_logical("NEW1"));
  // Frees what INIC_VAR opened for this terminal.
  release(t.store, d);
}

// Holds one office, terminal "01", a scripted UI and settings whose official folder RECEITA is
// already created by settings().
struct Bench {
  Office o;
  Terminal t{o, "01"};
  ScriptUi ui;
  ExportSettings s = settings(o);
  // The exported file lies in RECEITA under a folder named by the CPF, as <cpf>.xml.
  fs::path file(const std::string& cpf = kCpf) const { return o.root / "RECEITA" / cpf / (cpf + ".xml"); }
  fs::path index() const { return o.root / "RECEITA" / "iddeclaracoes.xml"; }
  // Each call reloads a fresh ExportData from the store, so a change made by one call never
  // carries over to the next.
  ExportOutcome go(const std::function<void(ExportData&)>& change = {}) {
    ExportData data;
    EXPECT_TRUE(load_export(t.store, kCpf, options(t), data));
    if (change) change(data);
    return PREPARA(ui, s, t.store, data);
  }
};

TEST(Prepara, WritesTheFileThenItsIndexEntryAndTellsSo) {
  Bench r;
  keyed(r.t);
  ASSERT_EQ(r.go(), ExportOutcome::Exported);
  const std::string xml = slurp(r.file());
  // PREPARA also leaves a byte-identical working copy under TRAB.
  EXPECT_EQ(slurp(r.o.root / "TRAB" / "Decla01.xml"), xml) << "the working copy of the file";
  std::optional<ParsedIndex> idx = read_index(slurp(r.index()));
  ASSERT_TRUE(idx);
  ASSERT_EQ(idx->entries.size(), 1u);
  // The index keeps the CPF punctuated, 111.444.777-35 for kCpf.
  EXPECT_EQ(idx->entries[0].cpf, "111.444.777-35");
  EXPECT_NE(xml.find(idx->entries[0].text.substr(5)), std::string::npos) << "the file's own identification";
  EXPECT_EQ(r.ui.told.back()[0], "A declaração foi transferida para o programa da receita!"_cp.str());
  // A first export has no earlier file to keep, so no .bak appears.
  EXPECT_FALSE(fs::exists(r.file().string() + ".bak"));
  EXPECT_EQ(r.t.store.find(kCpf).ESTATUS, 2) << "ENV_STAT off: the status stays";
}

TEST(Prepara, QuestionsStopTheExportWhenAnsweredNo) {
  struct Case {
    const char* field;
    const char* value;
    const char* first_line;
  };
  // Each case sets one field that makes PREPARA ask a single question first: a negative SALDO or a
  // filled RECIBOATU.
  const Case cases[] = {
      {"SALDO", "-10", "ATENÇÃO! Essa declaração NÂO DEVE ser transferida "},
      {"RECIBOATU", "123456789012", "ATENÇÃO! Essa declaração já foi entregue na receita."},
  };
  for (const Case& c : cases) {
    Bench r;
    keyed(r.t);
    r.ui.answer = false;
    auto set = [&](ExportData& d) {
      if (std::string(c.field) == "SALDO") d.rec.set_number("SALDO", Decimal::val(c.value));
      else d.rec.set_text(c.field, c.value);
    };
    EXPECT_EQ(r.go(set), ExportOutcome::Stopped);
    ASSERT_EQ(r.ui.asked.size(), 1u);
    // The UI receives its lines in the program's code page, so the expected line is converted from
    // UTF-8 before comparing.
    EXPECT_EQ(r.ui.asked[0][0], from_utf8(c.first_line));
    EXPECT_FALSE(fs::exists(r.file()));
    // On the same bench, answering yes lets the same export go through.
    r.ui.answer = true;
    EXPECT_EQ(r.go(set), ExportOutcome::Exported) << "\"Sim\" goes on";
  }
}

TEST(Prepara, StatusBecomesTransmittedWhenAsked) {
  Bench r;
  keyed(r.t);
  // With ENV_STAT set, PREPARA writes OPC_TRAN into the stored ESTATUS, so 7 is expected here.
  r.s.ENV_STAT = 1;
  r.s.OPC_TRAN = 7;
  ASSERT_EQ(r.go(), ExportOutcome::Exported);
  EXPECT_EQ(r.t.store.find(kCpf).ESTATUS, 7);
}

TEST(Prepara, NoOfficialFolderWritesNothing) {
  Bench r;
  keyed(r.t);
  // With no official folder, OPCAO_1 61 tells exactly one message, while OPCAO_1 11 stops without
  // telling anything.
  r.s.LOCIRPF = "";
  EXPECT_EQ(r.go(), ExportOutcome::Stopped);
  ASSERT_EQ(r.ui.told.size(), 1u);
  EXPECT_EQ(r.ui.told[0][0], "Preencha em Env Receita o Local onde está o programa da receita"_cp.str());
  r.s.OPCAO_1 = 11;  // leaving a declaration: silently nothing
  r.ui.told.clear();
  EXPECT_EQ(r.go(), ExportOutcome::Stopped);
  EXPECT_TRUE(r.ui.told.empty());
  EXPECT_FALSE(fs::exists(r.o.root / "iddeclaracoes.xml"));
}

TEST(Prepara, CpfMustNameAFolderSafely) {
  Bench r;
  keyed(r.t);
  // A CPF with a wrong check digit and one shaped like a relative path both fail; RECEITA, made by
  // settings(), must stay empty.
  EXPECT_EQ(r.go([](ExportData& d) { d.rec.set_text("CPF", "11144477736"); }), ExportOutcome::Failed);
  EXPECT_EQ(r.go([](ExportData& d) { d.rec.set_text("CPF", "../../etc/x"); }), ExportOutcome::Failed);
  EXPECT_TRUE(fs::is_empty(r.o.root / "RECEITA"));
}

// A file the official program changed since our export is kept as .bak; our
// own unchanged file is simply replaced.
TEST(Prepara, FileChangedElsewhereIsKeptAsBak) {
  Bench r;
  keyed(r.t);
  ASSERT_EQ(r.go(), ExportOutcome::Exported);
  // A second export over our own unchanged file just replaces it.
  ASSERT_EQ(r.go(), ExportOutcome::Exported);
  EXPECT_FALSE(fs::exists(r.file().string() + ".bak")) << "our own file, unchanged";
  // Appending a comment plays the part of the official program editing the file after our export.
  const std::string theirs = slurp(r.file()) + "<!-- edited -->";
  spit(r.file(), theirs);
  // The next export keeps the edited file as <cpf>.xml.bak and writes a new file in its place.
  ASSERT_EQ(r.go(), ExportOutcome::Exported);
  EXPECT_EQ(slurp(r.file().string() + ".bak"), theirs);
  EXPECT_NE(slurp(r.file()), theirs);
}

}  // namespace
}  // namespace tx::exchange
