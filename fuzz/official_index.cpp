// Arbitrary bytes as the official program's index: reading it must end in
// the entries or a refusal, never a crash or a hang; what it reads, written
// back as an index, must read again to the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "exchange/official_index.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tx::exchange;
  std::string why;
  std::optional<ParsedIndex> idx = read_index(std::string_view(reinterpret_cast<const char*>(data), size), &why);
  if (!idx) return 0;
  if (idx->self_closed) return 0;
  std::optional<ParsedIndex> again = read_index(index_text(*idx), &why);
  if (!again || again->entries.size() != idx->entries.size()) std::abort();
  for (std::size_t i = 0; i < idx->entries.size(); ++i)
    if (again->entries[i].cpf != idx->entries[i].cpf) std::abort();
  return 0;
}
