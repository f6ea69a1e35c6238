// Where the amounts of an account go in the declaration, by its page and
// line - one table read by the transfer and by the posting checks:
//
//   page 1   a company-income line (table 02): lines 4 to 10 and 15 name
//            the field I1_<line> (4 income, 5 tax withheld, 6 social
//            security, 7 13th salary ...); kind "D" for a dependant when the
//            account needs a CPF and a CNPJ, else "J"; lines 4 and 15 may
//            create the payer's line, the others need it
//   page 2   a carnê-leão item (table 02) by line: 1 "F", 2 "E", 3 "L", 4 "P"
//            ("Carne do INSS"), 5 "I" ("Receita Federal"); months from the
//            first to the last
//   page 3   exempt income I3_<line> (line 12: I3_24 with its description
//            I3_OUTI; line 13: a dependant's exempt amount I1_9)
//   page 4   exclusive income I4_<line> (line 5: I4_05 with I4_05D; line
//            6: a dependant's amount I1_10)
//   page 6   a payment (table 06) of code <line>
//   page 13  line 24 I13_31, line 25 I13_32
//
// Lines the program computes itself (capital gains I3_04 and I4_02, the
// rural exempt part I3_11, variable income I3_20 and I4_03) and lines that
// name no field are no destination: a posting there would be lost at the
// next recomputation, so it is refused.
//
// Interface
//   destination_of(page, line) -> Destination   target None with the reason
#pragma once

#include <string>

namespace tx::office::postings {

enum class Target { None, CompanyLine, CarneLeaoItem, RecordField, DependantLine, Payment };

struct Destination {
  Target target = Target::None;
  std::string field;        // the value's field
  std::string description;  // the field of the description, when it has one
  std::string kind;         // the item's kind (I1_1) on pages 1 and 2
  std::string fixed_name;   // the description of page-2 lines 4 and 5
  bool may_create = true;   // page 1: lines 4 and 15 create the payer's line
  bool computed = false;    // None because the program computes the line
};

Destination destination_of(int page, int line, bool dependant = false);

}  // namespace tx::office::postings
