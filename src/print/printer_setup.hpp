// The printer set-up of a terminal: the printer types (table 41), the
// terminal's printer record (table 57) and the control strings built from
// them.
//
// Control-string notation. A stored string is text in which "<nnn>" (three
// decimal digits, 000-255) stands for the byte nnn and "<ESC>" (any case)
// for byte 27; every other character is sent as it is (trailing blanks of
// the field are not part of it). The marker "<###>" stays in the string as
// "###" and marks a PCL laser printer: TEM_LASER is its position (1-based)
// in the stored normal-pitch string, else in the first string that has it.
// SEQ3 holds "expanded on // expanded off"; without "//" the whole string
// switches expanded on and STRING4 is empty.
//
// Interface
//   convert_control(stored)     the bytes of one stored string
//   build_strings(seq, name)    STRING0..STRING4, TEM_LASER and the "NAO
//                               DOS" flag from SEQ0..SEQ3 and the type name
//   PrinterRecord               the fields of table 57 (defaults of a new
//                               terminal: NROIMPR 1, "L", LPT 1, COM 0, no
//                               file name, "NAO DOS", the system's default
//                               printer, "<018>", "<015>", "<027>A",
//                               "<014>//<020>", VERMELHO "N")
//   CRIA_SEQ(tables, nusu, default_printer, rec)   loads the terminal's
//                               record into `rec`, creating it with the
//                               defaults when missing; false (with the
//                               defaults in `rec`) when table 57 cannot be
//                               opened or the record added
//   save_printer(tables, rec)   the record back into table 57 under a record
//                               lock; false when refused
//   printer_types(tables)       the names of the types of table 41
//   choose_type(tables, name, rec)  ESC_IMP's outcome: CONFIM "S" on the
//                               type `name` and "N" on the others, its name
//                               and strings into `rec` (saved); false when
//                               the type is not in table 41
//   kPortDialog...              the port dialog's checks (MUDA_PORTA):
//   check_place(text)           "L"/"R", else "Digite R de Rede ou L de Local"
//   set_lpt(rec, n) set_com(rec, n)  a number above 0 clears the other one;
//                               COM above 4 is refused with "O maior número
//                               de porta serial possível é 4"
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "print/print_sink.hpp"
#include "storage/tables.hpp"

namespace tx::print {

inline constexpr int kPrinterTypesTable = 41;
inline constexpr int kPrinterTable = 57;
inline constexpr std::string_view kNaoDos = "NAO DOS";

std::string convert_control(std::string_view stored, int* laser_position = nullptr);

PrinterStrings build_strings(const std::array<std::string, 4>& seq, std::string_view type_name);

struct PrinterRecord {
  std::string NRO_TERM = "00";
  int NROIMPR = 1;
  std::string LOCIMPR = "L";
  int NROLPT = 1;
  int NROCOM = 0;
  std::string SAIDAPR;
  std::string NOMEIMP = std::string(kNaoDos);
  std::string NOMEREDE;
  std::array<std::string, 4> SEQ = {"<018>", "<015>", "<027>A", "<014>//<020>"};
  std::string VERMELHO = "N";

  bool nao_dos() const;
  PrinterStrings strings() const { return build_strings(SEQ, NOMEIMP); }
};

bool CRIA_SEQ(storage::Tables& tables, const std::string& nusu, const std::string& default_printer,
              PrinterRecord& rec);
bool save_printer(storage::Tables& tables, const PrinterRecord& rec);
std::vector<std::string> printer_types(storage::Tables& tables);
bool choose_type(storage::Tables& tables, std::string_view name, PrinterRecord& rec);

// The port dialog's rules. Each returns the refusal message, or "" when the
// value is taken (code page 850).
std::string check_place(std::string_view place);
std::string set_lpt(PrinterRecord& rec, int n);
std::string set_com(PrinterRecord& rec, int n);

}  // namespace tx::print
