/*
 * Builds and refreshes the delivered reference tables of a program folder from ';'-separated data
 * files. install_reference_tables drives the work: for each name in kReferenceTables it parses the
 * data file with read_reference_file and compares its edition with the one recorded in TABREF.EDI.
 * It then builds a NewTable, either straight from the list or, for office-edited tables, by merge
 * with the open table. write_table writes it under a temporary name, and it is renamed into place.
 * The edition map is read once, updated for each table made, and written back once at the end.
 */
#include "shell/reference_data.hpp"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "platform/paths.hpp"
#include "storage/catalogue.hpp"
#include "storage/dbf_table.hpp"
#include "storage/workarea.hpp"

namespace tx::shell {

// install_reference_tables handles these in this order; a name without a "<NAME>.csv" data file is
// left alone.
const std::vector<std::string> kReferenceTables = {
    "HELPTXT", "CODBENS", "CODEPEN", "CODDIVI", "DESPESA", "UFIRM",  "BANCOS",  "OCUPACAO", "CODNATUR",
    "TABPAIS", "TABEMBA", "CONTAS",  "TABMUNI", "TABLOGR", "STATUS", "CODABENS", "ECACIDAD"};

// Each pair is a table name and its key field, matched to the names above exactly and
// case-sensitively; a table listed here is merged instead of replaced.
const std::vector<std::pair<std::string, std::string>> kOfficeKeys = {
    {"STATUS", "COD"}, {"BANCOS", "NUMBAN"}, {"UFIRM", "ANOMES"}, {"HELPTXT", "NOME"}, {"CONTAS", "CDCONTA"}};

namespace {

// There is always at least one part: "" gives one empty string, "a;;b" gives "a", "", "b", and a
// trailing separator gives a final empty part. A data file ending in a newline therefore yields a
// last empty line, which the parser skips as blank.
std::vector<std::string> split(std::string_view line, char sep) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    auto at = line.find(sep, start);
    parts.emplace_back(line.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return parts;
}

// readlink does not terminate the buffer, so the string is built from the returned length. A
// failed readlink gives "", which stops the folder search; a path with no slash gives ".".
std::string exe_folder() {
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  std::string p(buf, static_cast<std::size_t>(n));
  auto slash = p.rfind('/');
  return slash == std::string::npos ? std::string(".") : p.substr(0, slash);
}

// Binary mode keeps "\r\n" endings intact for the parser, which strips the '\r'. Returns false
// only when the file cannot be opened, leaving out as it was.
bool read_file(const std::string& linux_path, std::string& out) {
  std::ifstream in(linux_path, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

}  // namespace

// The candidates are tried in order, and the first that exists as a folder wins. The path is
// converted only for the is_dir check; the returned path stays in UTF-8.
std::string find_reference_folder(const std::string& given) {
  if (!given.empty()) return given;
  std::string exe = exe_folder();
  if (exe.empty()) return "";
  for (const char* rel : {"/data/reference", "/../data/reference", "/../share/tx2014/reference"}) {
    std::string p = exe + rel;
    if (platform::is_dir(from_utf8(p))) return p;
  }
  return "";
}

// The table is reset first, so after a failure it holds what was parsed up to the bad line. The
// first line that is neither a comment nor blank is the field line, and every later one is a
// record. Line numbers count every line, comments and blanks included, so messages name the line
// as it stands in the file.
bool read_reference_file(std::string_view text, ReferenceTable& t, std::string* error) {
  t = ReferenceTable{};
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  bool header = true;
  int line_no = 0;
  for (auto& raw : split(text, '\n')) {
    ++line_no;
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A '#' line is a comment wherever it stands, even before the field line. Only "# edition N"
    // with N above 0 sets the edition, and a later such line overrides an earlier one.
    if (!line.empty() && line[0] == '#') {
      std::istringstream in(line.substr(1));
      std::string word;
      int edition = 0;
      if (in >> word >> edition && word == "edition" && edition > 0) t.edition = edition;
      continue;
    }
    if (ALLTRIM(line).empty()) continue;
    if (header) {
      for (auto& column : split(line, ';')) {
        std::istringstream in(ALLTRIM(column));
        storage::FieldDef f;
        std::string width;
        // Each column is read as whitespace-separated words, and the type is a single character:
        // "CODDES N 2" gives CODDES, 'N', length 2, and "VALOR N 12,2" gives length 12 with 2
        // decimals.
        if (!(in >> f.name >> f.type >> width)) return fail("campo inválido na linha " + std::to_string(line_no));
        auto comma = width.find(',');
        try {
          f.len = std::stoi(width.substr(0, comma));
          f.dec = comma == std::string::npos ? 0 : std::stoi(width.substr(comma + 1));
        } catch (...) {
          return fail("largura inválida na linha " + std::to_string(line_no));
        }
        f.name = UPPER(f.name);
        // Widths of D, L and M fields are fixed at 8, 1 and 10 whatever the line says, so "DATA D
        // 0" passes the range check.
        if (f.type == 'D') f.len = 8;
        if (f.type == 'L') f.len = 1;
        if (f.type == 'M') f.len = 10;
        // Decimals must leave at least one position before them: "N 2,2" is refused and "N 3,2"
        // accepted. Names take 1 to 10 characters.
        if (f.name.empty() || f.name.size() > 10 || std::string("CNDLM").find(f.type) == std::string::npos ||
            f.len < 1 || f.len > 254 || f.dec < 0 || (f.dec > 0 && f.dec >= f.len))
          return fail("campo inválido na linha " + std::to_string(line_no));
        t.fields.push_back(f);
      }
      header = false;
      continue;
    }
    auto values = split(line, ';');
    // A record with fewer values than fields is padded with empty strings below. Values are
    // trimmed and converted from UTF-8.
    if (values.size() > t.fields.size()) return fail("valores demais na linha " + std::to_string(line_no));
    std::vector<std::string> rec;
    for (auto& v : values) rec.push_back(from_utf8(ALLTRIM(v)));
    rec.resize(t.fields.size());
    t.records.push_back(std::move(rec));
  }
  // A file holding only comments and blanks has no field line and fails; a field line with no
  // records is a valid, empty list.
  if (t.fields.empty()) return fail("arquivo sem a linha dos campos");
  return true;
}

namespace {

constexpr const char* kEditions = "TABREF.EDI";

// One value of a new table: the text of a data file, or the bytes of a
// field kept from the office's table (same type and width).
struct Cell {
  std::string value;
  // A raw cell goes into the record unchanged through replace_raw, with no conversion by type;
  // only merge sets it, and only for a field whose type, width and decimals match.
  bool raw = false;
};
using Row = std::vector<Cell>;

// Rows follow the order of fields; a row shorter than fields leaves the remaining fields of its
// record blank.
struct NewTable {
  std::vector<storage::FieldDef> fields;
  std::vector<Row> rows;
};

NewTable from_list(const ReferenceTable& t) {
  NewTable n;
  n.fields = t.fields;
  for (const auto& rec : t.records) {
    Row row;
    for (const auto& v : rec) row.push_back({v, false});
    n.rows.push_back(std::move(row));
  }
  return n;
}

// Returns -1 when no field has that name.
int field_at(const std::vector<storage::FieldDef>& fields, std::string_view name) {
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (fields[i].name == UPPER(std::string(name))) return static_cast<int>(i);
  return -1;
}

// Rows of one key compare by number for numeric keys ("01" = "1"), by the
// trimmed text otherwise.
std::string key_text(const std::string& value, char type) {
  // Example: for an 'N' key, "01" and " 1" both become "1", so an office row keyed 1 matches a
  // list row keyed 01. For a 'C' key, " A" and "A " both become "A", while "01" and "1" stay
  // different.
  if (type == 'N') return ALLTRIM(STR(Decimal::val(ALLTRIM(value)), 20, 0));
  return ALLTRIM(value);
}

// The office's table with the rows of the list it lacks: each kept row
// takes its fields from the office's table, and a field that table does not
// have from the list's row of the same key. Text fields keep the wider of
// the two widths and fields only the office's table has stay, so nothing
// typed is cut or dropped.
NewTable merge(storage::WorkArea& old, const ReferenceTable& list, const std::string& key) {
  // The fields start as the list's, in its order, and each office field the list lacks is appended
  // after them. Example: list NOME C 30 with office NOME C 40 gives NOME C 40.
  NewTable n;
  n.fields = list.fields;
  const storage::DbfTable& ot = old.table();
  for (int i = 0; i < ot.field_count(); ++i) {
    const storage::FieldDef& of = ot.field(i);
    const int at = field_at(n.fields, of.name);
    if (at < 0) n.fields.push_back(of);
    else if (of.type == 'C' && n.fields[static_cast<std::size_t>(at)].type == 'C')
      n.fields[static_cast<std::size_t>(at)].len = std::max(n.fields[static_cast<std::size_t>(at)].len, of.len);
  }
  // When the list lacks the key, every list row is appended. When the office table lacks it, no
  // office row takes values from the list, and again every list row is appended.
  const int list_key = field_at(list.fields, key);
  const int old_key = ot.field_index(key);
  // With duplicate keys in the list, emplace keeps the first row of each key.
  std::map<std::string, const std::vector<std::string>*> listed;
  if (list_key >= 0)
    for (const auto& rec : list.records)
      listed.emplace(key_text(rec[static_cast<std::size_t>(list_key)], list.fields[static_cast<std::size_t>(list_key)].type), &rec);
  std::set<std::string> kept;
  // Walks the office table from the top until eof or a failed move. Every key seen goes into
  // `kept`, whether the list has it or not.
  for (storage::DbfStatus st = old.go_top(); st && !old.eof(); st = old.skip()) {
    Row row(n.fields.size());
    const std::vector<std::string>* from_list = nullptr;
    if (old_key >= 0) {
      const std::string k = key_text(std::string(ot.get_text(old_key)), ot.field(old_key).type);
      kept.insert(k);
      if (auto it = listed.find(k); it != listed.end()) from_list = it->second;
    }
    for (std::size_t i = 0; i < n.fields.size(); ++i) {
      const storage::FieldDef& f = n.fields[i];
      const int oi = ot.field_index(f.name);
      // A field the office table lacks comes from the list. The list's fields come first in
      // n.fields, in list order, so index i is also the value's place in the list's row.
      if (oi < 0) {
        if (from_list && i < from_list->size()) row[i] = {(*from_list)[i], false};
        continue;
      }
      const storage::FieldDef& of = ot.field(oi);
      // A memo is carried over as text; a memo that cannot be read leaves the cell empty.
      if (of.type == 'M') {
        std::string memo;
        if (old.get_memo(of.name, memo)) row[i] = {memo, false};
      } else if (of.type == f.type && of.len == f.len && of.dec == f.dec) {
        row[i] = {std::string(ot.get_text(oi)), true};
      } else {
        row[i] = {TRIM(ot.get_text(oi)), false};
      }
    }
    n.rows.push_back(std::move(row));
  }
  // List rows whose key some office row holds are skipped. The rest follow the office rows, with
  // empty cells for the office-only fields.
  for (const auto& rec : list.records) {
    if (list_key >= 0 &&
        kept.count(key_text(rec[static_cast<std::size_t>(list_key)], list.fields[static_cast<std::size_t>(list_key)].type)))
      continue;
    Row row;
    for (const auto& v : rec) row.push_back({v, false});
    row.resize(n.fields.size());
    n.rows.push_back(std::move(row));
  }
  return n;
}

// Writes the table at `temp` (a Linux path); false when any write failed.
bool write_table(const std::string& temp, const std::string& alias, const NewTable& t) {
  // One blank record is appended per row and its cells are filled. The first failing step stops
  // both loops; the commit runs only when every step succeeded, and the work area is closed in
  // every case once opened.
  if (!storage::DbfTable::create(temp, t.fields)) return false;
  storage::WorkArea wa;
  bool ok = static_cast<bool>(wa.open(temp, storage::DbfTable::Mode::Exclusive, alias));
  for (std::size_t r = 0; ok && r < t.rows.size(); ++r) {
    ok = static_cast<bool>(wa.append_blank());
    for (std::size_t i = 0; ok && i < t.fields.size() && i < t.rows[r].size(); ++i) {
      const auto& f = t.fields[i];
      const Cell& c = t.rows[r][i];
      if (c.raw) {
        ok = static_cast<bool>(wa.replace_raw(static_cast<int>(i), c.value));
        continue;
      }
      const std::string& v = c.value;
      // An empty value leaves the blank the append made, so an empty number or date stays blank
      // rather than zero.
      if (v.empty()) continue;
      switch (f.type) {
        case 'N': ok = static_cast<bool>(wa.replace_number(f.name, Decimal::val(v))); break;
        case 'D': ok = static_cast<bool>(wa.replace_date(f.name, CTOD(v))); break;
        // Only "S" and "T" mean true; "s", "Y" and "1" are false.
        case 'L': ok = static_cast<bool>(wa.replace_logical(f.name, v == "S" || v == "T")); break;
        case 'M': ok = static_cast<bool>(wa.replace_memo(f.name, v)); break;
        default: ok = static_cast<bool>(wa.replace_text(f.name, v)); break;
      }
    }
  }
  if (ok) ok = static_cast<bool>(wa.commit());
  const bool closed = static_cast<bool>(wa.close());
  return ok && closed;
}

// A missing file gives an empty map, so every present table counts as edition 0. Names are
// upper-cased, a line without a name and a number is skipped, and a repeated name keeps its last
// edition.
std::map<std::string, int> read_editions(const std::string& arqdef) {
  std::map<std::string, int> editions;
  std::string text;
  if (!read_file(platform::create_path(arqdef + kEditions), text)) return editions;
  for (const auto& line : split(text, '\n')) {
    std::istringstream in(line);
    std::string name;
    int edition = 0;
    if (in >> name >> edition) editions[UPPER(name)] = edition;
  }
  return editions;
}

// The whole file is rewritten from the map, sorted by name, including editions read earlier for
// tables not touched in this run.
void write_editions(const std::string& arqdef, const std::map<std::string, int>& editions) {
  std::string text;
  for (const auto& [name, edition] : editions) text += name + " " + std::to_string(edition) + "\n";
  platform::atomic_replace(arqdef + kEditions, text);
}

// The index files of a delivered table, by the catalogue.
std::vector<std::string> index_files(const std::string& arqdef, const std::string& name, int terminal) {
  std::vector<std::string> files;
  for (int n : storage::catalogue_numbers()) {
    const storage::CatalogueEntry* e = storage::catalogue_entry(n);
    if (!e || UPPER(e->name) != UPPER(name)) continue;
    for (int k = 0; k < static_cast<int>(e->indexes.size()); ++k) {
      const std::string base = storage::index_file_name(n, k, terminal);
      if (!base.empty()) files.push_back(arqdef + base + ".CDX");
    }
  }
  return files;
}

}  // namespace

// An empty folder means there are no data files, so nothing is made and the editions file is not
// touched.
std::vector<std::string> install_reference_tables(const std::string& arqdef, const std::string& folder,
                                                  int terminal) {
  std::vector<std::string> made;
  if (folder.empty()) return made;
  std::map<std::string, int> editions = read_editions(arqdef);
  bool editions_changed = false;
  for (const auto& name : kReferenceTables) {
    const std::string target = arqdef + name + ".DBF";
    std::string text;
    // A missing or unparsable data file leaves the table as it is.
    if (!read_file(folder + "/" + name + ".csv", text)) continue;
    ReferenceTable list;
    if (!read_reference_file(text, list)) continue;
    const bool present = platform::exists(target);
    const auto known = editions.find(name);
    // A present table is refreshed only when the list's edition is above the recorded one (0 when
    // none is recorded); a missing table is made whatever the edition. Example: recorded 3 with
    // list 3 is skipped, and list 4 is refreshed.
    if (present && list.edition <= (known == editions.end() ? 0 : known->second)) continue;

    const std::string temp = arqdef + name + ".~NEW.DBF";
    const std::string temp_memo = arqdef + name + ".~NEW.FPT";
    platform::remove_file(temp);  // left by an interrupted start
    platform::remove_file(temp_memo);
    NewTable table;
    storage::WorkArea old;
    if (present) {
      // The table alone for the moment of its refresh; one another terminal
      // holds is refreshed at a later start.
      if (!old.open(platform::create_path(target), storage::DbfTable::Mode::Exclusive, name)) continue;
      // Office-edited tables are merged on their key field; any other present table is replaced by
      // the list's rows.
      const auto office = std::find_if(kOfficeKeys.begin(), kOfficeKeys.end(),
                                       [&](const auto& k) { return k.first == name; });
      table = office == kOfficeKeys.end() ? from_list(list) : merge(old, list, office->second);
    } else {
      table = from_list(list);
    }
    bool ok = write_table(platform::create_path(temp), name, table);
    // Another copy starting at the same moment may have put a new table in
    // place. The memo file (for tables with memo fields) goes in place
    // first, so a table is never found without it; the old indexes go, and
    // the next opening builds them for the new rows.
    const bool memo = platform::exists(temp_memo);
    // A table that was missing at the check but exists now came from another copy; this copy gives
    // way, and its temporary files are removed.
    if (ok && !present && platform::exists(target)) ok = false;
    if (ok && present)
      for (const auto& index : index_files(arqdef, name, terminal)) platform::remove_file(index);
    if (ok && memo) ok = platform::rename_file(temp_memo, arqdef + name + ".FPT", true);
    if (ok) ok = platform::rename_file(temp, target, present);
    // The old table is held exclusively through the whole replacement and closed only after the
    // rename.
    old.close();
    // Only a table that reached its place gets its edition recorded. On failure the old edition
    // stays, so the next start tries again.
    if (ok) {
      made.push_back(name);
      editions[name] = list.edition;
      editions_changed = true;
    } else {
      platform::remove_file(temp);
    }
    if (memo) platform::remove_file(temp_memo);
  }
  // The editions file is written once, and only when some table was made.
  if (editions_changed) write_editions(arqdef, editions);
  return made;
}

}  // namespace tx::shell
