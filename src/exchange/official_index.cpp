#include "exchange/official_index.hpp"

#include <fcntl.h>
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
#include "exchange/values.hpp"
#include "platform/file_lock.hpp"
#include "platform/paths.hpp"

namespace tx::exchange {

namespace {

void init_parser() {
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
}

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

std::optional<ParsedIndex> read_index(std::string_view bytes, std::string* why) {
  init_parser();
  auto refuse = [&](std::string text) -> std::optional<ParsedIndex> {
    if (why) *why = std::move(text);
    return std::nullopt;
  };
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return refuse("arquivo grande demais");
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) return refuse("sem memória");
  xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), kIndexName.data(), nullptr,
                                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) {
    const xmlError* e = xmlCtxtGetLastError(ctxt);
    std::string text = e && e->message ? e->message : "XML inválido";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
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
    out->prolog = std::string(bytes.substr(0, open));
    out->head = std::string(bytes.substr(0, close + 1));
    out->self_closed = close > 0 && bytes[close - 1] == '/';
    // Entries keep their characters: raw UTF-8 where the index is UTF-8,
    // character references otherwise.
    const bool utf8 = is_utf8_name(doc->encoding);
    if (doc->encoding) xmlFree(const_cast<xmlChar*>(doc->encoding));
    doc->encoding = utf8 ? xmlStrdup(BAD_CAST "UTF-8") : nullptr;
    for (xmlNodePtr n = root->children; n; n = n->next) {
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
  if (fd_ >= 0) ::close(fd_);  // the lock goes with the descriptor
}

bool IndexLock::acquire(storage::StorageHost& host, int seconds) {
  if (fd_ < 0) fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) return false;
  bool told = false;
  for (int tries = 0;; ++tries) {
    platform::LockResult r = platform::try_lock_range(fd_, platform::lock_offsets::kSentinel, 1, true);
    if (r == platform::LockResult::Acquired) {
      if (told) host.status("");
      return true;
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

IndexResult update_index(const std::string& folder, const std::string& cpf, const std::string& entry,
                         const std::string& moment, storage::StorageHost& host) {
  return update_index(folder, std::vector<IndexEntry>{{cpf, entry}}, moment, host);
}

IndexResult update_index(const std::string& folder, const std::vector<IndexEntry>& entries,
                         const std::string& moment, storage::StorageHost& host) {
  const std::vector<std::string> unreadable = {"Erro de leitura! Execute uma vez o programa da receita."_cp.str()};
  IndexLock lock(folder);
  if (!lock.acquire(host)) return {false, {"ATENÇÃO! Registro não disponível. Dado não será gravado."_cp.str()}};
  const std::string path = folder + std::string(kIndexName);
  const std::string linux_path = platform::create_path(path);
  ParsedIndex index;
  int err = 0;
  std::optional<std::string> bytes = read_whole(linux_path, err);
  if (!bytes && err != ENOENT) {
    IndexResult r{false, unreadable};
    r.message.push_back(from_utf8(linux_path) + ": " + from_utf8(std::strerror(err)));
    return r;
  }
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
  std::set<std::string> replaced;
  for (const IndexEntry& e : entries) replaced.insert(entry_cpf_digits(e));
  std::erase_if(index.entries, [&](const IndexEntry& e) { return replaced.count(entry_cpf_digits(e)) > 0; });
  for (const IndexEntry& e : entries) index.entries.push_back(e);
  platform::TempFile t(path);
  if (!t.ok() || !t.write(index_text(index)) || !t.commit())
    return {false, {"Problemas na gravação da Declaração."_cp.str(), from_utf8(t.error())}};
  return {};
}

}  // namespace tx::exchange
