// The values of the official program's declaration file, as text: every
// encoding an attribute may use, the character folding CONVCAR and the
// punctuation blanking SEMPONTO.
//
//   money(v)     two decimals, "," decimal separator, "." every three integer
//                digits, "-" in front of a negative amount: 1234.5 ->
//                "1.234,50"; zero "0,00". Rounded half away from zero; a
//                value of any size is written whole (never asterisks).
//   count(v)     rounded whole number with "." every three digits; zero "0"
//   decimal1(v)  one decimal in the Brazilian form: 1050.3 -> "1.050,3";
//                zero "0"
//   whole(v)     rounded whole number without separators; zero "0"
//   ratio(v)     six decimals, "," decimal separator, no thousands:
//                15.5 -> "15,500000"; zero "" (ratio-2 and ratio-3 alike:
//                a value wider than its picture is written whole)
//   month2(text) "3" -> "03"; blank or zero "00"
//   cpf_mask(text)  the CPF as "999.999.999-99" (a blank one keeps only the
//                punctuation: ".   .   -"); no trimming of its own
//   date_text(d) "dd/mm/yyyy"; the empty date "  /  /    "
//   CONVCAR(text)  every byte folded to printable ASCII by fold_byte
//   fold_byte(b) a code page 850 letter becomes its letter without accent
//                (Ã -> A, Ú -> U, ç -> c, ñ -> n, ß -> s, ª -> a); "&" -> "e";
//                "<", ">" and "_" -> "-"; the double quote, the apostrophe
//                and "#" -> space; ² ³ -> "2" "3", £ -> "L", × -> "x";
//                any other byte that is not printable ASCII -> space. So
//                the result never needs XML escaping and is valid UTF-8.
//   SEMPONTO(text)  ". , / \ ) (" each become a space
//   digits_of(text) only the digits
//   trim(text)   leading and trailing blanks removed
#pragma once

#include <string>
#include <string_view>

#include "base/date.hpp"
#include "base/decimal.hpp"

namespace tx::exchange {

std::string money(Decimal v);
std::string count(Decimal v);
std::string decimal1(Decimal v);
std::string whole(Decimal v);
std::string ratio(Decimal v);
std::string month2(std::string_view text);
std::string cpf_mask(std::string_view text);
std::string date_text(Date d);

char fold_byte(unsigned char b);
std::string CONVCAR(std::string_view text);
std::string SEMPONTO(std::string_view text);
std::string digits_of(std::string_view text);
std::string trim(std::string_view text);

}  // namespace tx::exchange
