// The reader of the official program's declaration files (".DEC", ".DBK",
// ".BAK"): fixed-width text, one record per line (LF or CR LF, a final ^Z
// tolerated), positions 1-based.
//
// A file is read and checked whole before anything is done with it; a file
// that fails any check below is refused with the reason and, for a record,
// its line - nothing of it is taken:
//   - line 1 is the header: its year (positions 9-12) must be 2013 or 2014;
//   - line 2 is the identification (type "16"), else "Leiaute diferente do
//     esperado.Não é possível converter";
//   - the declarant's CPF (positions 3-13 of the identification) must be 11
//     digits with sound check digits (`cpf_ok`), before it is ever used as a
//     key; every later record must carry the same CPF;
//   - every record type must be one of the layout's, in ascending order
//     (several records of one type follow each other);
//   - the trailer "T9" must end the file: a file without it is truncated;
//   - no NUL, CR or ^Z inside a line (not a declaration file).
// Receipt numbers of the header (10 digits) get their two check digits
// (`receipt_digits`); a blank receipt stays blank.
//
// Interface
//   read_declaration_file(bytes, checks)  -> DeclarationFile (ok, or error)
//   DeclarationFile::field(rec, from, to) positions from-to of a record
//                                         (blanks past the end of the line)
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tx::exchange {

struct ImportChecks {
  std::function<bool(std::string_view cpf11)> cpf_ok;
  // The two check digits of a 10-digit receipt number.
  std::function<std::string(std::string_view base10)> receipt_digits;
};

struct FileRecord {
  int type = 0;      // 16 .. 97; 999 the trailer
  int line = 0;      // 1-based line of the file
  std::string text;  // as read (Windows-1252), without the line end
};

struct DeclarationFile {
  bool ok = false;
  std::string error;  // code page 850, the line included when a record is at fault
  int year = 0;       // 2013 or 2014
  std::string kind;   // header positions 1-4 ("ESPL", "SAID", ...)
  std::string type_key;  // header positions 1-12
  std::string cpf;    // 11 digits, checked
  std::string receipt, previous_receipt;  // 12 digits or blank
  std::vector<FileRecord> records;        // from the identification on, the trailer excluded

  static std::string field(const FileRecord& r, int from, int to);
};

DeclarationFile read_declaration_file(std::string_view bytes, const ImportChecks& checks);

// The types a file may hold, in the order they must come.
bool known_record_type(int type);

}  // namespace tx::exchange
