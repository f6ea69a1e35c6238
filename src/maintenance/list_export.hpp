// EXPORTA: one folder table, every taxpayer's live rows, as a delimited text
// file other programs read (a spreadsheet, a mail merge).
//
// One line per row ending in CR LF; the fields in table order separated by
// commas; character and memo fields between double quotes, trailing blanks
// removed and an inner double quote doubled (so a name holding commas,
// semicolons or quotes reads back whole); dates as yyyymmdd; numbers as
// plain decimal text; logical fields as T or F. The text is code page 850,
// as the tables hold it, or UTF-8 when asked.
//
//   kExportKinds            the seven lists: kind 1-7, table, file name and
//                           the command line's name
//   export_kind(name)       by number ("1".."7") or command-line name
//   export_text(tables, kind, utf8, text, error)   the file's contents from
//                           the data folder's table (opened shared)
//   write_export(path, text, error)   a new file put in place whole
//                           (temporary + rename); refused over a table,
//                           index or memo file
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "storage/tables.hpp"

namespace tx::maintenance {

struct ExportKind {
  int kind;
  int table;
  std::string_view file;  // in the working folder
  std::string_view name;  // tx2014 --exporta-lista TIPO
};

inline constexpr ExportKind kExportKinds[] = {
    {1, 4, "Bens.txt", "bens"},          {2, 5, "Divida.txt", "dividas"},
    {3, 6, "Pagos.txt", "pagamentos"},   {4, 9, "Cadastro.txt", "cadastro"},
    {5, 17, "Bensru.txt", "bens-rurais"}, {6, 18, "Dividaru.txt", "dividas-rurais"},
    {7, 16, "Imoveis.txt", "imoveis-rurais"},
};

std::optional<ExportKind> export_kind(std::string_view name_or_number);
bool export_text(storage::Tables& tables, const ExportKind& kind, bool utf8, std::string& text, std::string& error);
bool write_export(const std::string& path, const std::string& text, std::string& error);

}  // namespace tx::maintenance
