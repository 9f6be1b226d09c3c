// `ZLib`: whole-buffer compression and decompression over the zlib library, optionally framed as
// one gzip member (RFC 1952) whose header and footer the wrapper writes and reads itself.
//
// Results are zlib's codes: Z_OK (0) on success (Z_STREAM_END (1) instead when the report-stream-
// end setting is on), Z_DATA_ERROR (-3) for input that is not a valid stream, Z_MEM_ERROR (-4),
// Z_BUF_ERROR (-5) when the output does not fit, Z_VERSION_ERROR (-6), and others as zlib
// returns them. A null output or length pointer, or a null source with a non-zero length, gives
// Z_STREAM_ERROR (-2). No call reads or writes outside the buffers it is given.
//
// Every call handles one complete stream; after it, success or failure, the object is ready for
// the next one and keeps its settings and, where the settings allow, its zlib streams.
//
// Threads: an object is used by one thread at a time; separate objects are independent.
#ifndef FIREBASE_APP_ENCODING_ZLIB_WRAPPER_H_
#define FIREBASE_APP_ENCODING_ZLIB_WRAPPER_H_

#include <zlib.h>

#include <cstdint>
#include <memory>

namespace firebase {

class ZLib {
 public:
  // Default settings: no dictionary, zlib's default level (-1), 15 window bits, memory level 8,
  // zlib header and checksum around the deflate data, no gzip framing, stream end reported as
  // success.
  ZLib();
  ~ZLib();
  ZLib(const ZLib&) = delete;
  ZLib& operator=(const ZLib&) = delete;

  // Frames the data as a gzip member: raw deflate with a 15-bit window inside the gzip header and
  // footer written and checked by this class.
  void SetGzipFraming();
  void SetCompressionLevel(int level);
  void SetWindowBits(int window_bits);
  void SetMemoryLevel(int memory_level);
  // Preset dictionary for zlib streams; borrowed, it must outlive its use. A dictionary together
  // with gzip framing is reported as an assertion and the operations then fail with
  // Z_STREAM_ERROR.
  void SetDictionary(const uint8_t* dictionary, uint32_t length);
  // When true, a completed stream is reported as Z_STREAM_END rather than Z_OK.
  void SetReportStreamEnd(bool report_stream_end);

  // Compresses `source` in one call into `dest`, whose capacity is `*dest_len` on entry. On
  // success `*dest_len` is the number of bytes written (with gzip framing: header, deflate data
  // and footer). Z_BUF_ERROR when they do not fit.
  int Compress(uint8_t* dest, uint32_t* dest_len, const uint8_t* source, uint32_t source_len);

  // Decompresses the complete stream in `source` into `dest`, whose capacity is `*dest_len` on
  // entry; on return `*dest_len` is the number of bytes produced. With gzip framing the header
  // must be complete, at most the 8 footer bytes may follow the deflate data, and the footer's
  // CRC-32 and length must match the output; otherwise Z_DATA_ERROR.
  int Uncompress(uint8_t* dest, uint32_t* dest_len, const uint8_t* source, uint32_t source_len);

  // Gzip framing only (else Z_VERSION_ERROR): decompresses `source` into a new buffer of exactly
  // the size that its footer announces, which must not exceed `*size` on entry (else Z_MEM_ERROR,
  // or Z_DATA_ERROR when `source` has no gzip header). On success `*dest` owns the output and
  // `*size` is its length; on failure `*dest` is null.
  int UncompressToNewBuffer(std::unique_ptr<uint8_t[]>* dest, uint32_t* size, const uint8_t* source,
                            uint32_t source_len);

 private:
  // Readies the deflate stream for a new stream, reusing the existing one when its window,
  // memory level and dictionary are unchanged.
  int CompressInit();
  // Readies the inflate stream for a new stream, reusing the existing one when its window is
  // unchanged.
  int UncompressInit();
  // One inflate pass over the data after the header; checks the gzip footer when framing is on.
  int UncompressChunkOrAll(uint8_t* dest, uint32_t* dest_len, const uint8_t* source,
                           uint32_t source_len);
  // The window bits as zlib takes them: negative for raw deflate data.
  int StreamWindowBits() const;
  // False, after the assertion report, when a dictionary is combined with raw data.
  bool CheckDictionaryAllowed() const;
  void EndDeflate();
  void EndInflate();
  int Succeeded() const;

  // Settings.
  const uint8_t* dictionary_ = nullptr;
  uint32_t dictionary_length_ = 0;
  int level_ = Z_DEFAULT_COMPRESSION;
  int window_bits_ = MAX_WBITS;
  int memory_level_ = 8;
  bool raw_ = false;
  bool gzip_framing_ = false;
  bool report_stream_end_ = false;

  // The zlib streams and the settings each was created with.
  z_stream deflate_stream_{};
  bool deflate_ready_ = false;
  int deflate_level_ = 0;
  int deflate_window_bits_ = 0;
  int deflate_memory_level_ = 0;
  const uint8_t* deflate_dictionary_ = nullptr;
  uint32_t deflate_dictionary_length_ = 0;

  z_stream inflate_stream_{};
  bool inflate_ready_ = false;
  int inflate_window_bits_ = 0;
};

}  // namespace firebase

#endif  // FIREBASE_APP_ENCODING_ZLIB_WRAPPER_H_
