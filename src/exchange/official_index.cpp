/*
 * Reads, rebuilds and writes the official program's index, a classe element with one child entry
 * per declaration. read_index parses with libxml2 but keeps the head bytes located by root_tag, so
 * the text before the first entry is written back unchanged; index_text joins head, entry texts
 * and the closing tag. IndexLock serialises writers through a byte-range lock on a separate .lock
 * file. IndexUpdate::begin takes that lock and collects entries from index temporaries left by
 * stopped exports. replace then merges them with the new entries, keeps one entry per CPF, writes
 * a flushed temporary, runs the caller's in_place step and only then commits.
 */
#include "exchange/official_index.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <set>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include "base/codepage.hpp"
#include "exchange/declaration_file.hpp"
#include "exchange/official_files.hpp"
#include "exchange/values.hpp"
#include "platform/file_lock.hpp"
#include "platform/owned_temp.hpp"
#include "platform/paths.hpp"

namespace tx::exchange {

namespace {

// xmlInitParser runs once per process even when several threads reach read_index.
void init_parser() {
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
}

// substr clamps at the end, so a prefix running past the buffer simply does not match.
bool starts(std::string_view b, std::size_t i, std::string_view what) { return b.substr(i, what.size()) == what; }

// The offset of the root start tag's "<" and of its ">" in a text libxml2
// accepted: comments, processing instructions and a document type are
// passed over; quotes are honoured inside the tag.
bool root_tag(std::string_view b, std::size_t& open, std::size_t& close) {
  std::size_t i = 0;
  while (i < b.size()) {
    if (b[i] != '<') {
      ++i;
      continue;
    }
    // Processing instructions, including the XML declaration, are skipped whole up to their "?>".
    if (starts(b, i, "<?")) {
      std::size_t e = b.find("?>", i + 2);
      if (e == std::string_view::npos) return false;
      i = e + 2;
    } else if (starts(b, i, "<!--")) {
      std::size_t e = b.find("-->", i + 4);
      if (e == std::string_view::npos) return false;
      i = e + 3;
    } else if (starts(b, i, "<!")) {
      int depth = 0;
      char quote = 0;
      std::size_t j = i + 2;
      for (; j < b.size(); ++j) {
        char c = b[j];
        if (quote) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '[') {
          ++depth;
        } else if (c == ']') {
          --depth;
        } else if (c == '>' && depth <= 0) {
          break;
        }
      }
      if (j >= b.size()) return false;
      i = j + 1;
    } else {
      // Any other "<" begins the root tag, and a ">" inside a quoted value does not end it: in
      // <classe a="x>y">, close lands on the last ">".
      char quote = 0;
      for (std::size_t j = i + 1; j < b.size(); ++j) {
        char c = b[j];
        if (quote) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '>') {
          open = i;
          close = j;
          return true;
        }
      }
      return false;
    }
  }
  return false;
}

bool is_utf8_name(const xmlChar* enc) {
  // A document with no declared encoding counts as UTF-8, XML's default.
  if (!enc) return true;
  std::string e = reinterpret_cast<const char*>(enc);
  for (char& c : e) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return e == "UTF-8" || e == "UTF8";
}

std::string node_text(xmlDocPtr doc, xmlNodePtr node) {
  xmlBufferPtr buf = xmlBufferCreate();
  if (!buf) return {};
  xmlNodeDump(buf, doc, node, 0, 0);
  std::string out(reinterpret_cast<const char*>(xmlBufferContent(buf)), static_cast<std::size_t>(xmlBufferLength(buf)));
  xmlBufferFree(buf);
  return out;
}

// The whole file, or none with the system's error number.
std::optional<std::string> read_whole(const std::string& linux_path, int& err) {
  // Plain POSIX reads leave errno to the caller, which must tell a missing index (ENOENT) from an
  // unreadable one; EINTR retries the read.
  int fd = ::open(linux_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    err = errno;
    return std::nullopt;
  }
  std::string out;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return out;
}

bool blank(std::string_view s) {
  for (char c : s)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  return true;
}

}  // namespace

// Returns none, with the reason in why, for a parse failure, a root other than classe, or a start
// tag root_tag cannot find.
std::optional<ParsedIndex> read_index(std::string_view bytes, std::string* why) {
  init_parser();
  auto refuse = [&](std::string text) -> std::optional<ParsedIndex> {
    if (why) *why = std::move(text);
    return std::nullopt;
  };
  // libxml2 takes the length as an int.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return refuse("arquivo grande demais");
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) return refuse("sem memória");
  xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), kIndexName.data(), nullptr,
                                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) {
    const xmlError* e = xmlCtxtGetLastError(ctxt);
    std::string text = e && e->message ? e->message : "XML inválido";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    // The message loses trailing newlines and spaces and gains the error's line, as in "linha 3: "
    // followed by libxml2's text.
    if (e) text = "linha " + std::to_string(e->line) + ": " + text;
    xmlFreeParserCtxt(ctxt);
    return refuse(text);
  }
  xmlFreeParserCtxt(ctxt);
  std::optional<ParsedIndex> out;
  xmlNodePtr root = xmlDocGetRootElement(doc);
  std::size_t open = 0, close = 0;
  if (!root || std::string_view(reinterpret_cast<const char*>(root->name)) != "classe") {
    if (why) *why = "o elemento principal não é \"classe\"";
  } else if (!root_tag(bytes, open, close)) {
    if (why) *why = "marca inicial de \"classe\" não encontrada";
  } else {
    out.emplace();
    // prolog runs up to the root's "<" and head through its ">". A self-closed <classe .../> head
    // cannot take entries, so replace writes a fresh start tag after the prolog.
    out->prolog = std::string(bytes.substr(0, open));
    out->head = std::string(bytes.substr(0, close + 1));
    out->self_closed = close > 0 && bytes[close - 1] == '/';
    // Entries keep their characters: raw UTF-8 where the index is UTF-8,
    // character references otherwise.
    const bool utf8 = is_utf8_name(doc->encoding);
    if (doc->encoding) xmlFree(const_cast<xmlChar*>(doc->encoding));
    doc->encoding = utf8 ? xmlStrdup(BAD_CAST "UTF-8") : nullptr;
    for (xmlNodePtr n = root->children; n; n = n->next) {
      // Text and comments between entries are dropped. Each element child becomes an entry with
      // its cpf attribute as written, or empty when it has none.
      if (n->type != XML_ELEMENT_NODE) continue;
      IndexEntry e;
      if (xmlChar* c = xmlGetProp(n, BAD_CAST "cpf")) {
        e.cpf = reinterpret_cast<const char*>(c);
        xmlFree(c);
      }
      e.text = node_text(doc, n);
      out->entries.push_back(std::move(e));
    }
  }
  xmlFreeDoc(doc);
  return out;
}

std::string new_index_head(const std::string& moment, bool with_declaration) {
  // with_declaration is true only for a brand-new index; after a kept prolog no second XML
  // declaration may follow.
  std::string out = with_declaration ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" : "";
  out += "<classe xmlns=\"" + std::string(kNamespace) +
         "\" classeJava=\"serpro.ppgd.irpf.DeclaracaoIRPF\" dataHoraSalvamento=\"" + moment + "\">";
  return out;
}

std::string index_text(const ParsedIndex& index) {
  std::string out = index.head;
  for (const IndexEntry& e : index.entries) out += e.text;
  out += "</classe>";
  return out;
}

std::string entry_cpf_digits(const IndexEntry& e) { return digits_of(e.cpf); }

// ---- the lock ------------------------------------------------------------------

IndexLock::IndexLock(const std::string& folder) : path_(platform::create_path(folder + std::string(kIndexName) + ".lock")) {}

IndexLock::~IndexLock() {
  if (fd_ < 0) return;
  // The lock file goes while still held: one waiting on it finds it gone and
  // makes a new one.
  if (held_) ::unlink(path_.c_str());
  ::close(fd_);  // the lock goes with the descriptor
}

// Polls every half second; tries counts the waits, and the loop gives up at seconds*2. With
// seconds 5 that is 11 attempts over about five seconds. The waiting status shows once, and Esc or
// a lock error ends the wait at once.
bool IndexLock::acquire(storage::StorageHost& host, int seconds) {
  bool told = false;
  for (int tries = 0;; ++tries) {
    if (fd_ < 0) fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) break;
    platform::LockResult r = platform::try_lock_range(fd_, platform::lock_offsets::kSentinel, 1, true);
    if (r == platform::LockResult::Acquired) {
      // Only the lock of the file that still bears the name counts: the one
      // held before may have removed it as we opened it.
      struct stat mine, named;
      // Matching device and inode of the open descriptor against the current name detects a lock
      // file the previous holder unlinked after we opened it.
      if (::fstat(fd_, &mine) == 0 && ::stat(path_.c_str(), &named) == 0 && mine.st_dev == named.st_dev &&
          mine.st_ino == named.st_ino) {
        held_ = true;
        if (told) host.status("");
        return true;
      }
      ::close(fd_);
      fd_ = -1;
      // A reopen after a vanished lock file does not use up waiting time.
      --tries;
      continue;
    }
    if (r == platform::LockResult::Error || tries >= seconds * 2) break;
    if (!told) {
      host.status("Aguardando registro do programa receita ficar disponível!"_cp.str());
      told = true;
    }
    if (host.esc_waiting()) break;
    host.pause_half_second();
  }
  if (told) host.status("");
  return false;
}

// ---- the update ----------------------------------------------------------------

namespace {

// The Linux folder of a program folder's index, with its final "/".
std::string index_folder(const std::string& folder) {
  const std::string index = platform::create_path(folder + std::string(kIndexName));
  // Everything through the last "/" of the index's Linux path.
  return index.substr(0, index.rfind('/') + 1);
}

// Whether a new declaration file of process `pid` still waits beside the
// CPF's file (its rename never came).
bool waiting_file(const std::string& folder, const std::string& cpf, pid_t pid) {
  const std::string dir = folder + cpf;
  if (!platform::is_dir(dir)) return false;
  // A pending temporary carries the owner's pid in its name, so only that process's unfinished
  // write counts.
  return !platform::list(dir, cpf + ".xml.~tx" + std::to_string(pid) + "-*", platform::ListKind::Files).empty();
}

}  // namespace

IndexResult IndexUpdate::begin(storage::StorageHost& host) {
  if (!lock_.acquire(host)) return {false, {"ATENÇÃO! Registro não disponível. Dado não será gravado."_cp.str()}};
  const std::string dir = index_folder(folder_);
  // The last entry of each leftover index temporary is the one its export was adding. It is kept
  // only when the temporary's name gives an owner pid, the CPF has 11 digits, the declaration file
  // exists and that pid left no uncommitted declaration temporary; the declaration reached its
  // place but the index never did.
  for (const std::string& name : platform::leftovers(dir, kIndexName)) {
    int err = 0;
    std::optional<std::string> bytes = read_whole(dir + name, err);
    std::optional<ParsedIndex> left = bytes ? read_index(*bytes) : std::nullopt;
    if (left && !left->entries.empty()) {
      const IndexEntry& last = left->entries.back();
      const std::string cpf = entry_cpf_digits(last);
      const std::optional<pid_t> owner = platform::temp_owner(name);
      if (owner && cpf.size() == 11 && platform::exists(declaration_path(folder_, cpf)) &&
          !waiting_file(folder_, cpf, *owner))
        settled_.push_back(last);
    }
    // Every leftover, kept or not, is unlinked only after a later commit succeeds.
    left_.push_back(dir + name);
  }
  // Once a run, what stopped exports left in the declarations' folders (the
  // leftovers of the index itself go once the new index is in place).
  static std::set<std::string> swept;
  // The set is keyed by index directory, so each distinct official folder is swept once per
  // process. Only names containing "/", files inside the subfolders, are removed here.
  if (swept.insert(dir).second)
    for (const std::string& left : platform::all_leftovers(dir))
      if (left.find('/') != std::string::npos) ::unlink((dir + left).c_str());
  return {};
}

IndexResult IndexUpdate::replace(const std::vector<IndexEntry>& entries, const std::string& moment,
                                 const std::function<IndexResult()>& in_place) {
  const std::vector<std::string> unreadable = {"Erro de leitura! Execute uma vez o programa da receita."_cp.str()};
  const std::string path = folder_ + std::string(kIndexName);
  const std::string linux_path = platform::create_path(path);
  ParsedIndex index;
  int err = 0;
  std::optional<std::string> bytes = read_whole(linux_path, err);
  // A missing index (ENOENT) is not an error: a new one is started below.
  if (!bytes && err != ENOENT) {
    IndexResult r{false, unreadable};
    r.message.push_back(from_utf8(linux_path) + ": " + from_utf8(std::strerror(err)));
    return r;
  }
  // A missing or whitespace-only index starts with an XML declaration and a classe tag stamped
  // with moment.
  if (!bytes || blank(*bytes)) {
    index.head = new_index_head(moment, true);
  } else {
    std::string why;
    std::optional<ParsedIndex> read = read_index(*bytes, &why);
    if (!read) {
      IndexResult r{false, unreadable};
      r.message.push_back("O índice do programa da Receita está danificado ("_cp + from_utf8(why) + ")."_cp.str());
      r.message.push_back("Use \"Recupera Declaração do IRPF\" para refazê-lo."_cp.str());
      return r;
    }
    index = std::move(*read);
    if (index.self_closed) index.head = index.prolog + new_index_head(moment, false);
  }
  // What a stopped export left to list, then these; one entry a CPF, the last.
  std::vector<IndexEntry> added = settled_;
  added.insert(added.end(), entries.begin(), entries.end());
  std::set<std::string> seen;
  // Walking backwards keeps the last entry for each CPF and blanks the earlier ones, so a new
  // entry overrides a settled one. Settled A followed by new B and A gives B, A. Every CPF seen is
  // then removed from the old entries and the survivors appended, so changed CPFs move to the end.
  for (auto it = added.rbegin(); it != added.rend(); ++it)
    if (!seen.insert(entry_cpf_digits(*it)).second) it->text.clear();
  std::erase_if(added, [](const IndexEntry& e) { return e.text.empty(); });
  std::erase_if(index.entries, [&](const IndexEntry& e) { return seen.count(entry_cpf_digits(e)) > 0; });
  for (const IndexEntry& e : added) index.entries.push_back(e);
  platform::TempFile t(path);
  if (!t.ok() || !t.write(index_text(index)) || !t.flush())
    return {false, {"Problemas na gravação da Declaração."_cp.str(), from_utf8(t.error())}};
  // in_place runs between the flushed temporary and its commit, so the declaration is put in place
  // while the new index still waits. If it fails, a replace with no new entries still lists the
  // settled leftovers.
  if (in_place) {
    IndexResult r = in_place();
    if (!r.ok) {
      // The declaration stays as it was; what a stopped export left is
      // still listed.
      if (!settled_.empty()) replace({}, moment);
      return r;
    }
  }
  if (!t.commit()) {
    return {false,
            {"Problemas na gravação da Declaração."_cp.str(), from_utf8(t.error()),
             "Use \"Recupera Declaração do IRPF\" para refazer o índice."_cp.str()}};
  }
  // Settled entries are now in the index, so the leftovers they came from are unlinked, and
  // remove_leftovers clears the index folder.
  settled_.clear();
  for (const std::string& p : left_) ::unlink(p.c_str());
  left_.clear();
  platform::remove_leftovers(index_folder(folder_));
  return {};
}

IndexResult update_index(const std::string& folder, const std::string& cpf, const std::string& entry,
                         const std::string& moment, storage::StorageHost& host) {
  // One lock, one read and one write for a single CPF. The update's lock is held until u goes out
  // of scope.
  IndexUpdate u(folder);
  IndexResult r = u.begin(host);
  if (!r.ok) return r;
  return u.replace({{cpf, entry}}, moment);
}

}  // namespace tx::exchange
