// The delivered lists as the program folder holds them after the first
// start: how many rows each has, and the codes the declaration's rules and
// exports name, with the meaning those rules give them.
#include <fstream>
#include <map>
#include <set>

#include "base/xbase.hpp"
#include "reference_rows.hpp"
#include "shell/reference_data.hpp"
#include "startup_fixture.hpp"
#include "storage/catalogue.hpp"
#include "storage/expr.hpp"

namespace tx::shell::testing {
namespace {

ReferenceTable data_file(const std::string& name) {
  std::ifstream in(reference_folder() + "/" + name + ".csv");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ReferenceTable t;
  std::string error;
  EXPECT_TRUE(read_reference_file(text, t, &error)) << name << ": " << error;
  return t;
}

class ReferenceListsTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    ASSERT_EQ(install_reference_tables(folder + "\\", reference_folder()), kReferenceTables);
  }
};

TEST_F(ReferenceListsTest, EachListHasItsRowsAndTheCodesTheRulesName) {
  struct Named {
    const char* code;
    const char* name;  // the text the row must hold ("" = only there)
  };
  struct Case {
    int table;
    const char* code_field;
    const char* name_field;
    std::size_t count;
    std::vector<Named> named;
  } cases[] = {
      {64, "NROMUNI", "NOMEMUNI", 5570 + 27 + 1,
       {{"7107", "SÃO PAULO"}, {"6001", "RIO DE JANEIRO"}, {"9707", "EXTERIOR"}, {"0734", "SEM-PEIXE"}}},
      {55, "NUMBAN", "NOMEBAN", 118, {{"001", "Banco do Brasil S.A."}, {"104", ""}, {"237", ""}, {"341", ""}}},
      {60, "CODPAIS", "NOMPAIS", 253, {{"105", "Brasil"}, {"249", "Estados Unidos"}, {"607", "Portugal"}}},
      {47, "CODDEP", "DESCRICAO", 10,
       {{"11", "Cônjuge"}, {"21", ""}, {"22", ""}, {"23", ""}, {"24", ""}, {"25", ""}, {"31", ""}, {"41", ""}}},
      {59, "CODAT", "DESCRAT", 22,
       {{"81", "Espólio"}, {"61", "Aposentado, militar da reserva/reformado, pensionista"},
        {"62", "Aposentado, reformado ou pensionista c/ moléstia grave"}}},
      {58, "CDPRO", "OCUPACAO", 134, {{"000", ""}}},
      // Payments: education, the medical codes of the abroad rule, alimony,
      // pensions, the donation pools, the domestic employee, the balance-only
      // codes and the program's own 39, 49, 90-98.
      {49, "CODDES", "DESCDOA", 54,
       {{"1", "Instrução no Brasil"}, {"2", "Instrução no exterior"}, {"12", "Psicólogos no Brasil"},
        {"14", "Terapeutas ocupacionais no Brasil"}, {"15", ""}, {"16", ""}, {"17", ""}, {"18", ""},
        {"19", ""}, {"20", ""}, {"22", ""}, {"26", "Planos de saúde no Brasil"}, {"30", ""}, {"31", ""},
        {"33", ""}, {"34", ""}, {"36", "Previdência complementar"}, {"37", ""}, {"38", ""}, {"39", ""},
        {"40", ""}, {"41", ""}, {"42", ""}, {"43", ""}, {"44", ""}, {"45", ""}, {"46", ""}, {"49", ""},
        {"50", ""}, {"60", ""}, {"61", ""}, {"62", ""}, {"66", ""}, {"70", "Aluguéis de imóveis"},
        {"71", "Administrador de imóveis"}, {"72", "Corretor de imóveis"}, {"76", "Arrendamento rural"},
        {"80", ""}, {"81", ""}, {"90", ""}, {"91", ""}, {"94", ""}, {"97", ""}, {"98", ""}, {"99", "Outros"}}},
      {46, "CODBEM", "DESCBENS", 50, {{"1", "Prédio residencial"}, {"11", "Apartamento"}, {"19", ""}, {"99", ""}}},
      {48, "CODDIV", "DESCDIV", 6, {{"16", "Outras dívidas e ônus reais"}}},
      {65, "NOMELOGRA", "NOMELOGRA", 178, {{"Rua", "Rua"}, {"Avenida", "Avenida"}, {"Estrada Municipal", ""}}},
      {51, "ANOMES", "ANOMES", 24, {{"201301", ""}, {"201306", ""}, {"201412", ""}}},
      // Ours: the statuses the program gives by itself, rural asset codes,
      // embassies, the children's funds of every state.
      {66, "COD", "DESCRICAO", 9, {{"1", ""}, {"2", ""}, {"4", ""}, {"7", "Transmitida"}, {"9", ""}}},
      {69, "CODBEM", "DESCBENS", 11, {{"1", "Terra nua"}, {"99", ""}}},
      {61, "CD_EX", "NM_PAIS", 99, {{"001", "Alemanha"}}},
      {75, "UF", "CIDADE", 53, {{"SP", "SÃO PAULO"}, {"DF", "BRASÍLIA"}}},
  };
  with_tables("00", [&](storage::Tables& t) {
    for (const Case& c : cases) {
      auto all = table_rows(t, c.table, c.code_field, c.name_field);
      EXPECT_EQ(all.size(), c.count) << "table " << c.table;
      for (const Named& n : c.named) {
        auto range = all.equal_range(from_utf8(n.code));
        ASSERT_NE(range.first, range.second) << "table " << c.table << " code " << n.code;
        if (*n.name) {
          bool any = false;
          for (auto it = range.first; it != range.second; ++it) any |= it->second == from_utf8(n.name);
          EXPECT_TRUE(any) << "table " << c.table << " code " << n.code << ": " << to_utf8(range.first->second);
        }
      }
    }
  });
}

TEST_F(ReferenceListsTest, TheStatesAreTwentySevenAndEveryMunicipalityHasItsState) {
  with_tables("00", [&](storage::Tables& t) {
    ASSERT_TRUE(t.ABERTURA(64));
    auto& wa = t.area(64);
    ASSERT_TRUE(wa.set_filter("SUBSTR(NOMEMUNI,3,2) == \" -\""));
    std::set<std::string> states;
    for (wa.go_top(); !wa.eof(); wa.skip()) {
      states.insert(wa.trimmed("SIGLAUF"));
      EXPECT_EQ(wa.trimmed("NOMEMUNI").substr(0, 2), wa.trimmed("SIGLAUF"));
      EXPECT_TRUE(wa.trimmed("NROMUNI").empty());
    }
    EXPECT_EQ(states.size(), 27u);
    wa.clear_filter();
    std::map<std::string, int> per_state;
    std::set<std::string> codes;
    for (wa.go_top(); !wa.eof(); wa.skip()) {
      const std::string name = wa.trimmed("NOMEMUNI");
      if (name.size() > 3 && name.substr(2, 2) == " -") continue;
      ++per_state[wa.trimmed("SIGLAUF")];
      EXPECT_EQ(wa.trimmed("NROMUNI").size(), 4u) << name;
      EXPECT_TRUE(codes.insert(wa.trimmed("NROMUNI")).second) << "code twice: " << wa.trimmed("NROMUNI");
    }
    EXPECT_EQ(per_state[""], 1);  // EXTERIOR
    EXPECT_EQ(per_state["SP"], 645);
    EXPECT_EQ(per_state["MG"], 853);
    EXPECT_EQ(per_state["DF"], 1);
  });
}

// A register field keeps at most 30 characters of a municipality and 11 of
// a street type: a longer official name comes with the shorter form the
// register keeps, which is still the place's and tells it apart.
TEST(ReferenceLists, NamesWiderThanTheRegisterComeWithTheirStoredForm) {
  struct Case {
    const char* table;
    std::size_t width;
    std::size_t wider;  // how many official names are wider
  } cases[] = {{"TABMUNI", 30, 2}, {"TABLOGR", 11, 45}};
  for (const Case& c : cases) {
    ReferenceTable t = data_file(c.table);
    const std::size_t name = 0, abrev = t.fields.size() - (std::string(c.table) == "TABMUNI" ? 2 : 1);
    ASSERT_EQ(t.fields[abrev].name, "ABREV");
    std::size_t wider = 0;
    std::set<std::string> stored;
    for (const auto& r : t.records) {
      const std::string& s = r[abrev].empty() ? r[name] : r[abrev];
      EXPECT_LE(s.size(), c.width) << c.table << ": " << to_utf8(r[name]);
      if (r[name].size() > c.width) ++wider;
      else EXPECT_TRUE(r[abrev].empty()) << to_utf8(r[name]);
      if (std::string(c.table) == "TABLOGR") EXPECT_TRUE(stored.insert(UPPER(s)).second) << to_utf8(s);
    }
    EXPECT_EQ(wider, c.wider) << c.table;
  }
  ReferenceTable towns = data_file("TABMUNI");
  for (const auto& r : towns.records)
    if (r[0] == from_utf8("VILA BELA DA SANTÍSSIMA TRINDADE")) EXPECT_EQ(r[4], from_utf8("VILA BELA DA STMA. TRINDADE"));
}

// Every value fits its field as the data file declares it (nothing is cut
// when the table is made), and every index key of a delivered table reads
// fields the data file has.
TEST(ReferenceLists, ValuesFitTheirFieldsAndTheIndexKeysCompile) {
  for (const auto& name : kReferenceTables) {
    ReferenceTable t = data_file(name);
    for (const auto& r : t.records)
      for (std::size_t i = 0; i < t.fields.size(); ++i)
        if (t.fields[i].type == 'C')
          EXPECT_LE(r[i].size(), static_cast<std::size_t>(t.fields[i].len)) << name << " " << t.fields[i].name;
    for (int n : storage::catalogue_numbers()) {
      const storage::CatalogueEntry* e = storage::catalogue_entry(n);
      if (!e || UPPER(e->name) != name) continue;
      for (const auto& ix : e->indexes) {
        std::string error;
        EXPECT_TRUE(storage::Expr::try_compile(ix.key, t.fields, &error)) << name << " " << ix.key << ": " << error;
      }
    }
  }
  // The embassy code fits the register's CODEMB (3), the country of each
  // embassy is a country of the list.
  ReferenceTable emb = data_file("TABEMBA"), countries = data_file("TABPAIS");
  std::set<std::string> codes;
  for (const auto& r : countries.records) codes.insert(r[0]);
  EXPECT_EQ(emb.fields[0].len, 3);
  for (const auto& r : emb.records) EXPECT_TRUE(codes.count(r.back())) << to_utf8(r[1]);
}

}  // namespace
}  // namespace tx::shell::testing
