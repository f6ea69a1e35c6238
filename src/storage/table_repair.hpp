// Rows past a table's record count: damage that looks valid, and its repair.
//
// A table's header says how many records it holds; the file may end with an
// end marker, a few stray bytes, or one blank record another terminal was
// appending when it stopped (its count is written just after) - none of
// that is damage. A whole record past the count that is not blank is: the
// count was lowered behind the program, and every index and reader would
// lose those records without a word.
//
// Interface
//   rows_past_count(fd, header, file_size, &count)  the damage, when the
//                       file holds whole records past the count that are
//                       not all blank (`count` how many whole records there
//                       are past it); read with pread, never the whole file
//   kRowsPastCount      its text (code page 850), named by the table's
//                       opening with the table's path
//   recover_rows(path, &recovered, &error)   the repair: with the table held
//                       alone, its count becomes every whole record the file
//                       holds (blank ones at the very end left out), and the
//                       end marker follows the last; false with the reason
//                       (a table in use, unreadable, or not a table)
#pragma once

#include <cstdint>
#include <string>

#include "storage/dbf_format.hpp"
#include "storage/dbf_status.hpp"

namespace tx::storage {

extern const char* const kRowsPastCount;

DbfStatus rows_past_count(int fd, const DbfHeader& h, std::uint64_t file_size, std::uint32_t* count = nullptr);
bool recover_rows(const std::string& path, std::uint32_t& recovered, std::string& error);

}  // namespace tx::storage
