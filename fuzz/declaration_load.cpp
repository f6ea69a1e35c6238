// Fuzz target: a taxpayer's declaration loaded through the store from a data
// folder one of whose tables holds fuzzed records (a sound header, then the
// input's bytes as records). The first byte chooses the table.
//
// Whatever the bytes, the load either succeeds or fails with a message, and
// a load that succeeds took nothing damaged: no row of the taxpayer (or with
// a damaged CPF that can only be the taxpayer's) is damaged, and the working
// copy holds exactly the taxpayer's rows of that table.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "entry/store/declaration_store.hpp"
#include "storage/dbf_format.hpp"
#include "storage/layout.hpp"
#include "storage/record_check.hpp"
#include "storage/tables.hpp"

using namespace tx;
using namespace tx::storage;

namespace {

constexpr const char* kCpf = "11144477735";
constexpr std::uint32_t kMaxRecords = 48;
// The tables a load copies, but the register (its row must exist) and 13.
constexpr int kTables[] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 14, 15, 16, 17, 18, 19, 20};

struct Folder {
  std::string data, work;
  RecordingHost host;
  Tables tables{host};
  platform::Clock clock;

  Folder() {
    clock.fix_date(Date::ymd(2014, 4, 15));
    char tmpl[] = "/tmp/fuzz_load_XXXXXX";
    std::string root = ::mkdtemp(tmpl) ? tmpl : "/tmp";
    data = root + "/DADOS";
    work = root + "/TRAB";
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(work);
    tables.places.ARQDEF = root + "/";
    tables.places.LOCARQ = data + "/";
    tables.places.LOCTRAB = work + "/";
    tables.places.NUSU = "01";
    if (!tables.ABERTURA(9)) std::abort();
    WorkArea& reg = tables.area(9);
    if (!reg.append_blank() || !reg.replace_text("CPF", kCpf) || !reg.replace_text("NOMECONTR", "FULANO")) std::abort();
    tables.FECHA_TUDO();
  }
};

Folder& folder() {
  static Folder f;
  return f;
}

void write_table(const std::string& path, int number, std::string_view records, std::uint32_t& count) {
  const auto& fields = *table_layout(number);
  const std::size_t rl = static_cast<std::size_t>(record_length(fields));
  count = static_cast<std::uint32_t>(std::min<std::size_t>(records.size() / rl, kMaxRecords));
  std::string file = build_dbf_header(fields, count, Date::ymd(2014, 4, 1));
  file.append(records.substr(0, count * rl));
  file.push_back('\x1a');
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  std::fwrite(file.data(), 1, file.size(), f);
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  Folder& f = folder();
  const int number = kTables[data[0] % (sizeof kTables / sizeof kTables[0])];
  const std::string name = base_name(f.tables.table_path(number));
  const std::string path = f.data + "/" + name + ".DBF";
  std::uint32_t count = 0;
  write_table(path, number, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), count);

  entry::StoreSettings settings;
  settings.NOMEAG = "FUZZ";
  settings.wait_seconds = 1;
  entry::DeclarationStore store(f.tables, f.clock, settings);
  entry::OpenDeclaration d;
  d.cpf = kCpf;
  entry::StoreResult r = store.INIC_VAR(d, entry::Source::Existing, false);
  if (!r && r.message.empty()) std::abort();
  if (r) {
    // Nothing damaged of this taxpayer was there to take.
    DbfTable t;
    if (!t.open(path, DbfTable::Mode::Shared)) std::abort();
    std::uint32_t mine = 0;
    const bool rural = number >= 15 && number <= 19;
    for (std::uint32_t n = 1; n <= t.record_count(); ++n) {
      if (!t.go(n)) std::abort();
      std::string_view cpf = t.get_text("CPF");
      bool theirs = cpf == kCpf || cpf_may_be(cpf, kCpf);
      if (theirs && record_damage(t.header(), t.record_bytes(), true)) std::abort();
      if (cpf == kCpf && !t.deleted() && (!rural || t.get_text("ATV_BRASIL") == " ")) ++mine;
    }
    WorkArea& copy = f.tables.area(number + 20);
    std::uint32_t copied = 0;
    for (copy.go_top(); !copy.eof(); copy.skip()) ++copied;
    if (copied != mine) std::abort();
  }
  store.close_working();
  f.tables.FECHA_TUDO();
  return 0;
}
