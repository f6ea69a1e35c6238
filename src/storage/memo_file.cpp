/*
 * Reads and writes a memo file. Its header keeps the next free block number, big-endian, in bytes
 * 0-3 and the block size in bytes 6-7. Each memo starts on a block boundary with 8 bytes (type,
 * then length, both big-endian) followed by its text. A table record holds the memo's block
 * number, and 0 means no memo. create lays down an empty file and open reads back the block size.
 * read follows a block number. write rewrites a memo in place when it fits, or else appends it at
 * the next free block under an allocation lock shared between terminals. reset empties the file.
 */
#include "storage/memo_file.hpp"

#include <cerrno>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_lock.hpp"
#include "storage/dbf_io.hpp"
#include "platform/errors.hpp"

namespace tx::storage {

namespace {

std::uint32_t be32(const unsigned char* p) {
  // Most significant byte first; for example, bytes 00 00 01 02 give 258.
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
void put_be32(unsigned char* p, std::uint32_t v) {
  p[0] = static_cast<unsigned char>(v >> 24);
  p[1] = static_cast<unsigned char>(v >> 16);
  p[2] = static_cast<unsigned char>(v >> 8);
  p[3] = static_cast<unsigned char>(v);
}

DbfStatus memo_damaged(const std::string& path, const char* why) {
  return DbfStatus::fail(DbfCode::Damaged, "Arquivo de memo danificado: " + path + ": " + why);
}

std::string header_bytes(std::uint32_t next_free, int block_size) {
  std::string h(MemoFile::kHeaderSize, '\0');
  auto* p = reinterpret_cast<unsigned char*>(h.data());
  put_be32(p, next_free);
  // Bytes 4-5 stay zero. The block size is split into a high and a low byte; for example, 64
  // becomes 0x00, 0x40.
  p[6] = static_cast<unsigned char>((block_size >> 8) & 0xFF);
  p[7] = static_cast<unsigned char>(block_size & 0xFF);
  return h;
}

}  // namespace

MemoFile::~MemoFile() { close(); }

DbfStatus MemoFile::create(const std::string& path, int block_size) {
  // The block size must fit the two header bytes, so only 1 to 65535 is accepted.
  if (block_size < 1 || block_size > 65535)
    return DbfStatus::fail(DbfCode::Invalid, "Tamanho de bloco de memo inv\xa0lido");
  // The first data block is the header size rounded up to whole blocks. For example, a block size
  // of 1 puts the first data block at kHeaderSize.
  std::uint32_t first = static_cast<std::uint32_t>((kHeaderSize + block_size - 1) / block_size);
  std::string bytes = header_bytes(first, block_size);
  // The file ends exactly at the first data block, so the next free block recorded in the header
  // is also the end of the file.
  bytes.resize(std::size_t(first) * std::size_t(block_size), '\0');
  return write_file_atomically(path, bytes);
}

DbfStatus MemoFile::open(const std::string& path, bool writable) {
  close();
  int fd = ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) {
    int e = errno;
    return DbfStatus::fail(e == ENOENT ? DbfCode::NotFound : DbfCode::IoError,
                           "Arquivo de memo " + path + " n\xc6o pode ser aberto: " + platform::error_text(e), e);
  }
  // Only the block size is kept. The next free block is read again from disk at each allocation,
  // because other terminals append.
  unsigned char h[8];
  if (!pread_full(fd, h, sizeof h, 0)) {
    ::close(fd);
    return memo_damaged(path, "cabe\x87""alho incompleto");
  }
  int bs = (h[6] << 8) | h[7];
  // A zero size would map every block number to offset 0.
  if (bs == 0) {
    ::close(fd);
    return memo_damaged(path, "tamanho de bloco zero");
  }
  fd_ = fd;
  writable_ = writable;
  block_size_ = bs;
  path_ = path;
  return DbfStatus::ok();
}

void MemoFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

DbfStatus MemoFile::read(std::uint32_t block, std::string& out) const {
  out.clear();
  if (block == 0) return DbfStatus::ok();
  // Block 0 is an empty memo and succeeds even when no memo file is open.
  if (fd_ < 0) return DbfStatus::fail(DbfCode::Invalid, "Arquivo de memo n\xc6o est\xa0 aberto");
  if (block < first_data_block()) return memo_damaged(path_, "bloco dentro do cabe\x87""alho");
  struct stat st {};
  // The size is taken again on every read, so memos appended by other terminals since open are
  // found.
  if (fstat(fd_, &st) != 0) return DbfStatus::fail(DbfCode::IoError, "Erro ao ler " + path_, errno);
  // For example, block 10 with 64-byte blocks is at offset 640, so the file must be at least 648
  // bytes long.
  std::uint64_t off = std::uint64_t(block) * std::uint64_t(block_size_);
  std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
  if (off + 8 > size) return memo_damaged(path_, "bloco al\x82m do fim do arquivo");
  unsigned char bh[8];
  if (!pread_full(fd_, bh, 8, off)) return memo_damaged(path_, "bloco ileg\xa1vel");
  std::uint64_t len = be32(bh + 4);
  // The earlier check guarantees off + 8 <= size, so this subtraction cannot wrap around.
  if (len > size - off - 8) return memo_damaged(path_, "tamanho do memo al\x82m do fim do arquivo");
  out.resize(len);
  if (len && !pread_full(fd_, out.data(), len, off + 8)) {
    // On failure the output is emptied, so a caller never sees part of a memo.
    out.clear();
    return memo_damaged(path_, "memo ileg\xa1vel");
  }
  return DbfStatus::ok();
}

DbfStatus MemoFile::read_next_free(std::uint32_t& next) const {
  unsigned char h[4];
  if (!pread_full(fd_, h, 4, 0)) return memo_damaged(path_, "cabe\x87""alho incompleto");
  next = be32(h);
  // A value below the first data block, for example from an all-zero header, is raised to it, so
  // new memos never land on the header.
  if (next < first_data_block()) next = first_data_block();
  return DbfStatus::ok();
}

DbfStatus MemoFile::write(std::string_view text, std::uint32_t old_block, std::uint32_t& block_out) {
  if (fd_ < 0 || !writable_)
    return DbfStatus::fail(DbfCode::Invalid, "Arquivo de memo aberto s\xa2 para leitura");
  // The limit keeps both the length field and the 8-byte block header plus text within 32 bits.
  if (text.size() > 0xFFFFFFF0u) return DbfStatus::fail(DbfCode::Invalid, "Memo longo demais");
  std::string block(8 + text.size(), '\0');
  auto* p = reinterpret_cast<unsigned char*>(block.data());
  put_be32(p, kTextType);
  put_be32(p + 4, static_cast<std::uint32_t>(text.size()));
  if (!text.empty()) memcpy(block.data() + 8, text.data(), text.size());

  // In place when the old memo's blocks can hold the new text.
  if (old_block >= first_data_block()) {
    std::uint64_t off = std::uint64_t(old_block) * std::uint64_t(block_size_);
    unsigned char bh[8];
    if (pread_full(fd_, bh, 8, off)) {
      std::uint32_t next = 0;
      if (DbfStatus s = read_next_free(next); !s) return s;
      std::uint64_t old_blocks = blocks_for(be32(bh + 4));
      // Rewrites in place only when the old memo's blocks end at or before the next free block and
      // the new text needs no more blocks than the old one. Otherwise the old blocks are left as
      // they are.
      if (old_block + old_blocks <= next && blocks_for(text.size()) <= old_blocks) {
        if (!pwrite_full(fd_, block.data(), block.size(), off))
          return DbfStatus::fail(DbfCode::IoError, "Erro ao gravar " + path_, errno);
        block_out = old_block;
        return DbfStatus::ok();
      }
    }
  }

  // New blocks at the end, under the allocation lock.
  platform::LockResult lr = platform::LockResult::Busy;
  // Retries about 20000 times with 100-microsecond sleeps, at least two seconds in all. Only Busy
  // is retried, and any result other than Acquired is reported as Busy.
  for (int tries = 0; tries < 20000; ++tries) {
    lr = platform::try_memo_alloc_lock(fd_);
    if (lr != platform::LockResult::Busy) break;
    usleep(100);
  }
  if (lr != platform::LockResult::Acquired)
    return DbfStatus::fail(DbfCode::Busy, "Arquivo de memo em uso por outro terminal");
  std::uint32_t next = 0;
  // The next free block is read only while the lock is held, so two terminals never take the same
  // block.
  DbfStatus st = read_next_free(next);
  if (st) {
    std::uint64_t need = blocks_for(text.size());
    // Keeps every block number, including the new next free one, within 32 bits.
    if (std::uint64_t(next) + need > 0xFFFFFFFFu) {
      st = DbfStatus::fail(DbfCode::Invalid, "Arquivo de memo cheio");
    } else {
      // Pad to whole blocks so the next free block starts at a block boundary.
      block.resize(need * std::uint64_t(block_size_), '\0');
      std::uint64_t off = std::uint64_t(next) * std::uint64_t(block_size_);
      unsigned char nh[4];
      put_be32(nh, static_cast<std::uint32_t>(next + need));
      // The text is written before the header is advanced. If that write fails, the header is not
      // touched and the blocks stay free.
      if (!pwrite_full(fd_, block.data(), block.size(), off) || !pwrite_full(fd_, nh, 4, 0)) {
        st = DbfStatus::fail(DbfCode::IoError, "Erro ao gravar " + path_, errno);
      } else {
        block_out = next;
      }
    }
  }
  // Reached on every path once the lock was acquired; the outcome travels in st.
  platform::unlock_memo_alloc(fd_);
  return st;
}

DbfStatus MemoFile::reset() {
  if (fd_ < 0 || !writable_)
    return DbfStatus::fail(DbfCode::Invalid, "Arquivo de memo aberto s\xa2 para leitura");
  std::uint32_t first = first_data_block();
  std::string h = header_bytes(first, block_size_);
  // Cuts the file back to the first data block and rewrites the header with that block as the next
  // free one, keeping the block size read at open.
  if (ftruncate(fd_, off_t(first) * block_size_) != 0 || !pwrite_full(fd_, h.data(), h.size(), 0))
    return DbfStatus::fail(DbfCode::IoError, "Erro ao gravar " + path_, errno);
  return DbfStatus::ok();
}

}  // namespace tx::storage
