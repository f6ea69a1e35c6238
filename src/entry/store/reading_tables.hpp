// What the read-only load of the declaration store keeps for as long as the
// store lives (one command, one print job): the data folder's declaration
// tables, each opened shared once at its first use (its indexes checked
// against it then, when it can be held alone for that moment), and the
// copies of one taxpayer's rows in areas 21-40, kept in a folder of this
// process in memory (never in the working folder, never flushed) and
// emptied for each load.
//
// Interface
//   ReadingTables(tables)    the memory folder is made at once; ok() false
//                            when it could not be
//   folder_table(n, waiter)  folder table n (01-20 but 13), open shared; a
//                            table held alone by another terminal is waited
//                            for as every load waits; nullptr on failure
//                            (why in `result`)
//   fresh_copy(n)            the copy of table n in area n + 20, empty, in
//                            its order, at the top (opened at its first use)
//   close_folder()           the folder's tables closed: before this process
//                            takes one alone (completing an interrupted save),
//                            and whenever the data folder changed
//   ~ReadingTables           the copies closed, the memory folder removed
#pragma once

#include <array>
#include <memory>
#include <string>

#include "entry/store/declaration_store.hpp"
#include "entry/store/declaration_tables.hpp"
#include "platform/temp_folder.hpp"
#include "storage/tables.hpp"

namespace tx::entry::detail {

class ReadingTables {
 public:
  explicit ReadingTables(storage::Tables& tables);
  ~ReadingTables();
  ReadingTables(const ReadingTables&) = delete;
  ReadingTables& operator=(const ReadingTables&) = delete;

  bool ok() const { return memory_.ok(); }
  storage::WorkArea* folder_table(int n, Waiter& waiter, StoreResult& result);
  storage::DbfStatus fresh_copy(int n);
  void close_folder();

 private:
  bool holds_copy(const storage::WorkArea& wa) const;

  storage::Tables& t_;
  platform::TempFolder memory_;
  std::string copies_;     // program path of the memory folder, with its separator
  std::string opened_in_;  // the data folder the tables were opened in
  std::array<std::unique_ptr<storage::WorkArea>, 21> folder_;
};

}  // namespace tx::entry::detail
