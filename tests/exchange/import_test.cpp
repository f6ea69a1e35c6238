// The import of the official program's declaration files: the reader's
// refusals, the letter table, a rich declaration of 2014 and last year's
// declaration written into a real data folder through the declaration
// store and compared table by table, and every refusal leaving the folder
// as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "base/codepage.hpp"
#include "export_fixture.hpp"
#include "exchange/import_file.hpp"
#include "exchange/import_mapping.hpp"
#include "exchange/import_write.hpp"
#include "import_files.hpp"

namespace tx::exchange {
namespace {

using namespace testing;
using entry::testing::folder_rows;

// The modulus-11 check digit: weights from the number of digits plus one down to 2.
std::string mod11(std::string_view digits) {
  int sum = 0, w = static_cast<int>(digits.size()) + 1;
  for (char c : digits) sum += (c - '0') * w--;
  int d = 11 - sum % 11;
  return std::to_string(d > 9 ? 0 : d);
}

ImportChecks checks() {
  ImportChecks c;
  c.cpf_ok = cpf_ok;
  c.receipt_digits = [](std::string_view base) {
    std::string first = mod11(base);
    return first + mod11(std::string(base) + first);
  };
  return c;
}

ImportedDeclaration mapped(const std::string& bytes) { return map_declaration(read_declaration_file(bytes, checks())); }

// Every file of the data folder and its bytes.
std::map<std::string, std::string> snapshot(const Office& o) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(o.root / "DADOS"))
    if (e.is_regular_file()) out[e.path().filename().string()] = slurp(e.path());
  return out;
}

TEST(ImportReader, RefusesABadFileByNameAndLine) {
  const std::string good = rich_2014();
  auto without_trailer = good.substr(0, good.rfind("T9"));
  auto replace_line = [&](int line, const std::string& text) {
    std::string s = good;
    std::size_t at = 0;
    for (int i = 1; i < line; ++i) at = s.find('\n', at) + 1;
    s.replace(at, s.find('\r', at) - at, text);
    return s;
  };
  std::string other_cpf = replace_line(4, Rec("18", "52998224725").line());
  std::string out_of_order = replace_line(4, Rec("97", kCpf).line());  // a 97 before the 21 of line 5
  std::string unknown = replace_line(4, Rec("48", kCpf).line());
  std::string bad_amount = good;
  bad_amount.replace(bad_amount.find("0000001500000"), 13, "00000015000X0");
  std::string bad_date = good;
  bad_date.replace(bad_date.find("31122013"), 8, "31132013");
  std::string not_taken = replace_line(16, Rec("40", kCpf).line());  // in place of the 31
  std::string bad_cpf = good;
  bad_cpf.replace(bad_cpf.find("16" + std::string(kCpf)), 13, "1611144477736");
  const std::string after_trailer = good + Rec("97", kCpf).line() + "\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"empty", "", "arquivo vazio"},
      {"truncated", without_trailer, "falta o registro final T9"},
      {"2012", file_of({header("2012"), identification("2014")}), "não é de 2013 nem de 2014"},
      {"no identification", file_of({header("2014"), Rec("17", kCpf)}), "Leiaute diferente do esperado.Não é possível converter"},
      {"check digits", bad_cpf, "CPF do declarante inválido (linha 2)"},
      {"another CPF", other_cpf, "registro tipo 18 de outro CPF na linha 4"},
      {"out of order", out_of_order, "registro tipo 21 fora de ordem na linha 5"},
      {"unknown type", unknown, "tipo desconhecido \"48\" na linha 4"},
      {"after the trailer", after_trailer, "depois do registro final T9 na linha"},
      {"letters in an amount", bad_amount, "valor inválido em I13_31 (registro 17, linha 3)"},
      {"no such date", bad_date, "data inválida em DT_LC (registro 21, linha 5)"},
      {"not taken yet", not_taken, "o registro 40 da linha 16 ainda não é importado"},
      {"control bytes", good.substr(0, 40) + std::string(1, '\0') + good.substr(41), "caractere de controle na linha 1"},
  };
  for (const Case& c : cases) {
    ImportedDeclaration d = mapped(c.bytes);
    EXPECT_FALSE(d.ok) << c.what;
    EXPECT_NE(to_utf8(d.error).find(c.message), std::string::npos) << c.what << ": " << to_utf8(d.error);
  }
  ImportedDeclaration d = mapped(good);
  ASSERT_TRUE(d.ok) << to_utf8(d.error);
  // LF alone and a final ^Z are a file as good as CR LF.
  std::string lf;
  for (char ch : good)
    if (ch != '\r') lf += ch;
  EXPECT_TRUE(mapped(lf + "\x1a").ok);
}

TEST(ImportReader, ReceiptsGetTheirCheckDigitsAndABlankOneStaysBlank) {
  DeclarationFile f = read_declaration_file(rich_2014(), checks());
  ASSERT_TRUE(f.ok) << f.error;
  EXPECT_EQ(f.receipt, "123456789091");
  EXPECT_EQ(f.previous_receipt.size(), 12u);
  DeclarationFile blank = read_declaration_file(file_of({header("2014", ""), identification("2014")}), checks());
  ASSERT_TRUE(blank.ok) << blank.error;
  EXPECT_EQ(blank.receipt, "");
  EXPECT_EQ(blank.previous_receipt, "");
}

TEST(ImportReader, LettersBecomeCodePage850ByTheTable) {
  EXPECT_EQ(convert_text("JO\xC3O"), "JOAO");
  EXPECT_EQ(convert_text("jo\xE3o"), "jo\x84o");                    // ã stored as ä
  EXPECT_EQ(convert_text("\xC9" "DIO \xE7\xE1"), "\x90" "DIO \x87\xA0");  // É ç á stay
  EXPECT_EQ(convert_text("S\xC3O  "), "SAO");
  // Any other byte: its letter without accent, or a space; never a control byte.
  EXPECT_EQ(convert_text("A\x01" "B\x85" "C\xFD\x7F"), "A B Cy");
}

// A control byte in any field (a punctuated number, a flag, a code) never
// reaches a stored text.
TEST(ImportReader, NoControlByteReachesAStoredText) {
  Rec id = identification("2014");
  id.at(389, "\x02").at(175, "0100\x03");
  ImportedDeclaration d = mapped(file_of({header("2014"), id,
                                          Rec("21", kCpf).at(14, "1234\x01").at(28, "EMPRESA\x07")}));
  ASSERT_TRUE(d.ok) << to_utf8(d.error);
  auto clean = [](const ImportRow& row) {
    for (const auto& [field, v] : row)
      if (const auto* s = std::get_if<std::string>(&v))
        for (char c : *s) EXPECT_GE(static_cast<unsigned char>(c), 0x20u) << field;
  };
  clean(d.record);
  for (const auto& [table, rows] : d.rows)
    for (const ImportRow& r : rows) clean(r);
  ASSERT_EQ(d.rows[2].size(), 1u);
}

struct Folder {
  Office o;
  Terminal term{o, "01"};
  Folder() {
    EXPECT_TRUE(term.t.ABERTURA(9));
    term.t.area(9).close();
  }
  ImportOutcome import(const std::string& bytes, bool replace = false) {
    ImportOutcome out = import_declaration(term.store, term.t, mapped(bytes), replace);
    term.store.close_working();
    return out;
  }
  std::vector<std::string> rows(int table, const std::vector<std::string>& fields) {
    return folder_rows(o, table, std::string(kCpf), fields);
  }
};

TEST(ImportStore, ADeclarationOf2014ArrivesTableByTable) {
  Folder f;
  ImportOutcome out = f.import(rich_2014());
  ASSERT_EQ(out.code, ImportCode::Imported) << to_utf8(out.message);
  EXPECT_EQ(f.rows(9, {"NOMECONTR", "ENDERECO", "NUMERO", "CEP", "CODMUNI", "MUNICIPIO", "UF", "EBRASIL",
                       "EXTERIOR", "DDDTEL", "TELEFO", "NASCIMENTO", "CDPRO", "USAPADRAO", "NOVOEND",
                       "RECIBOATU", "BANCO", "CONTACO", "DEBITAUT", "TEMRURAL", "NUSUAT"}),
            std::vector<std::string>{"JOAO DA SILVA|DAS FLORES|120|01001000|7107|SAO PAULO|SP|S|N|11|33334444|"
                                     "19700615|225|N|S|123456789091|001|000000012345|S|N|"});
  EXPECT_EQ(f.rows(1, {"I13_31", "I13_33", "I3_02", "I3_11", "I4_02", "I4_03", "DecFinal", "DecSaida"}),
            std::vector<std::string>{"15000.00|250.00|500.00|1200.00|7000.00|30.00|N|N"});
  // (the table keeps its rows in the order of its index; amounts not in the record are blank)
  auto income = f.rows(2, {"I1_1", "I1_11", "I1_2", "I1_3", "I1_4", "I1_5", "I1_6", "DT_LC", "I1_8", "I1_18", "I1_9", "I1_35"});
  std::sort(income.begin(), income.end());
  EXPECT_EQ(income, (std::vector<std::string>{
                        "D|N|FONTE|12.345.678/0001-95|||||52998224725||10.00|BOLSA",
                        "J|S|BANCO|12.345.678/0001-95||||||333.00||",
                        "J|S|EMPRESA A\x80O LTDA|12.345.678/0001-95|90000.00|12000.00|8000.00|20131231||||"}));
  EXPECT_EQ(f.rows(3, {"NRODEPEN", "CODIDEPEN", "NOMEDEPEN", "DATADEPEN", "CPFDEPEN", "SAIUJUNT"}),
            std::vector<std::string>{"1|21|MARIA DA SILVA|20050510|52998224725|N"});
  // Education above the year's limit: the excess is not deductible.
  EXPECT_EQ(f.rows(6, {"I6_3", "I6_1", "I6_2", "I6_4", "I6_5", "I6_6"}),
            (std::vector<std::string>{"1|ESCOLA X|12.345.678/0001-95|4000.00|769.54|1",
                                      "10|DR. M\x90" "DICO|529.982.247-25|1500.00|100.00|0"}));
  // The two records of zero: the second continues the first (item 0, no code).
  EXPECT_EQ(f.rows(4, {"I7_1", "I7_5", "I7_2", "I7_3", "I7_4", "I7_9", "I7_8", "ENDEIMO", "REGISTRO", "MATRICU",
                       "AREAIMO", "UNIDADE"}),
            (std::vector<std::string>{"1|11|APARTAMENTO NA RUA A|200000.00|200000.00|200000.00||RUA A|S|MATR 55|120.5|S",
                                      "2|21|CARRO|30000.00|25000.00|30000.00|249||N||0.0|S",
                                      "3|61|CONTA CORRENTE|0.00|0.00|0.00|||N||0.0|S",
                                      "0|0|CONTINUACAO|0.00|0.00|0.00|||N||0.0|S"}));
  EXPECT_EQ(f.rows(5, {"I8_1", "I8_5", "I8_2", "I8_3", "I8_4", "I8_6"}),
            std::vector<std::string>{"1|11|FINANCIAMENTO|50000.00|40000.00|50000.00"});
}

TEST(ImportStore, LastYearsDeclarationStartsThisYearsWithClosingValues) {
  Folder f;
  ImportOutcome out = f.import(family_2013());
  ASSERT_EQ(out.code, ImportCode::Imported) << to_utf8(out.message);
  EXPECT_EQ(f.rows(9, {"NOMECONTR", "ESTATUS", "RECIBOANT", "RECIBOATU", "NOVOEND"}),
            std::vector<std::string>{"JOAO DA SILVA|1|111111111110||N"});
  EXPECT_EQ(f.rows(1, {"I13_31"}), std::vector<std::string>{"0.00"});  // no amounts of last year
  EXPECT_EQ(f.rows(2, {"I1_1", "I1_2", "I1_4"}), std::vector<std::string>{"J|EMPRESA|"});
  // 80.000,00 at the end of last year: a house keeps it, a savings account
  // opens at 0,01; an asset that ended at zero is not carried.
  EXPECT_EQ(f.rows(4, {"I7_1", "I7_5", "I7_2", "I7_3", "I7_4"}),
            (std::vector<std::string>{"1|11|CASA|80000.00|80000.00", "2|45|POUPANCA|80000.00|0.01",
                                      "3|21|MOTO|7000.00|7000.00"}));
  EXPECT_EQ(f.rows(5, {"I8_3", "I8_4", "I8_6"}), std::vector<std::string>{"500.00|500.00|500.00"});
  // A student born in 1987 is over 24: left out, and the payment for him
  // becomes the titular's; Ana is the second person now.
  EXPECT_EQ(f.rows(3, {"NOMEDEPEN", "CPFDEPEN", "CODIDEPEN"}),
            (std::vector<std::string>{"MARIA|52998224725|21", "ANA||21"}));
  EXPECT_EQ(f.rows(6, {"I6_1", "I6_6", "I6_4"}), (std::vector<std::string>{"FACULDADE|0|", "ESCOLA|2|"}));
  const ImportedDeclaration d = mapped(family_2013());
  EXPECT_EQ(d.notes, (std::vector<std::string>{"dependente PEDRO retirado: completou 25 anos",
                                                "pagamento a FACULDADE passou ao titular: o dependente foi retirado"}));
}

TEST(ImportStore, EveryRefusalLeavesTheFolderAsItWas) {
  Folder f;
  ASSERT_EQ(f.import(rich_2014()).code, ImportCode::Imported);
  const auto before = snapshot(f.o);
  struct Case {
    const char* what;
    ImportOutcome out;
    ImportCode code;
    const char* message;
  };
  std::string bad = rich_2014();
  bad.replace(bad.find("0000001500000"), 13, "00000015000X0");
  std::vector<Case> cases{
      {"2014 over an existing taxpayer", f.import(rich_2014()), ImportCode::Exists, "use --substitui"},
      {"2013 over an existing taxpayer", f.import(family_2013(), true), ImportCode::Exists, "2013 não substitui"},
      {"a bad file", f.import(bad, true), ImportCode::Failed, "valor inválido"},
  };
  EXPECT_EQ(snapshot(f.o), before);
  // Open on another terminal: refused even with replacement.
  Terminal other(f.o, "03");
  entry::OpenDeclaration d;
  d.cpf = std::string(kCpf);
  ASSERT_TRUE(other.store.INIC_VAR(d, entry::Source::Existing, true));
  const auto while_open = snapshot(f.o);
  cases.push_back({"open on terminal 03", f.import(rich_2014(), true), ImportCode::Open, "aberta no terminal 03"});
  for (const Case& c : cases) {
    EXPECT_EQ(c.out.code, c.code) << c.what;
    EXPECT_NE(to_utf8(c.out.message).find(c.message), std::string::npos) << c.what << ": " << to_utf8(c.out.message);
  }
  EXPECT_EQ(snapshot(f.o), while_open);
  ASSERT_TRUE(other.store.discard(d));
  // Replaced when asked: the file is the declaration, nothing of the old rows stays.
  f.term.store.close_working();
  {
    entry::OpenDeclaration mine;
    mine.cpf = std::string(kCpf);
    ASSERT_TRUE(f.term.store.INIC_VAR(mine, entry::Source::Existing, false));
    add_row(f.term.t, 4, {{"I7_2", "BEM ANTIGO"}, {"I7_5", "11"}});
    ASSERT_TRUE(f.term.store.SALVATUDO(mine, true));
    f.term.store.close_working();
  }
  ASSERT_EQ(f.rows(4, {"I7_2"}).size(), 5u);
  ImportOutcome out = f.import(rich_2014(), true);
  EXPECT_EQ(out.code, ImportCode::Replaced) << to_utf8(out.message);
  EXPECT_EQ(f.rows(4, {"I7_2"}).size(), 4u);
  EXPECT_EQ(f.rows(9, {"NUSUAT"}), std::vector<std::string>{""});
}

}  // namespace
}  // namespace tx::exchange
