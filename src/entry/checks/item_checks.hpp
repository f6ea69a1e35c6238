// The checks of the declaration's item lists, run when a cell is left.
//
// Each check sees the list (its code and name), the column's field, the
// typed value and the row's other fields, and answers a ListCheckOut: the
// verdict, the box to show (a refusal, or a notice on acceptance), the
// value that replaces the typed one, and a code table to offer for choosing
// when the typed code is not found there (a lookup never refuses).
//
//   TES_COD    the code of a person, payment, asset, debt or rural asset,
//              looked up in its code table (CODEPEN, DESPESA, CODBENS,
//              CODDIVI, CODABENS); an alimony receiver's code is 98 or 99
//   TES_PAIS   the "Ext." flag of an asset (blank or S), or a country code
//              looked up in TABPAIS
//   CONF_DEP   the dependant / alimony receiver number of a payment; on
//              entering (typed value not a number) only whether the column
//              is open at all
//   TES_MES    a dependant's birth date against the code's age limits
//              (warnings only)
//   VAL_COD    a rural property's kind of exploration (I2R_07) or
//              condition (I2R_05), chosen from a box when out of range
//   VAL_PART   a rural property's share, at most 100 %
//   TES_SIT    a rural asset's situation, 0 to 4; a sale or purchase (1 to
//              4) is offered to the rural cash book when the rural months
//              are kept in the cash book (SO_TOTAL false): receipts for a
//              sale, expenses for a purchase, on the cash book's month
//   VERAA      the kind of accumulated income, S (annual adjustment) or N
//              (taxed at source), then CALC_RAA
//   CALC_RAA   the tax I1_20 of accumulated income taxed at source, by its
//              months (CALC_RAA_MESES: leaving the months, which are then
//              required) and its month of receipt
//   CALUCRO    a rural property abroad: RESUS, OPC20US and OPC20RS from its
//              receipts, expenses and the currency's US$ rate; the list's
//              totals (SOMAREC) are then written under it
//   VEJA_IMOV  the code of an asset of a final estate: the assets without a
//              property number (I7_6) are numbered, then the property form
//              (real estate, codes 1 to 19: address, registry) or the heirs'
//              share flag alone; then TES_COD
//   ANEXHER    an estate asset's heirs' share flag, S or N; S with heirs
//              registered gives the property one share row per heir (when
//              it has none) and opens its shares
//   VERUNI     the unit of a property's area, S (m2) or N (ha)
//   VE_REGIS   whether the property is registered, S or N
//
// ListLookups are what the checks read outside the row; install_list_checks
// puts the checks into an item editor's registry (the session builds the
// lookups over the declaration's tables: session/item_checks_tables.hpp).
// number_properties(c) numbers the assets of an estate that have no
// property number (I7_6), the one the cell stands on included (created
// first when the cell is on the append row), after the highest in use.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "entry/store/declaration_record.hpp"
#include "entry/checks/validators_items.hpp"
#include "screen/screen.hpp"
#include "storage/tables.hpp"

namespace tx::entry {

// One row of the declaration's people (dependants, receivers, heirs).
struct Person {
  int number = 0;      // NRODEPEN
  int code = 0;        // CODIDEPEN
  std::string name;    // NOMEDEPEN
  std::string cpf;     // CPFDEPEN, digits
};

// A box of numbered choices: the key pressed among `keys`, none on Esc.
struct ChoiceBox {
  std::vector<std::string> lines;
  int row = 0, col = 0;
  std::string keys;
};

struct ListLookups {
  // The description of `code` in a code table, none when it is not there.
  std::function<std::optional<std::string>(const std::string& table, const std::string& code)> describe;
  // The code table opened for choosing: the code picked, none when nothing.
  std::function<std::optional<std::string>(const std::string& table, const std::string& typed)> choose;
  std::function<std::vector<Person>()> people;
  std::function<std::optional<char>(const ChoiceBox&)> pick;
  // A yes/no question: true for yes.
  std::function<bool(const std::vector<std::string>&)> ask;
  std::function<Decimal()> dollar_rate;  // NVALDOLAR
  // Writes a text at a row and column of the screen (program rows); the
  // checks place it relative to their list's window.
  std::function<void(int row, int col, const std::string&)> write;
  // The heirs' share list of a property (ANEXHER).
  std::function<void(int property)> heir_shares;
  // The share rows of a property (table 20) created from the heirs when it
  // has none; how many were created.
  std::function<int(int property)> add_heir_shares;
  // The property form of an estate's asset (VEJA_IMOV), over the asset row
  // the area stands on, with the code typed.
  std::function<void(storage::WorkArea& assets, int code)> property_form;
  // The rural months are typed as totals (SO_TOTAL), not kept in the cash book.
  std::function<bool()> totals_only;
  // The month the rural cash book opens on (1 to 12).
  std::function<int()> cash_book_month;
  // The rural cash book (list 38) of receipts ('C') or expenses ('D') on a month.
  std::function<void(int month, char kind)> cash_book;
};

struct ListCheckIn {
  int list = 0;             // list code
  std::string list_name;
  std::string field;        // the column's field
  GetValue value;
  std::function<GetValue(std::string_view)> get;  // the row's other fields
  bool drawing = false;     // the form is being drawn, nothing typed yet
  int cursor_row = 0;       // program row of the cell (0: not known)
};

struct ListCheckOut {
  bool ok = true;
  std::vector<std::string> message;
  std::optional<GetValue> value;   // replaces the typed value
  std::string choose;              // code table offered for choosing
  std::optional<ChoiceBox> box;    // choices offered; the key gives the value
  std::vector<std::pair<std::string, GetValue>> sets;  // other fields of the row
  bool heir_shares = false;        // the heirs' shares are to be opened
  char cash_book = 0;              // the rural cash book to open: 'C' receipts, 'D' expenses
};

using ListCheck = std::function<ListCheckOut(const ListCheckIn&, const ListLookups&)>;

// The list checks by name; null when there is none.
const ListCheck* list_check(const std::string& name);
std::vector<std::string> list_check_names();

// The totals of the rural properties abroad (rows with ATV_BRASIL "N"):
// results, 20 % option in US$ and in R$.
struct RuralAbroadTotals {
  Decimal result, opc_us, opc_rs;
};
RuralAbroadTotals SOMAREC(storage::WorkArea& area);

void install_list_checks(items::Registry& registry, const ItemCheckSetup& setup, ListLookups lookups);

// Draws `box` on the screen and lets the operator choose a line: its key
// (typed, or the line chosen with the arrows and Enter), none on Esc.
std::optional<char> pick_choice(screen::Screen& screen, const ChoiceBox& box);

// The people of the working copy of table 3, in its order.
std::vector<Person> declaration_people(storage::Tables& tables);

// A field of the row of `code` in a code table (CODBENS, CODEPEN, CODDIVI,
// DESPESA, CODABENS), opened for the lookup when it is not; none when the
// code is not there.
std::optional<std::string> code_table_text(storage::Tables& tables, const std::string& table,
                                           const std::string& code, const std::string& field);


void number_properties(items::EditContext& c);

}  // namespace tx::entry
