/*
 * Converts between UTF-8 and wide text one scalar at a time. Decode feeds bytes to a Utf8Decoder,
 * appends finished scalars with AppendWide and hands malformed parts to AppendMalformed, which
 * applies the policy. Encode joins surrogate pairs, rejects or replaces units that are no scalar
 * value, and writes through AppendUtf8. The decoder keeps its state between calls: needed_ is
 * nonzero while a sequence is open, and low_ and high_ bound the next byte.
 */
#include "base/utf8.h"

#include <algorithm>
#include <type_traits>

namespace tavrolin {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
bool IsScalar(char32_t c) { return c <= 0x10FFFF && !IsSurrogate(c); }

// Appends `c` (a scalar, or a lone surrogate that a policy asked for) in `Unit`s: UTF-16 when
// they are 16 bits wide, else UTF-32.
template <typename Unit>
void AppendWide(char32_t c, std::basic_string<Unit>* wide) {
  if (sizeof(Unit) == 2 && c >= 0x10000) {
    // The remaining 20 bits are split ten and ten: U+1F600 leaves 0xF600, which gives 0xD83D and
    // 0xDE00.
    c -= 0x10000;
    wide->push_back(static_cast<Unit>(0xD800 + (c >> 10)));
    wide->push_back(static_cast<Unit>(0xDC00 + (c & 0x3FF)));
  } else {
    wide->push_back(static_cast<Unit>(c));
  }
}

// The lead byte marks the length and the others carry six bits each: U+20AC becomes E2 82 AC.
// Surrogates are not filtered here; Encode replaces them first.
void AppendUtf8(char32_t c, std::string* utf8) {
  if (c < 0x80) {
    utf8->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    utf8->push_back(static_cast<char>(0xC0 | (c >> 6)));
    utf8->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    utf8->push_back(static_cast<char>(0xE0 | (c >> 12)));
    utf8->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    utf8->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    utf8->push_back(static_cast<char>(0xF0 | (c >> 18)));
    utf8->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    utf8->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    utf8->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Appends what `policy` makes of the malformed part `bytes`; false when it rejects it.
template <typename Unit>
bool AppendMalformed(std::string_view bytes, Utf8Policy policy, std::basic_string<Unit>* wide) {
  switch (policy) {
    case Utf8Policy::kReject:
      return false;
    case Utf8Policy::kReplace:
    case Utf8Policy::kKeepSurrogates:
      // With kKeepSurrogates the decoder has already returned encoded surrogates as scalars, so
      // only other malformed parts get here.
      AppendWide(kReplacementCharacter, wide);
      return true;
    case Utf8Policy::kReplaceEachByte:
      wide->append(bytes.size(), static_cast<Unit>(kReplacementCharacter));
      return true;
    case Utf8Policy::kEscapeEachByte:
      // The cast stops a negative char from sign-extending over the 0xDC00 bits; byte 0x80 becomes
      // 0xDC80.
      for (char byte : bytes) AppendWide(0xDC00 | static_cast<unsigned char>(byte), wide);
      return true;
  }
  return false;
}

template <typename Unit>
std::optional<std::basic_string<Unit>> Decode(std::string_view utf8, Utf8Policy policy) {
  std::basic_string<Unit> wide;
  // Enough for the whole result: no sequence or malformed part yields more units than it has
  // bytes.
  wide.reserve(utf8.size());
  Utf8Decoder decoder(policy == Utf8Policy::kKeepSurrogates);
  for (size_t i = 0; i < utf8.size();) {
    const Utf8Decoder::Step step = decoder.Feed(static_cast<unsigned char>(utf8[i]));
    // A byte that was not taken stays at i and is fed again. The decoder has been reset by then,
    // so the second call takes it and the loop advances.
    if (step != Utf8Decoder::Step::kMalformedBefore) ++i;
    if (step == Utf8Decoder::Step::kScalar) {
      AppendWide(decoder.scalar(), &wide);
    } else if (step != Utf8Decoder::Step::kIncomplete &&
               !AppendMalformed(decoder.malformed(), policy, &wide)) {
      return std::nullopt;
    }
  }
  if (decoder.Finish() && !AppendMalformed(decoder.malformed(), policy, &wide)) {
    return std::nullopt;
  }
  return wide;
}

template <typename Unit>
std::optional<std::string> Encode(std::basic_string_view<Unit> wide, WidePolicy policy) {
  std::string utf8;
  utf8.reserve(wide.size());
  const auto unit_at = [&wide](size_t i) {
    // A negative wchar_t turns into a large value, -1 into 0xFFFFFFFF, which IsScalar refuses.
    return static_cast<char32_t>(static_cast<std::make_unsigned_t<Unit>>(wide[i]));
  };
  for (size_t i = 0; i < wide.size(); ++i) {
    char32_t c = unit_at(i);
    if (sizeof(Unit) == 2 && c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size()) {
      const char32_t low = unit_at(i + 1);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra increment skips the
        // low half; without a match, the next unit is examined by itself.
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    if (!IsScalar(c)) {
      if (policy == WidePolicy::kReject) return std::nullopt;
      c = kReplacementCharacter;
    }
    AppendUtf8(c, &utf8);
  }
  return utf8;
}

}  // namespace

Utf8Decoder::Step Utf8Decoder::Feed(unsigned char byte) {
  if (needed_ > 0) {
    if (byte < low_ || byte > high_) {
      // Moves the unfinished bytes to malformed_ and resets the state, so this byte can start a
      // new sequence.
      Finish();
      return Step::kMalformedBefore;
    }
    scalar_ = (scalar_ << 6) | (byte & 0x3F);
    // Only the first continuation byte can have a narrowed range.
    low_ = 0x80;
    high_ = 0xBF;
    if (--needed_ == 0) {
      pending_size_ = 0;
      return Step::kScalar;
    }
    // Only the bytes of an unfinished sequence are kept: at most a lead and two continuations.
    pending_[pending_size_++] = static_cast<char>(byte);
    return Step::kIncomplete;
  }
  if (byte < 0x80) {
    scalar_ = byte;
    return Step::kScalar;
  }
  // The range of the first continuation byte leaves out overlong forms, surrogates (unless kept)
  // and values above U+10FFFF.
  if (byte >= 0xC2 && byte <= 0xDF) {
    needed_ = 1;
    scalar_ = byte & 0x1F;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    needed_ = 2;
    scalar_ = byte & 0x0F;
    // E0 A0 80 is U+0800, the lowest scalar that needs three bytes.
    if (byte == 0xE0) low_ = 0xA0;
    if (byte == 0xED && !keep_surrogates_) high_ = 0x9F;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    needed_ = 3;
    scalar_ = byte & 0x07;
    if (byte == 0xF0) low_ = 0x90;
    if (byte == 0xF4) high_ = 0x8F;
  } else {
    // 0x80 to 0xC1 and 0xF5 to 0xFF cannot start a sequence, so the byte is a whole part and
    // nothing stays open.
    malformed_[0] = static_cast<char>(byte);
    malformed_size_ = 1;
    return Step::kMalformed;
  }
  pending_[0] = static_cast<char>(byte);
  pending_size_ = 1;
  return Step::kIncomplete;
}

// Also called by Feed when a sequence is interrupted. With nothing open it returns false and
// leaves malformed() as it was.
bool Utf8Decoder::Finish() {
  if (needed_ == 0) return false;
  std::copy(pending_, pending_ + pending_size_, malformed_);
  malformed_size_ = pending_size_;
  pending_size_ = 0;
  needed_ = 0;
  low_ = 0x80;
  high_ = 0xBF;
  return true;
}

std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8, Utf8Policy policy) {
  return Decode<char16_t>(utf8, policy);
}

std::optional<std::wstring> Utf8ToWide(std::string_view utf8, Utf8Policy policy) {
  return Decode<wchar_t>(utf8, policy);
}

std::optional<std::string> Utf16ToUtf8(std::u16string_view utf16, WidePolicy policy) {
  return Encode(utf16, policy);
}

std::optional<std::string> WideToUtf8(std::wstring_view wide, WidePolicy policy) {
  return Encode(wide, policy);
}

}  // namespace tavrolin
