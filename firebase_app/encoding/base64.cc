/*
 * Converts between bytes and base64 text in groups of three bytes and four characters, each group
 * passing through a 24-bit integer. The four public encoders differ only in the alphabet and
 * padding they give to one shared routine. Decoding uses a single table for both alphabets and
 * rejects text that the encoders could not have ended that way, apart from incomplete padding.
 */
#include "firebase_app/encoding/base64.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace firebase {
namespace {

constexpr char kStandardAlphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kWebSafeAlphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr char kPad = '=';
constexpr int8_t kInvalid = -1;

// Value of each byte in either alphabet; '=' reads as 0, every other byte is invalid.
constexpr std::array<int8_t, 256> BuildDecodeTable() {
  std::array<int8_t, 256> table{};
  for (auto& entry : table) entry = kInvalid;
  for (int8_t value = 0; value < 64; ++value) {
    table[static_cast<uint8_t>(kStandardAlphabet[value])] = value;
    // The alphabets share their first 62 characters, so this adds new entries only for values 62
    // and 63.
    table[static_cast<uint8_t>(kWebSafeAlphabet[value])] = value;
  }
  // A value of 0 lets padding shift in as zero bits; the decoder finds misplaced '=' by comparing
  // the characters themselves.
  table[static_cast<uint8_t>(kPad)] = 0;
  return table;
}
constexpr std::array<int8_t, 256> kDecodeTable = BuildDecodeTable();

bool Encode(const std::string& input, const char* alphabet, bool padded, std::string* output) {
  if (output == nullptr) return false;
  std::string encoded;
  encoded.reserve((input.size() + 2) / 3 * 4);
  for (size_t start = 0; start < input.size(); start += 3) {
    const size_t group_size = std::min<size_t>(3, input.size() - start);
    uint32_t bits = 0;
    for (size_t i = 0; i < 3; ++i) {
      // The cast to unsigned keeps bytes of 0x80 and above from being sign-extended over the
      // neighbouring bits.
      const uint8_t byte = i < group_size ? static_cast<uint8_t>(input[start + i]) : 0;
      bits = (bits << 8) | byte;
    }
    // A group of k bytes yields k + 1 characters; the rest of the four are padding.
    for (size_t i = 0; i < 4; ++i) {
      if (i <= group_size) {
        // For "a" the bits are 0x610000: the top two sextets are 24 and 16, giving "YQ", and the
        // other two positions are padding.
        encoded.push_back(alphabet[(bits >> (18 - 6 * i)) & 0x3F]);
      } else if (padded) {
        encoded.push_back(kPad);
      }
    }
  }
  *output = std::move(encoded);
  return true;
}

}  // namespace

bool EncodeBase64(const std::string& input, std::string* output) {
  return Encode(input, kStandardAlphabet, /*padded=*/false, output);
}

bool EncodeBase64WebSafe(const std::string& input, std::string* output) {
  return Encode(input, kWebSafeAlphabet, /*padded=*/false, output);
}

bool EncodeBase64Padded(const std::string& input, std::string* output) {
  return Encode(input, kStandardAlphabet, /*padded=*/true, output);
}

bool EncodeBase64WebSafePadded(const std::string& input, std::string* output) {
  return Encode(input, kWebSafeAlphabet, /*padded=*/true, output);
}

bool DecodeBase64(const std::string& input, std::string* output) {
  // A single character left over carries 6 bits, too few for a byte, so lengths such as 5 are
  // refused before any decoding.
  if (output == nullptr || input.size() % 4 == 1) return false;
  std::string decoded;
  decoded.reserve((input.size() + 3) / 4 * 3);
  for (size_t start = 0; start < input.size(); start += 4) {
    // Positions past the end of the input read as padding.
    char chars[4];
    uint32_t bits = 0;
    for (size_t i = 0; i < 4; ++i) {
      chars[i] = start + i < input.size() ? input[start + i] : kPad;
      const int8_t value = kDecodeTable[static_cast<uint8_t>(chars[i])];
      if (value == kInvalid) return false;
      bits = (bits << 6) | static_cast<uint32_t>(value);
    }
    const bool last_group = start + 4 >= input.size();
    const bool pad_third = chars[2] == kPad;
    const bool pad_fourth = chars[3] == kPad;
    // Even one byte needs two characters. The length check above ensures that both exist here, so
    // only a written '=' can trigger this.
    if (chars[0] == kPad || chars[1] == kPad) return false;
    if ((pad_third || pad_fourth) && !last_group) return false;
    if (pad_third && !pad_fourth) return false;
    // Bits that a shortened group leaves over must be zero, so each text has one decoding.
    const uint32_t leftover_mask = pad_third ? 0xFFFF : pad_fourth ? 0xFF : 0;
    if ((bits & leftover_mask) != 0) return false;
    // "YQ" gives bits 0x610000, whose low 16 are zero, and yields one byte; "YR" gives 0x611000
    // and was refused above.
    const int byte_count = pad_third ? 1 : pad_fourth ? 2 : 3;
    for (int i = 0; i < byte_count; ++i) {
      decoded.push_back(static_cast<char>((bits >> (16 - 8 * i)) & 0xFF));
    }
  }
  *output = std::move(decoded);
  return true;
}

}  // namespace firebase
