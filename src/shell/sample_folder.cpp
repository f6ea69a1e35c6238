/*
 * Builds the sample data folder and fills it with the declarations described by a text of rows.
 * The rows are parsed whole into one block per taxpayer. For each block, a new declaration is
 * opened through the declaration store, record values are set, one list-table row is appended per
 * line, capital-gain sales are computed and the whole declaration is recomputed and saved.
 * Everything is written under a temporary name that carries this process's id, inside a working
 * folder of its own; the result is renamed into place only when complete.
 */
#include "shell/sample_folder.hpp"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/codepage.hpp"
#include "base/date.hpp"
#include "base/xbase.hpp"
#include "entry/store/declaration_store.hpp"
#include "entry/tax_bridge/gain_sale_rows.hpp"
#include "entry/tax_bridge/tax_bridge.hpp"
#include "platform/paths.hpp"
#include "shell/command_run.hpp"
#include "tax/gain_engine.hpp"

namespace tx::shell {

namespace {

namespace fs = std::filesystem;

// Written into the kSampleMark file; that file's presence is the only thing is_sample_folder
// tests.
constexpr std::string_view kMarkText =
    "Pasta de exemplo do TX2014: duas declarações prontas (uma família com\n"
    "dependentes e pagamentos; um produtor rural que vendeu um apartamento)\n"
    "para abrir, conferir, imprimir e exportar. Os dados são fictícios.\n"
    "Esta pasta pode ser apagada; o programa a faz de novo ao iniciar.\n";

// The name is kept upper-cased, so field lookups do not depend on the case written in the rows.
struct Pair {
  std::string name, value;  // value in code page 850
};

// Empty pieces are kept: "a||b" gives "a", "" and "b", and an empty text gives one empty piece.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = s.find(sep, start);
    out.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return out;
    start = at + 1;
  }
}

// Splits at the first '=', so a value may itself contain '='. An empty piece has no '=' and is
// refused, so a line with nothing after its word fails. Pairs are appended to out, which is not
// cleared.
bool pairs(std::string_view text, std::vector<Pair>& out, std::string& error) {
  for (std::string_view p : split(text, '|')) {
    std::size_t eq = p.find('=');
    if (eq == std::string_view::npos || eq == 0) {
      error = "valor sem nome: " + from_utf8(p);
      return false;
    }
    out.push_back({UPPER(std::string(p.substr(0, eq))), from_utf8(p.substr(eq + 1))});
  }
  return true;
}

// The value as the field's kind holds it.
std::string put(entry::DeclarationRecord& rec, const Pair& p) {
  if (!rec.has(p.name)) return "campo desconhecido: " + p.name;
  const screen::GetValue kind = rec.value(p.name);
  if (std::holds_alternative<Decimal>(kind)) {
    auto n = Decimal::parse(p.value);
    if (!n) return "número inválido em "_cp + p.name + ": " + p.value;
    rec.set_number(p.name, *n);
  } else if (std::holds_alternative<Date>(kind)) {
    Date d = CTOD(p.value);
    if (d.empty()) return "data inválida em "_cp + p.name + ": " + p.value;
    rec.set_date(p.name, d);
  } else if (std::holds_alternative<bool>(kind)) {
    // Only "T" gives true; any other text, "F" included, gives false.
    rec.set_logical(p.name, p.value == "T");
  } else {
    rec.set_text(p.name, p.value);
  }
  return {};
}

// Same contract as the record version, but the conversion follows the table field's type letter.
// The error names the table by its area number minus 20, matching the table+20 areas write_one
// uses.
std::string put(storage::WorkArea& wa, const Pair& p) {
  const int i = wa.table().field_index(p.name);
  if (i < 0) return "campo desconhecido na tabela " + std::to_string(wa.number() - 20) + ": " + p.name;
  storage::DbfStatus st;
  switch (wa.table().field(i).type) {
    case 'N': {
      auto n = Decimal::parse(p.value);
      if (!n) return "número inválido em "_cp + p.name + ": " + p.value;
      st = wa.replace_number(p.name, *n);
      break;
    }
    case 'D': {
      Date d = CTOD(p.value);
      if (d.empty()) return "data inválida em "_cp + p.name + ": " + p.value;
      st = wa.replace_date(p.name, d);
      break;
    }
    case 'L': st = wa.replace_logical(p.name, p.value == "T"); break;
    default: st = wa.replace_text(p.name, p.value);
  }
  // A refused replace returns the storage status message.
  return st ? std::string() : st.message;
}

// One declaration of the rows, from "contribuinte" to the next.
struct Block {
  // Checked only for being 11 characters long.
  std::string cpf;
  std::vector<Pair> record;
  // Table number and values of each list row, in the order of the text.
  std::vector<std::pair<int, std::vector<Pair>>> rows;
};

// Every physical line counts towards line_no, blank and "#" lines included, so error messages
// point at the real line.
bool parse(std::string_view text, std::vector<Block>& blocks, std::string& error) {
  int line_no = 0;
  for (std::string_view line : split(text, '\n')) {
    ++line_no;
    std::string l = TRIM(std::string(line));
    if (l.empty() || l[0] == '#') continue;
    std::size_t sp = l.find(' ');
    const std::string word = l.substr(0, sp);
    const std::string rest = sp == std::string::npos ? "" : ALLTRIM(l.substr(sp + 1));
    // Prefixes the reason with the line number. It also wraps reasons already written into error
    // by pairs.
    auto fail = [&](const std::string& why) {
      error = "exemplo, linha " + std::to_string(line_no) + ": " + why;
      return false;
    };
    if (word == "contribuinte") {
      if (rest.size() != 11) return fail("CPF inválido: "_cp + rest);
      blocks.push_back({rest, {}, {}});
      continue;
    }
    // Any value line needs a taxpayer first; a text with no "contribuinte" line but only comments
    // parses to no blocks.
    if (blocks.empty()) return fail("linha antes do primeiro contribuinte");
    std::vector<Pair> values;
    if (!pairs(rest, values, error)) return fail(error);
    if (word == "ficha") {
      for (auto& v : values) blocks.back().record.push_back(std::move(v));
      continue;
    }
    // Only two-character words become table numbers: "02" gives 2, while "2" or "ab" gives 0 and
    // is refused.
    const int table = word.size() == 2 ? std::atoi(word.c_str()) : 0;
    if (table < 1 || table > 20 || table == 9 || table == 13) return fail("tabela inválida: "_cp + word);
    blocks.back().rows.emplace_back(table, std::move(values));
  }
  return true;
}

// The capital-gain sales among the rows, computed and stored as the sale
// form stores them.
std::string compute_sales(storage::Tables& t, const entry::DeclarationRecord& rec) {
  // The sale rows are all collected before any is re-read, computed and written back by its record
  // number. Kinds outside 1..3 are skipped.
  storage::WorkArea& sales = t.area(entry::kGainSalesArea);
  std::vector<std::pair<int, int>> found;  // kind, number
  for (storage::DbfStatus st = sales.go_top(); st && !sales.eof(); st = sales.skip()) {
    const int kind = static_cast<int>(sales.get_number("TIPO_BEM").to_long());
    if (kind >= 1 && kind <= 3) found.emplace_back(kind, static_cast<int>(sales.get_number("BEM_NRO").to_long()));
  }
  tax::gain::ContextoGanho ctx;
  ctx.exterior = rec.yes("EXTERIOR");
  for (auto [kind, bem] : found) {
    tax::gain::Ganho g;
    const std::uint32_t recno = entry::read_sale(t, kind, bem, g);
    // A record number of 0 means the sale was not found.
    if (recno == 0) return "venda " + std::to_string(bem) + " não encontrada"_cp.str();
    tax::gain::FCALGAN(g, ctx);
    tax::gain::FECHA_RECEBIMENTOS(g, ctx);
    std::string err = entry::write_sale(t, recno, g);
    if (!err.empty()) return err;
  }
  return {};
}

// Any failure after the declaration is opened goes through give_up. That prefixes the CPF and
// hands the declaration to store.discard, and the run stops at that block.
bool write_one(entry::DeclarationStore& store, storage::Tables& t, platform::Clock& clock,
               const std::vector<tax::TaxaSelic>& selic, const Block& b, std::string& error) {
  entry::OpenDeclaration d;
  d.cpf = b.cpf;
  entry::StoreResult r = store.INIC_VAR(d, entry::Source::New, false);
  if (!r) {
    error = r.message;
    return false;
  }
  auto give_up = [&](std::string why) {
    error = "CPF " + b.cpf + ": " + why;
    store.discard(d);
    return false;
  };
  for (const auto& p : b.record)
    if (std::string why = put(d.rec, p); !why.empty()) return give_up(why);
  for (const auto& [table, values] : b.rows) {
    // The list tables live in work areas 20 above their numbers. Each row is appended blank, given
    // the block's CPF before its own values, and committed one at a time.
    storage::WorkArea& wa = t.area(table + 20);
    storage::DbfStatus st = wa.append_blank();
    if (st) st = wa.replace_text("CPF", b.cpf);
    if (!st) return give_up(st.message);
    for (const auto& p : values)
      if (std::string why = put(wa, p); !why.empty()) return give_up(why);
    if (st = wa.commit(); !st) return give_up(st.message);
  }
  // Sales are computed from the rows just committed, before the recomputation that produces the
  // totals.
  if (std::string why = compute_sales(t, d.rec); !why.empty()) return give_up(why);
  // As the declaration's screens leave it: recomputed, then the final save.
  if (!entry::RECALCULA(d.rec, t, clock.DATE(), selic, error)) return give_up(error);
  // ORDEM is set to zero before the final save.
  d.rec.set_number("ORDEM", Decimal());
  r = store.SALVATUDO(d, true);
  if (!r) return give_up(r.message);
  return true;
}

constexpr std::string_view kBuilding = ".novo-";

// A sample being made by a program that is no longer running ("EXEMPLO.novo-<pid>").
void remove_abandoned(std::string_view program) {
  const std::string prefix = std::string(kSampleName) + std::string(kBuilding);
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(platform::locate(program), ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    const std::string pid = name.substr(prefix.size());
    if (pid.empty() || pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t owner = static_cast<pid_t>(std::stol(pid));
    if (owner != ::getpid() && ::kill(owner, 0) != 0 && errno == ESRCH) fs::remove_all(e.path(), ec);
  }
}

}  // namespace

// Trailing separators are stripped but a lone one is kept: "prog//" gives "prog/EXEMPLO".
std::string sample_folder(std::string_view program) {
  std::string p(program);
  while (p.size() > 1 && (p.back() == '\\' || p.back() == '/')) p.pop_back();
  return p + "/" + std::string(kSampleName);
}

bool is_sample_folder(std::string_view folder) {
  return platform::exists(with_backslash(std::string(folder)) + std::string(kSampleMark));
}

// All rows are parsed before any table is touched, so a text error writes nothing. A later failure
// stops at that block and leaves the blocks before it saved. close_working is reached only when
// every block succeeded.
bool write_sample_declarations(storage::Tables& t, platform::Clock& clock, std::string_view rows,
                               std::string& error) {
  std::vector<Block> blocks;
  if (!parse(rows, blocks, error)) return false;
  std::vector<tax::TaxaSelic> selic;
  // The Selic rates come from table 51 only when its file exists and opens; otherwise the list
  // stays empty.
  if (platform::exists(t.table_path(51) + ".DBF") && t.ABERTURA(51)) {
    selic = entry::taxas_selic(t.area(51));
    t.area(51).close();
  }
  // The register brings every declaration table with it.
  if (!t.ABERTURA(9)) {
    error = t.last_error();
    return false;
  }
  t.area(9).close();
  entry::StoreSettings settings;
  settings.NOMEAG = std::string(kSampleName);
  settings.wait_seconds = 10;
  entry::DeclarationStore store(t, clock, settings);
  for (const auto& b : blocks)
    if (!write_one(store, t, clock, selic, b, error)) return false;
  store.close_working();
  return true;
}

// An existing folder of the sample's name is only classified, as Present when it carries the mark
// or Foreign when it does not, and nothing is made.
SampleFolder make_sample_folder(std::string_view program, std::string_view terminal, platform::Clock& clock) {
  SampleFolder out;
  out.folder = sample_folder(program);
  if (platform::exists(out.folder)) {
    out.state = is_sample_folder(out.folder) ? SampleState::Present : SampleState::Foreign;
    return out;
  }
  remove_abandoned(program);
  // Made beside its final name (its working copies in a folder of its own
  // inside), renamed into place when complete.
  const std::string building = out.folder + std::string(kBuilding) + std::to_string(::getpid());
  const std::string work = with_backslash(building) + "TRABALHO";
  std::error_code ec;
  // Every failure removes the whole temporary folder and returns Failed, with the reason prefixed
  // by the sample's final folder name.
  auto failed = [&](const std::string& why) {
    fs::remove_all(platform::locate(building), ec);
    out.state = SampleState::Failed;
    out.error = "Não foi possível criar a pasta de exemplo "_cp + out.folder + ": " + why;
    return out;
  };
  std::string error;
  if (!platform::make_dirs(work, &error)) return failed(error);
  {
    // The stream state is checked after the text is written, so a refused write fails the build.
    std::ofstream mark(platform::locate(with_backslash(building) + std::string(kSampleMark)), std::ios::binary);
    mark << kMarkText;
    if (!mark) return failed("o disco recusou a gravação"_cp.str());
  }
  {
    storage::RecordingHost host;
    host.real_pauses = true;
    storage::Tables t(host);
    // Reference tables are read from the program folder, the declarations go into the temporary
    // folder and the working copies into its TRABALHO subfolder.
    t.places.ARQDEF = with_backslash(std::string(program));
    t.places.LOCARQ = with_backslash(building);
    t.places.LOCTRAB = with_backslash(work);
    t.places.NUSU = std::string(terminal);
    const bool ok = write_sample_declarations(t, clock, sample_rows(), error);
    // All tables are closed on both outcomes before the folder is removed or renamed.
    t.FECHA_TUDO();
    if (!ok) return failed(error);
  }
  fs::remove_all(platform::locate(work), ec);
  // Another terminal starting at the same moment may have won the race.
  if (!platform::rename_file(building, out.folder, false, &error)) {
    if (is_sample_folder(out.folder)) {
      fs::remove_all(platform::locate(building), ec);
      out.state = SampleState::Present;
      return out;
    }
    return failed(error);
  }
  out.state = SampleState::Made;
  return out;
}

}  // namespace tx::shell
