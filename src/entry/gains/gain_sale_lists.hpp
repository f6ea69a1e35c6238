// The two lists of a capital-gain sale, over the sale's rows in the
// declaration's working copies (area 27: the sale, table 07; area 28: its
// cost lines, table 08).
//
//   edit_sale_costs(s, kind, bem)   the cost lines of sale `bem` of kind
//                 `kind` (1 real estate, 2 other assets, 3 shares) in the
//                 item editor (list 10), by kind of asset:
//                 real estate - the acquisition in payments, a date and a
//                   cost per line, each line's reduction %, factors and
//                   share of the cost shown as computed; hint "Após
//                   qualquer mudança - volte e recalcule todas linhas";
//                 shares - movement TIPO_OPER (1 balance, 2 acquisition or
//                   bonus, 3 sale; else its box), kind TIPO_ACAO checked
//                   against the sale's TIPOPART (its box when refused; the
//                   kind's name written into LOTE), quantity MOV_ACAO and
//                   cost VALOR_CUST (a cost typed on a sale line is
//                   preceded by "No movimento 3 = venda NÃO coloque valor
//                   no Custo"); CM_PONDER, SALDO_ACAO and CMED_COEF shown
//                   as computed;
//                 other assets - the cost lines of an earlier-year sale.
//                 Every accepted change recomputes the sale (FCALGAN) and
//                 writes the computed fields of every line and of the sale
//                 row back, so what is shown is what is stored; the lines of
//                 real estate and other assets count as an acquisition in
//                 payments (never collapsed into a single cost); a line
//                 deleted recomputes it too. Leaving the list recomputes
//                 once more. True
//                 when the sale was found and stored.
//   edit_sale_receipts(s, kind, bem)  the receipts of sale `bem` on credit
//                 month by month (list 12, the matrix editor): 12 months
//                 ("01-Janeiro" ...) and "<- Totais ->"; columns taxable
//                 amount, tax due, month, day ("@z 99", refused with
//                 "Atenção. Dia errado para pagamento" when the month has
//                 no such day), amount received, and for shares of kind 1
//                 the tax withheld, then the tax paid. A typed month is
//                 recomputed by FX_GANHO and the totals row redrawn; a
//                 value that does not fit its cell is refused with its
//                 message. On leaving, the months are stored in the sale's
//                 month fields (REC_MESmm, VAL_TRImm, DIA_RECmm, IMP_DEVmm,
//                 IMP_PAGmm, IMP_LEImm) and summed into the sale by
//                 FECHA_RECEBIMENTOS (its warning shown when more was
//                 received than sold). A cash sale opens no matrix: the
//                 whole sale is put into the month of the sale. True when
//                 the sale was found and stored.
//
//   install_sale_list_checks(registry, abroad, box)  the checks list 10
//                 names, by name into an item editor's registry: GAN_CALCULADO
//                 (a computed column refuses editing), GAN_RECALCULA (the
//                 value stored and the sale recomputed), GAN_OPER (movement),
//                 GAN_ACAO (kind of share, its name into LOTE),
//                 GAN_CUSTO_VENDA (the warning before a cost on a sale line),
//                 and the action GAN_EXCLUI (Del: the line deleted once
//                 confirmed, the sale recomputed).
//                 They find the line's sale by its BEM_NRO; `abroad` is the
//                 taxpayer's residence abroad, `box` shows their boxes (empty:
//                 the message box). edit_sale_costs installs them itself.
//
// The sale form calls them after writing its fields and completing the
// cost lines: edit_sale_costs for an acquisition in payments and for
// shares, then edit_sale_receipts for a sale on credit; it then reads the
// sale back (read_sale) before recomputing the declaration.
//
// (read_sale, write_sale: gain_sale_rows.hpp.)
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "entry/tax_bridge/gain_sale_rows.hpp"
#include "entry/sheets/sheet_screens.hpp"
#include "items/edit_context.hpp"

namespace tx::entry {

bool edit_sale_costs(SheetScreen& s, int kind, int bem);
bool edit_sale_receipts(SheetScreen& s, int kind, int bem);
void install_sale_list_checks(items::Registry& registry, bool abroad,
                              std::function<void(const std::vector<std::string>&)> box = {});

}  // namespace tx::entry
