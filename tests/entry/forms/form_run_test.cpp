// The form engine through key scripts: fields stored in the record, skipped
// fields, refusals with their boxes, the keys that end a form, the forms
// of screen 5 entered again, the identification screen's rural switch and
// the masked password.
#include <gtest/gtest.h>

#include "base/codepage.hpp"
#include "form_rig.hpp"
#include "platform/keys.hpp"

namespace tx::entry::testing {
namespace {

using V = std::vector<std::string>;

TEST(FormRun, IdentificationKeysStoreFieldsSkipAndShowTheAge) {
  FormRig r;
  r.rec.set_text("RETIFICA", "N");
  // TEMRURAL "N" skips ATV_BRASIL; the name, then the birth date (a full
  // date moves on); RETIFICA "N" skips the receipt of the declaration before.
  const int k = r.run(6, 61, "NMARIA DA SILVA{Enter}10051960{Enter}N1234567890{Tab}");
  EXPECT_EQ(k, key::kTab);
  EXPECT_EQ(r.text("NOMECONTR"), "MARIA DA SILVA");
  EXPECT_EQ(r.rec.date("NASCIMENTO"), Date::ymd(1960, 5, 10));
  EXPECT_EQ(r.text("ATV_BRASIL"), "");
  EXPECT_EQ(r.text("NRORECIBO"), "");
  // Tab ends the form keeping what was typed, without the receipt check
  // that would have completed it.
  EXPECT_EQ(r.text("RECIBOATU"), "1234567890");
  EXPECT_TRUE(r.boxes.empty());
  // The age reads with a blank between each number and its word.
  EXPECT_EQ(r.row(5).substr(54, 22), "Idade 53 anos  7 meses");
  EXPECT_EQ(r.row(3).substr(5, 14), "529.982.247-25");
}

// Entering the screen with a birth date already kept shows the age at once
// (and, today being 10/03/2014, the birthday the day after tomorrow).
TEST(FormRun, IdentificationShowsTheAgeAsItOpens) {
  FormRig r;
  r.rec.set_date("NASCIMENTO", Date::ymd(1960, 3, 12));
  r.run(6, 61, "{Esc}");
  EXPECT_EQ(r.row(5).substr(54, 22), "Idade 53 anos  9 meses");
  EXPECT_EQ(r.row(3).substr(54, 14), "Aniversário n"_cp.str() + "a");
}

TEST(FormRun, ReceiptCheckCompletesTheDigitsOnEnter) {
  FormRig r;
  r.rec.set_text("RETIFICA", "N");
  r.run(6, 61, "N{Enter}{Enter}{Enter}{Enter}1234567890{Enter}{Esc}");
  EXPECT_EQ(r.text("RECIBOATU").size(), 12u);
  EXPECT_EQ(r.text("RECIBOATU").substr(0, 10), "1234567890");
}

TEST(FormRun, RuralPlaceSwitchComparesWithTheValueBeforeEachChange) {
  FormRig r;
  r.rec.set_text("TEMRURAL", "S");
  r.rec.set_text("ATV_BRASIL", "S");
  std::vector<std::pair<std::string, std::string>> switches;
  r.ctx.switch_rural = [&](const std::string& from, const std::string& to) {
    switches.emplace_back(from, to);
    return true;
  };
  // S -> N, back to the field, N -> S: both changes load the other place.
  r.run(6, 61, "{Enter}N{Up}S{Esc}");
  EXPECT_EQ(switches, (std::vector<std::pair<std::string, std::string>>{{"S", "N"}, {"N", "S"}}));
  EXPECT_EQ(r.text("ATV_BRASIL"), "S");
}

TEST(FormRun, RuralPlaceSwitchThatFailsKeepsThePlace) {
  FormRig r;
  r.rec.set_text("TEMRURAL", "S");
  r.rec.set_text("ATV_BRASIL", "S");
  r.ctx.switch_rural = [](const std::string&, const std::string&) { return false; };
  r.run(6, 61, "{Enter}N{Esc}");
  EXPECT_EQ(r.text("ATV_BRASIL"), "S");
  ASSERT_EQ(r.boxes.size(), 1u);
  EXPECT_EQ(r.boxes[0][0], "Não foi possível trocar os dados da atividade rural."_cp.str());
}

TEST(FormRun, EscWithRuralActivityAndNoPlaceMeansBrazil) {
  FormRig r;
  r.run(6, 61, "S{Esc}");
  EXPECT_EQ(r.text("TEMRURAL"), "S");
  EXPECT_EQ(r.text("ATV_BRASIL"), "S");
}

TEST(FormRun, DepartureRefusalsShowTheirExactBoxes) {
  FormRig r;
  const int k = r.run(5, 58,
                      "S{Enter}JOAO{Enter}{Enter}15032012"  // not 2013: refused
                      "15032013"                             // accepted
                      "20032013"                             // resident after the departure: refused
                      "10032013"                             // accepted; the form starts again
                      "{Esc}");
  EXPECT_EQ(k, key::kEsc);
  EXPECT_EQ(r.boxes, (std::vector<V>{{"O programa destina-se apenas a saída Definitiva ocorrida em 2013"_cp},
                                     {"A data de residente deve ser anterior a de saída"_cp}}));
  EXPECT_EQ(r.rec.date("DATASAIDA"), Date::ymd(2013, 3, 15));
  EXPECT_EQ(r.rec.date("DATADECIS"), Date::ymd(2013, 3, 10));
  EXPECT_EQ(r.text("NOMINVENT"), "JOAO");
  EXPECT_EQ(r.text("DECFINAL"), "N");
  EXPECT_EQ(r.rec.integer("QTD_QUOTA"), 1);
}

TEST(FormRun, DepartureAnsweredNoEmptiesBothDates) {
  FormRig r;
  r.rec.set_text("DECSAIDA", "S");
  r.rec.set_date("DATASAIDA", Date::ymd(2013, 3, 15));
  r.rec.set_date("DATADECIS", Date::ymd(2013, 3, 10));
  r.rec.set_text("NOMINVENT", "JOAO");
  r.run(5, 58, "XN{Esc}");
  EXPECT_EQ(r.boxes, (std::vector<V>{{"Informe com 'S'(Sim) ou 'N'(Não) se é uma declaração saída."_cp}}));
  EXPECT_TRUE(r.rec.date("DATASAIDA").empty());
  EXPECT_TRUE(r.rec.date("DATADECIS").empty());
}

TEST(FormRun, DepartureWithoutItsDateComesBackUntilGiven) {
  FormRig r;
  // Esc without the date: the box, and the form again; then the date.
  r.run(5, 58, "S{Esc}{Enter}{Enter}{Enter}{Enter}15032013{Esc}");
  EXPECT_EQ(r.boxes, (std::vector<V>{{"Informe a data de saída. Sem ela o cálculo estará errado"_cp}}));
  EXPECT_EQ(r.rec.date("DATASAIDA"), Date::ymd(2013, 3, 15));
}

TEST(FormRun, EndKeys) {
  {
    // Esc drops what is typed in the field being left; earlier fields stay.
    FormRig r;
    r.rec.set_text("DECSAIDA", "S");
    r.rec.set_date("DATASAIDA", Date::ymd(2013, 3, 15));
    EXPECT_EQ(r.run(5, 58, "{Enter}{Enter}ANA{Enter}RUA X{Esc}"), key::kEsc);
    EXPECT_EQ(r.text("NOMINVENT"), "ANA");
    EXPECT_EQ(r.text("ENDINVENT"), "");
  }
  {
    // A screen key ends the form at once, keeping the typed text and not
    // checking it (a CPF with 3 digits would be refused).
    FormRig r;
    r.rec.set_text("DECSAIDA", "S");
    r.rec.set_date("DATASAIDA", Date::ymd(2013, 3, 15));
    EXPECT_EQ(r.run(5, 58, "{Enter}123{F7}"), key::F(7));
    EXPECT_EQ(r.text("CPFINVENT"), "123");
    EXPECT_TRUE(r.boxes.empty());
  }
  {
    // The spouse form is entered again after its last field (PgDn) and
    // left with Shift+Tab.
    FormRig r;
    EXPECT_EQ(r.run(5, 56, "{PgDn}{PgDn}{Shift-Tab}"), key::kShiftTab);
  }
}

TEST(FormRun, FinalEstateRestartsClearsTheSpouseAndAsksForThePartitionDate) {
  FormRig r;
  r.rec.set_text("CPFINVENT", "11144477735");
  r.rec.set_number("I13_1C", Decimal(100));
  r.rec.set_number("I9_2", Decimal(100));
  r.rec.set_text("I9_4", "S");
  const int k = r.run(5, 57,
                      "{Enter}{Enter}{Enter}S"  // final: the form is rebuilt from the top
                      "{Esc}"                   // no partition date: the box, the form again
                      "{Enter*4}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}SP10052013{Esc}");
  EXPECT_EQ(k, key::kEsc);
  EXPECT_EQ(r.text("DECFINAL"), "S");
  EXPECT_EQ(r.text("I9_4"), "N");
  EXPECT_EQ(r.rec.number("I13_1C"), Decimal(0));
  EXPECT_EQ(r.rec.number("I9_2"), Decimal(0));
  EXPECT_EQ(r.text("UFPROCES"), "SP");
  EXPECT_EQ(r.rec.date("DATAPARTI"), Date::ymd(2013, 5, 10));
  EXPECT_EQ(r.boxes, (std::vector<V>{{"Informe a data da partilha. Sem ela o cálculo estará errado"_cp}}));
  // The judicial part is on the screen, with the deed's answer beside it.
  EXPECT_NE(r.row(16).find("Nro. do processo judicial"), std::string::npos);
  EXPECT_EQ(r.row(12).substr(43, 1), "N");
}

TEST(FormRun, PasswordIsMaskedAndTypingReplacesIt) {
  FormRig r;
  r.rec.set_text("SENACESSO", "SEGREDO");
  r.rec.set_number("ESTATUS", Decimal(2));
  // Moves to the password and leaves it untouched first: it stays.
  r.run(11, 62, "{Enter*7}{Esc}");
  EXPECT_EQ(r.text("SENACESSO"), "SEGREDO");
  EXPECT_EQ(r.row(6).substr(35, 8), "******* ");
  FormRig s;
  s.rec.set_text("SENACESSO", "SEGREDO");
  s.run(11, 62, "{Enter*7}NOVA{Enter}{Esc}");
  EXPECT_EQ(s.text("SENACESSO"), "NOVA");
  EXPECT_EQ(s.row(6).substr(35, 5), "**** ");
}

TEST(FormRun, ExemptLineFourOpensTheCapitalGainWindow) {
  FormRig r;
  r.rec.set_number("I3_04GCPVC", Decimal(25));
  r.run(3, 31, "{Enter}{Enter}100{Enter}50{Enter}{Enter}{Enter}{Esc}");
  EXPECT_EQ(r.rec.number("I3_04GCPV"), Decimal(100));
  EXPECT_EQ(r.rec.number("I3_04D"), Decimal(150));
  EXPECT_EQ(r.rec.number("I3_04C"), Decimal(25));
  EXPECT_EQ(r.rec.number("I3_04"), Decimal(175));
}

TEST(FormRun, CalculationRefusesTheSimplifiedModelForAFinalEstate) {
  FormRig r;
  r.rec.set_text("USAPADRAO", "N");
  r.rec.set_text("DECSAIDA", "S");
  // The switch field is not entered at all for a departure.
  r.run(7, 71, "{Esc}");
  EXPECT_EQ(r.text("USAPADRAO"), "N");
  FormRig s;
  s.rec.set_text("USAPADRAO", "N");
  int recomputed = 0;
  s.ctx.recompute = [&](DeclarationRecord&) { ++recomputed; };
  // Complete -> simplified: the form is drawn again in the other layout.
  s.run(7, 71, "{Enter}{Enter}S{Esc}");
  EXPECT_EQ(s.text("USAPADRAO"), "S");
  EXPECT_NE(s.row(2).find("Rend.Tributável P.Jurídica do Titular"_cp.str()), std::string::npos);
  EXPECT_GE(recomputed, 2);
}

}  // namespace
}  // namespace tx::entry::testing
