/*
 * Compresses and decompresses whole buffers with zlib, and adds and checks a gzip header and
 * footer itself when that framing is on. The setters only store values; the next Compress or
 * Uncompress applies them through CompressInit or UncompressInit, which reset the existing zlib
 * stream if it still matches the settings and otherwise build a new one. The ready flags record
 * whether a zlib stream exists and has to be ended. With gzip framing, zlib sees raw deflate data
 * after the header, and UncompressToNewBuffer reads the announced length from the footer to size
 * its buffer before it calls Uncompress.
 */
#include "firebase_app/encoding/zlib_wrapper.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "firebase_app/base/log.h"
#include "firebase_app/encoding/gzip_framing.h"

namespace firebase {
namespace {

constexpr int kDeflateMethod = Z_DEFLATED;
// The extra-data log line shows at most as many bytes as a log message can hold.
constexpr size_t kMaxLoggedExtraBytes = 510;

// A destination pointer is required even for a capacity of 0, while a null source passes if its
// length is 0, so empty input needs no buffer.
bool BuffersValid(const uint8_t* dest, const uint32_t* dest_len, const uint8_t* source,
                  uint32_t source_len) {
  return dest != nullptr && dest_len != nullptr && (source != nullptr || source_len == 0);
}

}  // namespace

ZLib::ZLib() = default;

ZLib::~ZLib() {
  EndDeflate();
  EndInflate();
}

// Raw mode keeps zlib from putting its own header and checksum inside the gzip frame. The window
// goes back to 15 bits here, so an earlier SetWindowBits is lost, whereas a later one takes
// effect.
void ZLib::SetGzipFraming() {
  raw_ = true;
  gzip_framing_ = true;
  window_bits_ = MAX_WBITS;
}

void ZLib::SetCompressionLevel(int level) { level_ = level; }

void ZLib::SetWindowBits(int window_bits) { window_bits_ = window_bits; }

void ZLib::SetMemoryLevel(int memory_level) { memory_level_ = memory_level; }

// A null pointer turns the dictionary off whatever the length; the other methods test the pointer
// alone.
void ZLib::SetDictionary(const uint8_t* dictionary, uint32_t length) {
  dictionary_ = dictionary;
  dictionary_length_ = dictionary != nullptr ? length : 0;
}

void ZLib::SetReportStreamEnd(bool report_stream_end) { report_stream_end_ = report_stream_end; }

int ZLib::StreamWindowBits() const { return raw_ ? -window_bits_ : window_bits_; }

// A zlib header can tell the reader that a stream needs a dictionary, and which one; raw deflate
// data has no place for that.
bool ZLib::CheckDictionaryAllowed() const {
  if (dictionary_ == nullptr || !raw_) return true;
  LogAssert("Incompatible params: require zlib headers with preset dictionary");
  return false;
}

// The flag keeps deflateEnd from running on a stream that was never set up or has already been
// ended, so error paths and the destructor can both call this.
void ZLib::EndDeflate() {
  if (deflate_ready_) deflateEnd(&deflate_stream_);
  deflate_ready_ = false;
}

void ZLib::EndInflate() {
  if (inflate_ready_) inflateEnd(&inflate_stream_);
  inflate_ready_ = false;
}

int ZLib::Succeeded() const { return report_stream_end_ ? Z_STREAM_END : Z_OK; }

int ZLib::CompressInit() {
  if (!CheckDictionaryAllowed()) return Z_STREAM_ERROR;
  const int window_bits = StreamWindowBits();
  // Window and memory level are fixed when deflateInit2 allocates the stream, so changing either
  // needs a new one. The dictionary is compared by address and length, not by content.
  if (deflate_ready_ && deflate_window_bits_ == window_bits &&
      deflate_memory_level_ == memory_level_ && deflate_dictionary_ == dictionary_ &&
      deflate_dictionary_length_ == dictionary_length_) {
    int err = deflateReset(&deflate_stream_);
    // A new level alone does not cost a new allocation. It is applied after the reset, so that no
    // stream mixes two levels.
    if (err == Z_OK && deflate_level_ != level_) {
      err = deflateParams(&deflate_stream_, level_, Z_DEFAULT_STRATEGY);
    }
    if (err != Z_OK) return err;
  } else {
    EndDeflate();
    deflate_stream_ = z_stream{};
    const int err = deflateInit2(&deflate_stream_, level_, kDeflateMethod, window_bits,
                                 memory_level_, Z_DEFAULT_STRATEGY);
    if (err != Z_OK) return err;
    deflate_ready_ = true;
    deflate_window_bits_ = window_bits;
    deflate_memory_level_ = memory_level_;
    deflate_dictionary_ = dictionary_;
    deflate_dictionary_length_ = dictionary_length_;
  }
  deflate_level_ = level_;
  // A reset forgets the dictionary, so it is loaded again for each stream, before the first
  // deflate call.
  if (dictionary_ != nullptr) {
    return deflateSetDictionary(&deflate_stream_, dictionary_, dictionary_length_);
  }
  return Z_OK;
}

int ZLib::Compress(uint8_t* dest, uint32_t* dest_len, const uint8_t* source, uint32_t source_len) {
  if (!BuffersValid(dest, dest_len, source, source_len)) return Z_STREAM_ERROR;
  const uint32_t capacity = *dest_len;
  uint32_t header_size = 0;
  if (gzip_framing_) {
    // A capacity of exactly the header size is refused too, because even empty input produces
    // deflate data.
    if (capacity <= kGzipHeaderSize) return Z_BUF_ERROR;
    std::memcpy(dest, kGzipHeader, kGzipHeaderSize);
    header_size = kGzipHeaderSize;
  }
  int err = CompressInit();
  if (err != Z_OK) {
    EndDeflate();
    return err;
  }
  deflate_stream_.next_in = const_cast<Bytef*>(source);
  deflate_stream_.avail_in = source_len;
  deflate_stream_.next_out = dest + header_size;
  deflate_stream_.avail_out = capacity - header_size;
  err = deflate(&deflate_stream_, Z_FINISH);
  if (err != Z_STREAM_END || deflate_stream_.avail_in != 0) {
    // Z_OK or Z_BUF_ERROR here mean that the output filled up before the stream ended.
    EndDeflate();
    return err == Z_OK || err == Z_BUF_ERROR || err == Z_STREAM_END ? Z_BUF_ERROR : err;
  }
  // The output space given to zlib began after the header, so this count already includes the
  // header bytes.
  uint32_t written = capacity - deflate_stream_.avail_out;
  if (gzip_framing_) {
    // Empty input needs 10 header, 2 deflate and 8 footer bytes. With a capacity of 19, deflate
    // succeeds, written is 12 and the 7 bytes left are one too few for the footer.
    if (capacity - written < kGzipFooterSize) {
      EndDeflate();
      return Z_BUF_ERROR;
    }
    // The footer describes the uncompressed data. The inner crc32 call with a null pointer yields
    // the starting value, and a null source of length 0 leaves the checksum at 0.
    const uint32_t crc = crc32(crc32(0, nullptr, 0), source, source_len);
    WriteGzipFooter(crc, source_len, dest + written);
    written += kGzipFooterSize;
  }
  *dest_len = written;
  return Succeeded();
}

int ZLib::UncompressInit() {
  if (!CheckDictionaryAllowed()) return Z_STREAM_ERROR;
  const int window_bits = StreamWindowBits();
  // The dictionary plays no part in this match: a zlib stream asks for it with Z_NEED_DICT while
  // it is being read.
  if (inflate_ready_ && inflate_window_bits_ == window_bits) {
    return inflateReset(&inflate_stream_);
  }
  EndInflate();
  inflate_stream_ = z_stream{};
  const int err = inflateInit2(&inflate_stream_, window_bits);
  if (err != Z_OK) return err;
  inflate_ready_ = true;
  inflate_window_bits_ = window_bits;
  return Z_OK;
}

int ZLib::Uncompress(uint8_t* dest, uint32_t* dest_len, const uint8_t* source,
                     uint32_t source_len) {
  if (!BuffersValid(dest, dest_len, source, source_len)) return Z_STREAM_ERROR;
  size_t header_size = 0;
  if (gzip_framing_ &&
      ParseGzipHeader(source, source_len, &header_size) != GzipHeaderStatus::kComplete) {
    // A header cut short is as invalid as a wrong one: the whole stream is given in one call.
    *dest_len = 0;
    return Z_DATA_ERROR;
  }
  const int err = UncompressInit();
  if (err != Z_OK) {
    LogWarning("ZLib: UncompressInit: Error: %d SourceLen: %d", err, static_cast<int>(source_len));
    EndInflate();
    *dest_len = 0;
    return err;
  }
  return UncompressChunkOrAll(dest, dest_len, source + header_size,
                              source_len - static_cast<uint32_t>(header_size));
}

int ZLib::UncompressChunkOrAll(uint8_t* dest, uint32_t* dest_len, const uint8_t* source,
                               uint32_t source_len) {
  const uint32_t capacity = *dest_len;
  *dest_len = 0;
  if (dictionary_ != nullptr && raw_) {
    const int err = inflateSetDictionary(&inflate_stream_, dictionary_, dictionary_length_);
    if (err != Z_OK) {
      LogWarning("inflateSetDictionary: Error: %d dict_len: %d", err,
                 static_cast<int>(dictionary_length_));
      EndInflate();
      return err;
    }
  }
  inflate_stream_.next_in = const_cast<Bytef*>(source);
  inflate_stream_.avail_in = source_len;
  inflate_stream_.next_out = dest;
  inflate_stream_.avail_out = capacity;
  int err = inflate(&inflate_stream_, Z_FINISH);
  // inflate stops like this after a zlib header that calls for a dictionary. The stream keeps its
  // position, so the second inflate call carries on behind that header. With no dictionary set,
  // Z_NEED_DICT reaches the caller through the general error branch below.
  if (err == Z_NEED_DICT && dictionary_ != nullptr) {
    err = inflateSetDictionary(&inflate_stream_, dictionary_, dictionary_length_);
    if (err != Z_OK) {
      LogWarning("UncompressChunkOrAll: failed in inflateSetDictionary :%d ", err);
      EndInflate();
      return err;
    }
    err = inflate(&inflate_stream_, Z_FINISH);
  }
  const uint32_t produced = capacity - inflate_stream_.avail_out;
  *dest_len = produced;
  if (err == Z_OK || err == Z_BUF_ERROR) {
    // No stream end: either the output is full or the input ends inside the stream.
    const bool output_full = inflate_stream_.avail_out == 0;
    EndInflate();
    return output_full ? Z_BUF_ERROR : Z_DATA_ERROR;
  }
  if (err != Z_STREAM_END) {
    LogDebug("UncompressChunkOrAll: Error: %d avail_out: %d", err,
             static_cast<int>(inflate_stream_.avail_out));
    EndInflate();
    return err;
  }
  if (!gzip_framing_) return Succeeded();

  // Whatever inflate left unread after the stream end should be the 8 footer bytes and nothing
  // else, so a second gzip member appended to the first counts as extra data.
  const uint32_t trailing = inflate_stream_.avail_in;
  if (trailing > kGzipFooterSize) {
    // The copy supplies the terminating NUL that %s needs; the input has none.
    const std::string extra(reinterpret_cast<const char*>(inflate_stream_.next_in),
                            std::min<size_t>(trailing, kMaxLoggedExtraBytes));
    LogDebug("UncompressChunkOrAll: Received some extra data, bytes total: %d bytes: %s",
             static_cast<int>(trailing), extra.c_str());
    EndInflate();
    return Z_DATA_ERROR;
  }
  if (trailing != kGzipFooterSize) return Z_DATA_ERROR;
  const uint8_t* footer = inflate_stream_.next_in;
  const uint32_t crc = crc32(crc32(0, nullptr, 0), dest, produced);
  // The CRC fills the first four footer bytes and the length the last four, both checked against
  // the output actually produced.
  if (ReadLittleEndian32(footer) != crc || ReadLittleEndian32(footer + 4) != produced) {
    return Z_DATA_ERROR;
  }
  return Succeeded();
}

int ZLib::UncompressToNewBuffer(std::unique_ptr<uint8_t[]>* dest, uint32_t* size,
                                const uint8_t* source, uint32_t source_len) {
  if (!gzip_framing_) return Z_VERSION_ERROR;
  if (dest == nullptr || size == nullptr || (source == nullptr && source_len > 0)) {
    return Z_STREAM_ERROR;
  }
  // The old buffer is freed before the source is read, so source must not point into it.
  dest->reset();
  // The length sits in the last four bytes, low byte first: D0 07 00 00 announces 2000. Input of
  // four bytes or fewer counts as 0 and is left for Uncompress to reject.
  const uint32_t expected = source_len > 4 ? ReadLittleEndian32(source + source_len - 4) : 0;
  if (expected > *size) {
    size_t header_size = 0;
    // Data that is not gzip has arbitrary last bytes, so the header decides whether this is an
    // oversized member or no member at all. Both returns leave *size as the caller set it.
    if (ParseGzipHeader(source, source_len, &header_size) != GzipHeaderStatus::kComplete) {
      LogDebug("Attempted to un-gzip data that is not gzipped.");
      return Z_DATA_ERROR;
    }
    LogDebug("Uncompressed size %d exceeds maximum expected size %d", static_cast<int>(expected),
             static_cast<int>(*size));
    return Z_MEM_ERROR;
  }
  *size = expected;
  // At least one byte, so that an empty result still has a buffer to own.
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[std::max<uint32_t>(expected, 1)]);
  if (buffer == nullptr) return Z_MEM_ERROR;
  uint32_t produced = expected;
  const int err = Uncompress(buffer.get(), &produced, source, source_len);
  // On failure the local buffer is freed and *dest stays null from the reset above. On success the
  // footer check has proved that produced equals the announced length already stored in *size.
  if (err != Z_OK && err != Z_STREAM_END) return err;
  *dest = std::move(buffer);
  return err;
}

}  // namespace firebase
