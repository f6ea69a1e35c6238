/*
 * Runs the office report chosen by QUEIMP over one or more folders. It reads the status names once
 * from the program's folder, and the usage log or the statements table when the report needs them.
 * For each batch it reads that folder's register through its own FolderReader, narrows the
 * register to the batch's CPFs and passes the rows to the matching printer. The outcome counts the
 * printed taxpayers, and the loop stops after any batch that leaves the sink failing.
 */
#include "print/office_print.hpp"

#include <algorithm>
#include <map>
#include <memory>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "entry/store/declaration_tables.hpp"
#include "platform/paths.hpp"

namespace tx::print {

namespace {

// These are the table numbers passed to the readers' area, ABERTURA and table_path calls.
constexpr int kRegister = 9, kNotes = 11, kStatements = 63, kStatus = 66, kUsageLog = 73;

// A folder's tables as a reader sees them, apart from the caller's areas.
struct FolderReader {
  storage::Tables tables;
  // Only LOCARQ differs from the caller's places, so this reader opens the same tables but in the
  // given folder.
  FolderReader(storage::Tables& like, const std::string& folder) : tables(like.host()) {
    tables.places = like.places;
    tables.places.LOCARQ = folder;
  }
  // Both readers return no rows when the table cannot be opened, read in order 0, and close the
  // area afterwards; program tables must also have their .DBF file present.
  Rows folder_rows(int n) {
    if (!entry::detail::open_folder_table(tables, tables.area(n), n, false)) return {};
    tables.area(n).set_order(0);
    Rows r = rows(tables, n);
    tables.area(n).close();
    return r;
  }
  Rows program_rows(int n) {
    if (!platform::exists(tables.table_path(n) + ".DBF") || !tables.ABERTURA(n)) return {};
    tables.area(n).set_order(0);
    Rows r = rows(tables, n);
    tables.area(n).close();
    return r;
  }
};

// The register rows of the folder that the scope names, in its order.
Rows chosen(const Rows& all, const std::vector<std::string>& cpfs) {
  // An empty CPF list means the whole register. Otherwise the output follows the list's order,
  // keeps only the first matching row per CPF, drops CPFs that are not found and repeats a CPF
  // that is listed twice.
  if (cpfs.empty()) return all;
  Rows out;
  for (const std::string& cpf : cpfs)
    for (const Row& r : all)
      if (TRIM(r.text("CPF")) == TRIM(cpf)) {
        out.push_back(r);
        break;
      }
  return out;
}

std::string shown(const std::string& folder) {
  std::string f = folder;
  while (!f.empty() && (f.back() == '\\' || f.back() == '/')) f.pop_back();
  return f;
}

}  // namespace

bool is_office_report(int queimp) {
  return queimp == 9 || queimp == 11 || queimp == 12 || queimp == 13 || queimp == 14 || queimp == 15;
}

OfficePrintOutcome print_office(storage::Tables& tables, PrintSink& sink, const OfficePrintRequest& request) {
  OfficePrintOutcome out;
  FolderReader program(tables, tables.places.LOCARQ);
  std::map<int, std::string> names;
  for (const Row& r : program.program_rows(kStatus)) names[r.integer("COD")] = r.trimmed("DESCRICAO");
  // The names map is captured by copy, so the lookup stays valid after this function's locals are
  // gone; an unknown code gives an empty name.
  const StatusName status_name = [names](int code) {
    auto it = names.find(code);
    return it == names.end() ? std::string() : it->second;
  };
  const Rows log = request.QUEIMP == 15 ? program.program_rows(kUsageLog) : Rows{};
  Rows statements;
  if (request.QUEIMP == 13) {
    // Report 13 stops with a message before printing anything when the program folder has no
    // statements table.
    if (!platform::exists(program.tables.table_path(kStatements) + ".DBF")) {
      out.message = "Não foi criado ainda o arquivo nesta pasta!\nPara criá-lo vá em importação/comprovante."_cp;
      return out;
    }
    statements = program.program_rows(kStatements);
  }
  UsageReport usage(sink, request.user);
  for (const auto& [folder, cpfs] : request.batches) {
    FolderReader reader(tables, folder);
    const Rows taxpayers = chosen(reader.folder_rows(kRegister), cpfs);
    switch (request.QUEIMP) {
      case 12: {
        RegisterOptions o = request.reg;
        o.folder = shown(folder);
        o.status_name = status_name;
        o.today = request.today;
        out.printed += print_register(sink, taxpayers, o);
        break;
      }
      case 11:
        print_fees(sink, taxpayers, request.fees, shown(folder), request.reg.marked_only);
        // Report 11 counts every chosen row of the batch, whether or not marked_only filtered it
        // out.
        out.printed += static_cast<int>(taxpayers.size());
        break;
      case 9: {
        const Rows notes = reader.folder_rows(kNotes);
        for (const Row& t : taxpayers) {
          std::vector<std::string> lines;
          for (const Row& n : notes)
            if (n.text("CPF") == t.text("CPF") && !n.trimmed("OBSERV").empty()) lines.push_back(n.trimmed("OBSERV"));
          print_notes(sink, t, lines, request.today, request.time, request.terminal, status_name);
          // Reports 9 and 13 count only the taxpayers for whom something was printed.
          if (!lines.empty()) ++out.printed;
        }
        break;
      }
      case 14: {
        std::vector<DiskLabel> people;
        for (const Row& t : taxpayers) people.push_back({TRIM(t.text("CPF")), TRIM(t.text("NOMECONTR"))});
        print_disk_labels(sink, people, request.disk_kind, request.reg.label, request.reg.nao_dos,
                          request.reg.one_taxpayer);
        out.printed += static_cast<int>(people.size());
        break;
      }
      case 13:
        for (const Row& t : taxpayers) {
          Rows own;
          for (const Row& st : statements)
            if (st.text("CPF") == t.text("CPF")) own.push_back(st);
          print_statements(sink, own, request.responsible, request.today);
          if (!own.empty()) ++out.printed;
        }
        break;
      case 15:
        for (const Row& t : taxpayers) {
          usage.taxpayer(shown(folder), t, log);
          ++out.printed;
        }
        break;
      default:
        break;
    }
    if (!sink.ok()) break;
  }
  // The usage report's last sheet is ended only when something is on it.
  if (request.QUEIMP == 15 && sink.sheet_used()) sink.end_sheet();
  // The "nothing printed" message never replaces an earlier message.
  if (out.printed == 0 && out.message.empty())
    out.message = "Não houve contribuinte nas condições escolhidas"_cp.str();
  return out;
}

}  // namespace tx::print
