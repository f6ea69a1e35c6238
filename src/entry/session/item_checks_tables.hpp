// The item checks bound to the program: the lookups the list and column
// checks read outside the row, built over the declaration's tables, its
// screen, its forms and its open session.
//
//   list_lookups(tables, screen, refs, record, form)  the lookups of the list
//                checks: the code tables, TABPAIS through `refs`, the people
//                of the working copy of table 3, the year's dollar rate (the
//                record's NVALDOLAR, else the default rate), texts written on
//                the screen in the panel colour, yes/no questions in the
//                screen's box, SO_TOTAL of the record and the month of the
//                latest 2013 row of the rural cash book; choice boxes are
//                drawn with pick_choice. With the declaration's form context:
//                the property form, the heirs' shares (created and opened)
//                and the rural cash book, in its item editor.
//   declaration_column_lookups(session)  the lookups of the column checks
//                over an open declaration: its working copies, record,
//                screen, identifier checks and recomputation.
#pragma once

#include "entry/checks/item_checks.hpp"
#include "entry/forms/form_run.hpp"
#include "entry/forms/item_checks_columns.hpp"
#include "entry/session/declara.hpp"

namespace tx::entry {

ListLookups list_lookups(storage::Tables& tables, screen::Screen& screen, const References* refs,
                         const DeclarationRecord* record, FormContext* form = nullptr);

ColumnLookups declaration_column_lookups(DeclaraSession& s);

}  // namespace tx::entry
