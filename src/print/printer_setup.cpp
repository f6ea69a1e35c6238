/*
 * Converts the stored control-string notation into printer bytes, and reads and writes the printer
 * type table and the terminal printer table through WorkArea. Each table function opens its table
 * only when it is not already in use, and closes it only in that case, so a table the caller
 * opened stays open. A record change follows ADD_REC or REC_LOCK, the field replaces, commit and
 * unlock. choose_type marks the chosen type in the types table, copies its strings into the record
 * and then calls save_printer.
 */
#include "print/printer_setup.hpp"

#include <cctype>

#include "base/codepage.hpp"
#include "base/xbase.hpp"

namespace tx::print {

using storage::WorkArea;

// Trailing blanks are stripped before scanning. "<027>A" gives ESC followed by "A". "<esc>" gives
// byte 27. "<300>" is over 255, so all five characters are copied as they are. For "<###>"
// starting at index 0, the laser position becomes 1 and "###" stays in the output. Only the first
// marker sets the position.
std::string convert_control(std::string_view stored, int* laser_position) {
  std::string_view s = stored;
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (laser_position) *laser_position = 0;
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    // A tag needs five characters: "<", three characters and ">".
    if (s[i] == '<' && s.size() - i >= 5 && s[i + 4] == '>') {
      std::string_view in = s.substr(i + 1, 3);
      if (std::isdigit(static_cast<unsigned char>(in[0])) && std::isdigit(static_cast<unsigned char>(in[1])) &&
          std::isdigit(static_cast<unsigned char>(in[2]))) {
        int v = (in[0] - '0') * 100 + (in[1] - '0') * 10 + (in[2] - '0');
        if (v <= 255) {
          out += static_cast<char>(v);
          i += 5;
          continue;
        }
      } else if (UPPER(in) == "ESC") {
        out += '\x1B';
        i += 5;
        continue;
      } else if (in == "###") {
        if (laser_position && *laser_position == 0) *laser_position = static_cast<int>(i) + 1;
        out += "###";
        i += 5;
        continue;
      }
    }
    out += s[i++];
  }
  return out;
}

PrinterStrings build_strings(const std::array<std::string, 4>& seq, std::string_view type_name) {
  PrinterStrings p;
  int laser[5] = {0, 0, 0, 0, 0};
  std::string_view expanded = seq[3];
  std::string_view on = expanded, off;
  // The split is at the first "//": "<014>//<020>" gives on "<014>" and off "<020>". Without "//",
  // off stays empty.
  if (auto cut = expanded.find("//"); cut != std::string_view::npos) {
    on = expanded.substr(0, cut);
    off = expanded.substr(cut + 2);
  }
  p.STRING[0] = convert_control(seq[0], &laser[0]);
  p.STRING[1] = convert_control(seq[1], &laser[1]);
  p.STRING[2] = convert_control(seq[2], &laser[2]);
  p.STRING[3] = convert_control(on, &laser[3]);
  p.STRING[4] = convert_control(off, &laser[4]);
  p.TEM_LASER = 0;
  // TEM_LASER takes the first nonzero position in string order 0..4.
  for (int l : laser)
    if (l) { p.TEM_LASER = l; break; }
  // The match is exact after trimming and is case-sensitive.
  p.nao_dos = ALLTRIM(type_name) == kNaoDos;
  return p;
}

bool PrinterRecord::nao_dos() const { return ALLTRIM(NOMEIMP) == kNaoDos; }

namespace {

void read_record(const WorkArea& wa, PrinterRecord& rec) {
  rec.NRO_TERM = wa.trimmed("NRO_TERM");
  // Numeric fields go through long and are then narrowed to int.
  rec.NROIMPR = static_cast<int>(wa.get_number("NROIMPR").to_long());
  rec.LOCIMPR = wa.trimmed("LOCIMPR");
  rec.NROLPT = static_cast<int>(wa.get_number("NROLPT").to_long());
  rec.NROCOM = static_cast<int>(wa.get_number("NROCOM").to_long());
  rec.SAIDAPR = wa.trimmed("SAIDAPR");
  rec.NOMEIMP = wa.trimmed("NOMEIMP");
  rec.NOMEREDE = wa.trimmed("NOMEREDE");
  for (int k = 0; k < 4; ++k) rec.SEQ[static_cast<std::size_t>(k)] = wa.trimmed("SEQ" + std::to_string(k));
  rec.VERMELHO = wa.trimmed("VERMELHO");
}

void write_record(WorkArea& wa, const PrinterRecord& rec) {
  wa.replace_text("NRO_TERM", rec.NRO_TERM);
  wa.replace_number("NROIMPR", Decimal(rec.NROIMPR));
  wa.replace_text("LOCIMPR", rec.LOCIMPR);
  wa.replace_number("NROLPT", Decimal(rec.NROLPT));
  wa.replace_number("NROCOM", Decimal(rec.NROCOM));
  wa.replace_text("SAIDAPR", rec.SAIDAPR);
  wa.replace_text("NOMEIMP", rec.NOMEIMP);
  wa.replace_text("NOMEREDE", rec.NOMEREDE);
  for (int k = 0; k < 4; ++k) wa.replace_text("SEQ" + std::to_string(k), rec.SEQ[static_cast<std::size_t>(k)]);
  wa.replace_text("VERMELHO", rec.VERMELHO);
}

bool seek_terminal(WorkArea& wa, const std::string& nusu) {
  // Index order 1 is searched by the terminal number, and a hit leaves the work area on that
  // record.
  wa.set_order(1);
  wa.seek(nusu);
  return wa.found();
}

// The printer types every installation starts with: printing through the
// system, and a dot-matrix printer on a port.
void seed_types(storage::Tables& tables) {
  WorkArea& wa = tables.area(kPrinterTypesTable);
  // Seeding happens only into an empty table. If ADD_REC fails, seeding stops and may leave only
  // the first type.
  if (wa.reccount() > 0) return;
  struct Type {
    const char* name;
    const char* confim;
    std::array<const char*, 4> seq;
  };
  // The first type is the one marked chosen ("S").
  const Type types[] = {{"NAO DOS", "S", {"<018>", "<015>", "<027>A", "<014>//<020>"}},
                        {"MATRICIAL", "N", {"<018>", "<015>", "<027>A", "<014>//<020>"}}};
  tables.SELECT(kPrinterTypesTable);
  for (const auto& t : types) {
    if (!tables.ADD_REC(5)) return;
    wa.replace_text("CONFIM", t.confim);
    wa.replace_text("NOMEIMP", t.name);
    for (int k = 0; k < 4; ++k) wa.replace_text("SEQ" + std::to_string(k), t.seq[static_cast<std::size_t>(k)]);
    wa.commit();
    wa.unlock();
  }
}

}  // namespace

bool CRIA_SEQ(storage::Tables& tables, const std::string& nusu, const std::string& default_printer,
              PrinterRecord& rec) {
  // rec is reset before the table is opened, so every false return leaves the defaults plus the
  // terminal number and default printer.
  rec = PrinterRecord{};
  rec.NRO_TERM = nusu;
  rec.NOMEREDE = default_printer;
  WorkArea& wa = tables.area(kPrinterTable);
  const bool opened_here = !wa.used();
  if (opened_here && !tables.ABERTURA(kPrinterTable)) return false;
  bool ok = true;
  if (seek_terminal(wa, nusu)) {
    // A found record replaces the defaults, including NOMEREDE, even when its value is blank.
    read_record(wa, rec);
    if (rec.NOMEIMP.empty()) rec.NOMEIMP = std::string(kNaoDos);
  } else {
    tables.SELECT(kPrinterTable);
    ok = tables.ADD_REC(5);
    if (ok) {
      write_record(wa, rec);
      wa.commit();
      wa.unlock();
    }
  }
  if (opened_here) wa.close();
  return ok;
}

bool save_printer(storage::Tables& tables, const PrinterRecord& rec) {
  WorkArea& wa = tables.area(kPrinterTable);
  const bool opened_here = !wa.used();
  if (opened_here && !tables.ABERTURA(kPrinterTable)) return false;
  tables.SELECT(kPrinterTable);
  // An existing record is locked, otherwise a new one is appended. ok then follows whether the
  // commit succeeds.
  bool ok = seek_terminal(wa, rec.NRO_TERM) ? tables.REC_LOCK(5) : tables.ADD_REC(5);
  if (ok) {
    write_record(wa, rec);
    ok = wa.commit().is_ok();
    wa.unlock();
  }
  if (opened_here) wa.close();
  return ok;
}

std::vector<std::string> printer_types(storage::Tables& tables) {
  std::vector<std::string> out;
  WorkArea& wa = tables.area(kPrinterTypesTable);
  const bool opened_here = !wa.used();
  if (opened_here && !tables.ABERTURA(kPrinterTypesTable)) return out;
  // Seeding first means an empty types table still lists the two seeded types, unless seeding
  // fails.
  seed_types(tables);
  for (wa.go_top(); !wa.eof(); wa.skip()) out.push_back(wa.trimmed("NOMEIMP"));
  if (opened_here) wa.close();
  return out;
}

bool choose_type(storage::Tables& tables, std::string_view name, PrinterRecord& rec) {
  WorkArea& wa = tables.area(kPrinterTypesTable);
  const bool opened_here = !wa.used();
  if (opened_here && !tables.ABERTURA(kPrinterTypesTable)) return false;
  seed_types(tables);
  bool found = false;
  tables.SELECT(kPrinterTypesTable);
  for (wa.go_top(); !wa.eof(); wa.skip()) {
    // Only the first row with the name counts, so a duplicate row gets "N".
    const bool mine = !found && ALLTRIM(wa.get_text("NOMEIMP")) == ALLTRIM(name);
    if (mine) {
      found = true;
      rec.NOMEIMP = wa.trimmed("NOMEIMP");
      for (int k = 0; k < 4; ++k) rec.SEQ[static_cast<std::size_t>(k)] = wa.trimmed("SEQ" + std::to_string(k));
    }
    const char* flag = mine ? "S" : "N";
    // A row is rewritten only when its flag differs and the lock succeeds. A refused lock leaves
    // the old flag.
    if (wa.get_text("CONFIM") != flag && tables.REC_LOCK(5)) {
      wa.replace_text("CONFIM", flag);
      wa.commit();
      wa.unlock();
    }
  }
  if (opened_here) wa.close();
  // The record is saved only when the type was found.
  return found && save_printer(tables, rec);
}

std::string check_place(std::string_view place) {
  // Case and blanks are ignored, so " r " is accepted.
  std::string p = ALLTRIM(UPPER(place));
  if (p == "L" || p == "R") return "";
  return "Digite R de Rede ou L de Local";
}

std::string set_lpt(PrinterRecord& rec, int n) {
  // Values 0..9 are accepted. 0 leaves the serial number as it is.
  if (n < 0 || n > 9) return "Porta paralela inválida"_cp.str();
  rec.NROLPT = n;
  if (n > 0) rec.NROCOM = 0;
  return "";
}

std::string set_com(PrinterRecord& rec, int n) {
  if (n > 4) return "O maior número de porta serial possível é 4"_cp.str();
  // A negative number becomes 0 instead of being refused, and 0 leaves the parallel number as it
  // is.
  if (n < 0) n = 0;
  rec.NROCOM = n;
  if (n > 0) rec.NROLPT = 0;
  return "";
}

}  // namespace tx::print
