// The corrected tax of all declarations (the taxpayer chooser's F5): every
// taxpayer of the folder with a tax to pay or a refund, the value corrected
// by the SELIC interest from the due date of the 2014 declarations
// (30/04/2014) up to today, in the list "Imposto Corrigido".
//
// Interface
//   correction_percent(today, selic)  the interest in percent: 1 % plus the
//                        monthly SELIC rates of the months after April 2014
//                        and before the current month
//   selic_up_to_date(today, selic)    the table holds the month before the
//                        current one
//   fill_corrected(register, corrected, today, selic)  the table IMPCORRIG
//                        (already emptied) filled from the register's rows
//                        whose IMPPGRE is not zero: RESTITU (refund),
//                        IMPOSTO (tax over the row's own QTD_QUOTA, one quota
//                        when none is recorded) and CORRIGI; false when a row
//                        could not be written
//   IMPOSTO_CORRIGIDO(session)        the refusals, IMPCORRIG emptied and
//                        filled, then the list; the refusal's box otherwise
#pragma once

#include <vector>

#include "base/date.hpp"
#include "base/decimal.hpp"
#include "storage/workarea.hpp"
#include "tax/snapshot.hpp"

namespace tx::entry {

struct DeclaraSession;

Decimal correction_percent(Date today, const std::vector<tax::TaxaSelic>& selic);
bool selic_up_to_date(Date today, const std::vector<tax::TaxaSelic>& selic);
bool fill_corrected(storage::WorkArea& register_rows, storage::WorkArea& corrected, Date today,
                    const std::vector<tax::TaxaSelic>& selic);
void IMPOSTO_CORRIGIDO(DeclaraSession& s);

}  // namespace tx::entry
