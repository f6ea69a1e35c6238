// The declaration store: loading one taxpayer's declaration from the data
// folder into this terminal's working copies and the declaration record,
// and saving it back - with no screen, so that the entry screens, the
// printing, the export and `tx2014 --recalcula` share one way in and out.
//
// Working copies. For each declaration table nn (01-20 except 13) this
// terminal keeps TMP_nn + NUSU in its working folder LOCTRAB, opened
// exclusively in work area nn + 20 of the Tables with its temporary order
// (04 str(I7_0), 05 str(I8_0), 07 the operation cursors, 17 I8R_0 ...). They
// are emptied before every load and hold only the chosen taxpayer's rows;
// the copy of table 09 also marks an unfinished session (recovery).
//
// Loading (INIC_VAR):
//   Source::Existing  register row (09) and main values (01) into the
//                     record (the operator NOMEAG kept), every table's rows
//                     of the CPF (15-19: of the record's ATV_BRASIL) into
//                     the working copies
//   Source::New       the record gets LIMPVAR; the working copies start
//                     empty except the register copy holding the CPF
//   Source::Recovery  the working copies are taken as this terminal left
//                     them; the record comes from them
//   then the titular's carnê-leão row (12) and the rural main record (15)
//   into the record; with `mark_open` the register's NUSUAT becomes this
//   terminal.
//
// Reading only (read): what only reads declarations - the prints, the
// check, the DARFs, the export - loads as Source::Existing does, but writes
// nothing and touches no working file: the taxpayer's rows come straight
// from the folder's tables, opened shared once for as long as this store
// lives and read through their CPF index, under a shared hold of the
// taxpayer's lock (never half way through a save), into copies in areas
// 21-40 kept in memory (reading_tables.hpp). An unfinished save of that CPF
// is completed first, as by every load. While the store holds the folder's
// tables, another terminal's save waits for them ("Aguardando outro
// Terminal ...") until the store goes or release_folder() is called.
//
// Saving (SALVATUDO(final)):
//   1. refused (Protected) when the declaration was loaded with the
//      protected status STATRAVA - a status switched to it during this
//      sitting still saves the sitting's work;
//   2. the record goes into the working copies of 01, 09, 12 and 15; assets
//      and debts are renumbered 1, 2, 3 ... and multiplied by 10 only when
//      the largest number still fits its 4 digits; every row is stamped with
//      the CPF (rural rows also with ATV_BRASIL; capital gains with a blank
//      CPFALIEN get the CPF); the DARF counters and TEM_USO/TAM_USO are set;
//   3. under the taxpayer lock: the redo journal (declaration_journal.hpp)
//      is written and flushed, then every table gets this taxpayer's rows
//      replaced in place - old rows are overwritten, extra ones appended,
//      surplus ones marked deleted, and deleted rows of the same CPF reused
//      first - so no table is packed and the cost follows the taxpayer, not
//      the folder (maintenance packs); the register row is updated under its
//      record lock with I13_27 + I13_28 and I13_35 - I13_34 (IMP0114 keeps
//      the computed values); the changed tables are flushed to disk, the
//      journal removed;
//   4. last: NUSUAT is cleared (final) only while it is still this
//      terminal's, or set to this terminal (intermediate); a final save
//      appends the usage row (USOLOG) and empties the recovery marker.
//   A failure leaves the working copies as they are and says why; when it
//   happened after the journal was written, the next load of that CPF (on
//   any terminal) completes the save.
//
// Waiting: a table or taxpayer another terminal holds is tried again every
// half second with "Aguardando outro Terminal carregar dados..." until it is
// free, Esc is pressed (Cancelled) or `wait_seconds` pass (Busy). A missing
// folder, a damaged file or a refused write is an Error at once.
//
// Interface
//   DeclarationStore(tables, clock, settings)
//   find(cpf)            the register row of the current folder (pending
//                        journal replayed first): found, NUSUAT, name, status;
//                        `error` when the register cannot be read or the
//                        taxpayer's row is damaged (never "not found")
//   recovery_cpf()       the CPF held by this terminal's register copy, or ""
//   INIC_VAR(decl, source, mark_open)
//   SALVATUDO(decl, final)
//   read(decl)           the read-only load (above); decl.read_only set
//   release_folder()     the folder's tables held for reading closed
//   discard(decl)        leave without saving ("Ignore"): NUSUAT cleared if
//                        still ours, the register's ORDEM 0, working copies
//                        closed, marker emptied; after read(), nothing is
//                        written and the copies in memory stay for the next
//   close_working()      the working copies closed (kept on disk)
//   set_status(cpf, n)   the register's ESTATUS of that CPF becomes n, under
//                        its record lock (the status after an export)
//   VETEMPO(decl, log)   seconds spent: TEM_USO + time since INI_DECLA (over
//                        midnight by the dates; nothing while the clock
//                        stands); log 3 appends the usage row
//   stop_clock(decl, at) the usage clock stops at `at` (the time up to it
//                        kept in TEM_USO); nothing when it stands already
//   start_clock(decl)    the usage clock goes on from now
//   VETAMHO()            bytes of the working copies 21-34, at most 999999
//   darf_counters(decl)  NRCLEAO DFCLEAO NRGCAPIT DFGCAPIT NRRVARIV DFRVARIV
//                        NRQUOTA DFQUOTA from the working copies into the record
//   switch_rural(decl, from, to)  MUDA_ATV: the place of the rural activity
//                        (ATV_BRASIL) changed from `from` to `to`: unless
//                        `from` is blank, the rural copies (15-19, the
//                        record's main rural values first) are saved as
//                        the rows of `from` (journal and taxpayer lock as a
//                        save), then the copies are refilled with the rows
//                        of `to` and its main rural values go into the
//                        record (blank when that place has none)
//   replay(cpf)          completes an interrupted save of that CPF, if any
//   on_write             test hook called before every change of a shared
//                        file during a save (count from 1); a test stops the
//                        process there to check what a crash leaves
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "entry/store/declaration_journal.hpp"
#include "entry/store/declaration_record.hpp"
#include "platform/clock.hpp"
#include "storage/tables.hpp"

namespace tx::entry {

enum class StoreCode { Ok, Busy, Cancelled, Error, Protected };

struct StoreResult {
  StoreCode code = StoreCode::Ok;
  std::string message;  // the operator's text (code page 850); empty when Ok
  explicit operator bool() const { return code == StoreCode::Ok; }
  static StoreResult ok() { return {}; }
};

enum class Source { New, Existing, Recovery };

struct StoreSettings {
  std::string NOMEAG;     // operator, for the record and the usage row
  int STATRAVA = 0;       // protected status; 0 none
  int wait_seconds = 0;   // 0: wait until the operator presses Esc
};

// One open declaration: everything the load set up and the save needs.
struct OpenDeclaration {
  std::string cpf;
  DeclarationRecord rec;
  Source source = Source::Existing;
  bool loaded = false;
  bool marked_open = false;   // NUSUAT set to this terminal by the load
  int loaded_status = 0;      // ESTATUS when loaded
  platform::Moment started;   // INI_DECLA
  bool clock_stopped = false; // SEMHORA: the usage clock stands (Alt-H, the idle stop)
  std::int64_t saved_ms = 0;  // SEM_SALV, on the monotonic clock
  bool read_only = false;     // loaded by read(): never saved
};

struct MasterInfo {
  bool found = false;
  std::string error;      // the register could not be read, or its row is damaged
                          // (code page 850); empty otherwise
  std::string NUSUAT;     // trimmed
  std::string NOMECONTR;  // trimmed
  int ESTATUS = 0;
};

namespace detail {
class ReadingTables;
}

class DeclarationStore {
 public:
  DeclarationStore(storage::Tables& tables, platform::Clock& clock, StoreSettings settings = {});
  ~DeclarationStore();
  DeclarationStore(const DeclarationStore&) = delete;
  DeclarationStore& operator=(const DeclarationStore&) = delete;

  MasterInfo find(const std::string& cpf);
  std::string recovery_cpf();
  StoreResult INIC_VAR(OpenDeclaration& d, Source source, bool mark_open);
  StoreResult read(OpenDeclaration& d);
  void release_folder();
  StoreResult SALVATUDO(OpenDeclaration& d, bool final);
  StoreResult discard(OpenDeclaration& d);
  StoreResult set_status(const std::string& cpf, int status);
  void close_working();
  long VETEMPO(OpenDeclaration& d, int log);
  void stop_clock(OpenDeclaration& d, const platform::Moment& at);
  void start_clock(OpenDeclaration& d);
  long VETAMHO();
  void darf_counters(OpenDeclaration& d);
  StoreResult replay(const std::string& cpf);
  StoreResult switch_rural(OpenDeclaration& d, const std::string& from, const std::string& to);

  StoreSettings& settings() { return settings_; }
  storage::Tables& tables() { return tables_; }
  // The tables 01-20 (but 09 and 13) a save writes for this declaration.
  static std::vector<int> saved_tables(bool rural);

  std::function<void(int)> on_write;

 private:
  friend class StoreWork;
  storage::Tables& tables_;
  platform::Clock& clock_;
  StoreSettings settings_;
  std::unique_ptr<detail::ReadingTables> reading_;
};

// A CPF as stored: 11 characters.
std::string cpf_key(std::string_view cpf);

}  // namespace tx::entry
