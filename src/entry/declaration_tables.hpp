// The table work under the declaration store: opening the folder's tables
// and this terminal's working copies, carrying rows between layouts by field
// name, replacing one taxpayer's rows in place, and waiting for what another
// terminal holds.
//
// Interface
//   Waiter::wait(try)        tries until done, Esc (Cancelled), the time
//                            limit (Busy) or a real error (Error); shows
//                            "Aguardando outro Terminal carregar dados..."
//   open_folder_table(t, wa, n, exclusive, rebuild_indexes)   IMPnn14 with
//                            every index of the catalogue (a missing table is
//                            created first); `rebuild_indexes` builds them anew
//   open_working(t, n, fresh)               TMP_nn+NUSU in area n + 20;
//                            `fresh` empties it (rows deleted, the file and
//                            its index kept; zapped once deleted rows pile up)
//   row_bytes(table)         the current row's field bytes
//   write_row(wa, fields, bytes)  a row in `fields` layout into the current
//                            record of `wa`, field by field by name
//   replace_rows(wa, jt, cpf, atv, hook)    the taxpayer's rows of the
//                            exclusive table become jt's rows (see
//                            declaration_store.hpp for how); `changed`
//                            tells whether any row was written
//   flush_file(path)         the file's data on disk (fsync)
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "entry/declaration_journal.hpp"
#include "entry/declaration_store.hpp"
#include "storage/tables.hpp"

namespace tx::entry::detail {

class Waiter {
 public:
  Waiter(storage::StorageHost& host, int seconds) : host_(host), seconds_(seconds) {}
  StoreResult wait(const std::function<storage::DbfStatus()>& attempt);

 private:
  storage::StorageHost& host_;
  int seconds_;
};

storage::DbfStatus open_folder_table(storage::Tables& t, storage::WorkArea& wa, int number, bool exclusive,
                                     bool rebuild_indexes = false);
storage::DbfStatus open_working(storage::Tables& t, int number, bool fresh);
std::string row_bytes(const storage::DbfTable& table);
storage::DbfStatus write_row(storage::WorkArea& wa, const std::vector<storage::FieldDef>& fields,
                             std::string_view bytes);
storage::DbfStatus replace_rows(storage::WorkArea& wa, const JournalTable& jt, const std::string& cpf,
                                const std::string& atv, const std::function<void()>& before_write,
                                bool& changed);
bool flush_file(const std::string& linux_path);

}  // namespace tx::entry::detail
