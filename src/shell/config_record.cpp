/*
 * Reads and writes the terminal's configuration record in table 42 and the single settings record
 * in table 43. kConfigFields pairs each column name with a Globals member pointer, and put_field
 * and get_field use the member's type to pick the matching WorkArea call, so each listed field
 * moves the same way in both directions. CONFIGURA runs first so that the terminal has a record,
 * seeding defaults when it has none. load_config then copies that record into the globals, and
 * write_config writes named subsets back under a record lock. Settings are read once by
 * load_settings; later edits go through change_settings, which wraps each edit in lock, commit and
 * unlock.
 */
#include "shell/config_record.hpp"

#include <functional>
#include <variant>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "shell/folders.hpp"

namespace tx::shell {

using storage::Tables;
using storage::WorkArea;

namespace {

// One configuration field and the global it mirrors.
using Member = std::variant<std::string Globals::*, int Globals::*, bool Globals::*, Date Globals::*>;
// name is both the column written in table 42 and the key config_field looks up; the variant
// alternative of member decides whether the column is handled as text, number, logical or date.
struct ConfigField {
  std::string_view name;
  Member member;
};

// The names mix upper and lower case, but config_field matches through UPPER, so "ULT_CPF" finds
// "ult_cpf". CONFIGURA and load_config walk the entries in this order.
const ConfigField kConfigFields[] = {
    {"ROTAANTER", &Globals::ROTAANTER}, {"ROTADOANO", &Globals::ROTADOANO},
    {"ROTAREANT", &Globals::ROTAREANT}, {"ROTARECEI", &Globals::ROTARECEI},
    {"ROTAJAVA", &Globals::ROTAJAVA},   {"ROTABACK", &Globals::ROTABACK},
    {"dirtrab", &Globals::DIRTRAB},     {"DIRPROV", &Globals::DIRPROV},
    {"DIRINST", &Globals::DIRINST},     {"queimp", &Globals::QUEIMP},
    {"quemod", &Globals::QUEMOD},       {"quepag", &Globals::QUEPAG},
    {"quecon", &Globals::QUECON},       {"ENV_STAT", &Globals::ENV_STAT},
    {"MARESQ", &Globals::MARESQ},       {"INIFOL", &Globals::INIFOL},
    {"LINETI", &Globals::LINETI},       {"NRO_LIN", &Globals::NRO_LIN},
    {"OPC_TRAN", &Globals::OPC_TRAN},   {"compaga", &Globals::COMPAGA},
    {"ImpBem", &Globals::IMPBEM},       {"ImpBal", &Globals::IMPBAL},
    {"mosimp", &Globals::MOSIMP},       {"mostel", &Globals::MOSTEL},
    {"mosCPF", &Globals::MOSCPF},       {"querSen", &Globals::QUERSEN},
    {"ult_senIR", &Globals::ULT_SENIR}, {"ult_cpf", &Globals::ULT_CPF},
    {"XDRIVE", &Globals::XDRIVE},       {"SOESTE", &Globals::SOESTE},
    {"OPTTRAN", &Globals::OPTTRAN},     {"ULTBACK", &Globals::ULTBACK},
    {"OPCIRPF", &Globals::OPCIRPF},     {"NOMEAG", &Globals::NOMEAG},
};

// A linear scan that compares both names in upper case. It returns nullptr for a name not in
// kConfigFields, which write_config counts as a failure.
const ConfigField* config_field(std::string_view name) {
  for (const auto& f : kConfigFields)
    if (UPPER(f.name) == UPPER(name)) return &f;
  return nullptr;
}

void put_field(WorkArea& wa, const ConfigField& f, const Globals& g) {
  // The lambda is instantiated once per variant alternative, and if constexpr picks the WorkArea
  // call from the member's type.
  std::visit(
      [&](auto m) {
        using T = std::remove_cvref_t<decltype(g.*m)>;
        // The final else covers Date, the only alternative left; an int goes through Decimal
        // because numeric columns take Decimal.
        if constexpr (std::is_same_v<T, std::string>) wa.replace_text(f.name, g.*m);
        else if constexpr (std::is_same_v<T, int>) wa.replace_number(f.name, Decimal(g.*m));
        else if constexpr (std::is_same_v<T, bool>) wa.replace_logical(f.name, g.*m);
        else wa.replace_date(f.name, g.*m);
      },
      f.member);
}

// This is the inverse of put_field. Text comes back trimmed of its padding, and numbers go through
// to_long and are then narrowed to int.
void get_field(const WorkArea& wa, const ConfigField& f, Globals& g) {
  std::visit(
      [&](auto m) {
        using T = std::remove_cvref_t<decltype(g.*m)>;
        if constexpr (std::is_same_v<T, std::string>) g.*m = wa.trimmed(f.name);
        else if constexpr (std::is_same_v<T, int>) g.*m = static_cast<int>(wa.get_number(f.name).to_long());
        else if constexpr (std::is_same_v<T, bool>) g.*m = wa.get_logical(f.name);
        else g.*m = wa.get_date(f.name);
      },
      f.member);
}

// Finds the terminal's record in the open table 42.
bool seek_terminal(WorkArea& wa, const std::string& nusu) {
  // The seek by terminal number runs under order 1, so that order is set first. The result is
  // found(), and the record pointer is left on the match.
  wa.set_order(1);
  wa.seek(nusu);
  return wa.found();
}

}  // namespace

// ROTSAIDA writes kExitFields on leaving, print_selection writes kSelectionFields for commands
// 41–46, and it writes kPrintCountFields for command 47. Each name is resolved through
// config_field when written.
const std::vector<std::string_view> kExitFields = {
    "NOMEAG", "ROTADOANO", "ROTARECEI", "ROTAJAVA", "ult_cpf", "querSen", "ult_senIR",
    "dirtrab", "OPTTRAN", "SOESTE", "ULTBACK", "OPCIRPF", "ENV_STAT", "MARESQ",
    "INIFOL", "LINETI", "NRO_LIN", "OPC_TRAN", "XDRIVE"};
const std::vector<std::string_view> kSelectionFields = {
    "queimp", "quemod", "quepag", "quecon", "compaga", "ImpBem", "ImpBal",
    "mosimp", "mostel", "mosCPF", "MARESQ", "INIFOL", "LINETI", "NRO_LIN"};
const std::vector<std::string_view> kPrintCountFields = {"queimp", "quemod", "quepag", "quecon"};

// A terminal that already has a record returns true at once, so these defaults never overwrite
// saved values.
bool CONFIGURA(Tables& tables, const Globals& g, Date today) {
  if (!tables.ABERTURA(kConfigTable)) return false;
  WorkArea& wa = tables.area(kConfigTable);
  if (seek_terminal(wa, g.NUSU)) return true;
  // ADD_REC names no table, so table 42 is selected before the record is added; the 5 is the wait
  // the header gives as five seconds.
  tables.SELECT(kConfigTable);
  if (!tables.ADD_REC(5)) return false;
  // d starts as a default Globals, and only the members set below differ. Every kConfigFields
  // entry is then written from d, so a new record gets a value for each listed column.
  Globals d;  // the defaults of a new terminal
  d.ROTAANTER = "C:\\TX2013";
  d.ROTADOANO = g.ROTADEF;
  d.ROTARECEI = default_official_folder(g.ROTADEF);
  d.ROTAREANT = "C:\\ARQUIVOS DE PROGRAMAS RFB\\IRPF2013\\TRANSMITIDAS";
  d.ROTAJAVA = d.ROTARECEI;
  d.DIRTRAB = g.ROTADEF;
  d.DIRPROV = g.DIRDEF;
  d.DIRINST = "C:\\TX2013";
  d.ULTBACK = today;
  d.MOSCPF = "";
  // An empty NOMEAG is replaced when loaded, by load_config, with "USUARIO DO TERMINAL " plus the
  // terminal number.
  d.NOMEAG = "";
  // NRO_TERM takes g.NUSU, the value seek_terminal seeks on later runs.
  wa.replace_text("NRO_TERM", g.NUSU);
  for (const auto& f : kConfigFields) put_field(wa, f, d);
  // These columns are not in kConfigFields, so they are set here directly.
  wa.replace_number("ult_ter", Decimal(0));
  wa.replace_number("ult_mod", Decimal(1));
  wa.replace_number("ult_senAAR", Decimal(0));
  wa.commit();
  wa.unlock();
  return true;
}

void load_config(const WorkArea& wa, Globals& g) {
  for (const auto& f : kConfigFields) get_field(wa, f, g);
  // PADR then makes the CPF exactly 11 characters; for example "123" becomes "123" followed by
  // eight spaces. CPF starts from that padded value.
  if (g.ULT_CPF.empty()) g.ULT_CPF = std::string(11, ' ');
  g.ULT_CPF = PADR(g.ULT_CPF, 11);
  g.CPF = g.ULT_CPF;
  if (g.NOMEAG.empty()) g.NOMEAG = "USUARIO DO TERMINAL " + g.NUSU;
}

bool write_config(Tables& tables, const Globals& g, const std::vector<std::string_view>& names) {
  WorkArea& wa = tables.area(kConfigTable);
  // The table is opened only when its area is not already in use.
  if (!wa.used() && !tables.ABERTURA(kConfigTable)) return false;
  tables.SELECT(kConfigTable);
  // A terminal without a record gets one holding only NRO_TERM; the loop below fills the named
  // fields.
  if (!seek_terminal(wa, g.NUSU)) {
    if (!tables.ADD_REC(5)) return false;
    wa.replace_text("NRO_TERM", g.NUSU);
    wa.commit();
  } else if (!tables.REC_LOCK(5)) {
    return false;
  }
  bool ok = true;
  for (auto name : names) {
    const ConfigField* f = config_field(name);
    // An unknown name makes the result false, but the remaining names are still written.
    if (!f) { ok = false; continue; }
    // The date of the last backup only moves forward: a backup made from the
    // command line meanwhile is not undone by this terminal's older date.
    if (name == "ULTBACK" && !g.ULTBACK.empty() && wa.get_date("ULTBACK") > g.ULTBACK) continue;
    put_field(wa, *f, g);
  }
  // commit is evaluated before ok, so it runs even after a failed name.
  ok = static_cast<bool>(wa.commit()) && ok;
  wa.unlock();
  return ok;
}

// Each record is checked in turn. For example, with day on the 10th, a record dated the 12th is
// skipped and one dated the 5th becomes the 10th.
bool advance_backup_date(Tables& tables, Date day) {
  if (!tables.ABERTURA(kConfigTable)) return false;
  WorkArea& wa = tables.area(kConfigTable);
  tables.SELECT(kConfigTable);
  bool ok = true;
  for (wa.go_top(); !wa.eof(); wa.skip()) {
    if (wa.get_date("ULTBACK") >= day) continue;
    // A record whose lock is refused keeps its date and makes the result false, and the scan goes
    // on.
    if (!tables.REC_LOCK(5)) {
      ok = false;
      continue;
    }
    wa.replace_date("ULTBACK", day);
    ok = static_cast<bool>(wa.commit()) && ok;
    wa.unlock();
  }
  // Table 42 is closed at the end in every case.
  wa.close();
  return ok;
}

bool load_settings(Tables& tables, Globals& g) {
  if (!tables.ABERTURA(kSettingsTable)) return false;
  WorkArea& wa = tables.area(kSettingsTable);
  wa.go_top();
  // With no record in table 43 the globals keep their values, but BOL_BANCO and CVALDOLAR below
  // are still set.
  if (!wa.eof()) {
    g.VAL_SEG = wa.get_number("VAL_SEG");
    g.VAL_BYTE = wa.get_number("VAL_BYTE");
    g.VAL_MIN = wa.get_number("VAL_MIN");
    g.VAL_CPMF = wa.get_number("VAL_CPMF");
    g.COMO_SAL = static_cast<int>(wa.get_number("COMO_SAL").to_long());
    g.TEMP_SAL = static_cast<int>(wa.get_number("TEMP_SAL").to_long());
    g.TEMP_DES = static_cast<int>(wa.get_number("TEMP_DES").to_long());
    g.BOL_NOSNRO = static_cast<long>(wa.get_number("BOL_NOSNRO").to_long());
    g.SER_SMTP = wa.trimmed("SER_SMTP");
    g.NOM_USUA = wa.trimmed("NOM_USUA");
    g.EMA_USUA = wa.trimmed("EMA_USUA");
    g.SEN_USUA = wa.trimmed("SEN_USUA");
    g.MEMORIZ = wa.trimmed("MEMORIZ");
    g.VER_ATUAL = wa.trimmed("VER_ATUAL");
    g.PROCESSA = wa.trimmed("PROCESSA");
    g.PROGCOMP = wa.trimmed("PROGCOMP");
    g.STATRAVA = static_cast<int>(wa.get_number("STATRAVA").to_long());
    // Columns VCTO1 to VCTO8 fill DAT_VENC[0] to DAT_VENC[7].
    for (int i = 0; i < 8; ++i) g.DAT_VENC[static_cast<std::size_t>(i)] = wa.get_date("VCTO" + std::to_string(i + 1));
    g.NVALDOLAR = wa.get_number("VAL_DOLAR");
  }
  g.BOL_BANCO = 341;
  // The text form uses width 6 with 4 decimals, so 5.1234 becomes "5.1234".
  g.CVALDOLAR = STR(g.NVALDOLAR, 6, 4);
  wa.close();
  return true;
}

namespace {

// `change` on the settings record under its lock (the record added when the
// table has none), the table opened for it when it was not.
bool change_settings(Tables& tables, const std::function<bool(WorkArea&)>& change) {
  // was_open records whether the caller had the table open, so only a table opened here is closed
  // again.
  WorkArea& wa = tables.area(kSettingsTable);
  bool was_open = wa.used();
  if (!was_open && !tables.ABERTURA(kSettingsTable)) return false;
  tables.SELECT(kSettingsTable);
  wa.go_top();
  bool ok = false;
  // An empty table gets its single record added; otherwise the first record is locked. If either
  // fails, change is never called and the result is false.
  if (wa.eof() ? static_cast<bool>(tables.ADD_REC(5)) : tables.REC_LOCK(5)) {
    // Short-circuit evaluation means a change that reports failure is not committed.
    ok = change(wa) && static_cast<bool>(wa.commit());
    wa.unlock();
  }
  if (!was_open) wa.close();
  return ok;
}

}  // namespace

bool write_setting(Tables& tables, std::string_view field, std::string_view value) {
  return change_settings(tables, [&](WorkArea& wa) { return static_cast<bool>(wa.replace_text(field, value)); });
}

bool write_settings(Tables& tables, const std::vector<std::pair<std::string_view, Decimal>>& values) {
  return change_settings(tables, [&](WorkArea& wa) {
    bool ok = true;
    // Each replace runs before && ok, so every field is attempted even after one fails.
    for (const auto& [field, value] : values) ok = static_cast<bool>(wa.replace_number(field, value)) && ok;
    return ok;
  });
}

}  // namespace tx::shell
