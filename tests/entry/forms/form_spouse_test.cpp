// The spouse fetch through the spouse form, over register tables of two
// data folders: the taxpayer's own CPF, a spouse open on another terminal,
// a spouse found in the other folder, a spouse nobody has.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <random>

#include "base/codepage.hpp"
#include "form_rig.hpp"
#include "entry/forms/form_spouse.hpp"
#include "storage/dbf_table.hpp"
#include "storage/layout.hpp"

namespace tx::entry::testing {
namespace {

namespace fs = std::filesystem;
using V = std::vector<std::string>;

// The spouse's CPF on every row the fixture adds and in every script; it differs from the
// taxpayer's own CPF, which the first test shows is refused.
const char* const kSpouse = "11144477735";

struct SpouseFixture : ::testing::Test {
  // Made unique by process id and a random number so runs never share folders; the destructor
  // removes the whole tree.
  fs::path root = fs::temp_directory_path() /
                  ("tx_spouse_" + std::to_string(::getpid()) + "_" + std::to_string(std::random_device{}()));
  std::string a, b;  // the taxpayer's folder and another one
  std::unique_ptr<FolderSpouseRegister> reg;
  FormRig r;

  SpouseFixture() {
    fs::create_directories(root / "A");
    fs::create_directories(root / "B");
    // The folders are kept with a trailing backslash; each table path drops that last character
    // and adds "/IMP0914.DBF".
    a = (root / "A").string() + "\\";
    b = (root / "B").string() + "\\";
    for (const auto& f : {a, b}) {
      storage::DbfTable::create(f.substr(0, f.size() - 1) + "/IMP0914.DBF", *storage::table_layout(9));
    }
    // The register searches both folders, while ctx.folder marks A as the taxpayer's own, so a row
    // in B is a spouse in another folder.
    reg = std::make_unique<FolderSpouseRegister>(std::vector<std::string>{a, b});
    r.ctx.spouses = reg.get();
    r.ctx.folder = a;
  }
  ~SpouseFixture() override { fs::remove_all(root); }

  // Appends one spouse row in shared mode: NUSUAT names the terminal holding it open (empty for
  // none) and I9_4 sets the other mark the operator may be asked to clear.
  void add_spouse(const std::string& folder, const std::string& nusuat, const std::string& i9_4 = "N") {
    storage::DbfTable t;
    ASSERT_TRUE(t.open(folder.substr(0, folder.size() - 1) + "/IMP0914.DBF", storage::DbfTable::Mode::Shared));
    ASSERT_TRUE(t.append_blank());
    t.set_text("CPF", kSpouse);
    t.set_text("NUSUAT", nusuat);
    t.set_text("I9_4", i9_4);
    t.set_text("USAPADRAO", "N");
    t.set_number("SALDO", Decimal(40000));
    t.set_number("I13_20", Decimal(50000));
    t.set_number("I13_35", Decimal(3000));
    t.set_number("I13_44", Decimal(1000));
    t.set_number("I13_45", Decimal(500));
    t.set_number("EXGSUSP", Decimal(0));
    ASSERT_TRUE(t.commit());
    t.close();
  }

  // Reads the first record of a folder's table back, trimmed, to see what the fetch wrote to the
  // spouse's side.
  std::string spouse_field(const std::string& folder, const char* field) {
    storage::DbfTable t;
    EXPECT_TRUE(t.open(folder.substr(0, folder.size() - 1) + "/IMP0914.DBF", storage::DbfTable::Mode::Shared));
    EXPECT_TRUE(t.go(1));
    return TRIM(std::string(t.get_text(field)));
  }
};

TEST_F(SpouseFixture, TheTaxpayersOwnCpfIsRefused) {
  r.run(5, 56, "52998224725{Esc}");
  EXPECT_EQ(r.boxes, (std::vector<V>{{"O CPF do cônjuge não pode ser o do próprio contribuinte."_cp}}));
  // The cursor stayed on it; Esc leaves the field as it was: nothing refused is kept.
  EXPECT_EQ(r.text("CPFCONJU"), "");
}

TEST_F(SpouseFixture, ASpouseOpenOnAnotherTerminalIsRefusedAndNotWritten) {
  add_spouse(b, "07");
  // The CPF, then "S" to fetch the spouse's values; Esc leaves the form.
  r.run(5, 56, std::string(kSpouse) + "S{Esc}");
  EXPECT_EQ(r.boxes, (std::vector<V>{{"A declaração do cônjuge está aberta no terminal 07."_cp,
                                       "Busque os valores quando ela for fechada."}}));
  // The refusal writes nothing back: the spouse's row gets no folder of its own.
  EXPECT_EQ(spouse_field(b, "DIRCONJU"), "");
  EXPECT_EQ(r.rec.number("I13_1C"), Decimal(0));
  EXPECT_EQ(r.text("DIRCONJU"), "");
}

TEST_F(SpouseFixture, ASpouseInAnotherFolderIsFetchedAndBothRememberTheOther) {
  add_spouse(b, "");
  r.run(5, 56, std::string(kSpouse) + "S{Esc}");
  EXPECT_TRUE(r.boxes.empty());
  EXPECT_EQ(r.rec.number("I13_1C"), Decimal(50000));
  EXPECT_EQ(r.rec.number("I13_4C"), Decimal(3000));
  EXPECT_EQ(r.rec.number("I13_2C"), Decimal(1000));
  EXPECT_EQ(r.rec.number("I13_3C"), Decimal(500));
  EXPECT_EQ(r.rec.number("I9_2"), Decimal(48500));
  EXPECT_EQ(r.rec.number("I9_3"), Decimal(40000));
  EXPECT_EQ(r.text("CONJPAD"), "N");
  EXPECT_EQ(r.text("I9_6"), "S");
  EXPECT_EQ(r.text("DIRCONJU"), b);
  // The fetch links both ways: the taxpayer's record names B and the spouse's row names A.
  EXPECT_EQ(spouse_field(b, "DIRCONJU"), a);
  EXPECT_EQ(r.row(13).substr(44, 14), "     48.500,00");
}

TEST_F(SpouseFixture, TheOtherMarkIsClearedOnlyWhenTheOperatorSaysSo) {
  add_spouse(a, "", "S");
  // The single question is answered no: the spouse's mark stays "S" and no values are fetched.
  r.answers = {false};
  r.run(5, 56, std::string(kSpouse) + "S{Esc}");
  EXPECT_EQ(r.questions.size(), 1u);
  EXPECT_EQ(r.text("I9_4"), "N");
  EXPECT_EQ(r.rec.number("I13_1C"), Decimal(0));
  EXPECT_EQ(spouse_field(a, "I9_4"), "S");

  // A second rig on the same register and folder answers yes, so the mark is cleared and the
  // values come in.
  FormRig again;
  again.ctx.spouses = reg.get();
  again.ctx.folder = a;
  again.answers = {true};
  again.run(5, 56, std::string(kSpouse) + "S{Esc}");
  EXPECT_EQ(spouse_field(a, "I9_4"), "N");
  EXPECT_EQ(again.rec.number("I13_1C"), Decimal(50000));
}

TEST_F(SpouseFixture, ASpouseNobodyHasIsRefused) {
  // No row was added, so neither folder has the spouse.
  r.run(5, 56, std::string(kSpouse) + "S{Esc}");
  EXPECT_EQ(r.boxes, (std::vector<V>{{"ATENÇÃO!CPF do conjuge não foi localizado nenhuma pasta."_cp}}));
}

}  // namespace
}  // namespace tx::entry::testing
