// The official program's index of declarations, `iddeclaracoes.xml` in its
// data folder: one `item` per declaration (the identification record) inside
// a `classe` element.
//
// Reading (read_index): the text is parsed by libxml2, so the official
// program's own formatting - whitespace and line breaks between and inside
// tags, entities, an index without an XML declaration - is understood. What
// comes back: the head (the bytes of the file up to the end of the `classe`
// start tag, exactly as they were), whether that tag closed the element
// ("<classe .../>": the official program's empty index) and each entry
// element inside it, with its `cpf` attribute and its text as libxml2
// writes it (its attributes in their order, quotes doubled, nothing else).
// A text that is not well-formed XML, or whose root is not `classe`, is
// refused with the reason; nothing is ever read from the network or from
// another file.
//
// Updating (IndexUpdate; update_index for an entry alone), for one
// declaration whose file is written in the same step:
//   1. the index is locked exclusively - a lock file beside it
//      (iddeclaracoes.xml.lock, byte-range lock) held until the new index
//      is in place and removed then; while another exporter holds it the
//      status line says "Aguardando registro do programa receita ficar
//      disponível!" and it is tried every half second for up to 10 seconds
//      (Esc gives up);
//   2. what an export stopped half-way left is settled (below);
//   3. the index is read (absent or blank: a new one);
//   4. the new text: the head kept as read (a new or empty index gets the
//      XML declaration and the long `classe` start tag: kNamespace,
//      "serpro.ppgd.irpf.DeclaracaoIRPF", the moment), every other entry in
//      its order, this declaration's entry last (an entry of the same CPF,
//      with or without its punctuation, is dropped), "</classe>";
//   5. written beside the index and flushed; then the declaration's own
//      new file, already written and flushed beside its old one, is renamed
//      into its place (`in_place`), and at once the index after it; then
//      unlocked. The index so lists exactly the declarations in place.
// A failure at any step leaves the index and the declaration as they were
// and says why in the operator's words: "ATENÇÃO! Registro não disponível.
// Dado não será gravado." (lock not had), "Erro de leitura! Execute uma vez
// o programa da receita." (index unreadable or not an index), "Problemas na
// gravação da Declaração." (the write).
//
// An export stopped between the two renames of step 5 leaves its
// declaration in place, not yet listed, and its new index whole beside the
// index under its temporary name. The next update (or repair) of the
// folder, under the lock, lists that declaration: the last entry of such a
// leftover of a process that is gone is added when its declaration's file is
// in place and no new file of that process waits beside it. Every other
// leftover of a process that is gone (owned_temp.hpp) in the folder and, at
// the first update of a run, in every declaration's folder is removed.
//
//   IndexLock                the lock, taken with the waiting above
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/host.hpp"

namespace tx::exchange {

inline constexpr std::string_view kIndexName = "iddeclaracoes.xml";

struct IndexEntry {
  std::string cpf;   // the `cpf` attribute as written ("" when none)
  std::string text;  // the whole element
};

struct ParsedIndex {
  std::string prolog;      // the bytes before the root start tag, as read
  std::string head;        // prolog + the root start tag, as read
  bool self_closed = false;
  std::vector<IndexEntry> entries;
};

std::optional<ParsedIndex> read_index(std::string_view bytes, std::string* why = nullptr);

// The start tag of a new index.
std::string new_index_head(const std::string& moment, bool with_declaration);

struct IndexResult {
  bool ok = true;
  std::vector<std::string> message;  // code page 850
};

// A folder's index lock (folder: a program path ending in "\").
class IndexLock {
 public:
  explicit IndexLock(const std::string& folder);
  ~IndexLock();
  IndexLock(const IndexLock&) = delete;
  IndexLock& operator=(const IndexLock&) = delete;
  // Tries for up to `seconds` (Esc on the host gives up).
  bool acquire(storage::StorageHost& host, int seconds = 10);

 private:
  std::string path_;
  int fd_ = -1;
  bool held_ = false;
};

// One update of a folder's index, under its lock from begin() to the end
// of the object.
class IndexUpdate {
 public:
  explicit IndexUpdate(const std::string& folder) : folder_(folder), lock_(folder) {}
  // Steps 1 and 2.
  IndexResult begin(storage::StorageHost& host);
  // Steps 3-5: `entries` replace theirs; `in_place` puts the declaration's
  // file in its place (none: the index alone).
  IndexResult replace(const std::vector<IndexEntry>& entries, const std::string& moment,
                      const std::function<IndexResult()>& in_place = {});

 private:
  std::string folder_;
  IndexLock lock_;
  std::vector<IndexEntry> settled_;  // the entries a stopped export left to list
  std::vector<std::string> left_;    // its leftovers (Linux paths), removed once settled
};

IndexResult update_index(const std::string& folder, const std::string& cpf, const std::string& entry,
                         const std::string& moment, storage::StorageHost& host);

// The index text from its parts (head, entries, "</classe>").
std::string index_text(const ParsedIndex& index);

// The CPF of an entry, digits only.
std::string entry_cpf_digits(const IndexEntry& e);

}  // namespace tx::exchange
