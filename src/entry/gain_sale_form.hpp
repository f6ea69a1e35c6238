// The capital-gain sales of the open declaration on the screen (items 81 to
// 86): the sales of one kind of asset of the titular (81 real estate, 82
// other assets, 83 shares) or of a chosen dependant (84 to 86) in the pick list of
// M->TIPO_BEM, where Enter opens a sale, Ins adds one and Del removes one
// until Esc; each sale is keyed on its form and computed by the gain engine.
//
//   gain_sales_screen(s, item)  the list of the item's sales; 0 when the
//                 screen has no form context
//   edit_sale(s, kind, seller, recno)  the sale form over the sale in row
//                 `recno` of area 27 (0: a new sale, numbered with the first
//                 free BEM_NRO): description, acquisition and sale dates,
//                 sale value, cost and brokerage; for shares the kind of
//                 participation (1 to 3, else its box and the form again),
//                 the quantity held with its cost and the quantity sold
//                 (the two cost lines, the cost their weighted average) and
//                 the tax withheld. A sale date outside 2013
//                 is refused with its box and the form entered again; a new
//                 sale left without a sale date is not kept. The small-value
//                 question is asked when the sale value is within the limit.
//                 The engine (FCALGAN) computes the reductions, the taxable
//                 gain, the exempt part and the tax; the sale is written into
//                 its table 07 row (area 27) and its cost lines into table 08
//                 (area 28), the results shown in a box and the declaration
//                 recomputed. True when the sale was stored.
//   delete_sale(s, recno)  asks kPerguntaExclusao and deletes through DEL_GP:
//                 "S" removes the sale and its cost lines, clears ULTRESI /
//                 ULTIMOV equal to its sale date and recomputes; a row no
//                 longer listed shows "Ganho de Capital não existente"
#pragma once

#include <cstdint>
#include <string>

#include "entry/sheet_screens.hpp"

namespace tx::entry {

int gain_sales_screen(SheetScreen& s, int item);
bool edit_sale(SheetScreen& s, int kind, const std::string& seller, std::uint32_t recno);
bool delete_sale(SheetScreen& s, std::uint32_t recno);

}  // namespace tx::entry
