/*
 * Rebuilds the official program's declaration index from the 11-digit folders under its folder,
 * taking each declaration file's copiaIdentificador element as an index entry and writing all
 * entries inside a fresh classe element in one atomic replacement. Taxpayers are looked up in the
 * IMP0914.DBF and IMP0114.DBF registers of the given data folders. When a file lacks its
 * identification and the CPF is registered, one is built from the register and appended to the
 * file as well as to the index. The whole run holds the IndexLock. The counts gathered feed
 * repair_report, which turns them into the operator's summary lines.
 */
#include "exchange/index_repair.hpp"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "entry/store/declaration_record.hpp"
#include "exchange/declaration_file.hpp"
#include "exchange/official_index.hpp"
#include "exchange/values.hpp"
#include "platform/owned_temp.hpp"
#include "platform/paths.hpp"
#include "storage/workarea.hpp"

namespace tx::exchange {

namespace {

// Exactly 11 ASCII digits: a name such as "123.456.789-09" or one of 10 digits is not taken as a
// CPF folder and is passed over by the repair.
bool eleven_digits(const std::string& name) {
  return name.size() == 11 && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The register row (and the main values) of a CPF in a data folder, read
// only; none when the folder has no register or not that CPF.
bool load_row(const std::string& folder, const char* file, const std::string& cpf, entry::DeclarationRecord& rec) {
  // With no path resolved, or a table that will not open, the CPF simply counts as absent from
  // this folder.
  auto path = platform::resolve(folder + file);
  if (!path) return false;
  storage::WorkArea wa;
  if (!wa.open(*path, storage::DbfTable::Mode::Shared, "R")) return false;
  bool found = false;
  // A linear scan that stops at the first live row whose trimmed CPF matches; deleted rows are
  // passed over even when their CPF matches.
  for (auto st = wa.go_top(); st && !wa.eof() && !found; st = wa.skip()) {
    if (!wa.deleted() && TRIM(wa.get_text("CPF")) == cpf) {
      rec.load_from(wa, {"CPF"});
      found = true;
    }
  }
  wa.close();
  return found;
}

// Folders are tried in the given order, so the current data folder wins. A folder counts only when
// IMP0914.DBF holds the CPF; the IMP0114.DBF row is then merged into the same record, and its
// absence does not fail the lookup.
std::optional<entry::DeclarationRecord> registered(const std::vector<std::string>& folders, const std::string& cpf) {
  for (const std::string& f : folders) {
    entry::DeclarationRecord rec;
    if (!load_row(f, "IMP0914.DBF", cpf, rec)) continue;
    load_row(f, "IMP0114.DBF", cpf, rec);  // the balances and the kind of declaration
    // The record carries the folder's 11-digit form of the CPF, whatever text the register row
    // held.
    rec.set_text("CPF", cpf);
    return rec;
  }
  return std::nullopt;
}

// The file's copiaIdentificador as an index entry; "" when it has none;
// none when the file is not XML.
std::optional<std::string> stored_entry(const std::string& bytes) {
  // The length is clamped to fit xmlReadMemory's int size. NONET keeps the parser off the network,
  // and the two NO flags silence libxml2's own output, so a failure shows only as a null document.
  xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(std::min<std::size_t>(bytes.size(), INT32_MAX)),
                                "declaracao.xml", nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) return std::nullopt;
  std::string out;
  xmlNodePtr root = xmlDocGetRootElement(doc);
  // Only direct children of the root are searched, and only the first copiaIdentificador counts.
  // An XML file without one yields "", which RECUP_INDICE takes as the case where an entry has to
  // be built.
  for (xmlNodePtr n = root ? root->children : nullptr; n; n = n->next) {
    if (n->type != XML_ELEMENT_NODE || std::string_view(reinterpret_cast<const char*>(n->name)) != "copiaIdentificador")
      continue;
    // Index entries are item elements; identification("item", ...) in RECUP_INDICE builds them
    // under the same name.
    xmlNodeSetName(n, BAD_CAST "item");
    if (doc->encoding) xmlFree(const_cast<xmlChar*>(doc->encoding));
    doc->encoding = nullptr;  // ASCII, with references for anything else
    xmlBufferPtr buf = xmlBufferCreate();
    xmlNodeDump(buf, doc, n, 0, 0);
    out.assign(reinterpret_cast<const char*>(xmlBufferContent(buf)), static_cast<std::size_t>(xmlBufferLength(buf)));
    xmlBufferFree(buf);
    break;
  }
  xmlFreeDoc(doc);
  return out;
}

std::string n(int v) { return std::to_string(v); }

}  // namespace

// Lines come out in code page 850 through the _cp literals. For example, recovered 5 with 2
// unregistered gives registered = 3, so the box shows " sendo 3 com o CPF no TX2014" and "     e 2
// com o CPF não encontrado".
std::vector<std::string> repair_report(const RepairCounts& c) {
  std::vector<std::string> r{"    Do total de " + n(c.folders) + " pastas foram:"};
  if (c.recovered > 0) {
    r.push_back("    Recuperadas "_cp + n(c.recovered) + " declarações"_cp.str());
    const int registered = c.recovered - c.recovered_unregistered;
    if (c.recovered_unregistered == 0) {
      r.push_back(" Todas com o CPF cadastrado no Tx2014");
    } else if (registered == 0) {
      r.push_back("  Nenhuma com o CPF cadastrado no Tx2014");
    } else {
      r.push_back(" sendo " + n(registered) + " com o CPF no TX2014");
      r.push_back("     e "_cp + n(c.recovered_unregistered) + " com o CPF não encontrado"_cp.str());
    }
  }
  // A folder whose file could not be read is counted only in folders, so recovered plus
  // not_recovered can be less than folders.
  if (c.not_recovered > 0) {
    r.push_back("Não recuperadas "_cp + n(c.not_recovered) + " sendo:");
    if (c.empty > 0) r.push_back("   Pasta Vazia  " + n(c.empty) + " sem arquivo XML");
    if (c.missing > 0) r.push_back("   Sem o CPF    " + n(c.missing) + " para reparar");
  }
  return r;
}

RepairResult RECUP_INDICE(const std::string& folder, const std::vector<std::string>& data_folders,
                          const std::string& moment, storage::StorageHost& host) {
  RepairResult out;
  // Under the index's lock from the first look to the new index: no export
  // puts a declaration in place meanwhile.
  IndexLock lock(folder);
  if (!lock.acquire(host)) {
    out.messages.push_back({"ATENÇÃO! Registro não disponível. Dado não será gravado."_cp.str()});
    return out;
  }
  // What stopped exports and repairs left in the folder and the
  // declarations' folders.
  if (auto dir = platform::resolve(folder))
    for (const std::string& left : platform::all_leftovers(*dir)) ::unlink((*dir + "/" + left).c_str());
  std::vector<std::string> names;
  for (const std::string& name : platform::list(folder, "*", platform::ListKind::Folders))
    if (eleven_digits(name)) names.push_back(name);
  // Sorting makes the index list CPFs in ascending order, whatever order the directory listing
  // returns.
  std::sort(names.begin(), names.end());
  if (names.empty()) {
    out.messages.push_back({"Não existem arquivos para serem recuperados! A Pasta esta correta?"_cp.str()});
    return out;
  }
  RepairCounts& c = out.counts;
  std::string text = "<classe xmlns=\"" + std::string(kNamespace) +
                     "\" classeJava=\"serpro.ppgd.irpf.ColecaoIdDeclaracao\" "
                     "tipoItens=\"serpro.ppgd.irpf.IdentificadorDeclaracao\">";
  for (const std::string& cpf : names) {
    ++c.folders;
    const std::string dir = folder + cpf;
    const std::string file = declaration_path(folder, cpf);
    if (!platform::exists(file)) {
      // Only an empty folder goes; anything in it is left as it was.
      if (auto p = platform::resolve(dir)) ::rmdir(p->c_str());
      ++c.empty;
      ++c.not_recovered;
      continue;
    }
    // A failed read and a non-XML file both land here without moving any counter.
    std::optional<std::string> bytes = read_file(file);
    std::optional<std::string> entry = bytes ? stored_entry(*bytes) : std::nullopt;
    if (!entry) {
      out.messages.push_back({"Erro de leitura "_cp + platform::shown_path(file)});
      continue;
    }
    std::optional<entry::DeclarationRecord> rec = registered(data_folders, cpf);
    const std::string name = rec ? TRIM(rec->text("NOMECONTR")) : "........";
    // unregistered counts every CPF found in no register, including those refused below.
    // recovered_unregistered counts only those recovered anyway from their own copiaIdentificador.
    if (!rec) ++c.unregistered;
    host.status("Recuperando o CPF " + cpf_mask(cpf) + " " + LEFT(name, 20) + "...");
    if (entry->empty()) {
      if (!rec) {
        out.messages.push_back({"O contribuinte não foi localizado em nenhuma das pastas indicadas. Impossível "
                                "recuperar o CPF "_cp +
                                cpf_mask(cpf)});
        ++c.not_recovered;
        ++c.missing;
        continue;
      }
      *entry = identification("item", *rec, moment);
      // The file gets its own identification record back.
      const std::size_t close = bytes->rfind("</classe>");
      // A file without a closing classe tag is left untouched, but the built entry still goes into
      // the index.
      if (close != std::string::npos) {
        std::string fixed = bytes->substr(0, close) + identification("copiaIdentificador", *rec, moment) +
                            bytes->substr(close);
        std::string error;
        // The .bak copy comes first, and the replacement is skipped when it fails. Either failure
        // only adds a message: the CPF is still recovered into the index.
        if (!platform::copy_file(file, file + ".bak", &error) || !platform::atomic_replace(file, fixed, &error))
          out.messages.push_back({"Problemas na gravação da Declaração."_cp.str(), from_utf8(error)});
      }
    }
    if (!rec) ++c.recovered_unregistered;
    ++c.recovered;
    text += *entry;
  }
  host.status("");
  text += "</classe>";
  std::string error;
  // The index is written only after every folder was visited, so a failure leaves the old index in
  // place, ok stays false and report stays empty.
  if (!platform::atomic_replace(folder + std::string(kIndexName), text, &error)) {
    out.messages.push_back({"Problemas na gravação da Declaração."_cp.str(), from_utf8(error)});
    return out;
  }
  out.ok = true;
  out.report = repair_report(c);
  return out;
}

}  // namespace tx::exchange
