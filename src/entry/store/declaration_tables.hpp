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
//                            every index of the catalogue, built while the
//                            table is held alone (a shared opening waits for
//                            that with Busy); a missing table is created only
//                            where Tables::create_missing allows (never in a
//                            data folder); `rebuild_indexes` builds them anew;
//                            `check_shared`: a shared opening also checks its
//                            indexes against the table when it can take it
//                            alone for that moment (as an exclusive one does)
//   open_working(t, n, fresh, folder)       TMP_nn+NUSU in area n + 20, in
//                            the working folder or in `folder` (program path
//                            with its separator); `fresh` empties it
//   empty_copy(wa)           an open copy emptied as `fresh` does (rows
//                            deleted, the file and its index kept; zapped once
//                            deleted rows pile up), filter and scope dropped,
//                            its order set, at the top
//   row_bytes(table)         the current row's field bytes
//   write_row(wa, fields, bytes)  a row in `fields` layout into the current
//                            record of `wa`, field by field by name (a field
//                            of another type or width converted as
//                            storage/field_convert.hpp says)
//   taxpayer_rows(wa, cpf, with_deleted, out)  the record numbers of the
//                            taxpayer's rows of an open folder table, in key
//                            order, each found sound: a damaged row of the
//                            CPF - under its key, or met by the index build
//                            with a damaged CPF that can only be this one
//                            (storage/record_check.hpp) - fails with its
//                            damage message (code Damaged), so that nothing
//                            is loaded or saved for that taxpayer
//   replace_rows(wa, jt, cpf, atv, hook)    the taxpayer's rows of the
//                            exclusive table become jt's rows (see
//                            declaration_store.hpp for how); rows that are
//                            the journal's already, in place, are not written
//                            again; `changed` tells whether any row was written
//   fill_slots(wa, slots, n, write, hook)  n rows into the records `slots`
//                            (in record order; deleted ones recalled), the
//                            rows beyond them appended and the live slots
//                            left over deleted; write(k) writes row k into
//                            the current record. Not committed.
//   flush_file(path)         the file's data on disk (fdatasync)
//   flush_files(paths)       every one of them so, all issued at once (one
//                            thread each, so the disk takes them together);
//                            the first that failed, or ""
//   taxpayer_attempt(lock)   one try of a taxpayer's lock as the waits
//                            take it: Busy while another terminal holds it
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "entry/store/declaration_journal.hpp"
#include "entry/store/declaration_store.hpp"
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
                                     bool rebuild_indexes = false, bool check_shared = false);
storage::DbfStatus open_working(storage::Tables& t, int number, bool fresh, const std::string& folder = {});
storage::DbfStatus empty_copy(storage::WorkArea& wa);
std::string row_bytes(const storage::DbfTable& table);
storage::DbfStatus write_row(storage::WorkArea& wa, const std::vector<storage::FieldDef>& fields,
                             std::string_view bytes);
struct RowSlot {
  std::uint32_t recno = 0;
  bool live = false;  // false: a deleted record, free to take a row
};
storage::DbfStatus fill_slots(storage::WorkArea& wa, std::vector<RowSlot> slots, std::size_t rows,
                              const std::function<storage::DbfStatus(std::size_t row)>& write,
                              const std::function<void()>& before_write = {});
storage::DbfStatus taxpayer_rows(storage::WorkArea& wa, const std::string& cpf, bool with_deleted,
                                 std::vector<std::uint32_t>& out);
storage::DbfStatus replace_rows(storage::WorkArea& wa, const JournalTable& jt, const std::string& cpf,
                                const std::string& atv, const std::function<void()>& before_write,
                                bool& changed);
bool flush_file(const std::string& linux_path);
std::string flush_files(const std::vector<std::string>& linux_paths);
storage::DbfStatus taxpayer_attempt(TaxpayerLock& lock);

}  // namespace tx::entry::detail
