// Verification of every table and index file of a folder, for operators and
// support. Changes nothing: tables are opened shared and only read.
//
// Interface
//   verify_folder(folder) -> one FileCheck per .DBF and .CDX file, tables
//                            first, each sorted by name
//   program_or_data_folder(folder)  true for a folder of the program: a data
//                            folder (it holds the register IMP0914.DBF) or a
//                            program folder (CONFIG.DBF or DEFINE.DBF)
//
// A table is sound when its header and field descriptors are consistent, its
// record count agrees with the file size and none of its records is damaged
// (record_check.hpp; the declaration tables IMP0114-IMP2014 also by their
// CPF key): each damaged record is named in `problems`. In a data folder
// (one that holds the register IMP0914) every declaration table must be
// there and be a file: a missing one, or a folder in its place, is named as
// damaged. A file another terminal holds alone cannot be read: it is told as
// busy, neither sound nor damaged. An index is sound when it opens
// and every key and record number it holds agrees with the records of its
// table (found by name: the index's own name, that name less its last letter,
// or the catalogue's name for it); an index whose table cannot be found or
// read is counted as damaged.
#pragma once

#include <string>
#include <vector>

namespace tx::storage {

struct FileCheck {
  std::string name;    // file name as found in the folder
  bool sound = false;
  std::string detail;  // CP850: record/key count, or what is wrong
  std::vector<std::string> problems;  // CP850: one line per damaged record
  bool busy = false;   // held alone by another terminal: not checked (not sound either)
};

std::vector<FileCheck> verify_folder(const std::string& folder);
bool program_or_data_folder(const std::string& folder);

}  // namespace tx::storage
