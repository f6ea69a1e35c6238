// The capital-gain sales of the open declaration on the screen (items 81 to
// 86): the sales of one kind of asset of the titular (81 real estate, 82
// other assets, 83 shares) or of a chosen dependant (84 to 86) in the pick list of
// M->TIPO_BEM, where Enter opens a sale, Ins adds one and Del removes one
// until Esc; each sale is keyed on its form and computed by the gain engine.
//
//   gain_sales_screen(s, item)  the list of the item's sales; 0 when the
//                 screen has no form context
//   edit_sale(s, kind, seller, recno)  the sale form (gain_sale_fields.hpp)
//                 over the sale in row `recno` of area 27 (0: a new sale,
//                 numbered with the first free BEM_NRO), its fields checked
//                 as they are left. On leaving: a new sale without a sale
//                 date keeps nothing; a kind of participation outside 1 to 3
//                 or a sale date outside 2013 (not an earlier-year sale) shows
//                 its box and the form is entered again (Esc: nothing
//                 stored); a sale without any acquirer asks "Falta o CPF
//                 adquirente! Termina esse ganho incompleto?" ("S" ends it,
//                 deleting a stored one with its cost lines; "N" goes back to
//                 the form); an exchange with a cash complement shows the cost
//                 attributed to the complement. The engine (FCALGAN) computes
//                 cost, reductions, taxable gain, exempt part and tax; the
//                 sale is written into its table 07 row and its cost lines
//                 into table 08 (area 28), the results shown in a box and the
//                 declaration recomputed. True when the sale was stored.
//   delete_sale(s, recno)  asks kPerguntaExclusao and deletes through DEL_GP:
//                 "S" removes the sale and its cost lines, clears ULTRESI /
//                 ULTIMOV equal to its sale date and recomputes; a row no
//                 longer listed shows "Ganho de Capital não existente"
#pragma once

#include <cstdint>
#include <string>

#include "entry/sheets/sheet_screens.hpp"

namespace tx::entry {

int gain_sales_screen(SheetScreen& s, int item);
bool edit_sale(SheetScreen& s, int kind, const std::string& seller, std::uint32_t recno);
bool delete_sale(SheetScreen& s, std::uint32_t recno);

}  // namespace tx::entry
