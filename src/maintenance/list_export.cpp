/*
 * Builds the delimited text of one export list and writes it to disk. export_kind picks a row of
 * kExportKinds. export_text walks that folder table in order 0 and turns each row into one
 * comma-separated line by field type. write_export puts the finished text in place. The two steps
 * share only the text and error strings, so a caller runs write_export only after export_text
 * returned true.
 */
#include "maintenance/list_export.hpp"

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "entry/store/declaration_tables.hpp"
#include "platform/paths.hpp"

namespace tx::maintenance {

namespace {

// Wraps the text in double quotes and doubles each inner quote, so a"b becomes "a""b".
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (char ch : text) {
    if (ch == '"') out += '"';
    out += ch;
  }
  return out + "\"";
}

}  // namespace

// Matches either the command-line name or the kind's number as decimal text, so "3" and
// "pagamentos" both give kind 3; anything else gives no value.
std::optional<ExportKind> export_kind(std::string_view name_or_number) {
  for (const ExportKind& k : kExportKinds)
    if (name_or_number == k.name || name_or_number == std::to_string(k.kind)) return k;
  return std::nullopt;
}

bool export_text(storage::Tables& tables, const ExportKind& kind, bool utf8, std::string& text, std::string& error) {
  text.clear();
  storage::WorkArea wa(kind.table);
  storage::DbfStatus st = entry::detail::open_folder_table(tables, wa, kind.table, false);
  if (!st) {
    error = st.message;
    return false;
  }
  const auto& fields = wa.table().header().fields;
  wa.set_order(0);
  // The loop stops at end of file or on the first failed step, and st keeps that failing status
  // for the check after close.
  for (st = wa.go_top(); st && !wa.eof(); st = wa.skip()) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const storage::FieldDef& f = fields[i];
      const std::string raw(wa.table().raw(static_cast<int>(i)));
      if (i > 0) line += ',';
      switch (f.type) {
        case 'N': line += ALLTRIM(raw); break;
        case 'D': line += TRIM(raw); break;
        // Any other logical value, blank included, is written as F.
        case 'L': line += (raw == "T" || raw == "t" || raw == "Y" || raw == "y") ? "T" : "F"; break;
        case 'M': {
          std::string memo;
          wa.get_memo(f.name, memo);
          line += quoted(TRIM(memo));
          break;
        }
        default: line += quoted(TRIM(raw)); break;
      }
    }
    // The line is converted to UTF-8 only when asked; otherwise the table's own bytes go out,
    // followed by CR LF.
    text += (utf8 ? to_utf8(line) : line) + "\r\n";
  }
  // The table is closed before the status is checked, so a failed read does not leave the area
  // open.
  wa.close();
  if (!st) {
    error = st.message;
    return false;
  }
  return true;
}

bool write_export(const std::string& path, const std::string& text, std::string& error) {
  // The extension is compared on the upper-cased path, so a lower-case .dbf or .cdx is refused as
  // well.
  const std::string upper = storage::upper_path(path);
  for (std::string_view ext : {".DBF", ".CDX", ".FPT", ".DBT", ".NTX", ".JNL", ".LCK"}) {
    if (upper.size() >= ext.size() && upper.compare(upper.size() - ext.size(), ext.size(), ext) == 0) {
      error = "A lista não pode ser gravada sobre uma tabela do programa: "_cp + path;
      return false;
    }
  }
  return platform::atomic_replace(path, text, &error);
}

}  // namespace tx::maintenance
