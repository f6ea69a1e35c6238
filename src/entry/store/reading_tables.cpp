/*
 * Keeps the reading side of the store. Folder tables are opened shared on demand in folder_,
 * indexed by table number 1-20. Per-taxpayer copies live in areas 21-40, with files under copies_
 * in the memory folder. holds_copy tells a copy from any other use of those areas by the prefix of
 * its table path, so the destructor and fresh_copy act only on areas this object filled.
 */
#include "entry/store/reading_tables.hpp"

namespace tx::entry::detail {

ReadingTables::ReadingTables(storage::Tables& tables)
    : t_(tables), memory_("tx2014-leitura", platform::TempFolder::Place::Memory) {
  // Left empty when the memory folder failed, which makes holds_copy false for every area.
  if (memory_.ok()) copies_ = memory_.path() + "/";
}

ReadingTables::~ReadingTables() {
  close_folder();
  for (int n = 21; n <= 40; ++n)
    if (holds_copy(t_.area(n))) t_.area(n).close();
}

bool ReadingTables::holds_copy(const storage::WorkArea& wa) const {
  return wa.used() && !copies_.empty() && wa.table().path().rfind(copies_, 0) == 0;
}

void ReadingTables::close_folder() {
  for (auto& wa : folder_)
    if (wa) wa->close();
  opened_in_.clear();
}

storage::WorkArea* ReadingTables::folder_table(int n, Waiter& waiter, StoreResult& result) {
  result = StoreResult::ok();
  if (n < 1 || n > 20) {
    result = {StoreCode::Error, "Tabela desconhecida"};
    return nullptr;
  }
  // A change of LOCARQ closes every folder table first, so no table stays open from the previous
  // data folder.
  if (opened_in_ != t_.places.LOCARQ) {
    close_folder();
    opened_in_ = t_.places.LOCARQ;
  }
  auto& wa = folder_[static_cast<std::size_t>(n)];
  if (!wa) wa = std::make_unique<storage::WorkArea>(n);
  if (!wa->used()) {
    result = waiter.wait([&] { return open_folder_table(t_, *wa, n, false, false, true); });
    if (!result) return nullptr;
  }
  return wa.get();
}

storage::DbfStatus ReadingTables::fresh_copy(int n) {
  storage::WorkArea& wa = t_.area(n + 20);
  if (holds_copy(wa)) {
    // In memory a copy is emptied whole (its file cut, its index made anew)
    // for less than walking the rows it held.
    wa.clear_filter();
    wa.clear_scope();
    wa.set_hide_deleted(true);
    // zap runs only when there are rows; an empty copy keeps an ok status and goes on to reset its
    // order.
    storage::DbfStatus st = wa.reccount() > 0 ? wa.zap() : storage::DbfStatus{};
    if (st) st = wa.set_order(wa.order_count() > 0 ? 1 : 0);
    if (st) st = wa.go_top();
    if (st) return st;
  }
  // Reached on first use, or when any reset step above failed, so the copy is then opened anew in
  // the memory folder.
  return open_working(t_, n, true, copies_);
}

}  // namespace tx::entry::detail
