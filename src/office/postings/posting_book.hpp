// The postings of the data folder (table 13, IMP1314): read for one
// taxpayer, and written back - the taxpayer's rows replaced under the
// table's file lock, in place (rows overwritten, extra ones appended, the
// surplus deleted), so another taxpayer's postings are never touched.
//
// Interface
//   read_postings(tables, cpf, out)     the taxpayer's postings in the
//                                       table's order; false with the
//                                       storage's message when the table
//                                       cannot be read
//   write_postings(tables, cpf, list)   "" when written, else the message
#pragma once

#include <string>
#include <vector>

#include "office/postings/posting.hpp"
#include "storage/tables.hpp"

namespace tx::office::postings {

bool read_postings(storage::Tables& tables, const std::string& cpf, std::vector<Posting>& out, std::string& error);
std::string write_postings(storage::Tables& tables, const std::string& cpf, const std::vector<Posting>& list);

}  // namespace tx::office::postings
