// CONFERE: the declaration check of one taxpayer, in its three modes.
//
//   mode 1  from the office menu (command 13) for the taxpayer chosen: the
//           declaration is loaded without being marked open, checked, and
//           the findings replace that taxpayer's findings in the data
//           folder's notes table (entry/declaration_notes.hpp); the
//           window "Conferência da declaração de " + the first 30
//           characters of the name (rows 0-24, columns 0-76) has the
//           progress on row 19; at the end the declaration's working copies
//           are closed and either "Declaração OK e pronta para transferir"
//           is shown or the taxpayer's notes, read back from the folder, in
//           the notes list (rows 7-22, to be read, not edited).
//   mode 2  from the open declaration (the balance screen's "S"): the
//           findings replace the findings of the working notes; progress on
//           row 22; then the end message by the grades found.
//   mode 3  silently, when the notes screen opens and when the balance opens
//           with the automatic check: as mode 2 without line or message.
// Before the rules run the totals are computed again (RECALCULA).
//
// office_check(ctx): command 13. The declaration is loaded into working
// copies of a folder of this run alone, so that what this terminal left
// unsaved (the recovery of a declaration cut short) is never overwritten.
//
// check_loaded(...): the rules over a declaration loaded in `rec` and the
// working copies of `tables`, without screen (mode 1 and `tx2014
// --confere`): the notes of the findings and the counters.
// finding_rows / separator_row: the rows the notes table gets.
// end_message(mode, counters): the box at the end of a run ({} for none).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "check/catalogue.hpp"
#include "check/engine.hpp"
#include "entry/session/declara.hpp"
#include "entry/store/declaration_notes.hpp"

namespace tx::check {

struct CheckOutcome {
  std::vector<Note> notes;
  Counters counters;
  std::string error;  // the totals could not be computed (nothing checked)
};

CheckOutcome check_loaded(entry::DeclarationRecord& rec, storage::Tables& tables, Date today,
                          const std::vector<tax::TaxaSelic>& selic, const Catalogue& catalogue,
                          const std::function<void(Section)>& on_section = {},
                          const std::function<void(const Counters&)>& on_count = {});

std::vector<entry::NoteRow> finding_rows(const std::vector<Note>& notes);
entry::NoteRow separator_row();

std::vector<std::string> end_message(int mode, const Counters& c);

void CONFERE(entry::DeclaraSession& s, int mode);

void office_check(entry::DeclaraContext& ctx);

// The catalogue of the program folder's table (the shipped one when the
// table cannot be read).
Catalogue office_catalogue(storage::Tables& tables);

}  // namespace tx::check
