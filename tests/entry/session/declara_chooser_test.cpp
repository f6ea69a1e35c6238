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
#include "entry/session/corrected_tax.hpp"
#include "entry/session/declara.hpp"
#include "entry/forms/declara_references.hpp"
#include "entry/forms/form_checks.hpp"
#include "entry/forms/form_spouse.hpp"
#include "platform/console_headless.hpp"
#include "platform/keys.hpp"
#include "platform/paths.hpp"
#include "storage/dbf_table.hpp"
#include "declara_sitting.hpp"
#include "declaration_fixture.hpp"

namespace tx::entry {
namespace {

using testing::add_row;
using testing::folder_rows;
using testing::Office;
using testing::Terminal;
using testing::Sitting;

constexpr const char* kCpf = "52998224725";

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
      Sitting asked(one, std::string("{Alt-I}") + kCpf, 99, false);
      asked.run();
      EXPECT_NE(asked.last_screen().find("ficou aberta no terminal 02"), std::string::npos) << asked.last_screen();
    }
    Sitting s(one, std::string("{Alt-I}") + kCpf + "{Tick}" + c.answer + "{Tick}{Tick}{Tick}", 99, false);
    s.run();
    if (!c.opened) {
      EXPECT_FALSE(s.opened);
      EXPECT_EQ(folder_rows(office, 9, kCpf, {"NUSUAT"}), std::vector<std::string>{"02"});
    } else {
      // The keys ran out with the declaration open here: its bar and title show.
      EXPECT_NE(s.last_screen().find("CPF:529.982.247-25 - JOSE DA SILVA"), std::string::npos) << s.last_screen();
      EXPECT_EQ(folder_rows(office, 9, kCpf, {"NUSUAT"}), std::vector<std::string>{"01"});
    }
  }
}

TEST(DeclaraChooser, F4WithNothingToRecoverSaysSo) {
  Office office;
  Terminal one{office, "01"};
  Sitting s(one, "{Alt-I}{F4}{Tick}", 99, false);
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
    Sitting s(one, std::string("{Alt-I}") + c.keys, 99, false);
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
  Sitting s(one, "{Alt-I}{F8}{Enter}{Tick}{Tick}{Tick}", 99, false);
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
    Sitting s(one, std::string("{Alt-I}") + kCpf + "{Tick}{Tick}{Tick}{Esc}", 99, false);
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
  Sitting s(one, std::string("{Alt-I}") + kCpf + "{Tick}{Tick}{Tick}{Tick}{Esc}{Alt-T}{Tick}{Tick}", 99, false);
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
  reference_table(office, "TABMUNI",
                  {{"NOMEMUNI", 'C', 40}, {"NROMUNI", 'C', 4}, {"SIGLAUF", 'C', 2}, {"ABREV", 'C', 30},
                   {"BUSCA", 'C', 40}},
                  {{"EXTERIOR", "9707", "", ""},
                   {"MT - MATO GROSSO", "", "MT", ""},
                   {"VILA BELA DA SANTISSIMA TRINDADE", "9109", "MT", "VILA BELA DA STMA. TRINDADE"},
                   {"RJ - RIO DE JANEIRO", "", "RJ", ""},
                   {"CAMPOS", "5801", "RJ", ""},
                   {"SP - SAO PAULO", "", "SP", ""},
                   {"SANTOS", "7071", "SP", ""},
                   {"CAMPINAS", "6291", "SP", ""}});
  reference_table(office, "TABPAIS", {{"CODPAIS", 'C', 3}, {"NOMPAIS", 'C', 40}},
                  {{"105", "Brasil"}, {"249", "Estados Unidos"}, {"607", "Portugal"}});
  reference_table(office, "TABEMBA",
                  {{"CD_EX", 'C', 3}, {"NM_CIDADE", 'C', 40}, {"NM_PAIS", 'C', 40}, {"NM_REP", 'C', 60},
                   {"CODPAIS", 'C', 3}},
                  {{"010", "Lisboa", "Portugal", "Embaixada", "607"},
                   {"020", "Miami", "Estados Unidos", "Consulado-Geral", "249"},
                   {"030", "Porto", "Portugal", "Consulado-Geral", "607"}});
  struct Case {
    const char* table;
    const char* typed;
    const char* scope;
    const char* keys;
    std::optional<std::string> back;
    const char* municipio;  // the record's MUNICIPIO afterwards
    const char* codmuni;
  };
  const Case cases[] = {
      {"TABMUNI", "XYZ", "SP", "{Up}{Enter}", "CAMPINAS", "", "6291"},  // opened past the state's last
      {"TABMUNI", "SANT", "SP", "{Enter}", "SANTOS", "", "7071"},       // opened on the name typed
      {"TABMUNI", "SP", "SP", "{Down}{Enter}", "SP", "SANTOS", "7071"}, // the state stays
      {"TABMUNI", "", "RJ", "{Down}{Enter}", "CAMPOS", "", "5801"},     // one state's only
      {"TABMUNI", "", "MT", "{Enter}", "VILA BELA DA STMA. TRINDADE", "", "9109"},
      {"TABMUNI", "", "  ", "{Enter}", "EXTERIOR", "", "9707"},
      {"TABMUNI", "XYZ", "SP", "{Esc}", std::nullopt, "", ""},
      {"TABPAIS", "999", "", "{Down}{Enter}", "249", "", ""},
      {"TABEMBA", "", "607", "{Down}{Enter}", "030", "", ""},  // the country's embassies
      {"TABEMBA", "", "105", "{Down}{Enter}", "020", "", ""},  // none of it: every embassy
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
    EXPECT_EQ(f.choose(c.table, c.typed, c.scope), c.back) << c.table << " " << c.typed << " " << c.scope;
    EXPECT_EQ(s.decl.rec.trimmed("MUNICIPIO"), c.municipio) << c.typed;
    EXPECT_EQ(s.decl.rec.trimmed("CODMUNI"), c.codmuni) << c.typed;
    // The checks' lookups through the municipalities' index: by the start of
    // the name within the state, by the shorter form a register keeps; a
    // country by its code, and the embassy list of that country offered.
    CheckResult m = VEESTADO(*f.refs, "SP", "camp", false);
    ASSERT_TRUE(m.ok);
    EXPECT_EQ(m.sets.back(), (Assign{"CODMUNI", std::string("6291")}));
    EXPECT_FALSE(VEESTADO(*f.refs, "SP", "SANTOS DUMONT", false).ok);
    CheckResult other = VEESTADO(*f.refs, "RJ", "CAMPI", false);
    EXPECT_FALSE(other.ok);
    EXPECT_EQ(other.choose_scope, "RJ");
    EXPECT_FALSE(VEESTADO(*f.refs, "SP", "SP - SAO", false).ok);  // a state line is no municipality
    for (const char* typed : {"VILA BELA DA SANT", "VILA BELA DA STMA. TRINDADE"}) {
      CheckResult v = VEESTADO(*f.refs, "MT", typed, false);
      ASSERT_TRUE(v.ok) << typed;
      ASSERT_GE(v.sets.size(), 2u);
      EXPECT_EQ(v.sets[v.sets.size() - 2], (Assign{"MUNICIPIO", std::string("VILA BELA DA STMA. TRINDADE")})) << typed;
      EXPECT_EQ(v.sets.back(), (Assign{"CODMUNI", std::string("9109")})) << typed;
    }
    EXPECT_TRUE(f.refs->knows_state("MT"));
    EXPECT_TRUE(f.refs->knows_state(""));  // the places abroad
    EXPECT_FALSE(f.refs->knows_state("BA"));
    EXPECT_EQ(TRIM(VE_PAIS(*f.refs, "249", "").shown["pais"]), "Estados Unidos");
    EXPECT_EQ(VE_PAIS(*f.refs, "607", "999").choose_scope, "607");
    // The lookups leave the form's selected area as it was.
    EXPECT_FALSE(term.t.area(64).used());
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
      Sitting seen(one, keys, 99, false);
      seen.run();
      EXPECT_NE(seen.last_screen().find("aberta no terminal 02"), std::string::npos) << seen.last_screen();
      // Left open here: not recovered, the box again.
      keys += "{Tick}N{Tick}{Enter}";
    }
    Sitting s(one, keys + "{Tick}{Tick}{Tick}{Esc}{Alt-T}{Tick}{Tick}", 99, false);
    s.run();
    EXPECT_TRUE(s.opened) << s.last_screen();
    EXPECT_EQ(folder_rows(office, 9, kCpf, {"I13_1C", "I13_4C", "I9_4"}),
              std::vector<std::string>{held ? "1000.00|100.00|S" : "2500.00|300.00|S"})
        << held << "\n" << s.last_screen();
  }
}

// The SELIC register (program folder) with the rates of some months.
void selic_rates(Terminal& term, const std::vector<std::pair<std::string, std::string>>& rates) {
  storage::DbfTable a;
  ASSERT_TRUE(storage::DbfTable::create(platform::create_path(term.t.table_path(51) + ".DBF"),
                                        {{"ANOMES", 'C', 6}, {"TJM", 'N', 8, 4}}));
  ASSERT_TRUE(a.open(platform::create_path(term.t.table_path(51) + ".DBF"), storage::DbfTable::Mode::Exclusive));
  for (const auto& [month, rate] : rates) {
    ASSERT_TRUE(a.append_blank());
    ASSERT_TRUE(a.set_text("ANOMES", month));
    ASSERT_TRUE(a.set_number("TJM", Decimal::val(rate)));
    ASSERT_TRUE(a.commit());
  }
}

// Taxpayers with a tax to pay in quotas, a refund and nothing due.
void taxpayers_with_balances(Terminal& term) {
  struct Row {
    const char* cpf;
    const char* name;
    const char* due;
    const char* quotas;
  };
  for (const Row r : {Row{kCpf, "JOSE A PAGAR", "1000", "2"}, Row{"11144477735", "MARIA A RESTITUIR", "-300", "0"},
                      Row{"39053344705", "PEDRO SEM SALDO", "0", "0"}, Row{"04162779806", "ANA SEM QUOTAS", "100", "0"}}) {
    OpenDeclaration d;
    d.cpf = r.cpf;
    ASSERT_TRUE(term.store.INIC_VAR(d, Source::New, true));
    d.rec.set_text("NOMECONTR", r.name);
    ASSERT_TRUE(term.store.SALVATUDO(d, true));
  }
  ASSERT_TRUE(term.t.ABERTURA(9, true));
  storage::WorkArea& reg = term.t.area(9);
  for (const Row r : {Row{kCpf, "", "1000", "2"}, Row{"11144477735", "", "-300", "0"}, Row{"04162779806", "", "100", "0"}}) {
    reg.go_top();
    while (!reg.eof() && TRIM(std::string(reg.get_text("CPF"))) != r.cpf) reg.skip(1);
    ASSERT_FALSE(reg.eof()) << r.cpf;
    ASSERT_TRUE(reg.replace_number("IMPPGRE", Decimal::val(r.due)));
    ASSERT_TRUE(reg.replace_number("QTD_QUOTA", Decimal::val(r.quotas)));
    ASSERT_TRUE(reg.commit());
  }
  reg.close();
}

// The interest runs from the month after the due month (April 2014) up to
// the month before today's; the table must hold the month before today's.
TEST(CorrectedTax, InterestMonthsAndTheTablesLastMonth) {
  const std::vector<tax::TaxaSelic> selic = {{2014, 4, Decimal::val("0.80")}, {2014, 5, Decimal::val("0.86")},
                                             {2014, 6, Decimal::val("0.82")}, {2014, 7, Decimal::val("0.95")}};
  struct Case {
    Date today;
    const char* percent;
    bool up_to_date;
  };
  for (const Case c : {Case{Date::ymd(2014, 5, 20), "1", true}, Case{Date::ymd(2014, 6, 2), "1.86", true},
                       Case{Date::ymd(2014, 8, 15), "3.63", true}, Case{Date::ymd(2014, 9, 1), "3.63", false}}) {
    EXPECT_EQ(correction_percent(c.today, selic), Decimal::val(c.percent)) << c.today.year() << c.today.month();
    EXPECT_EQ(selic_up_to_date(c.today, selic), c.up_to_date) << c.today.month();
  }
  EXPECT_FALSE(selic_up_to_date(Date::ymd(2014, 8, 15), {}));
}

// F5 in the chooser: refused before May 2014 and with an outdated SELIC
// table; otherwise the list of the corrected values.
TEST(CorrectedTax, F5ListsTheCorrectedValuesOfTheFolder) {
  struct Case {
    Date today;
    const char* shown;
  };
  for (const Case c : {Case{Date::ymd(2014, 3, 10), "Fun\xC3\xA7\xC3\xA3o s\xC3\xB3 utilizavel ap\xC3\xB3s m\xC3\xAAs de Maio de 2014"},
                       Case{Date::ymd(2014, 9, 1), "A tabela da Selic n\xC3\xA3o est\xC3\xA1 atualizada."},
                       Case{Date::ymd(2014, 8, 15), "Imposto Corrigido"}}) {
    Office office;
    Terminal one{office, "01"};
    taxpayers_with_balances(one);
    selic_rates(one, {{"201404", "0.80"}, {"201405", "0.86"}, {"201406", "0.82"}, {"201407", "0.95"}});
    one.clock.fix_date(c.today);
    Sitting s(one, "{Alt-I}{F5}", 99, false);
    s.run();
    EXPECT_NE(s.last_screen().find(c.shown), std::string::npos) << c.shown << "\n" << s.last_screen();
  }
  // The table as the list shows it.
  Office office;
  Terminal one{office, "01"};
  taxpayers_with_balances(one);
  selic_rates(one, {{"201405", "0.86"}, {"201406", "0.82"}, {"201407", "0.95"}});
  one.clock.fix_date(Date::ymd(2014, 8, 15));
  Sitting s(one, "{Alt-I}{F5}{Esc}{Tick}", 99, false);
  s.run();
  storage::DbfTable t;
  ASSERT_TRUE(t.open(platform::create_path(one.t.table_path(44) + ".DBF"), storage::DbfTable::Mode::Shared));
  std::vector<std::string> rows;
  for (std::uint32_t n = 1; n <= t.record_count(); ++n) {
    ASSERT_TRUE(t.go(n));
    if (t.deleted()) continue;
    std::string line = TRIM(std::string(t.get_text("CPF")));
    for (const char* f : {"IMPOSTO", "RESTITU", "CORRIGI"}) line += "|" + t.get_number(f).str(2);
    rows.push_back(line);
  }
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<std::string>{"04162779806|100.00|0.00|103.63", "11144477735|0.00|300.00|310.89",
                                            "52998224725|500.00|0.00|518.15"}));
}

// Another terminal computing the same list holds IMPCORRIG: refused.
TEST(CorrectedTax, F5RefusedWhileAnotherTerminalHoldsTheList) {
  Office office;
  Terminal one{office, "01"}, two{office, "02"};
  taxpayers_with_balances(one);
  selic_rates(one, {{"201405", "0.86"}, {"201406", "0.82"}, {"201407", "0.95"}});
  one.clock.fix_date(Date::ymd(2014, 8, 15));
  ASSERT_TRUE(two.t.ABERTURA(44, true));
  Sitting s(one, "{Alt-I}{F5}", 99, false);
  s.run();
  EXPECT_NE(s.last_screen().find("Op\xC3\xA7\xC3\xA3o sendo usada em outro terminal"), std::string::npos)
      << s.last_screen();
  EXPECT_TRUE(two.t.area(44).used());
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
  EXPECT_EQ(d.rec.trimmed("ATV_OUTRA"), "S");  // Brazil, not shown, has rows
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
  // Loaded again: the place not shown (abroad) has rows.
  OpenDeclaration again;
  again.cpf = kCpf;
  ASSERT_TRUE(term.store.INIC_VAR(again, Source::Existing, true));
  EXPECT_EQ(again.rec.trimmed("ATV_OUTRA"), "S");
  term.store.discard(again);
}

}  // namespace
}  // namespace tx::entry
