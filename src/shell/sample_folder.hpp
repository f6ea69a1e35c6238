// The sample folder "EXEMPLO": a data folder of its own, beside the office's
// folders in the program folder, holding two worked declarations (a family
// with dependants and payments; a farmer who sold a flat) that a newcomer
// opens, checks, prints and exports at once.
//
// It is made at start-up when the program folder has no folder of that name
// (a first start, a program folder from before the sample, or one whose
// sample was deleted), and goes into this terminal's folder list when it was
// made now or when the list is new. A folder "EXEMPLO" without our mark (the
// file kSampleMark inside) is the office's own: it is never touched, and
// the list gets no entry for it.
//
// The declarations are written the way the screens write them: each one is
// loaded as a new declaration through the declaration store, its values and
// list rows go into the record and the working copies as keyed (a
// capital-gain sale computed by the sale form's engine, as the form stores
// it), the program's recomputation gives every total, and the store's final
// save writes it. The folder is made under a temporary name and renamed into
// place when complete, so a half-made sample never looks like ours.
//
// The rows (sample_rows.cpp), one a line:
//   contribuinte CPF            a new declaration of that CPF (11 digits)
//   ficha NAME=value|...        values of the declaration record
//                               (identification, main values, rural main
//                               record)
//   nn NAME=value|...           a row of list table nn (02 income, 03
//                               dependants, 04 assets, 06 payments, 07
//                               capital-gain sales, 08 their cost lines, 16
//                               rural properties, 19 rural cash book ...)
// Values are UTF-8; numbers with a point as decimal sign; dates dd/mm/yyyy;
// logicals T or F. Blank lines and lines starting with "#" are skipped.
//
// Interface
//   kSampleName, kSampleMark
//   sample_folder(program)     the sample's folder in the program folder
//   is_sample_folder(folder)   it carries our mark
//   SampleFolder make_sample_folder(program, terminal, clock)
//                              made now / already there (ours) / the
//                              office's own folder of that name / failed
//                              (with the reason, code page 850)
//   write_sample_declarations(tables, clock, rows, error)  the rows into the
//                              data folder of `tables` (LOCARQ), each
//                              declaration saved through the store; false at
//                              the first refusal, with the reason
//   sample_rows()              the delivered rows
#pragma once

#include <string>
#include <string_view>

#include "platform/clock.hpp"
#include "storage/tables.hpp"

namespace tx::shell {

inline constexpr std::string_view kSampleName = "EXEMPLO";
inline constexpr std::string_view kSampleMark = "LEIAME-EXEMPLO.TXT";

enum class SampleState { Made, Present, Foreign, Failed };

struct SampleFolder {
  SampleState state = SampleState::Failed;
  std::string folder;  // program path, without a final separator
  std::string error;   // code page 850, when Failed
};

std::string sample_folder(std::string_view program);
bool is_sample_folder(std::string_view folder);
SampleFolder make_sample_folder(std::string_view program, std::string_view terminal, platform::Clock& clock);
bool write_sample_declarations(storage::Tables& tables, platform::Clock& clock, std::string_view rows,
                               std::string& error);
std::string_view sample_rows();

}  // namespace tx::shell
