// The reference tables of the program folder as the declaration's forms use
// them: the lookups of the checks, the lists opened for choosing, the status
// names, the donation funds and the folders searched for a spouse.
//
//   TableReferences(tables)  References over the tables as they are when
//                built: BANCOS (55), TABLOGR (65), TABMUNI (64), TABPAIS
//                (60), TABEMBA (61), CODNATUR (59), OCUPACAO (58) and the
//                status names of STATUS (66). A missing table looks up
//                nothing. A bank takes automatic debit when its OK is "S";
//                a bank table without that field marks none apart, so every
//                bank counts. TABMUNI keeps the state lines ("SP - São
//                Paulo"): the municipalities after a state line are that
//                state's, those before the first one have a blank state (the
//                places abroad); a table with a UF field uses it instead.
//   choose_reference(screen, tables, table, typed, put)  the list of a
//                reference table opened for choosing: the value for the
//                field being left, none when nothing was picked; the
//                companion values go through `put` (field name without
//                "M->"). For CODNATUR and OCUPACAO a typed text that is not
//                a number is the name (the description comes back, the
//                code goes through `put`); for TABMUNI a typed state code
//                stays as it is and the municipality and its code go
//                through `put`. The code tables of the item lists
//                (CODEPEN, DESPESA, CODBENS, CODDIVI, CODABENS) give the
//                code picked.
//   choose_fund(screen, tables, state, city)  the donation funds (ECACIDAD)
//                for choosing: the city and the fund's CNPJ picked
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

 private:
  std::map<int, std::string> statuses_;
};

using ReferencePut = std::function<void(std::string_view field, const GetValue& value)>;

std::optional<std::string> choose_reference(screen::Screen& screen, storage::Tables& tables,
                                            const std::string& table, const std::string& typed,
                                            const ReferencePut& put);
std::optional<FormContext::Fund> choose_fund(screen::Screen& screen, storage::Tables& tables,
                                             const std::string& state, const std::string& city);
std::vector<std::string> spouse_folders(storage::Tables& tables);

}  // namespace tx::entry
