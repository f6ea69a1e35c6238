// The selection lists of taxpayers (lists 51 to 55): the keys that order
// them and mark or unmark every row.
//
//   add_selection_actions(registry)  registers the named actions
//     ORDEM_NOME, ORDEM_CPF, ORDEM_STATUS  the area's order on the name,
//                   the CPF or the status (the order whose key is that
//                   field, as the register and the import list index them
//                   differently); nothing when the area has no such order
//     MARCA_TODOS   every visible row gets IMPRE "S"
//     MARCA_DARF    every visible row with a DARF of any of the four kinds
//                   (NRQUOTA, NRCLEAO, NRGCAPIT, NRRVARIV above 0; a single
//                   quota counts) gets IMPRE "S"; the others are left as
//                   they are
//     DESMARCA_TODOS  every visible row gets IMPRE "N"
//   Marking takes a lock on the whole table (the register is shared); when
//   it is refused the lock message is shown and nothing is marked.
#pragma once

#include "items/edit_context.hpp"

namespace tx::items {

void add_selection_actions(Registry& registry);

}  // namespace tx::items
