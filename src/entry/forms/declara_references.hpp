// The reference tables of the program folder as the declaration's forms use
// them: the lookups of the checks, the lists opened for choosing, the status
// names, the donation funds and the folders searched for a spouse.
//
//   TableReferences(tables)  References over the tables as they are when
//                built: BANCOS (55), TABLOGR (65), TABPAIS (60), TABEMBA
//                (61), CODNATUR (59), OCUPACAO (58) and the status names of
//                STATUS (66), read once; a missing table looks up nothing.
//                A bank takes automatic debit when its OK is "S"; a bank
//                table without that field marks none apart, so every bank
//                counts. A street type wider than the register's field
//                comes in the shorter form of its ABREV. The municipalities
//                (TABMUNI, 64: 5,570 of them) are sought at each lookup
//                through the table's index by state and name (then by state
//                and ABREV, the shorter form a register keeps of a long
//                name, and by BUSCA, the name without accents, for a name
//                typed without them), never read whole; the state lines ("SP - SÃO PAULO")
//                are not municipalities, the rows of a blank state are the
//                places abroad.
//   choose_reference(screen, tables, table, typed, put, scope)  the list of
//                a reference table opened for choosing: the value for the
//                field being left, none when nothing was picked; the
//                companion values go through `put` (field name without
//                "M->"). For CODNATUR and OCUPACAO a typed text that is not
//                a number is the name (the description comes back, the
//                code goes through `put`); for TABMUNI the list holds the
//                municipalities of the state `scope` ("  ": those abroad),
//                opened on the name typed, a typed state code stays as it is
//                and the municipality and its code go through `put`; for
//                TABEMBA the embassies of the country `scope` when it has
//                any. The code tables of the item lists (CODEPEN, DESPESA,
//                CODBENS, CODDIVI, CODABENS) give the code picked.
//   choose_fund(screen, tables, state, city)  the donation funds (ECACIDAD)
//                of the state, opened on the city typed, for choosing: the
//                city and the fund's CNPJ picked
//   spouse_folders(tables)  the current data folder, then the other folders
//                of the terminal's folder list (table 50), each with its
//                final "\"
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "entry/forms/form_run.hpp"
#include "entry/checks/validators.hpp"
#include "screen/screen.hpp"
#include "storage/tables.hpp"

namespace tx::entry {

class TableReferences : public MemoryReferences {
 public:
  explicit TableReferences(storage::Tables& tables);
  std::optional<std::string> status_name(int code) const;
  std::optional<MunicipalityRow> municipality(std::string_view uf, std::string_view name) const override;
  bool knows_state(std::string_view uf) const override;

 private:
  // The first municipality of the state whose key in `order` begins with
  // `name` (any municipality of the state for an empty name).
  std::optional<MunicipalityRow> town(std::string_view uf, std::string_view name, int order) const;

  storage::Tables* tables_;
  std::map<int, std::string> statuses_;
};

using ReferencePut = std::function<void(std::string_view field, const GetValue& value)>;

std::optional<std::string> choose_reference(screen::Screen& screen, storage::Tables& tables,
                                            const std::string& table, const std::string& typed,
                                            const ReferencePut& put, const std::string& scope = {});
std::optional<FormContext::Fund> choose_fund(screen::Screen& screen, storage::Tables& tables,
                                             const std::string& state, const std::string& city);
std::vector<std::string> spouse_folders(storage::Tables& tables);

}  // namespace tx::entry
