// The pick-list grid on small tables: typed jumps, order keys, leaving keys,
// write-back, the re-entry guard, details and pending notes.
#include <gtest/gtest.h>

#include "base/codepage.hpp"
#include "picklist_fixture.hpp"
#include "platform/keys.hpp"
#include "base/xbase.hpp"

namespace tx::screen {
namespace {

using test::PickOffice;

struct Pick {
  std::string script;
  int mode;
  bool chosen;
  std::string cpf;  // put into M->CPF
};

TEST(PickListGrid, TaxpayerListKeys) {
  const std::vector<Pick> cases = {
      {"{Tick}J{Enter}", 0, true, "11144477735"},        // a letter: first name with J
      {"{Tick}j{Enter}", 0, true, "11144477735"},
      {"{Tick}0{Enter}", 0, true, "01234567890"},        // a digit: first CPF with 0
      {"{Tick}5{Enter}", 0, true, "52998224725"},
      {"{Tick}K{Enter}", 0, true, "22233344405"},        // no K: the nearest (LUIZ)
      {"{Tick}Z{Enter}", 0, true, "52998224725"},        // past the end: the last (MARIA)
      {"{Tick}3{Enter}", 0, true, "52998224725"},        // nearest CPF after 3
      {"{Tick}{Enter}", 0, true, "01234567890"},         // opens on the current taxpayer
      {"{Tick}{Ctrl-PgUp}{Enter}", 0, true, "98765432100"},  // name order: ANTONIO first
      {"{Tick}{Ctrl-PgDn}{Enter}", 0, true, "52998224725"},
      {"{Tick}{Down*2}{Up}{Enter}", 0, true, "11144477735"},  // BEATRIZ, JOSE, LUIZ, back
      {"{Tick}{F2}{Ctrl-PgUp}{Down}{Enter}", 0, true, "11144477735"},  // CPF order
      {"{Tick}{F2}{F1}{Ctrl-PgUp}{Down}{Enter}", 0, true, "01234567890"},
      {"{Tick}{F3}{Ctrl-PgUp}{Enter}", 0, true, "01234567890"},        // status order
      {"{Tick}{F3}{Ctrl-PgDn}{Enter}", 0, true, "22233344405"},
      {"{Tick}J{Esc}", 0, false, ""},
      {"{Tick}J{Ctrl-Enter}", 0, false, ""},
      {"{Tick}M{Enter}", 1, true, "52998224725"},        // the taxpayer choice's list
  };
  for (const auto& c : cases) {
    PickOffice o(c.script);
    o.pick->QUALHLP = "M->CPF";
    o.pick->TEMHLP = true;
    PickResult r = o.pick->GERAL(c.mode);
    EXPECT_EQ(r.chosen, c.chosen) << c.script;
    EXPECT_EQ(o.put_text("M->CPF"), c.cpf) << c.script;
    EXPECT_EQ(o.rig.con->events_left(), 0u) << c.script;
    // The register's order comes back; the area selected before is selected.
    EXPECT_EQ(o.tables->area(9).order(), 1) << c.script;
    EXPECT_EQ(o.tables->selected(), 9) << c.script;
  }
}

TEST(PickListGrid, PutsFollowTheField) {
  struct F { std::string field; std::vector<std::pair<std::string, std::string>> puts; };
  for (const auto& f : std::vector<F>{
           {"M->CPF1", {{"M->CPF1", "11144477735"}}},
           {"M->NOMECONTR", {{"M->CPF", "11144477735"}}},
           {"M->DIRCONJU", {{"M->CPFCONJU", "11144477735"}}},
           {"M->CPFSAC", {{"M->CPFSAC", "11144477735"}, {"M->NOMESAC", "JOSE DA SILVA"}}},
       }) {
    PickOffice o("{Tick}J{Enter}");
    o.pick->QUALHLP = f.field;
    o.pick->TEMHLP = true;
    ASSERT_TRUE(o.pick->GERAL().chosen) << f.field;
    for (const auto& [target, text] : f.puts) EXPECT_EQ(RTRIM(o.put_text(target)), text) << f.field << " " << target;
  }
}

TEST(PickListGrid, ReferenceListIsClosedAfterwards) {
  PickOffice o("{Tick}P{Enter}");
  o.reference(58, {{"CDPRO", 'C', 3}, {"OCUPACAO", 'C', 69}},
              {{"212", "MEDICO"}, {"110", "ADVOGADO"}, {"301", "PROFESSOR"}, {"410", "PEDREIRO"}});
  o.pick->QUALHLP = "M->OCUPACAO";
  o.pick->TEMHLP = true;
  PickResult r = o.pick->GERAL();
  ASSERT_TRUE(r.chosen);
  EXPECT_EQ(o.put_text("M->CDPRO"), "410");  // name order: PEDREIRO before PROFESSOR
  EXPECT_EQ(RTRIM(o.put_text("M->OCUPACAO")), "PEDREIRO");
  EXPECT_FALSE(o.tables->area(58).used());
  EXPECT_EQ(o.tables->selected(), 9);
}

// The municipality table as delivered: state lines, the municipalities of
// each state, the shorter form of a name too wide for the register.
const std::vector<storage::FieldDef> kTownFields = {
    {"NOMEMUNI", 'C', 40}, {"NROMUNI", 'C', 4}, {"SIGLAUF", 'C', 2}, {"ABREV", 'C', 30}, {"BUSCA", 'C', 40}};
const std::vector<std::vector<std::string>> kTowns = {
    {"EXTERIOR", "9707", "", ""},
    {"MG - MINAS GERAIS", "", "MG", ""},          {"BELO HORIZONTE", "4123", "MG", ""},
    {"SEM-PEIXE", "0734", "MG", ""},               {"MT - MATO GROSSO", "", "MT", ""},
    {"CUIABA", "9067", "MT", ""},                  {"VILA BELA DA SANTISSIMA TRINDADE", "9109", "MT", "VILA BELA DA STMA. TRINDADE"},
    {"PR - PARANA", "", "PR", ""},                 {"CURITIBA", "7535", "PR", ""},
    {"RS - RIO GRANDE DO SUL", "", "RS", ""},      {"NAO-ME-TOQUE", "8779", "RS", ""},
    {"SP - SAO PAULO", "", "SP", ""},              {"SANTOS", "7071", "SP", ""},
    {"CAMPINAS", "6291", "SP", ""},                {"SAO PAULO", "7107", "SP", ""},
    {"SOROCABA", "7145", "SP", ""},                {"ADAMANTINA", "6101", "SP", ""},
};

TEST(PickListGrid, MunicipalitiesOfOneState) {
  struct J { std::string script, state, position, town, code; };
  for (const auto& j : std::vector<J>{
           {"{Tick}{Enter}", "SP", "", "ADAMANTINA", "6101"},         // the first of the state, by name
           {"{Tick}{Ctrl-PgDn}{Enter}", "SP", "", "SOROCABA", "7145"}, // the last of the state
           {"{Tick}{Down*5}{Enter}", "SP", "", "SOROCABA", "7145"},    // never past it, never the state line
           {"{Tick}{Ctrl-PgDn}{Up*9}{Enter}", "SP", "", "ADAMANTINA", "6101"},
           {"{Tick}c{Enter}", "SP", "", "CAMPINAS", "6291"},           // a letter: within the state
           {"{Tick}Z{Enter}", "SP", "", "SOROCABA", "7145"},           // none after: the state's last
           {"{Tick}{Enter}", "SP", "sao", "SAO PAULO", "7107"},        // opened on the name typed
           {"{Tick}{Enter}", "SP", "SAOX", "SOROCABA", "7145"},        // or the nearest after it
           {"{Tick}{Down}{Enter}", "MT", "", "VILA BELA DA STMA. TRINDADE", "9109"},  // the stored form
           {"{Tick}{Down}{Enter}", "MG", "", "SEM-PEIXE", "0734"},     // a hyphen is no state line
           {"{Tick}{Down}{Enter}", "  ", "", "EXTERIOR", "9707"},      // abroad: the rows without a state
       }) {
    PickOffice o(j.script);
    o.reference(64, kTownFields, kTowns);
    o.pick->QUALHLP = "M->MUNICIPIO";
    o.pick->TEMHLP = true;
    o.pick->scope = j.state;
    o.pick->position = j.position;
    ASSERT_TRUE(o.pick->GERAL().chosen) << j.script << " " << j.state;
    EXPECT_EQ(RTRIM(o.put_text("M->MUNICIPIO")), j.town) << j.script << " " << j.state;
    EXPECT_EQ(o.put_text("M->CODMUNI"), j.code) << j.script << " " << j.state;
    EXPECT_FALSE(o.tables->area(64).used());
  }
}

TEST(PickListGrid, StateModeShowsOnlyStateLines) {
  for (const auto& [script, state] : std::vector<std::pair<std::string, std::string>>{
           {"{Tick}{Enter}", "MG"}, {"{Tick}{Down}{Enter}", "MT"}, {"{Tick}{Down*2}{Enter}", "PR"},
           {"{Tick}{Down*3}{Enter}", "RS"}, {"{Tick}{Down*9}{Enter}", "SP"}}) {
    PickOffice o(script);
    o.reference(64, kTownFields, kTowns);
    o.pick->QUALHLP = "M->UF";
    o.pick->TEMHLP = true;
    ASSERT_TRUE(o.pick->GERAL().chosen) << script;
    EXPECT_EQ(o.put_text("M->UF"), state) << script;
  }
}

TEST(PickListGrid, ChoiceGoesIntoTheFieldBeingEdited) {
  PickOffice o("{F9}{Tick}A{Enter}{Tick}{Enter}{Enter}");
  o.reference(58, {{"CDPRO", 'C', 3}, {"OCUPACAO", 'C', 69}}, {{"212", "MEDICO"}, {"110", "ADVOGADO"}});
  std::string code(3, ' '), other(5, ' ');
  GetField f1;
  f1.row = 3;
  f1.col = 10;
  f1.name = "M->CDPRO";
  f1.value = bind(code);
  GetField f2 = f1;
  f2.col = 20;
  f2.name = "OUTRO";
  f2.value = bind(other);
  FieldEditor fe(o.rig.screen.console(), {f1, f2});
  o.pick->editor = &fe;
  fe.bind_key(key::F(9), [&](FieldEditor&) {
    o.pick->GERAL();
    return KeyAction::Stay;
  });
  ASSERT_TRUE(fe.read());
  EXPECT_EQ(code, "110");
  EXPECT_EQ(RTRIM(o.put_text("M->OCUPACAO")), "ADVOGADO");  // the companion
  EXPECT_EQ(o.put_text("M->CDPRO"), "");                     // not through the hook
}

// A list opened from a field with text starts at the nearest entry: the
// occupations by name from what was typed on (a code typed: by code).
TEST(PickListGrid, OpensNearWhatWasTyped) {
  for (const auto& [typed, code] : std::vector<std::pair<std::string, std::string>>{
           {"ANALISTA", "212"}, {"ADV", "110"}, {"ZZZ", "212"}, {"2", "212"}, {"", "000"}}) {
    PickOffice o("{Tick}{Enter}");
    o.reference(58, {{"CDPRO", 'C', 3}, {"OCUPACAO", 'C', 69}},
                {{"000", "A CLASSIFICAR"}, {"212", "ANALISTA DE SISTEMAS"}, {"110", "ADVOGADO"}, {"999", "AGRONOMO"}});
    o.pick->QUALHLP = "M->OCUPACAO";
    o.pick->TEMHLP = true;
    o.pick->hooks.value = [t = typed] { return GetValue(t); };
    ASSERT_TRUE(o.pick->GERAL().chosen) << typed;
    EXPECT_EQ(o.put_text("M->CDPRO"), code) << typed;
  }
}

// Every pick list is a framed box with its title, cleared inside, and the
// screen under it comes back whole when it closes.
TEST(PickListGrid, FramedBoxWithTitleGivesTheScreenBack) {
  PickOffice o("{Tick}");  // runs out with the list open
  o.reference(64, kTownFields, kTowns);
  o.rig.pattern();
  const auto before = o.rig.all();
  o.pick->QUALHLP = "M->MUNICIPIO";
  o.pick->TEMHLP = true;
  o.pick->scope = "SP";
  const PickDef* def = find_pick_list("M->MUNICIPIO");
  ASSERT_NE(def, nullptr);
  const Rect r = def->rect;
  int kept = -1;
  unsigned char corner = 0;
  o.rig.screen.on_wait = [&] {
    corner = o.rig.cell(r.top, r.left).ch;
    // Inside the frame only the list: no cell of the pattern under it.
    kept = 0;
    for (int row = r.top + 1; row < r.bottom; ++row)
      for (int col = r.left + 1; col < r.right; ++col) {
        const auto c = o.rig.cell(row, col);
        const auto& was = before[static_cast<std::size_t>((row + platform::kScreenTop) * platform::kCols + col)];
        kept += c.ch == was.ch && c.attr == was.attr;
      }
  };
  o.pick->GERAL();
  o.rig.screen.on_wait = nullptr;
  const std::string& seen = o.rig.con->exhausted_message();
  EXPECT_NE(seen.find("Municípios"), std::string::npos) << seen;
  EXPECT_EQ(corner, 0xC9);  // the frame was there...
  EXPECT_EQ(kept, 0);
  EXPECT_EQ(o.rig.all(), before);  // ...and the screen came back
}

TEST(PickListGrid, NoListForOtherFieldsNorInsideAList) {
  PickOffice o("{Tick}{F11}{Tick}{Tick}{Enter}");
  o.pick->QUALHLP = "M->NADA";
  o.pick->TEMHLP = true;
  EXPECT_FALSE(o.pick->GERAL().chosen);

  // Pending notes of the taxpayer under the cursor; the hook tries to open
  // another list meanwhile.
  ASSERT_TRUE(o.tables->ABERTURA(11));
  storage::WorkArea& notes = o.tables->area(11);
  for (const auto& [cpf, text] : std::vector<std::pair<std::string, std::string>>{
           {"01234567890", "FALTA RECIBO"}, {"11144477735", "OUTRO"}, {"01234567890", "CONFERIR BANCO"}}) {
    notes.append_blank();
    notes.replace_text("CPF", cpf);
    notes.replace_text("OBSERV", text);
  }
  notes.commit();
  notes.close();
  o.tables->SELECT(9);

  int seen = -1;
  bool inner = true;
  o.pick->hooks.pending = [&](storage::Tables& t) {
    storage::WorkArea& copy = t.area(31);
    seen = 0;
    for (copy.go_top(); !copy.eof(); copy.skip()) {
      EXPECT_EQ(copy.trimmed("CPF"), "01234567890");
      ++seen;
    }
    o.pick->QUALHLP = "M->CPF";
    o.pick->TEMHLP = true;
    inner = o.pick->GERAL().chosen || o.pick->open() == false;
  };
  o.pick->QUALHLP = "M->CPF";
  o.pick->TEMHLP = true;
  PickResult r = o.pick->GERAL();
  EXPECT_TRUE(r.chosen);
  EXPECT_EQ(seen, 2);
  EXPECT_FALSE(inner);
  EXPECT_FALSE(o.pick->open());
  EXPECT_EQ(o.put_text("M->CPF"), "01234567890");
}

TEST(PickListGrid, DetailsMaskThePassword) {
  PickOffice o("{Tick}M{F6}");  // the script runs out while the details show
  o.pick->QUALHLP = "M->CPF";
  o.pick->TEMHLP = true;
  o.pick->GERAL();
  const std::string& seen = o.rig.con->exhausted_message();
  EXPECT_NE(seen.find("Detalhes"), std::string::npos) << seen;
  EXPECT_NE(seen.find("MARIA SOUZA"), std::string::npos) << seen;
  EXPECT_NE(seen.find("529.982.247-25"), std::string::npos) << seen;
  EXPECT_NE(seen.find("********"), std::string::npos) << seen;
  EXPECT_EQ(seen.find("segredo1"), std::string::npos) << seen;
  // Every label is drawn as written, the accented ones too (they are kept
  // alive while the box is drawn).
  for (const char* label : {"Código:", "Título:", "CPF do cônjuge:", "Agência:", "Endereço:", "Município:",
                            "País:", "Embaixada:", "Recibo anterior:"})
    EXPECT_NE(seen.find(label), std::string::npos) << label << "\n" << seen;
}

// The phones in the details as keyed: the area code without a zero added,
// the number with its hyphen before the last four digits.
TEST(PickListGrid, DetailsShowThePhonesAsKeyed) {
  PickOffice o("{Tick}M{F6}");
  storage::WorkArea& r = o.tables->area(9);
  ASSERT_TRUE(r.seek("52998224725"));
  r.replace_text("DDDTEL", "019");
  r.replace_text("TELEFO", "32345678");
  r.replace_text("DDDFAX", "19");
  r.replace_text("NROFAX", " 32345679");
  r.commit();
  o.pick->QUALHLP = "M->CPF";
  o.pick->TEMHLP = true;
  o.pick->GERAL();
  const std::string& seen = o.rig.con->exhausted_message();
  EXPECT_NE(seen.find("Telefone: 019"), std::string::npos) << seen;
  EXPECT_NE(seen.find("3234-5678"), std::string::npos) << seen;
  EXPECT_NE(seen.find("Fax: 19"), std::string::npos) << seen;
  EXPECT_NE(seen.find("3234-5679"), std::string::npos) << seen;
  EXPECT_EQ(seen.find("0019"), std::string::npos) << seen;
}

TEST(PickListGrid, GridHeadingsAndFootings) {
  PickOffice o("{Tick}");  // runs out with the list open
  o.pick->QUALHLP = "M->CPF";
  o.pick->TEMHLP = true;
  o.pick->GERAL();
  const std::string& seen = o.rig.con->exhausted_message();
  EXPECT_NE(seen.find("Nome do Contribuinte"), std::string::npos) << seen;
  EXPECT_NE(seen.find("5 Declarações"), std::string::npos) << seen;
  EXPECT_NE(seen.find("═"), std::string::npos) << seen;
  EXPECT_NE(seen.find("│"), std::string::npos) << seen;
}

}  // namespace
}  // namespace tx::screen
