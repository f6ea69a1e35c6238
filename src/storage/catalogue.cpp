// The catalogue, held as two tables of rows (declaration tables with their
// working copies, and office and reference tables) expanded once into entries.
#include "storage/catalogue.hpp"

#include <map>
#include <string_view>

namespace tx::storage {

namespace {

// Each row stands for one declaration table and becomes two entries: the table itself, numbered as
// the row and named "IMP" + two digits + "14", and a per-terminal working copy numbered 20 higher
// and named "TMP_" + two digits. Row 4, for instance, gives entry 4 "IMP0414" and entry 24
// "TMP_04". key2/file2 and key3/file3 are further indexes, each with its own file name.
struct DeclarationRow {
  int number;
  std::string_view key1;
  std::string_view key2, file2;
  std::string_view key3, file3;
  std::string_view working_key;  // order of the terminal's working copy
};

// Rows run from 1 to 20, so their working copies take 21 to 40 and never share a number with the
// office tables, which start at 41. Only row 9 declares a second and a third index.
constexpr DeclarationRow kDeclarations[] = {
    {1, "CPF", {}, {}, {}, {}, "cpf"},
    {2, "CPF", {}, {}, {}, {}, "cpf"},
    {3, "CPF", {}, {}, {}, {}, "cpf"},
    {4, "CPF+str(I7_0,4)", {}, {}, {}, {}, "str(I7_0)"},
    {5, "CPF+str(I8_0,4)", {}, {}, {}, {}, "str(I8_0)"},
    {6, "CPF+str(I6_3,2)", {}, {}, {}, {}, "cpf"},
    {7, "CPF", {}, {}, {}, {}, "STRZERO(BEM_NRO,2)+STRZERO(RVAR_NRO,2)+DAY_TRADE"},
    {8, "CPF", {}, {}, {}, {}, "STRZERO(BEM_NRO,2)"},
    {9, "CPF", "UPPER(NOMECONTR)", "IMP0914B", "ESTATUS", "IMP0914C", "cpf"},
    {10, "CPF", {}, {}, {}, {}, "coddesp"},
    {11, "CPF", {}, {}, {}, {}, "codERR"},
    {12, "CPF", {}, {}, {}, {}, "cpf"},
    {13, "CPF", {}, {}, {}, {}, "cpf"},
    {14, "CPF", {}, {}, {}, {}, "cpf"},
    {15, "CPF+ATV_BRASIL", {}, {}, {}, {}, "cpf+ATV_BRASIL"},
    {16, "CPF+ATV_BRASIL", {}, {}, {}, {}, "cpf+ATV_BRASIL"},
    {17, "CPF+ATV_BRASIL", {}, {}, {}, {}, "I8R_0"},
    {18, "CPF+ATV_BRASIL", {}, {}, {}, {}, "I9R_0"},
    {19, "CPF+ATV_BRASIL+DTOS(DT_LC)", {}, {}, {}, {}, "cpf"},
    {20, "CPF", {}, {}, {}, {}, "cpf"},
};

// A created table gets created_when_missing and a layout number equal to its own number; a
// delivered one gets layout number 0.
constexpr bool kCreated = true;
constexpr bool kDelivered = false;

// One program-folder table: its name, whether each terminal has its own file, how it is opened,
// whether it is created when missing, and up to three indexes.
struct OfficeRow {
  int number;
  std::string_view name;
  bool per_terminal;
  OpenMode mode;
  bool created;
  std::string_view key1;
  std::string_view key2, file2;
  std::string_view key3, file3;
};

using M = OpenMode;
constexpr OfficeRow kOffice[] = {
    {41, "PRINTS", false, M::Shared, kCreated, {}, {}, {}, {}, {}},
    {42, "CONFIG", false, M::Shared, kCreated, "NRO_TERM", {}, {}, {}, {}},
    {43, "DEFINE", false, M::Shared, kCreated, {}, {}, {}, {}, {}},
    {44, "IMPCORRIG", false, M::Exclusive, kCreated, {}, {}, {}, {}, {}},
    {45, "HELPTXT", false, M::Shared, kDelivered, "UPPER(NOME)", {}, {}, {}, {}},
    {46, "CODBENS", false, M::Shared, kDelivered, "CODBEM", {}, {}, {}, {}},
    {47, "CODEPEN", false, M::Shared, kDelivered, "CODDEP", {}, {}, {}, {}},
    {48, "CODDIVI", false, M::Shared, kDelivered, "CODDIV", {}, {}, {}, {}},
    {49, "DESPESA", false, M::Shared, kDelivered, "CODDES", {}, {}, {}, {}},
    {50, "DIRET", true, M::Exclusive, kCreated, "upper(DIRETOR)", {}, {}, {}, {}},
    {51, "UFIRM", false, M::Shared, kDelivered, "ANOMES", {}, {}, {}, {}},
    {52, "AUXBENS", false, M::Shared, kCreated, "DESCRICAO", {}, {}, {}, {}},
    {53, "AUXPAG", false, M::Shared, kCreated, "NOME", {}, {}, {}, {}},
    {54, "LisErro", false, M::Shared, kCreated, "CODERR", {}, {}, {}, {}},
    {55, "BANCOS", false, M::Shared, kDelivered, "NUMBAN", "NOMEBAN", "BANCOSB", {}, {}},
    {56, "CORES", false, M::Shared, kCreated, "NRO_TERM", {}, {}, {}, {}},
    {57, "CONFIMP", false, M::Shared, kCreated, "NRO_TERM", {}, {}, {}, {}},
    {58, "OCUPACAO", false, M::Shared, kDelivered, "CDPRO", "upper(OCUPACAO)", "OCUPACAB", {}, {}},
    {59, "CODNATUR", false, M::Shared, kDelivered, "CODAT", "UPPER(DESCRAT)", "CODNATB", {}, {}},
    {60, "TABPAIS", false, M::Shared, kDelivered, "CODPAIS", {}, {}, {}, {}},
    {61, "TABEMBA", false, M::Shared, kDelivered, "CD_EX", {}, {}, {}, {}},
    {62, "CONTAS", false, M::Shared, kDelivered, "CDCONTA", {}, {}, {}, {}},
    {63, "FOLHAPG", false, M::Caller, kCreated, "CPF", {}, {}, {}, {}},
    // Municipalities by state and name (the lookups and the lists of one
    // state), by the shorter name a register field keeps of a long one, and
    // by the name without accents.
    {64, "TABMUNI", false, M::Shared, kDelivered, "SIGLAUF+UPPER(NOMEMUNI)", "SIGLAUF+UPPER(ABREV)", "TABMUNIB",
     "SIGLAUF+BUSCA", "TABMUNIC"},
    {65, "TABLOGR", false, M::Shared, kDelivered, "upper(nomelogra)", {}, {}, {}, {}},
    {66, "STATUS", false, M::CallerDefaultShared, kDelivered, "cod", {}, {}, {}, {}},
    {67, "BOLETO", false, M::CallerDefaultShared, kCreated, "NOSSONRO", {}, {}, {}, {}},
    {68, "DETALH", true, M::Exclusive, kCreated, {}, {}, {}, {}, {}},
    {69, "CODABENS", false, M::Shared, kDelivered, "CODBEM", {}, {}, {}, {}},
    {70, "LISNOME", false, M::Exclusive, kCreated, "NOMECONTR", "CPF", "LISNOMEB", {}, {}},
    {72, "AGENDA", false, M::Shared, kCreated, "NOMEAG", "HORAG+DTOC(DATAG)", "AGENDAB", "ANOTAG",
     "AGENDAC"},
    {73, "USOLOG", false, M::Shared, kCreated, "NOMEAG", "CPF", "USOLOGB", {}, {}},
    {74, "AUXFON", false, M::Shared, kCreated, "NOME", {}, {}, {}, {}},
    // The funds of one state, by city, in the second order.
    {75, "ECACIDAD", false, M::Shared, kDelivered, "NOME", "UF+UPPER(CIDADE)", "ECACIDAB", {}, {}},
};

// The table whose memo file must exist before the table is opened.
constexpr int kMemoTable = 45;

// Pads to at least two digits: 4 gives "04" and 12 stays "12"; 100 would give three characters.
std::string two_digits(int n) {
  std::string s = std::to_string(n);
  return s.size() < 2 ? "0" + s : s;
}

// Stops at the first empty key, so a third key is ignored when the second is empty. The first
// index gets an empty file name, which index_file_name turns into the table's own name.
void add_indexes(CatalogueEntry& e, std::string_view key1, std::string_view key2,
                 std::string_view file2, std::string_view key3, std::string_view file3) {
  if (key1.empty()) return;
  e.indexes.push_back({std::string(key1), {}});
  if (key2.empty()) return;
  e.indexes.push_back({std::string(key2), std::string(file2)});
  if (key3.empty()) return;
  e.indexes.push_back({std::string(key3), std::string(file3)});
}

class Catalogue {
 public:
  // emplace keeps the first entry stored under a number, so a number repeated in the rows would
  // keep only its first entry.
  Catalogue() {
    for (const DeclarationRow& r : kDeclarations) {
      CatalogueEntry master;
      master.number = r.number;
      master.name = "IMP" + two_digits(r.number) + "14";
      master.location = TableLocation::DataFolder;
      master.mode = OpenMode::Caller;
      master.created_when_missing = true;
      master.layout_number = r.number;
      add_indexes(master, r.key1, r.key2, r.file2, r.key3, r.file3);
      entries_.emplace(master.number, std::move(master));

      CatalogueEntry copy;
      copy.number = r.number + 20;
      copy.name = "TMP_" + two_digits(r.number);
      copy.per_terminal = true;
      copy.location = TableLocation::WorkingFolder;
      copy.mode = OpenMode::Exclusive;
      copy.created_when_missing = true;
      copy.layout_number = r.number;
      // The working copy has the single index named by working_key, stored under the table's own
      // file name because its file name is left empty.
      add_indexes(copy, r.working_key, {}, {}, {}, {});
      entries_.emplace(copy.number, std::move(copy));
    }
    for (const OfficeRow& r : kOffice) {
      CatalogueEntry e;
      e.number = r.number;
      e.name = std::string(r.name);
      e.per_terminal = r.per_terminal;
      e.location = TableLocation::ProgramFolder;
      e.mode = r.mode;
      e.created_when_missing = r.created;
      // Only table 45 (kMemoTable) is marked as needing its memo file before it is opened.
      e.needs_memo = r.number == kMemoTable;
      e.layout_number = r.created ? r.number : 0;
      add_indexes(e, r.key1, r.key2, r.file2, r.key3, r.file3);
      entries_.emplace(e.number, std::move(e));
    }
  }

  const CatalogueEntry* find(int number) const {
    auto it = entries_.find(number);
    return it == entries_.end() ? nullptr : &it->second;
  }

  std::vector<int> numbers() const {
    std::vector<int> out;
    for (const auto& [n, e] : entries_) out.push_back(n);
    return out;
  }

 private:
  std::map<int, CatalogueEntry> entries_;
};

// A function-local static: it is built on first use, and the language runs that construction once
// even when several threads call at the same time.
const Catalogue& catalogue() {
  static const Catalogue c;
  return c;
}

}  // namespace

const CatalogueEntry* catalogue_entry(int number) { return catalogue().find(number); }

// The numbers come out in ascending order because the entries sit in a std::map.
std::vector<int> catalogue_numbers() { return catalogue().numbers(); }

// Empty when the number is unknown or, for a per-terminal table, when the terminal is outside
// 0..99. A per-terminal name gets the terminal's two digits: entry 24 at terminal 7 gives
// "TMP_0407".
std::string table_file_name(int number, int terminal) {
  const CatalogueEntry* e = catalogue_entry(number);
  if (e == nullptr) return {};
  if (!e->per_terminal) return e->name;
  if (terminal < 0 || terminal > 99) return {};
  return e->name + two_digits(terminal);
}

// An index with its own file name uses it; otherwise index 0 shares the table's name and indexes 1
// and 2 add "B" and "C". Entry 64 index 1 gives "TABMUNIB"; entry 24 index 0 at terminal 7 gives
// "TMP_0407". An out-of-range k or an empty table name gives an empty string.
std::string index_file_name(int number, int k, int terminal) {
  const CatalogueEntry* e = catalogue_entry(number);
  if (e == nullptr || k < 0 || k >= static_cast<int>(e->indexes.size())) return {};
  std::string table = table_file_name(number, terminal);
  if (table.empty()) return {};
  const IndexSpec& ix = e->indexes[static_cast<std::size_t>(k)];
  if (!ix.file.empty()) return ix.file;
  if (k == 0) return table;
  if (k == 1) return table + "B";
  return table + "C";  // a third index always has its name; this is the convention
}

// Shared and Exclusive ignore the request, while both caller modes follow it. The return after the
// switch covers an enum value outside the listed ones.
bool opens_exclusive(OpenMode mode, bool requested) {
  switch (mode) {
    case OpenMode::Shared: return false;
    case OpenMode::Exclusive: return true;
    case OpenMode::Caller:
    case OpenMode::CallerDefaultShared: return requested;
  }
  return false;
}

}  // namespace tx::storage
