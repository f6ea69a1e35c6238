// The sheets of a print as a PDF file (cairo): A4 portrait, one page per
// sheet, the 60 lines of a sheet at six lines per inch (a sheet with more
// lines is drawn with closer lines, up to 80; beyond that it goes on over
// another page), normal pitch 10 characters per inch, condensed 17 (so 135
// columns fit), expanded twice as wide, bold drawn in the bold face, an
// overprint drawn over itself. The font is a monospaced font Debian ships
// (Liberation Mono, else DejaVu Sans Mono, through fontconfig); code page
// 850 becomes Unicode; control bytes are never drawn.
//
// Interface
//   render_pdf(sheets, path, title, &error)   false with the operator's
//                                             message when the file cannot
//                                             be written
//   render_pdf_file(text_path, pdf_path, title, &error)  the same from the
//                                             raw bytes of a print file
//   kPdfFont                                  the font family asked for
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "print/sheets.hpp"

namespace tx::print {

inline constexpr const char* kPdfFont = "Liberation Mono";

bool render_pdf(const std::vector<Sheet>& sheets, const std::string& path, const std::string& title,
                std::string& error);
bool render_pdf_file(const std::string& text_path, const std::string& pdf_path, const std::string& title,
                     std::string& error);

// The bytes of a file ("" with `error` when it cannot be read).
std::string read_file(const std::string& path, std::string& error);

}  // namespace tx::print
