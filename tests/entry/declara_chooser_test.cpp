// The taxpayer chooser's other paths (another terminal's marker, F4 with
// nothing to recover) and the rural tables following the place of the
// activity through the store, checked in the data folder's tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/codepage.hpp"
#include "entry/declara.hpp"
#include "entry/declara_references.hpp"
#include "entry/form_checks.hpp"
#include "entry/form_spouse.hpp"
#include "platform/console_headless.hpp"
#include "platform/keys.hpp"
#include "declaration_fixture.hpp"

namespace tx::entry {
namespace {

using testing::add_row;
using testing::folder_rows;
using testing::Office;
using testing::Terminal;

constexpr const char* kCpf = "52998224725";

struct Sitting {
  std::unique_ptr<platform::HeadlessConsole> con;
  screen::Screen screen;
  DeclaraContext ctx;
  bool opened = false;

  Sitting(Terminal& t, const std::string& script)
      : con(platform::make_headless_console(script)), screen(*con), ctx(screen, t.t, t.clock) {
    EXPECT_EQ(con->script_error(), "");
    ctx.NUSU = t.t.places.NUSU;
    ctx.TEMP_SAL = 99;
    ctx.NOMEAG = "OPERADOR";
    ctx.wait_seconds = 5;
  }
  void run() {
    screen.set_key(key::Alt('I'), [this] { opened = DECLARA(ctx); });
    while (screen.wait_key() != screen::kQuitKey) {
    }
  }
  const std::string& last_screen() const { return con->exhausted_message(); }
};

// A taxpayer registered by terminal 01 and left open on terminal 02.
TEST(DeclaraChooser, OtherTerminalsMarkerAsksBeforeOpening) {
  struct Case {
    const char* answer;
    bool opened;
  };
  for (const Case c : {Case{"N", false}, Case{"S", true}}) {
    Office office;
    Terminal one{office, "01"}, two{office, "02"};
    {
      OpenDeclaration d;
      d.cpf = kCpf;
      ASSERT_TRUE(one.store.INIC_VAR(d, Source::New, true));
      d.rec.set_text("NOMECONTR", "JOSE DA SILVA");
      ASSERT_TRUE(one.store.SALVATUDO(d, true));
      OpenDeclaration other;
      other.cpf = kCpf;
      ASSERT_TRUE(two.store.INIC_VAR(other, Source::Existing, true));
      two.store.close_working();
    }
    ASSERT_EQ(folder_rows(office, 9, kCpf, {"NUSUAT"}), std::vector<std::string>{"02"});
    {
      Sitting asked(one, std::string("{Alt-I}") + kCpf);
      asked.run();
      EXPECT_NE(asked.last_screen().find("ficou aberta no terminal 02"), std::string::npos) << asked.last_screen();
    }
    Sitting s(one, std::string("{Alt-I}") + kCpf + "{Tick}" + c.answer + "{Tick}{Tick}{Tick}");
    s.run();
    if (!c.opened) {
      EXPECT_FALSE(s.opened);
      EXPECT_EQ(folder_rows(office, 9, kCpf, {"NUSUAT"}), std::vector<std::string>{"02"});
    } else {
      // The keys ran out with the declaration open here: the menu bar shows.
      EXPECT_NE(s.last_screen().find("rendimento do Titular"), std::string::npos) << s.last_screen();
      EXPECT_EQ(folder_rows(office, 9, kCpf, {"NUSUAT"}), std::vector<std::string>{"01"});
    }
  }
}

TEST(DeclaraChooser, F4WithNothingToRecoverSaysSo) {
  Office office;
  Terminal one{office, "01"};
  Sitting s(one, "{Alt-I}{F4}{Tick}");
  s.run();
  EXPECT_FALSE(s.opened);
  EXPECT_NE(s.last_screen().find("Imposs\xC3\xADvel recuperar o \xC3\xBAltimo CPF."), std::string::npos)
      << s.last_screen();
}

// Two taxpayers, one with rural activity: F8 lists only him, F8 again
// lists both, and the filter holds for the other lists while it is on.
TEST(DeclaraChooser, F8SwitchesTheRuralFilterOfTheLists) {
  Office office;
  Terminal one{office, "01"};
  for (const auto& [cpf, name, rural] : {std::tuple{kCpf, "JOSE DO SITIO", "S"}, std::tuple{"11144477735", "MARIA DA CIDADE", "N"}}) {
    OpenDeclaration d;
    d.cpf = cpf;
    ASSERT_TRUE(one.store.INIC_VAR(d, Source::New, true));
    d.rec.set_text("NOMECONTR", name);
    d.rec.set_text("TEMRURAL", rural);
    ASSERT_TRUE(one.store.SALVATUDO(d, true));
  }
  struct Case {
    const char* keys;
    bool rural, other;
  };
  // An Esc is followed by a tick, or the next key would read as Alt+key.
  for (const Case c : {Case{"{F8}", true, false}, Case{"{F8}{Esc}{Tick}{F8}", true, true},
                       Case{"{F8}{Esc}{Tick}{F1}", true, false}, Case{"{F8}{Esc}{Tick}{F8}{Esc}{Tick}{F3}", true, true},
                       Case{"{F2}", true, true}}) {
    Sitting s(one, std::string("{Alt-I}") + c.keys);
    s.run();
    EXPECT_FALSE(s.opened);
    const std::string& shown = s.last_screen();
    EXPECT_EQ(shown.find("JOSE DO SITIO") != std::string::npos, c.rural) << c.keys << "\n" << shown;
    EXPECT_EQ(shown.find("MARIA DA CIDADE") != std::string::npos, c.other) << c.keys << "\n" << shown;
  }
}

// Picking from the filtered list opens the rural taxpayer.
TEST(DeclaraChooser, F8PicksTheRuralTaxpayer) {
  Office office;
  Terminal one{office, "01"};
  for (const auto& [cpf, rural] : {std::pair{"11144477735", "N"}, std::pair{kCpf, "S"}}) {
    OpenDeclaration d;
    d.cpf = cpf;
    ASSERT_TRUE(one.store.INIC_VAR(d, Source::New, true));
    d.rec.set_text("NOMECONTR", "CONTRIBUINTE");
    d.rec.set_text("TEMRURAL", rural);
    ASSERT_TRUE(one.store.SALVATUDO(d, true));
  }
  Sitting s(one, "{Alt-I}{F8}{Enter}{Tick}{Tick}{Tick}");
  s.run();
  EXPECT_EQ(folder_rows(office, 9, kCpf, {"NUSUAT"}), std::vector<std::string>{"01"}) << s.last_screen();
  EXPECT_EQ(folder_rows(office, 9, "11144477735", {"NUSUAT"}), std::vector<std::string>{""});
}

// With the declaration in a window its caption shows at the menu bar.
TEST(DeclaraChooser, WindowTitleIsVisibleAtTheMenuBar) {
  for (const char* mode : {"J", "N"}) {
    Office office;
    Terminal one{office, "01"};
    {
      OpenDeclaration d;
      d.cpf = kCpf;
      ASSERT_TRUE(one.store.INIC_VAR(d, Source::New, true));
      d.rec.set_text("NOMECONTR", "JOSE DA SILVA");
      ASSERT_TRUE(one.store.SALVATUDO(d, true));
    }
    Sitting s(one, std::string("{Alt-I}") + kCpf + "{Tick}{Tick}{Tick}{Esc}");
    s.ctx.OPCIRPF = mode;
    s.run();
    const bool shown = s.last_screen().find("CPF:529.982.247-25 - JOSE DA SILVA") != std::string::npos;
    EXPECT_EQ(shown, std::string(mode) == "J") << mode << "\n" << s.last_screen();
  }
}

// Leaving without saving puts the register's order mark back to 0 too.
TEST(DeclarationStoreDiscard, IgnoreClearsTheOrderMark) {
  Office office;
  Terminal term{office, "01"};
  OpenDeclaration d;
  d.cpf = kCpf;
  ASSERT_TRUE(term.store.INIC_VAR(d, Source::New, true));
  d.rec.set_number("ORDEM", Decimal(7));
  ASSERT_TRUE(term.store.SALVATUDO(d, false));
  ASSERT_EQ(folder_rows(office, 9, kCpf, {"ORDEM", "NUSUAT"}), std::vector<std::string>{"7|01"});
  ASSERT_TRUE(term.store.discard(d));
  EXPECT_EQ(folder_rows(office, 9, kCpf, {"ORDEM", "NUSUAT"}), std::vector<std::string>{"0|"});
}

// A taxpayer missing from the current folder is looked for in the other
// folders; found there, that folder becomes the current one and the
// declaration is opened and saved there.
TEST(DeclaraChooser, NotFoundHereIsOpenedFromTheOtherFolder) {
  Office here, there;
  Terminal one{here, "01"};
  {
    Terminal reg{there, "02"};
    OpenDeclaration d;
    d.cpf = kCpf;
    ASSERT_TRUE(reg.store.INIC_VAR(d, Source::New, true));
    d.rec.set_text("NOMECONTR", "MARIA DA OUTRA PASTA");
    ASSERT_TRUE(reg.store.SALVATUDO(d, true));
  }
  Sitting s(one, std::string("{Alt-I}") + kCpf + "{Tick}{Tick}{Tick}{Tick}{Esc}{Alt-T}{Tick}{Tick}");
  std::vector<std::string> searched;
  s.ctx.other_folders = [&](const std::string& cpf) {
    searched.push_back(cpf);
    one.t.places.LOCARQ = there.data();
    return true;
  };
  s.run();
  EXPECT_TRUE(s.opened);
  EXPECT_EQ(searched, std::vector<std::string>{kCpf});
  EXPECT_TRUE(folder_rows(here, 9, kCpf, {"NOMECONTR"}).empty());
  EXPECT_EQ(folder_rows(there, 9, kCpf, {"NOMECONTR", "NUSUAT"}), std::vector<std::string>{"MARIA DA OUTRA PASTA|"});
}

// A reference table of the program folder with the given rows.
void reference_table(const Office& o, const std::string& name, const std::vector<storage::FieldDef>& fields,
                     const std::vector<std::vector<std::string>>& rows) {
  const std::string path = (o.root / "PROG" / (name + ".DBF")).string();
  ASSERT_TRUE(storage::DbfTable::create(path, fields));
  storage::DbfTable t;
  ASSERT_TRUE(t.open(path, storage::DbfTable::Mode::Exclusive));
  for (const auto& row : rows) {
    ASSERT_TRUE(t.append_blank());
    for (std::size_t i = 0; i < row.size(); ++i) ASSERT_TRUE(t.set_text(fields[i].name, row[i]));
    ASSERT_TRUE(t.commit());
  }
  t.close();
}

// The identification form's lookups over the program folder's tables: the
// checks find by code and name, and a value not found opens the table's
// list, the row picked going into the field and its companions.
TEST(DeclaraForms, LookupsAndListsOverTheReferenceTables) {
  Office office;
  Terminal term{office, "01"};
  reference_table(office, "TABMUNI", {{"NOMEMUNI", 'C', 40}, {"NROMUNI", 'C', 4}},
                  {{"RJ - RIO DE JANEIRO", ""}, {"CAMPOS", "5801"}, {"SP - SAO PAULO", ""}, {"CAMPINAS", "6291"},
                   {"SANTOS", "7071"}});
  reference_table(office, "TABPAIS", {{"CODPAIS", 'C', 3}, {"NOMPAIS", 'C', 40}},
                  {{"105", "Brasil"}, {"249", "Estados Unidos"}});
  struct Case {
    const char* table;
    const char* typed;
    const char* keys;
    std::optional<std::string> back;
    const char* municipio;  // the record's MUNICIPIO afterwards
    const char* codmuni;
  };
  const Case cases[] = {
      {"TABMUNI", "XYZ", "{Down*3}{Enter}", "CAMPINAS", "", "6291"},
      {"TABMUNI", "SP", "{Down*4}{Enter}", "SP", "SANTOS", "7071"},  // the state stays
      {"TABMUNI", "XYZ", "{Esc}", std::nullopt, "", ""},
      {"TABPAIS", "999", "{Down}{Enter}", "249", "", ""},
  };
  for (const Case& c : cases) {
    auto con = platform::make_headless_console(c.keys);
    screen::Screen sc(*con);
    DeclaraContext ctx(sc, term.t, term.clock);
    ctx.NUSU = "01";
    DeclarationStore store(term.t, term.clock);
    DeclaraSession s(ctx, store);
    s.decl.cpf = kCpf;
    ASSERT_TRUE(store.INIC_VAR(s.decl, Source::New, false));
    FormContext f(sc);
    install_form_hooks(s, f);
    ASSERT_NE(f.refs, nullptr);
    ASSERT_TRUE(f.choose);
    EXPECT_EQ(f.choose(c.table, c.typed), c.back) << c.table << " " << c.typed;
    EXPECT_EQ(s.decl.rec.trimmed("MUNICIPIO"), c.municipio) << c.typed;
    EXPECT_EQ(s.decl.rec.trimmed("CODMUNI"), c.codmuni) << c.typed;
    // The checks' lookups: a municipality of the state by the start of its
    // name, not one of another state; a country by its code.
    CheckResult m = VEESTADO(*f.refs, "SP", "CAMP", false);
    ASSERT_TRUE(m.ok);
    EXPECT_EQ(m.sets.back(), (Assign{"CODMUNI", std::string("6291")}));
    EXPECT_FALSE(VEESTADO(*f.refs, "SP", "SANTOS DUMONT", false).ok);
    EXPECT_FALSE(VEESTADO(*f.refs, "RJ", "CAMPI", false).ok);
    EXPECT_EQ(TRIM(VE_PAIS(*f.refs, "249", "").shown["pais"]), "Estados Unidos");
    store.discard(s.decl);
  }
}

// The spouse is fetched from another folder of the terminal's folder list.
TEST(DeclaraForms, SpouseFetchedFromAFolderOfTheFolderList) {
  constexpr const char* kSpouse = "11144477735";
  Office office, other;
  Terminal term{office, "01"};
  {
    Terminal reg{other, "02"};
    OpenDeclaration d;
    d.cpf = kSpouse;
    ASSERT_TRUE(reg.store.INIC_VAR(d, Source::New, true));
    d.rec.set_text("NOMECONTR", "ESPOSA");
    d.rec.set_text("USAPADRAO", "N");
    d.rec.set_number("I13_20", Decimal(1000));
    ASSERT_TRUE(reg.store.SALVATUDO(d, true));
  }
  for (bool listed : {false, true}) {
    if (listed) {
      ASSERT_TRUE(term.t.ABERTURA(50, true));
      storage::WorkArea& list = term.t.area(50);
      ASSERT_TRUE(list.append_blank());
      ASSERT_TRUE(list.replace_text("DIRETOR", other.data().substr(0, other.data().size() - 1)));
      ASSERT_TRUE(list.commit());
      list.close();
    }
    auto con = platform::make_headless_console("");
    screen::Screen sc(*con);
    DeclaraContext ctx(sc, term.t, term.clock);
    ctx.NUSU = "01";
    DeclarationStore store(term.t, term.clock);
    DeclaraSession s(ctx, store);
    s.decl.cpf = kCpf;
    ASSERT_TRUE(store.INIC_VAR(s.decl, Source::New, false));
    FormContext f(sc);
    f.folder = term.t.places.LOCARQ;
    f.terminal = "01";
    install_form_hooks(s, f);
    ASSERT_NE(f.spouses, nullptr);
    DeclarationRecord& rec = s.decl.rec;
    rec.set_text("CPFCONJU", kSpouse);
    rec.set_text("I9_4", "S");
    rec.set_text("I9_5", "N");
    const DeclarationRecord entry = rec;
    FormInput in{f, rec, entry, nullptr, std::nullopt};
    CheckResult r = BUSCA_CONJU(in);
    EXPECT_EQ(r.ok, listed);
    EXPECT_EQ(rec.number("I13_1C"), listed ? Decimal(1000) : Decimal()) << listed;
    store.discard(s.decl);
  }
}

// The spouse's totals changed in the register after this declaration was
// last saved: opening it again brings the new values, unless the spouse's
// declaration is open on another terminal (a box, the saved values stay).
TEST(DeclaraChooser, OpeningFetchesTheSpousesValuesAgain) {
  constexpr const char* kSpouse = "11144477735";
  for (bool held : {false, true}) {
    Office office;
    Terminal one{office, "01"}, two{office, "02"};
    auto save_spouse = [&](int income, int tax_paid) {
      OpenDeclaration d;
      d.cpf = kSpouse;
      ASSERT_TRUE(one.store.INIC_VAR(d, Source::New, true));
      d.rec.set_text("NOMECONTR", "ESPOSA");
      d.rec.set_text("USAPADRAO", "N");
      d.rec.set_number("I13_20", Decimal(income));
      d.rec.set_number("I13_35", Decimal(tax_paid));
      ASSERT_TRUE(one.store.SALVATUDO(d, true));
    };
    save_spouse(1000, 100);
    {
      OpenDeclaration d;
      d.cpf = kCpf;
      ASSERT_TRUE(one.store.INIC_VAR(d, Source::New, true));
      d.rec.set_text("NOMECONTR", "JOSE DA SILVA");
      d.rec.set_text("CPFCONJU", kSpouse);
      d.rec.set_text("I9_4", "S");
      d.rec.set_number("I13_1C", Decimal(1000));
      d.rec.set_number("I13_4C", Decimal(100));
      ASSERT_TRUE(one.store.SALVATUDO(d, true));
    }
    save_spouse(2500, 300);
    if (held) {
      OpenDeclaration other;
      other.cpf = kSpouse;
      ASSERT_TRUE(two.store.INIC_VAR(other, Source::Existing, true));
      two.store.close_working();
    }
    std::string keys = std::string("{Alt-I}") + kCpf;
    if (held) {
      Sitting seen(one, keys);
      seen.run();
      EXPECT_NE(seen.last_screen().find("aberta no terminal 02"), std::string::npos) << seen.last_screen();
      // Left open here: not recovered, the box again.
      keys += "{Tick}N{Tick}{Enter}";
    }
    Sitting s(one, keys + "{Tick}{Tick}{Tick}{Esc}{Alt-T}{Tick}{Tick}");
    s.run();
    EXPECT_TRUE(s.opened) << s.last_screen();
    EXPECT_EQ(folder_rows(office, 9, kCpf, {"I13_1C", "I13_4C", "I9_4"}),
              std::vector<std::string>{held ? "1000.00|100.00|S" : "2500.00|300.00|S"})
        << held << "\n" << s.last_screen();
  }
}

// ATV_BRASIL S -> N -> S: each place keeps its own rural rows.
TEST(DeclarationStoreRural, SwitchingThePlaceKeepsEachPlacesRows) {
  Office office;
  Terminal term{office, "01"};
  OpenDeclaration d;
  d.cpf = kCpf;
  ASSERT_TRUE(term.store.INIC_VAR(d, Source::New, true));
  d.rec.set_text("TEMRURAL", "S");
  d.rec.set_text("ATV_BRASIL", "S");
  add_row(term.t, 16, {{"I2R_01", "FAZENDA NO BRASIL"}});
  ASSERT_TRUE(term.store.SALVATUDO(d, false));

  d.rec.set_text("ATV_BRASIL", "N");
  ASSERT_TRUE(term.store.switch_rural(d, "S", "N"));
  EXPECT_EQ(testing::live_rows(term.t.area(36)), 0u);
  add_row(term.t, 16, {{"I2R_01", "FAZENDA NO EXTERIOR"}});

  d.rec.set_text("ATV_BRASIL", "S");
  ASSERT_TRUE(term.store.switch_rural(d, "N", "S"));
  storage::WorkArea& copy = term.t.area(36);
  ASSERT_EQ(testing::live_rows(copy), 1u);
  EXPECT_EQ(TRIM(std::string(copy.get_text("I2R_01"))), "FAZENDA NO BRASIL");
  add_row(term.t, 16, {{"I2R_01", "SITIO NO BRASIL"}});
  ASSERT_TRUE(term.store.SALVATUDO(d, true));

  auto rows = folder_rows(office, 16, kCpf, {"ATV_BRASIL", "I2R_01"});
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<std::string>{"N|FAZENDA NO EXTERIOR", "S|FAZENDA NO BRASIL", "S|SITIO NO BRASIL"}));
}

}  // namespace
}  // namespace tx::entry
