// The forms' recomputation through the tax engine: the record and the
// working copies go through RECALCULA (tax_bridge.hpp), and the titular's
// and dependants' shares of the exempt and exclusive totals that the
// company-income screen shows are kept in the record as NISENTIT,
// NISENDEP, NTRIFTIT and NTRIFDEP.
//
//   form_recompute(tables, today, selic, on_error)  a FormContext::recompute
//   keep_shares(totals, rec)   the four shares into the record
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "entry/store/declaration_record.hpp"
#include "storage/tables.hpp"
#include "tax/balanco.hpp"

namespace tx::entry {

void keep_shares(const tax::Totais& t, DeclarationRecord& rec);
std::function<void(DeclarationRecord&)> form_recompute(storage::Tables& tables, std::function<Date()> today,
                                                       std::vector<tax::TaxaSelic> selic,
                                                       std::function<void(const std::string&)> on_error);

}  // namespace tx::entry
