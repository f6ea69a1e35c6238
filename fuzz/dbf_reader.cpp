// Fuzz target: any byte string as a table file. The header parser must give
// a header or a clear error; a table that opens must let every record and
// every field be read (the memo file is a sound memo header followed by the
// same bytes, so memo block numbers land in fuzzed data)
// without a crash, an overflow or an allocation beyond the input's size.
//
// Record-content mode (inputs starting with "R"): a sound header of a
// declaration table followed by the input as its records, so that the bytes
// reach the field readers, the damage check and an index build instead of
// stopping at the header. A field the damage check passes must read as what
// its bytes say; a number it refuses must read as zero.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

#include "storage/dbf_format.hpp"
#include "storage/dbf_table.hpp"
#include "storage/layout.hpp"
#include "storage/record_check.hpp"
#include "storage/workarea.hpp"

using namespace tx::storage;

namespace {

constexpr std::uint32_t kMaxRecords = 64;

void write_file(const std::string& path, std::string_view prefix, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  if (!prefix.empty()) std::fwrite(prefix.data(), 1, prefix.size(), f);
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

// Next free block just past the data, blocks of 64 bytes.
std::string memo_header(size_t size) {
  std::string h(512, '\0');
  std::uint32_t next = static_cast<std::uint32_t>(8 + (size + 63) / 64);
  h[0] = static_cast<char>(next >> 24);
  h[1] = static_cast<char>(next >> 16);
  h[2] = static_cast<char>(next >> 8);
  h[3] = static_cast<char>(next);
  h[7] = 64;
  return h;
}

// The fields of the current record checked against the damage verdict.
void check_fields(DbfTable& t, bool cpf_key) {
  std::optional<RecordDamage> damage = record_damage(t.header(), t.record_bytes(), cpf_key);
  for (int i = 0; i < t.field_count(); ++i) {
    const FieldDef& f = t.field(i);
    if (f.type == 'N') {
      bool sound = numeric_bytes_sound(t.raw(i));
      Decimal v = t.get_number(i);
      if (!sound && !(v == Decimal())) std::abort();  // never a part of the bytes
      if (sound && !t.deleted() && damage && damage->field == f.name) std::abort();
    }
    if (f.type == 'D' && date_bytes_sound(t.raw(i)) && !t.deleted()) {
      std::string_view raw = t.raw(i);
      bool blank = raw.find_first_not_of(' ') == std::string_view::npos;
      if (!blank && DTOS(t.get_date(i)) != raw) std::abort();
    }
  }
}

// A sound header of table 4 (assets), then the input as its records.
void record_content(std::string_view records) {
  const auto& fields = *table_layout(4);
  const std::size_t rl = record_length(fields);
  const std::uint32_t count = static_cast<std::uint32_t>(std::min<std::size_t>(records.size() / rl, kMaxRecords));
  if (count == 0) return;
  char dir_tmpl[] = "/tmp/fuzz_rec_XXXXXX";
  if (!::mkdtemp(dir_tmpl)) return;
  std::string dir = dir_tmpl, table = dir + "/IMP0414.DBF", index = dir + "/IMP0414.CDX";
  std::string file = build_dbf_header(fields, count, Date::ymd(2014, 4, 1));
  file.append(records.substr(0, count * rl));
  file.push_back('\x1a');
  write_file(table, file, nullptr, 0);
  {
    DbfTable t;
    if (t.open(table, DbfTable::Mode::Shared)) {
      for (std::uint32_t r = 1; r <= t.record_count(); ++r)
        if (t.go(r)) check_fields(t, true);
    }
  }
  {
    OpenOptions o;
    o.cpf_key = true;
    WorkArea wa(4);
    if (wa.open_indexed(table, DbfTable::Mode::Exclusive, "IMP0414", {{index, "CPF+STR(I7_0,4)"}}, o)) {
      if (wa.damaged_count() < wa.damaged().size()) std::abort();
      for (const auto& d : wa.damaged())
        if (d.recno == 0 || d.recno > count) std::abort();
      for (wa.go_top(); !wa.eof(); wa.skip()) (void)wa.damage();
      wa.seek("1");
    }
  }
  ::unlink(index.c_str());
  ::unlink(table.c_str());
  ::rmdir(dir.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (!bytes.empty() && bytes[0] == 'R') {
    record_content(bytes.substr(1));
    return 0;
  }
  DbfHeader h;
  if (parse_dbf_header(bytes, h)) {
    (void)check_dbf_size(h, size);
    if (h.fields.size() * kDbfDescriptorSize + kDbfPrefixSize >= h.header_len + 1u) std::abort();
  }

  char dir_tmpl[] = "/tmp/fuzz_dbf_XXXXXX";
  if (!::mkdtemp(dir_tmpl)) return 0;
  std::string dir = dir_tmpl;
  std::string table = dir + "/T.DBF";
  std::string memo = DbfTable::memo_path_for(table);
  write_file(table, {}, data, size);
  write_file(memo, memo_header(size), data, size);
  {
    DbfTable t;
    if (t.open(table, DbfTable::Mode::Shared)) {
      std::uint32_t n = t.record_count();
      for (std::uint32_t r = 1; r <= n && r <= kMaxRecords; ++r) {
        if (!t.go(r)) continue;
        (void)t.deleted();
        for (int i = 0; i < t.field_count(); ++i) {
          (void)t.get_text(i);
          switch (t.field(i).type) {
            case 'N': (void)t.get_number(i); break;
            case 'D': (void)t.get_date(i); break;
            case 'L': (void)t.get_logical(i); break;
            case 'M': {
              std::string text;
              (void)t.get_memo(i, text);
              if (text.size() > size + 512) std::abort();
              break;
            }
            default: break;
          }
        }
      }
    }
  }
  ::unlink(table.c_str());
  ::unlink(memo.c_str());
  ::rmdir(dir.c_str());
  return 0;
}
