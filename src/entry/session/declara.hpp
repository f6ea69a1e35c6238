// DECLARA: one taxpayer's declaration on the screen, from the choice of the
// taxpayer to the save on leaving.
//
//   GET_CODIGO   the chooser: the CPF (last one used on this terminal
//                offered), its check digits, the taxpayer lists (F1 name,
//                F2 CPF, F3 status), F4 the recovery of this terminal's
//                last declaration, F7 the folders; a CPF found asks about an
//                unfinished session or another terminal, a CPF missing from
//                every folder is offered for inclusion; then the store
//                loads it (INIC_VAR) and marks it open on this terminal.
//   CREATEMAINMENU  the declaration's menu bar, built from kDeclarationMenu
//                (declaration_menu()); MENU2SELECT(item) refuses what the
//                declaration cannot have (guard_message) and otherwise runs
//                the item's screen and the ones the keys lead to (GIRO).
//   GIRO         form screens by the form engine (GTELA), list screens by
//                the item editor on the working copies; after each screen
//                the totals are recomputed (RECALCULA) and, with 0 < TEMP_SAL
//                < 98, an automatic save runs once TEMP_SAL minutes passed.
//                A screen whose contents this version does not have says
//                "Tela ainda não disponível." and goes back to the menu bar.
//                The office's registers of repeated data (AUXBENS,
//                AUXPAG, AUXFON in the program folder, created there when
//                missing) are open, shared, from the first screen until the
//                declaration closes.
//   the usage clock  the time spent on the declaration (TEM_USO) counts
//                while it is open; Alt-H (at the bar, in lists, sheets and
//                forms) stops it and starts it again; a pause without keys
//                longer than TEMP_DES minutes stops it when those minutes
//                have passed, and the next key starts it again.
//   SAL_DEC      the intermediate save (Alt-W and the timer); a protected
//                status refuses it with its box.
//   SAI_DA_DEC   leaving: "&Fim da declaração" asks (save, go back, leave
//                without saving), "Sai" / Alt-T saves without asking; the
//                final save (after RECALCULA) or the discard, then ORDEM 0.
//
// The terminal going away while a declaration is open leaves it as a crash
// would: nothing saved, the working copies kept for the recovery question.
// The main menu's Alt-I and Alt-T are put aside while the declaration is
// open and given back when it closes.
//
// Nothing here knows the program's globals: DeclaraContext carries what the
// program gives (terminal, folders, settings, operator, the last CPF, the
// clock and the program's own routines as hooks); DeclaraSession is the
// open declaration.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "entry/store/declaration_store.hpp"
#include "entry/forms/form_run.hpp"
#include "entry/forms/navigation.hpp"
#include "entry/tax_bridge/tax_bridge.hpp"
#include "platform/clock.hpp"
#include "screen/screen.hpp"
#include "storage/tables.hpp"

namespace tx::items {
class ItemEditor;
}

namespace tx::entry {

class TableReferences;
class SpouseRegister;
struct DeclaraSession;

// What the program gives the declaration.
struct DeclaraContext {
  DeclaraContext(screen::Screen& s, storage::Tables& t, platform::Clock& c) : screen(s), tables(t), clock(c) {}
  screen::Screen& screen;
  storage::Tables& tables;
  platform::Clock& clock;

  int OPCAO_1 = 11;           // the main menu's command
  std::string NUSU = "00";    // this terminal
  int TEMP_SAL = 0;           // 1-97 minutes between automatic saves, 0 only Alt-W, 98/99 only at the end
  int STATRAVA = 0;           // protected status (0: none)
  int TEMP_DES = 0;           // minutes without keys that stop the usage clock (0: never)
  Decimal VAL_SEG{4}, VAL_BYTE{3}, VAL_MIN{120};  // the office's fee: per minute, per kilobyte, minimum
  std::string OPCIRPF = "J";  // "J": the declaration in a full-screen window
  std::string NOMEAG;         // operator
  std::string ULT_CPF;        // in: the last CPF of this terminal; out: the CPF chosen
  int wait_seconds = 0;       // store waits: 0 until Esc

  CpfCheck cpf;   // check digits (none: 11 digits pass)
  CpfCheck cnpj;  // a company's CNPJ check digits on the forms (none: any passes)
  // The payers' and payees' numbers in the item lists: a CPF or CNPJ told
  // apart by its punctuation, a NIT, and the punctuation a payment code asks
  // for (code 0: by the number of digits). None: any number passes as typed.
  CpfCheck cpf_cnpj;
  CpfCheck nit;
  std::function<std::string(std::string_view text, int payment_code)> punctuate;
  // The current data folder as shown in the chooser.
  std::function<std::string()> folder;
  // F7: the folder list (the current folder may change).
  std::function<void()> folders;
  // BUSCA_OUTRO: the other folders searched for the CPF; true when found
  // (that folder is then the current one).
  std::function<bool(const std::string& cpf)> other_folders;
  // The declaration check: mode 1 for the taxpayer chosen by command 13
  // (instead of opening the declaration), 2 asked on the balance screen, 3
  // when the notes screen opens and when the balance opens with the
  // automatic check.
  std::function<void(DeclaraSession&, int mode)> check;
  // Where the finding of a note is corrected: the screen and item (item 0:
  // the screen's own) for Ctrl-Enter in the notes list; none: no move.
  struct NoteTarget {
    int screen = 0, item = 0;
  };
  std::function<std::optional<NoteTarget>(int code, int page, const std::string& text)> note_target;
  // The program's extras for the forms, after install_form_hooks.
  std::function<void(FormContext&)> prepare_form;
  // After the final save on leaving (the working copies closed): the CPF
  // and the status saved - the automatic export to the official program.
  std::function<void(const std::string& cpf, int status)> after_final_save;
};

// One entry of the declaration's menu bar; item 0 is a separator.
struct DeclMenuEntry {
  std::string_view caption;
  int key = 0;  // shortcut (0 none)
  std::string_view hint;
  int item = 0;
};
struct DeclMenuTitle {
  std::string_view caption;
  std::vector<DeclMenuEntry> entries;
};
// The menu bar: the "&Ganhos" menu lists the dependant items only when the
// declaration has dependants.
const std::vector<DeclMenuTitle>& declaration_menu(bool dependants);
// The menu (index) that holds an item; -1 for none.
int menu_of_item(int item);
// The item a shortcut key chooses at the menu bar; 0 for none.
int item_of_shortcut(int key);
// The box of a refused item (empty for none).
std::vector<std::string> guard_message(int item, Refusal why);

inline constexpr std::string_view kScreenNotReady = "Tela ainda não disponível.";

// The open declaration.
struct DeclaraSession {
  DeclaraSession(DeclaraContext& c, DeclarationStore& s);
  DeclaraContext& ctx;
  DeclarationStore& store;
  OpenDeclaration decl;
  NavState nav;
  bool is_new = false;          // PVEZ when opened
  int menu_title = 0;           // highlighted menu of the bar
  std::int64_t SEM_SALV = 0;    // clock seconds (days x 86400 + time) of the last save
  bool clock_paused = false;    // Alt-H stopped the usage clock
  std::int64_t last_key = 0;    // clock seconds of the operator's last key (0: none yet)
  bool closing = false;
  bool abandoned = false;       // the terminal went away: nothing saved
  char answer = 'S';            // on closing: 'S' save, 'I' leave without saving
  std::string last_error;       // the last failure shown
  std::unique_ptr<items::ItemEditor> items;
  std::unique_ptr<FormContext> form;
  std::shared_ptr<TableReferences> refs;     // the forms' reference lookups
  std::shared_ptr<SpouseRegister> spouses;   // the folders' registers (BUSCA_CONJU)
  std::vector<tax::TaxaSelic> selic;
  // A move asked from inside a screen (Ctrl-Enter on a note): GIRO goes
  // there when the screen ends.
  std::optional<DeclaraContext::NoteTarget> jump;

  ~DeclaraSession();
};

// DECLARA: chooser, open declaration, leaving. True when a declaration was
// opened (and closed again).
bool DECLARA(DeclaraContext& ctx);

// Pieces (the tests drive them).
// The chooser; true with the declaration loaded into `s.decl`.
bool GET_CODIGO(DeclaraSession& s);
// The open declaration until it is closed (menu bar, screens, leaving).
void run_declaration(DeclaraSession& s);
// One menu item; false when a guard refused it.
bool MENU2SELECT(DeclaraSession& s, int item);
// The screens from s.nav until the menu bar (or closing).
void GIRO(DeclaraSession& s);
// The intermediate save; true when it saved.
bool SAL_DEC(DeclaraSession& s);
// Alt-H: the usage clock stops, or starts again; the status line says which.
void toggle_usage_clock(DeclaraSession& s);
// A key typed: after a pause longer than TEMP_DES minutes the clock stood
// from the end of those minutes until this key.
void usage_key(DeclaraSession& s);
// A leave request (17 or 111); true when the declaration is to close.
bool SAI_DA_DEC(DeclaraSession& s, int code);
// The save or discard on closing and ORDEM 0.
void close_declaration(DeclaraSession& s);
// The form hooks of the open declaration: the reference tables (lookups,
// lists for choosing, status names, donation funds), the spouses' registers
// of the folder list and MUDA_ATV's switch of the rural tables.
void install_form_hooks(DeclaraSession& s, FormContext& f);
// The item editor's record locks, file locks and appends wait for a table
// another terminal holds (a register), as the program's tables do: five
// seconds with the waiting message, Esc gives up, then the "not stored" box.
void bind_table_waits(items::ItemEditor& ed, storage::Tables& t);
// The flags of the record the screens and the guards go by (dependants
// recounted from the working copy).
DeclFlags declaration_flags(DeclaraSession& s);

}  // namespace tx::entry
