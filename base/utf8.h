// UTF-8 to and from the wide forms: UTF-16 (char16_t, and wchar_t on Windows) and UTF-32 (wchar_t
// elsewhere), with the caller choosing what malformed input becomes.
//
// Malformed UTF-8 is cut into parts by the maximal-subpart rule: a part ends at the first byte
// that cannot continue it, and that byte starts the next part. Embedded NULs are text like any
// other character. Pure functions; any thread may call.
#ifndef BASE_UTF8_H_
#define BASE_UTF8_H_

#include <optional>
#include <string>
#include <string_view>

namespace tavrolin {

// What reading UTF-8 does with a malformed part (a stray or truncated sequence, an overlong form,
// an encoded surrogate, a value above U+10FFFF).
enum class Utf8Policy {
  kReject,           // the whole conversion fails
  kReplace,          // one U+FFFD per part
  kReplaceEachByte,  // one U+FFFD per byte of the part
  kEscapeEachByte,   // each byte B of the part becomes the lone surrogate U+DC00 + B
  kKeepSurrogates,   // an encoded surrogate becomes that lone surrogate; other parts as kReplace
};

// What reading wide text does with a unit that is no Unicode scalar value: an unpaired surrogate
// (UTF-16, UTF-32), a value above U+10FFFF (UTF-32).
enum class WidePolicy {
  kReject,   // the whole conversion fails
  kReplace,  // one U+FFFD per such unit
};

// Empty only when `policy` is kReject and `utf8` is malformed.
std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8, Utf8Policy policy);
std::optional<std::wstring> Utf8ToWide(std::string_view utf8, Utf8Policy policy);

// Empty only when `policy` is kReject and the text holds a unit that is no scalar value.
std::optional<std::string> Utf16ToUtf8(std::u16string_view utf16, WidePolicy policy);
std::optional<std::string> WideToUtf8(std::wstring_view wide, WidePolicy policy);

// Reads UTF-8 a byte at a time, for text that is not held in one piece. Feed every byte, then
// call Finish once.
class Utf8Decoder {
 public:
  enum class Step {
    kIncomplete,       // the byte continues a sequence that is not complete yet
    kScalar,           // the byte completed scalar()
    kMalformed,        // the byte completed the malformed part malformed()
    kMalformedBefore,  // the bytes before this one are the malformed part malformed(); this byte
                       // was not taken: feed it again
  };

  // `keep_surrogates`: encoded surrogates (ED A0 80 to ED BF BF) are scalars, not malformed.
  explicit Utf8Decoder(bool keep_surrogates = false) : keep_surrogates_(keep_surrogates) {}

  Step Feed(unsigned char byte);
  // True when the text ended inside a sequence, which is then the malformed part malformed().
  bool Finish();

  char32_t scalar() const { return scalar_; }
  std::string_view malformed() const { return std::string_view(malformed_, malformed_size_); }

 private:
  const bool keep_surrogates_;
  char32_t scalar_ = 0;
  // The sequence read so far: its bytes, how many more it needs, and the range of the next one.
  char pending_[3] = {};
  size_t pending_size_ = 0;
  size_t needed_ = 0;
  unsigned char low_ = 0x80;
  unsigned char high_ = 0xBF;
  char malformed_[3] = {};
  size_t malformed_size_ = 0;
};

}  // namespace tavrolin

#endif  // BASE_UTF8_H_
