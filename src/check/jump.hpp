// Where a finding is corrected: Ctrl-Enter on a note of the notes list moves
// the open declaration there.
//
// The screen is the note's page - 1 (no move for a note without a page: the
// operator's own notes, the separator). On the company-income screen (1) the
// list is chosen by the finding: codes 26 and 81 to 88 by the text of the
// note ("Titular" the titular's lines 11, "Acumula" the accumulated income
// 12, "Depende" the dependants' lines 13, otherwise 11), codes 42 to 45 the
// dependants' lines 13, code 75 the accumulated income 12, the other codes
// above 80 the titular's lines 11. On the other screens a few findings name
// the part of the screen where they are corrected (the payments list, the
// estate form, the exclusive income); the rest open the screen as a screen
// key does (item 0).
#pragma once

#include <optional>
#include <string_view>

namespace tx::check {

struct NoteTarget {
  int screen = 0;
  int item = 0;  // 0: the screen's own first item
  friend bool operator==(const NoteTarget&, const NoteTarget&) = default;
};

std::optional<NoteTarget> note_target(int code, int page, std::string_view text);

}  // namespace tx::check
