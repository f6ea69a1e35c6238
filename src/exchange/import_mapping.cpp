/*
 * Turns a checked DeclarationFile into an ImportedDeclaration: values for the declaration record
 * and rows for tables 2 to 6. map_declaration makes one Mapping, sets the header's values, then
 * passes each record to Mapping::one in file order. one ignores some types, refuses types not yet
 * taken, reads the positions listed in kFields through Reader, adds the values special works out,
 * and merges the row into the record (table 0) or appends it to its table. Mapping keeps
 * dependants, payments to relink and asset and debt numbers from one record to the next. A 2013
 * file gives fewer fields, and most of its amounts are not read.
 */
#include "exchange/import_mapping.hpp"

#include <algorithm>
#include <array>
#include <tuple>

#include "base/codepage.hpp"
#include "exchange/values.hpp"

namespace tx::exchange {

namespace {

// How the characters of a field become a value.
enum class K {
  Text,    // Windows-1252 letters converted, trailing blanks removed
  Digits,  // as read, blanks trimmed (codes, CEP, phone numbers ...)
  Amount,  // 13 digits, the last two cents
  Dec1,    // digits with one decimal
  Dec2,    // digits with two decimals
  Int,     // a whole number
  Date,    // ddmmyyyy; blank or zeros the empty date
  Punct,   // a CPF or CNPJ, punctuated
};

// One position entry: the record type, the 1-based inclusive positions, how the characters are
// read, and the field that receives the value.
struct FieldMap {
  int type;
  int from, to;
  K kind;
  const char* field;
  bool y2013;  // taken from a file of 2013 too
};

// Where a record type goes: 0 the declaration record, else the table.
struct RecordMap {
  int type;
  int table;
  bool y2013;  // the record exists in a file of 2013 (its amounts need not)
};

constexpr bool B = true;   // both years
constexpr bool Y = false;  // 2014 only

// A type listed in none of kRecords, kIgnored or kNotTaken is passed over by one without a word.
// Table 0 merges into the declaration record; any other number appends a row to that table.
constexpr RecordMap kRecords[] = {
    {16, 0, B}, {17, 0, Y}, {19, 0, Y}, {21, 2, B}, {23, 0, Y}, {24, 0, Y}, {25, 3, B},
    {26, 6, B}, {27, 4, B}, {28, 5, B}, {29, 0, B}, {30, 0, B}, {31, 2, B}, {32, 2, B},
    {33, 2, B}, {34, 6, Y}, {35, 3, B}, {36, 2, Y}, {37, 2, Y}, {38, 0, B}, {39, 0, B},
    {45, 2, Y}, {47, 2, Y}, {58, 3, Y}, {80, 2, Y}, {81, 2, Y}, {82, 2, Y}, {83, 2, Y},
    {84, 2, Y}, {88, 2, B}, {89, 2, B}, {90, 6, Y}, {92, 2, Y}, {93, 2, Y}, {94, 2, Y},
    {95, 2, Y}, {96, 2, Y}, {97, 2, Y},
};

// Read and ignored in both years.
constexpr int kIgnored[] = {18, 20, 41, 43, 44, 46, 49, 67};
// Not taken yet; refused when the year carries them.
constexpr std::pair<int, bool> kNotTaken[] = {
    {22, Y}, {40, B}, {42, B}, {50, B}, {51, Y}, {52, B}, {53, B}, {54, B}, {55, B}, {56, B},
    {59, Y}, {60, Y}, {61, Y}, {62, Y}, {63, Y}, {64, Y}, {65, Y}, {66, Y}, {68, Y}, {69, Y},
    {85, Y}, {86, Y}, {87, Y}, {91, Y},
};

// The income detail records (payer, name, value) and the income field of their value.
constexpr std::pair<int, const char*> kDetailValue[] = {
    {31, "I1_18"}, {33, "I1_15"}, {36, "I1_13"}, {37, "I1_14"}, {82, "I1_23"}, {83, "I1_24"},
    {84, "I1_25"}, {88, "I1_17"}, {89, "I1_16"}, {92, "I1_29"}, {93, "I1_30"}, {94, "I1_31"},
    {95, "I1_32"}, {96, "I1_33"}, {97, ""},
};

// Entries for one type are applied in order. The first entry of type 16 must stay NOMECONTR, since
// special takes the taxpayer's name from the row's front. Type 29 writes the same positions to
// I9_2 and I9_3.
constexpr FieldMap kFields[] = {
    // identification -> register
    {16, 14, 66, K::Text, "NOMECONTR", B},
    {16, 74, 88, K::Text, "TIPOEND", B},
    {16, 89, 125, K::Text, "ENDERECO", B},
    {16, 129, 134, K::Text, "NUMERO", B},
    {16, 135, 155, K::Text, "COMPLEM", B},
    {16, 156, 174, K::Text, "BAIRRO", B},
    {16, 175, 182, K::Digits, "CEP", B},
    {16, 184, 187, K::Digits, "CODMUNI", B},
    {16, 188, 217, K::Text, "MUNICIPIO", B},
    {16, 228, 229, K::Text, "UF", B},
    {16, 230, 232, K::Digits, "CODEMB", B},
    {16, 233, 235, K::Digits, "CODPAIS", B},
    {16, 236, 275, K::Text, "EMAIL", B},
    {16, 361, 368, K::Date, "NASCIMENTO", B},
    {16, 369, 381, K::Digits, "TITULO", B},
    {16, 382, 384, K::Digits, "CDPRO", B},
    {16, 385, 386, K::Digits, "CODAT", B},
    {16, 387, 387, K::Int, "QTD_QUOTA", B},
    {16, 404, 406, K::Digits, "BANCO", B},
    {16, 407, 410, K::Digits, "AGENCIA", B},
    {16, 413, 427, K::Digits, "CONTACO", B},
    {16, 428, 428, K::Digits, "DEBITAUT", B},
    {16, 455, 465, K::Digits, "PROCBRASIL", Y},
    // tax summary
    {17, 14, 26, K::Amount, "I13_31", Y},
    {17, 79, 91, K::Amount, "I13_33", Y},
    {19, 14, 27, K::Punct, "CGCPAGADOR", Y},
    {19, 28, 40, K::Amount, "I13_32", Y},
    {19, 41, 53, K::Amount, "I13_31", Y},
    {19, 54, 66, K::Amount, "I13_33", Y},
    // titular's income from a legal entity
    {21, 14, 27, K::Punct, "I1_3", B},
    {21, 28, 87, K::Text, "I1_2", B},
    {21, 88, 100, K::Amount, "I1_4", Y},
    {21, 101, 113, K::Amount, "I1_6", Y},
    {21, 114, 126, K::Amount, "I1_7", Y},
    {21, 127, 139, K::Amount, "I1_5", Y},
    {21, 140, 147, K::Date, "DT_LC", Y},
    // exempt and exclusive income
    {23, 27, 39, K::Amount, "I3_02", Y},
    {23, 53, 65, K::Amount, "I3_04", Y},
    {23, 79, 91, K::Amount, "I3_11", Y},
    {23, 118, 130, K::Amount, "I3_08", Y},
    {23, 243, 255, K::Amount, "I3_04GCPV", Y},
    {23, 256, 268, K::Amount, "I3_04UNIC", Y},
    {23, 269, 281, K::Amount, "I3_04REDU", Y},
    {23, 321, 333, K::Amount, "I3_04EXTR", Y},
    {23, 477, 489, K::Amount, "I3_20", Y},
    {23, 490, 502, K::Amount, "I3_21", Y},
    {23, 503, 515, K::Amount, "I3_22", Y},
    {23, 516, 528, K::Amount, "I3_23", Y},
    {24, 27, 39, K::Amount, "I4_02", Y},
    {24, 40, 52, K::Amount, "I4_03", Y},
    {24, 53, 65, K::Amount, "I4_04", Y},
    // dependant
    {25, 14, 18, K::Int, "NRODEPEN", B},
    {25, 19, 20, K::Int, "CODIDEPEN", B},
    {25, 21, 61, K::Text, "NOMEDEPEN", B},
    {25, 81, 88, K::Date, "DATADEPEN", B},
    {25, 89, 99, K::Digits, "CPFDEPEN", B},
    // payment
    {26, 14, 15, K::Int, "I6_3", B},
    {26, 35, 84, K::Text, "I6_1", B},
    {26, 106, 118, K::Amount, "I6_4", Y},
    {26, 119, 131, K::Amount, "I6_5", Y},
    // asset
    {27, 14, 15, K::Int, "I7_5", B},
    {27, 16, 16, K::Digits, "I7_7", B},
    {27, 20, 531, K::Text, "I7_2", B},
    {27, 558, 597, K::Text, "ENDEIMO", Y},
    {27, 598, 603, K::Text, "NUMIMO", Y},
    {27, 604, 633, K::Text, "COMPIMO", Y},
    {27, 644, 673, K::Text, "BAIRIMO", Y},
    {27, 684, 691, K::Digits, "CEPIMO", Y},
    {27, 693, 694, K::Text, "UFIMO", Y},
    {27, 699, 728, K::Text, "MUNICIMO", Y},
    {27, 740, 779, K::Text, "MATRICU", Y},
    {27, 780, 819, K::Text, "LIVRORG", Y},
    {27, 820, 829, K::Dec1, "AREAIMO", Y},
    {27, 832, 861, K::Text, "CARTORIO", Y},
    {27, 892, 896, K::Int, "I7_6", Y},
    // debt
    {28, 14, 15, K::Int, "I8_5", B},
    {28, 16, 527, K::Text, "I8_2", B},
    // spouse
    {29, 14, 24, K::Digits, "CPFCONJU", B},
    {29, 25, 37, K::Amount, "I13_1C", Y},
    {29, 38, 50, K::Amount, "I13_4C", Y},
    {29, 51, 63, K::Amount, "I13_2C", Y},
    {29, 64, 76, K::Amount, "I13_3C", Y},
    {29, 77, 89, K::Amount, "I13_5C", Y},
    {29, 90, 102, K::Amount, "I9_2", Y},
    {29, 90, 102, K::Amount, "I9_3", Y},
    // attorney
    {30, 14, 24, K::Digits, "CPFINVENT", B},
    {30, 25, 64, K::Text, "NOMINVENT", B},
    {30, 85, 154, K::Text, "ENDINVENT", B},
    // a dependant's income from a legal entity
    {32, 14, 24, K::Digits, "I1_8", B},
    {32, 25, 38, K::Punct, "I1_3", B},
    {32, 39, 98, K::Text, "I1_2", B},
    {32, 99, 111, K::Amount, "I1_4", Y},
    {32, 112, 124, K::Amount, "I1_6", Y},
    {32, 125, 137, K::Amount, "I1_7", Y},
    {32, 138, 150, K::Amount, "I1_5", Y},
    // electoral donation
    {34, 14, 27, K::Punct, "I6_2", Y},
    {34, 28, 77, K::Text, "I6_1", Y},
    {34, 88, 100, K::Amount, "I6_4", Y},
    // alimentando
    {35, 20, 59, K::Text, "NOMEDEPEN", B},
    {35, 80, 87, K::Date, "DATADEPEN", B},
    {35, 88, 98, K::Digits, "CPFDEPEN", B},
    // estate
    {38, 14, 17, K::Int, "ANOOBITO", B},
    {38, 29, 39, K::Digits, "CPFINVENT", B},
    {38, 40, 79, K::Text, "NOMINVENT", B},
    {38, 100, 169, K::Text, "ENDINVENT", B},
    {38, 171, 195, K::Text, "NROPROCES", B},
    {38, 196, 199, K::Text, "VARACIVIL", B},
    {38, 200, 229, K::Text, "COMARCA", B},
    {38, 230, 237, K::Date, "DATAPARTI", B},
    {38, 238, 245, K::Date, "DATADECIS", B},
    {38, 248, 261, K::Digits, "CNPJCARTO", B},
    {38, 262, 321, K::Text, "NOMECARTO", B},
    {38, 322, 328, K::Int, "LIVRCARTO", B},
    {38, 329, 335, K::Int, "FOLHCARTO", B},
    {38, 336, 375, K::Text, "MUNICARTO", B},
    {38, 376, 377, K::Text, "UFPROCES", B},
    {38, 378, 385, K::Date, "DATALAVRA", B},
    // departure
    {39, 14, 24, K::Digits, "CPFINVENT", B},
    {39, 25, 84, K::Text, "NOMINVENT", B},
    {39, 85, 154, K::Text, "ENDINVENT", B},
    {39, 165, 172, K::Date, "DATASAIDA", B},
    {39, 173, 180, K::Date, "DATADECIS", B},
    // cumulative income of the titular and of a dependant
    {45, 16, 29, K::Punct, "I1_3", Y},
    {45, 30, 89, K::Text, "I1_2", Y},
    {45, 90, 102, K::Amount, "I1_4", Y},
    {45, 103, 115, K::Amount, "I1_6", Y},
    {45, 116, 128, K::Amount, "I1_12", Y},
    {45, 129, 141, K::Amount, "I1_5", Y},
    {45, 142, 143, K::Digits, "I1_36", Y},
    {45, 151, 154, K::Dec1, "I1_21", Y},
    {45, 155, 167, K::Amount, "I1_20", Y},
    {47, 16, 26, K::Digits, "I1_8", Y},
    {47, 27, 40, K::Punct, "I1_3", Y},
    {47, 41, 100, K::Text, "I1_2", Y},
    {47, 101, 113, K::Amount, "I1_4", Y},
    {47, 114, 126, K::Amount, "I1_6", Y},
    {47, 127, 139, K::Amount, "I1_12", Y},
    {47, 140, 152, K::Amount, "I1_5", Y},
    {47, 153, 154, K::Digits, "I1_36", Y},
    {47, 162, 165, K::Dec1, "I1_21", Y},
    {47, 166, 178, K::Amount, "I1_20", Y},
    // heir
    {58, 14, 18, K::Int, "NRODEPEN", Y},
    {58, 19, 59, K::Text, "NOMEDEPEN", Y},
    {58, 79, 92, K::Punct, "CPFHERDE", Y},
    // income with suspended exigibility
    {80, 14, 27, K::Punct, "I1_3", Y},
    {80, 28, 67, K::Text, "I1_2", Y},
    {80, 88, 100, K::Amount, "I1_19", Y},
    {80, 101, 113, K::Amount, "I1_20", Y},
    {81, 14, 24, K::Digits, "I1_8", Y},
    {81, 25, 38, K::Punct, "I1_3", Y},
    {81, 39, 78, K::Text, "I1_2", Y},
    {81, 99, 111, K::Amount, "I1_19", Y},
    {81, 112, 124, K::Amount, "I1_20", Y},
    // donation
    {90, 16, 29, K::Punct, "I6_2", Y},
    {90, 30, 79, K::Text, "I6_1", Y},
    {90, 90, 102, K::Amount, "I6_4", Y},
    {90, 103, 115, K::Amount, "I6_5", Y},
};

// Dependants by age in the year of this declaration: a child (codes 21, 24)
// or a poor minor (41) born before 1991 is over 21; a student (22, 25) born
// before 1988 is over 24.
constexpr int kTwentyTwoBefore = 1991;
constexpr int kTwentyFiveBefore = 1988;

// The education expenses deductible per person in the year of this declaration.
const Decimal kEducationLimit = Decimal::from_units(323046, 2);

// Windows-1252 letters and their code page 850 byte (or the letter they become).
constexpr std::array<std::pair<unsigned char, unsigned char>, 27> kLetters = {{
    {0xE1, 0xA0}, {0xE9, 0x82}, {0xED, 0xA1}, {0xF3, 0xA2}, {0xFA, 0xA3},  // á é í ó ú
    {0xC1, 'A'},  {0xC9, 0x90}, {0xCD, 'I'},  {0xD3, 'O'},  {0xDA, 'U'},   // Á É Í Ó Ú
    {0xE0, 0x85}, {0xE3, 0x84}, {0xF5, 0x94}, {0xC3, 'A'},  {0xD5, 'O'},   // à ã->ä õ->ö Ã Õ
    {0xE7, 0x87}, {0xC7, 0x80}, {0xE2, 0x83}, {0xEA, 0x88}, {0xF4, 0x93},  // ç Ç â ê ô
    {0xFB, 0x96}, {0xC2, 'A'},  {0xCA, 'E'},  {0xD4, 'O'},  {0xDB, 'U'},   // û Â Ê Ô Û
    {0xF1, 0xA4}, {0xD1, 0xA5},                                            // ñ Ñ
}};
// Latin letters 0xC0-0xFF without their accent.
constexpr std::string_view kPlain = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYPsaaaaaaaceeeeiiiidnooooo ouuuuypy";

// The suffix of an error message, as in " (registro 27, linha 40)".
std::string line_of(const FileRecord& r) { return " (registro " + std::to_string(r.type) + ", linha " + std::to_string(r.line) + ")"; }

// Blanks may stand anywhere among the digits; any other character makes the field invalid.
bool digits_or_blank(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || (c >= '0' && c <= '9'); });
}

// 14 digits are punctuated as a CNPJ, 12345678000190 giving 12.345.678/0001-90, and 11 as a CPF,
// 12345678901 giving 123.456.789-01. Any other count keeps the converted text, trimmed.
std::string punctuate(std::string_view raw) {
  const std::string d = digits_of(raw);
  if (d.size() == 14) return d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 3) + "/" + d.substr(8, 4) + "-" + d.substr(12);
  if (d.size() == 11) return d.substr(0, 3) + "." + d.substr(3, 3) + "." + d.substr(6, 3) + "-" + d.substr(9);
  return trim(convert_text(raw));
}

// Reads one record's fields and keeps only the first error. Invalid numbers and dates return zero
// or the empty date so reading goes on, and one checks error once special has finished.
struct Reader {
  const FileRecord& rec;
  std::string error;

  std::string raw(int from, int to) const { return DeclarationFile::field(rec, from, to); }
  // A code or flag as stored: converted like a text, no blanks around it.
  std::string plain(int from, int to) const { return trim(convert_text(raw(from, to))); }

  // A number of `decimals` from a field of digits; blank is zero.
  Decimal number(int from, int to, int decimals, const char* what) {
    const std::string s = raw(from, to);
    if (!digits_or_blank(s)) {
      if (error.empty()) error = "valor inválido em "_cp.str() + what + line_of(rec);
      return {};
    }
    const std::string d = digits_of(s);
    // For example an amount "0000000012345" with 2 decimals gives 123.45; an all-blank field gives
    // zero.
    return d.empty() ? Decimal() : Decimal::from_units(std::stoll(d), decimals);
  }
  Date date(int from, int to, const char* what) {
    const std::string s = raw(from, to);
    // A blank field or eight zeros is the empty date, not an error.
    if (trim(s).empty() || s == "00000000") return {};
    Date d;
    if (digits_of(s).size() == 8) {
      const int day = std::stoi(s.substr(0, 2)), month = std::stoi(s.substr(2, 2)), year = std::stoi(s.substr(4));
      // The day must exist in that month and the year be 1850 or later: "31042013" has no April 31
      // and is reported as an invalid date.
      if (month >= 1 && month <= 12 && day >= 1 && year >= 1850 && day <= Date::days_in_month(year, month))
        d = Date::ymd(year, month, day);
    }
    if (d.empty() && error.empty()) error = "data inválida em "_cp.str() + what + line_of(rec);
    return d;
  }
  // Amount and Dec2 are read the same way, with two decimals.
  ImportValue value(const FieldMap& f) {
    switch (f.kind) {
      case K::Text: return convert_text(raw(f.from, f.to));
      case K::Digits: return plain(f.from, f.to);
      case K::Punct: return punctuate(raw(f.from, f.to));
      case K::Amount:
      case K::Dec2: return number(f.from, f.to, 2, f.field);
      case K::Dec1: return number(f.from, f.to, 1, f.field);
      case K::Int: return number(f.from, f.to, 0, f.field);
      case K::Date: return date(f.from, f.to, f.field);
    }
    return std::string();
  }
};

// Returns the field's Decimal; a missing field, or one holding text, reads as zero.
Decimal num(const ImportRow& row, std::string_view field) {
  for (const auto& [name, v] : row)
    if (name == field) {
      if (const Decimal* d = std::get_if<Decimal>(&v)) return *d;
    }
  return {};
}

std::string text(const ImportRow& row, std::string_view field) {
  for (const auto& [name, v] : row)
    if (name == field) {
      if (const std::string* t = std::get_if<std::string>(&v)) return *t;
    }
  return {};
}

// A row keeps names in insertion order; an existing name is replaced in place and a new one is
// appended, so each name appears once.
void set(ImportRow& row, const std::string& field, ImportValue v) {
  for (auto& [name, old] : row)
    if (name == field) {
      old = std::move(v);
      return;
    }
  row.emplace_back(field, std::move(v));
}

const RecordMap* record_map(int type) {
  for (const RecordMap& m : kRecords)
    if (m.type == type) return &m;
  return nullptr;
}

// nullptr for types that are not income details; type 97 gives "" because its target field depends
// on the record.
const char* detail_value(int type) {
  for (auto [t, field] : kDetailValue)
    if (t == type) return field;
  return nullptr;
}

std::string yes_no(bool v) { return v ? "S" : "N"; }

// What one declaration's records carry from one record to the next.
struct Mapping {
  const DeclarationFile& file;
  ImportedDeclaration out;
  std::vector<int> people;   // person numbers of the kept dependants, then 50 + alimentando
  std::size_t dependants = 0;
  std::vector<std::size_t> alimony_payments;  // payments of kind "A" still to link
  // asset_item and debt_item count the items given so far; asset_order is the last order number of
  // an asset.
  int asset_item = 0, asset_order = 0, debt_item = 0;
  // Set when the previous asset had zero at both dates; the next asset row then continues that
  // item.
  bool asset_continues = false;
  bool skip = false;  // the record read is not carried
  std::vector<int> dropped;  // numbers of the dependants left out by their age

  // Why a dependant's age rules him out this year ("" when it does not).
  static std::string too_old(const ImportRow& row) {
    const int code = static_cast<int>(num(row, "CODIDEPEN").to_long());
    const Date* born = nullptr;
    for (const auto& [name, v] : row)
      if (name == "DATADEPEN") born = std::get_if<Date>(&v);
    // A dependant without a birth date is always kept.
    if (!born || born->empty()) return {};
    const int year = born->year();
    // Birth years are compared strictly: a code 22 student born in 1987 is dropped, one born in
    // 1988 is kept.
    if ((code == 21 || code == 24 || code == 41) && year < kTwentyTwoBefore)
      return code == 41 ? "o menor pobre completou 22 anos"_cp.str() : "completou 22 anos"_cp.str();
    if ((code == 22 || code == 25) && year < kTwentyFiveBefore) return "completou 25 anos"_cp.str();
    return {};
  }

  bool y2014() const { return file.year == 2014; }

  std::string fail(const std::string& why) {
    out.error = why;
    return why;
  }

  // The register and main-record values that come from the header.
  void header_values() {
    ImportRow& r = out.record;
    // A 2014 file gives both receipts; a 2013 file's receipt becomes the previous one, and the
    // status and usage fields start at their initial values.
    if (y2014()) {
      set(r, "RECIBOATU", file.receipt);
      set(r, "RECIBOANT", file.previous_receipt);
    } else {
      set(r, "ESTATUS", Decimal(1));
      set(r, "TEM_USO", Decimal());
      set(r, "TAM_USO", Decimal());
      set(r, "I9_2", Decimal());
      set(r, "I9_3", Decimal());
      set(r, "I9_4", std::string("N"));
      set(r, "I9_5", std::string("N"));
      set(r, "RECIBOANT", file.receipt);
    }
    set(r, "TEMRURAL", std::string("N"));
    set(r, "IMPRE", std::string());
    set(r, "ORDEM", Decimal());
    set(r, "DECFINAL", yes_no(file.kind == "ESPL"));
    set(r, "DECSAIDA", yes_no(file.kind == "SAID"));
  }

  // Values of a record that no position table can say.
  void special(const FileRecord& fr, Reader& rd, ImportRow& row) {
    // One character of the record at a 1-based position.
    auto flag = [&](int at) { return rd.raw(at, at); };
    switch (fr.type) {
      case 16: {
        // Position 183 "1" marks an address abroad.
        const bool abroad = flag(183) == "1";
        set(row, "EBRASIL", yes_no(!abroad));
        set(row, "EXTERIOR", yes_no(abroad));
        set(row, "USAPADRAO", yes_no(flag(388) != "S"));
        set(row, "RETIFICA", y2014() ? rd.plain(389, 389) : std::string("N"));
        set(row, "NOVOEND", y2014() ? rd.plain(391, 391) : std::string("N"));
        set(row, "E_INVALIDO", y2014() ? rd.plain(411, 411) : std::string("N"));
        if (y2014()) {
          // NRORECIBO is set only when positions 392-403 hold some digit other than zero.
          const std::string rectified = digits_of(rd.raw(392, 403));
          if (!rectified.empty() && rectified.find_first_not_of('0') != std::string::npos)
            set(row, "NRORECIBO", rectified);
          const std::string kind = flag(454);
          // In 2014, an "E" or "S" at position 454 overrides the DECFINAL and DECSAIDA set from
          // the header's kind.
          if (kind == "E" || kind == "S") {
            set(row, "DECFINAL", yes_no(kind == "E"));
            set(row, "DECSAIDA", yes_no(kind == "S"));
          }
        }
        // Phones and their area codes as numbers right-aligned in their width.
        for (auto [from, to, field, width] : {std::tuple{336, 339, "DDDFAX", 4}, std::tuple{340, 347, "NROFAX", 9},
                                              std::tuple{348, 351, "DDDTEL", 4}, std::tuple{352, 360, "TELEFO", 9}}) {
          std::string d = digits_of(rd.raw(from, to));
          // Leading zeros are removed; all zeros remove everything, leaving the field blank.
          d.erase(0, std::min(d.find_first_not_of('0'), d.size()));
          // Raw "0011" for a width of 4 gives "  11"; a longer number keeps its rightmost width
          // digits.
          if (static_cast<int>(d.size()) > width) d = d.substr(d.size() - static_cast<std::size_t>(width));
          set(row, field, d.empty() ? std::string() : std::string(static_cast<std::size_t>(width) - d.size(), ' ') + d);
        }
        // The front value is NOMECONTR, read as Text and so always a string.
        out.name = std::get<std::string>(row.front().second);
        break;
      }
      // The fixed I1_1 letter and I1_11 flag for each income type: 21 J and S, 45 A and S; below,
      // 32 D and N, 47 A and N, 80 J and S, 81 D and N.
      case 21: case 45:
        set(row, "I1_1", std::string(fr.type == 21 ? "J" : "A"));
        set(row, "I1_11", std::string("S"));
        break;
      case 32: case 47:
        set(row, "I1_1", std::string(fr.type == 32 ? "D" : "A"));
        set(row, "I1_11", std::string("N"));
        break;
      case 80: case 81:
        set(row, "I1_1", std::string(fr.type == 80 ? "J" : "D"));
        set(row, "I1_11", yes_no(fr.type == 80));
        break;
      case 25: {
        set(row, "SAIUJUNT", yes_no(flag(100) == "1"));
        // A dropped dependant gets a note and is remembered by number, so payments to him go to
        // the titular; skip keeps the row out.
        const int number = static_cast<int>(num(row, "NRODEPEN").to_long());
        if (const std::string why = too_old(row); !why.empty()) {
          out.notes.push_back("dependente "_cp.str() + text(row, "NOMEDEPEN") + " retirado: " + why);
          dropped.push_back(number);
          skip = true;
          break;
        }
        // people lists the numbers of kept dependants in file order; their place in it becomes the
        // new number used by payments.
        people.push_back(number);
        ++dependants;
        break;
      }
      case 35: {
        // Types sort ascending, so all dependants are known here. An alimentando's number follows
        // the kept dependants: with 2 kept, alimentando 1 becomes NRODEPEN 3 and enters people as
        // 51. CODIDEPEN is 99 when position 14 is "0", 98 otherwise.
        const int n = static_cast<int>(rd.number(15, 19, 0, "NRODEPEN").to_long());
        set(row, "CODIDEPEN", Decimal(flag(14) == "0" ? 99 : 98));
        set(row, "NRODEPEN", Decimal(n + static_cast<int>(dependants)));
        people.push_back(50 + n);
        break;
      }
      case 58:
        set(row, "CODIDEPEN", Decimal(100));
        break;
      case 26: {
        const int code = static_cast<int>(num(row, "I6_3").to_long());
        const int person = static_cast<int>(rd.number(16, 20, 0, "pessoa").to_long());
        const std::string kind = flag(133);
        // For code 50, positions 21-34 go to I6_7, and an 11-digit number at 95-105 is written
        // 3.5.2-1, 12345678901 giving 123.45678.90-1.
        if (code == 50) {
          set(row, "I6_7", rd.plain(21, 34));
          const std::string nit = digits_of(rd.raw(95, 105));
          set(row, "I6_2", nit.size() == 11 ? nit.substr(0, 3) + "." + nit.substr(3, 5) + "." + nit.substr(8, 2) + "-" + nit.substr(10)
                                            : nit);
        } else {
          set(row, "I6_2", punctuate(rd.raw(21, 34)));
        }
        // who stays 0 for the titular, also for payments to a dropped dependant.
        int who = 0;
        if (kind == "D" && std::find(dropped.begin(), dropped.end(), person) != dropped.end()) {
          // The person left the declaration: the payment is the titular's.
          out.notes.push_back("pagamento a "_cp.str() + text(row, "I6_1") +
                              " passou ao titular: o dependente foi retirado");
        } else if (kind == "D") {
          auto at = std::find(people.begin(), people.end(), person);
          // A dependant's payment points at his place in people: with people {1, 3}, person 3
          // becomes 2. A number not in people is kept as read.
          who = at == people.end() ? person : static_cast<int>(at - people.begin()) + 1;
        } else if (kind == "A") {
          // Alimentandos (type 35) come after payments (26), so these rows keep 50 + number and
          // are relinked by map_declaration at the end.
          who = 50 + person;
          alimony_payments.push_back(out.rows[6].size());
        }
        set(row, "I6_6", Decimal(who));
        // In 2014, education payments (codes 1 and 2) above the limit put the excess in I6_5:
        // 4000.00 gives 769.54.
        if (y2014() && (code == 1 || code == 2) && num(row, "I6_4") > kEducationLimit)
          set(row, "I6_5", num(row, "I6_4") - kEducationLimit);
        break;
      }
      case 34:
        set(row, "I6_3", Decimal(98));
        break;
      case 90: {
        const int code = static_cast<int>(rd.number(14, 15, 0, "I6_3").to_long());
        set(row, "I6_3", Decimal(code == 99 ? 49 : code));
        break;
      }
      case 27: {
        Decimal before = rd.number(532, 544, 2, "I7_3"), now = rd.number(545, 557, 2, "I7_4");
        const int code = static_cast<int>(num(row, "I7_5").to_long());
        // A last year's asset that ended the year at zero is not carried.
        if (!y2014() && now == Decimal()) {
          skip = true;
          break;
        }
        if (!y2014()) {
          // In 2013 the closing value opens the year. For codes 41-50 and 61-79 the new value
          // becomes 0.01, so a code 45 asset of 500.00 gets I7_3 500.00 and I7_4 0.01.
          before = now;
          if ((code >= 41 && code <= 50) || (code >= 61 && code <= 79)) now = Decimal::from_units(1, 2);
        }
        set(row, "I7_3", before);
        set(row, "I7_4", now);
        set(row, "I7_9", before);
        // The country stays blank when it reads "000" or position 16 is "0".
        const std::string country = digits_of(rd.raw(17, 19));
        set(row, "I7_8", country == "000" || flag(16) == "0" ? std::string() : country);
        if (y2014()) {
          set(row, "REGISTRO", yes_no(flag(739) == "1"));
          set(row, "UNIDADE", yes_no(flag(831) != "1"));
        }
        // Order numbers run 1, 11, 21 and so on.
        asset_order += asset_order == 0 ? 1 : 10;
        set(row, "I7_0", Decimal(asset_order));
        // After an asset with both amounts zero, this row continues it with item 0 and code 0;
        // otherwise it is the next item.
        if (asset_continues) {
          set(row, "I7_1", Decimal());
          set(row, "I7_5", Decimal());
        } else {
          set(row, "I7_1", Decimal(++asset_item));
        }
        asset_continues = before == Decimal() && now == Decimal();
        break;
      }
      case 28: {
        // In 2013 the closing value opens the year. I8_0 runs 1, 11, 21 and I8_1 runs 1, 2, 3.
        Decimal before = rd.number(528, 540, 2, "I8_3"), now = rd.number(541, 553, 2, "I8_4");
        if (!y2014()) before = now;
        set(row, "I8_3", before);
        set(row, "I8_4", now);
        set(row, "I8_6", before);
        set(row, "I8_0", Decimal(debt_item == 0 ? 1 : debt_item * 10 + 1));
        set(row, "I8_1", Decimal(++debt_item));
        break;
      }
      // Table 0 merges, so the attorney record resets DECFINAL and DECSAIDA to "N", replacing the
      // header's.
      case 30:
        set(row, "DECFINAL", std::string("N"));
        set(row, "DECSAIDA", std::string("N"));
        break;
      case 29:
        // Only in 2014 does the spouse record set I9_4 "N" and I9_5 "S".
        if (y2014()) {
          set(row, "I9_4", std::string("N"));
          set(row, "I9_5", std::string("S"));
        }
        break;
      case 38: {
        set(row, "DECJUDI", yes_no(flag(170) == "J"));
        // Position 386 "1" marks a second death; its name, CPF and joint-inventory flag are read
        // only then.
        const bool second = flag(386) == "1";
        set(row, "MORTE2", yes_no(second));
        set(row, "NOMCOMPA", second ? convert_text(rd.raw(387, 426)) : std::string());
        set(row, "CPFCOMPA", second ? rd.plain(447, 457) : std::string());
        set(row, "INVCONJ", yes_no(second && flag(458) == "1"));
        set(row, "DECFINAL", std::string("S"));
        set(row, "DECSAIDA", std::string("N"));
        break;
      }
      case 39:
        set(row, "DECSAIDA", std::string("S"));
        set(row, "DECFINAL", std::string("N"));
        break;
      default:
        // Any other mapped type is an income detail when kDetailValue names it.
        if (const char* field = detail_value(fr.type)) detail(fr, rd, row, field);
    }
  }

  // Income detail per payer (types 31 ... 97).
  void detail(const FileRecord& fr, Reader& rd, ImportRow& row, std::string_view field) {
    // Position 19 "T" is the titular's income; otherwise the dependant's CPF comes from positions
    // 107-117.
    const bool titular = rd.raw(19, 19) == "T";
    set(row, "I1_1", std::string(titular ? "J" : "D"));
    set(row, "I1_11", yes_no(titular));
    set(row, "I1_3", punctuate(rd.raw(20, 33)));
    set(row, "I1_2", convert_text(rd.raw(34, 93)));
    if (!titular) set(row, "I1_8", rd.plain(107, 117));
    // A 2013 file gives the payer but no value.
    if (!y2014()) return;
    const Decimal v = rd.number(94, 106, 2, "valor");
    // A type 97 value goes to I1_9 when position 118 is "1", otherwise to I1_34, with its
    // description from 119-168.
    if (fr.type == 97) {
      set(row, rd.raw(118, 118) == "1" ? "I1_9" : "I1_34", v);
      set(row, "I1_35", convert_text(rd.raw(119, 168)));
    } else {
      set(row, std::string(field), v);
    }
  }

  bool one(const FileRecord& fr) {
    // Ignored types are accepted without being read.
    if (std::find(std::begin(kIgnored), std::end(kIgnored), fr.type) != std::end(kIgnored)) return true;
    for (auto [t, both] : kNotTaken)
      if (t == fr.type && (both || y2014())) {
        fail("o registro " + std::to_string(fr.type) + " da linha " + std::to_string(fr.line) +
             " ainda não é importado por este programa; o arquivo não foi importado"_cp.str());
        return false;
      }
    const RecordMap* m = record_map(fr.type);
    // Unmapped types, and 2014-only records in a 2013 file, pass without a row.
    if (!m || (!m->y2013 && !y2014())) return true;
    Reader rd{fr, {}};
    ImportRow row;
    // The whole kFields table is scanned for each record, keeping entries of this type and year.
    for (const FieldMap& f : kFields)
      if (f.type == fr.type && (f.y2013 || y2014())) set(row, f.field, rd.value(f));
    special(fr, rd, row);
    // A read error refuses the file even for a record about to be skipped.
    if (!rd.error.empty()) {
      fail(rd.error);
      return false;
    }
    if (skip) {
      // skip is cleared so the next record is carried again.
      skip = false;
      return true;
    }
    if (m->table == 0) {
      // A later record replaces the same names, so the header's DECFINAL can give way to type 16's
      // position 454 or to types 30, 38 and 39.
      for (auto& kv : row) set(out.record, kv.first, std::move(kv.second));
    } else {
      out.rows[m->table].push_back(std::move(row));
    }
    return true;
  }
};

}  // namespace

// Printable ASCII is kept, a byte listed in kLetters becomes its pair, other bytes from 0xC0 up
// are taken from kPlain at b - 0xC0, and all else becomes a blank; trailing blanks are then
// removed.
std::string convert_text(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (char ch : in) {
    const auto b = static_cast<unsigned char>(ch);
    if (b >= 0x20 && b < 0x7F) {
      out += ch;
      continue;
    }
    auto at = std::find_if(kLetters.begin(), kLetters.end(), [b](const auto& p) { return p.first == b; });
    if (at != kLetters.end()) out += static_cast<char>(at->second);
    else if (b >= 0xC0) out += kPlain[b - 0xC0];
    else out += ' ';
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

ImportedDeclaration map_declaration(const DeclarationFile& file) {
  Mapping m{file};
  m.out.year = file.year;
  m.out.cpf = file.cpf;
  // A refused file still reports its year and CPF, with the reader's error.
  if (!file.ok) {
    m.out.error = file.error;
    return m.out;
  }
  // The first record that fails stops the mapping, with out.error set and ok still false.
  m.header_values();
  for (const FileRecord& r : file.records)
    if (!m.one(r)) return m.out;
  // Alimony payments point at their receiver's place among the people.
  for (std::size_t i : m.alimony_payments) {
    ImportRow& row = m.out.rows[6][i];
    // With people {1, 2, 51}, a payment holding 51 becomes 3; a receiver not found keeps 50 +
    // number.
    const int wanted = static_cast<int>(num(row, "I6_6").to_long());
    auto at = std::find(m.people.begin(), m.people.end(), wanted);
    if (at != m.people.end()) set(row, "I6_6", Decimal(static_cast<int>(at - m.people.begin()) + 1));
  }
  // ok is set only after every record is mapped and the payments are relinked.
  m.out.ok = true;
  return m.out;
}

}  // namespace tx::exchange
