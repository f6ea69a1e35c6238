/*
 * Builds the FormContext recompute callback. Each call recalculates the record through RECALCULA
 * with the working tables, then copies the four shares into the record. A failed recalculation
 * reports its error to on_error, when one is given, and leaves the shares as they were.
 */
#include "entry/forms/form_recompute.hpp"

#include "entry/tax_bridge/tax_bridge.hpp"

namespace tx::entry {

void keep_shares(const tax::Totais& t, DeclarationRecord& rec) {
  rec.set_number("NISENTIT", ROUND(t.I3_TITULAR, 2));
  rec.set_number("NISENDEP", ROUND(t.I3_DEPEN, 2));
  rec.set_number("NTRIFTIT", ROUND(t.I4_TITULAR, 2));
  rec.set_number("NTRIFDEP", ROUND(t.I4_DEPEN, 2));
}

std::function<void(DeclarationRecord&)> form_recompute(storage::Tables& tables, std::function<Date()> today,
                                                       std::vector<tax::TaxaSelic> selic,
                                                       std::function<void(const std::string&)> on_error) {
  // The tables are captured by reference, so they must outlive the returned function. Without a
  // today function the recalculation gets a default Date.
  return [&tables, today = std::move(today), selic = std::move(selic),
          on_error = std::move(on_error)](DeclarationRecord& rec) {
    std::string error;
    auto calc = RECALCULA(rec, tables, today ? today() : Date(), selic, error);
    if (calc) keep_shares(calc->totais, rec);
    else if (on_error) on_error(error);
  };
}

}  // namespace tx::entry
