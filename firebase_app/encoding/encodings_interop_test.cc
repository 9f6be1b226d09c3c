// Interop of the encodings with implementations nobody here wrote: Python's base64, gzip and json
// modules and the gzip tool, driven through testdata/encodings_interop.py.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "firebase_app/encoding/base64.h"
#include "firebase_app/encoding/variant.h"
#include "firebase_app/encoding/variant_to_json.h"
#include "firebase_app/encoding/zlib_wrapper.h"
#include "firebase_app/files/text_conversion.h"

namespace firebase {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Binary mode keeps the bytes unchanged. A file that cannot be opened reads as an empty string, so
// a missing file shows up in the caller's comparison.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream is closed at the end of the statement, so the content is on file before a
// script is started to read it.
void WriteFile(const fs::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// Keeps the low 8 bits of one draw per byte, so the result depends only on the generator's state.
std::string RandomBytes(std::mt19937& random, size_t size) {
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

// Lets arbitrary bytes, line breaks included, travel as one line of text. The loop variable is
// unsigned so that a byte such as 0xFB indexes digits 15 and 11, giving "fb", and never a negative
// position.
std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : bytes) {
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 15]);
  }
  return hex;
}

// Gives each test a folder of its own for exchanging files with the script: SetUp creates it,
// RunScript passes paths inside it, and TearDown deletes it with its contents.
class EncodingsInteropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The random number keeps simultaneous runs of the same test from sharing a folder.
    folder_ = fs::temp_directory_path() / ("encodings_interop_" + std::string(test->name()) + "_" +
                                           std::to_string(std::random_device()()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Runs the interop script with `arguments` (paths are quoted); true when it exits with 0.
  bool RunScript(const std::vector<std::string>& arguments) {
    // ENCODINGS_INTEROP_SCRIPT must be a string literal supplied by the build, as it is joined to
    // its neighbours at compile time.
    std::string command = "python3 '" ENCODINGS_INTEROP_SCRIPT "'";
    // Single quotes protect spaces and most shell characters; an argument must not itself contain
    // a single quote.
    for (const std::string& argument : arguments) command += " '" + argument + "'";
    return std::system(command.c_str()) == 0;
  }

  fs::path folder_;
};

// Sends all inputs to the script in one run, then reads one line of expected texts per input and
// compares both directions: our encoders against those texts, and our decoder on them.
TEST_F(EncodingsInteropTest, Base64MatchesPythonForRandomInputs) {
  // A fixed seed makes a failure repeatable.
  std::mt19937 random(61);
  std::vector<std::string> inputs;
  std::string hex_lines;
  for (size_t i = 0; i < 400; ++i) {
    // The first hundred inputs have lengths 0 to 99, which covers each remainder modulo 3 many
    // times; the rest have up to 1999 bytes.
    inputs.push_back(RandomBytes(random, i < 100 ? i : random() % 2000));
    hex_lines += Hex(inputs.back()) + "\n";
  }
  WriteFile(folder_ / "inputs", hex_lines);
  ASSERT_TRUE(RunScript({"base64", folder_ / "inputs", folder_ / "outputs"}));

  std::istringstream outputs(ReadFile(folder_ / "outputs"));
  for (const std::string& input : inputs) {
    std::string line;
    // Stops at the first missing line, so output that is too short cannot pass.
    ASSERT_TRUE(std::getline(outputs, line));
    std::istringstream fields(line);
    std::string expected[4];
    // The fields are separated by tabs, in the order in which the encoders are called below. For
    // the empty input all four are empty.
    for (std::string& field : expected) std::getline(fields, field, '\t');
    std::string actual[4];
    EncodeBase64(input, &actual[0]);
    EncodeBase64WebSafe(input, &actual[1]);
    EncodeBase64Padded(input, &actual[2]);
    EncodeBase64WebSafePadded(input, &actual[3]);
    for (int form = 0; form < 4; ++form) {
      ASSERT_EQ(actual[form], expected[form]) << Hex(input) << " form " << form;
      std::string decoded;
      ASSERT_TRUE(DecodeBase64(expected[form], &decoded)) << expected[form];
      EXPECT_EQ(decoded, input);
    }
  }
}

// Covers empty, one-byte, incompressible and highly repetitive data, and lets the script compare
// the unpacked member with the source.
TEST_F(EncodingsInteropTest, GzipOutputDecompressesWithPythonAndTheGzipTool) {
  std::mt19937 random(62);
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "word" + std::to_string(random() % 500) + " ";
  const std::string sources[] = {"", "a", RandomBytes(random, 70000), text};
  for (const std::string& source : sources) {
    ZLib zlib;
    zlib.SetGzipFraming();
    // Random data can grow slightly when compressed, and the framing adds more; for 70000 bytes
    // this allows 70000 + 70 + 40 = 70110.
    std::vector<uint8_t> gzip(source.size() + source.size() / 1000 + 40);
    // Passes the capacity in and receives the number of bytes written, which is why only that many
    // are saved below.
    uint32_t gzip_len = static_cast<uint32_t>(gzip.size());
    ASSERT_EQ(zlib.Compress(gzip.data(), &gzip_len, reinterpret_cast<const uint8_t*>(source.data()),
                            static_cast<uint32_t>(source.size())),
              Z_OK);
    WriteFile(folder_ / "member.gz", std::string(gzip.begin(), gzip.begin() + gzip_len));
    WriteFile(folder_ / "expected", source);
    EXPECT_TRUE(RunScript({"gunzip", folder_ / "member.gz", folder_ / "expected"}))
        << source.size() << " bytes";
  }
}

// The script writes several members of the same source, and each must unpack both into a caller's
// buffer and into a newly allocated one.
TEST_F(EncodingsInteropTest, GzipMembersFromPythonAndTheGzipToolDecompress) {
  std::mt19937 random(63);
  std::string source;
  for (int i = 0; i < 3000; ++i) source += "line " + std::to_string(random() % 100) + "\n";
  // Appending random bytes to repetitive lines puts both compressible and incompressible data in
  // one member.
  source += RandomBytes(random, 5000);
  WriteFile(folder_ / "source", source);
  const fs::path members = folder_ / "members";
  fs::create_directories(members);
  ASSERT_TRUE(RunScript({"make-gzip", folder_ / "source", members}));

  int checked = 0;
  for (const auto& entry : fs::directory_iterator(members)) {
    SCOPED_TRACE(entry.path().filename().string());
    const std::string member = ReadFile(entry.path());
    const auto* data = reinterpret_cast<const uint8_t*>(member.data());
    const auto size = static_cast<uint32_t>(member.size());
    ZLib zlib;
    zlib.SetGzipFraming();
    // Exactly as large as the source, so decompression must succeed without any spare room.
    std::vector<uint8_t> out(source.size());
    uint32_t out_len = static_cast<uint32_t>(out.size());
    ASSERT_EQ(zlib.Uncompress(out.data(), &out_len, data, size), Z_OK);
    EXPECT_EQ(std::string(out.begin(), out.begin() + out_len), source);

    std::unique_ptr<uint8_t[]> buffer;
    // Replaced by the call with the length of the data, which the comparison below relies on.
    uint32_t buffer_size = 1 << 20;
    ASSERT_EQ(zlib.UncompressToNewBuffer(&buffer, &buffer_size, data, size), Z_OK);
    EXPECT_EQ(std::string(buffer.get(), buffer.get() + buffer_size), source);
    ++checked;
  }
  // Without this count, an empty folder would let the test pass without checking anything.
  EXPECT_EQ(checked, 10);
}

// Builds random variant trees that JSON can carry and writes, beside each one's JSON text, the
// value a JSON reader must find, as a Python expression.
class RandomVariants {
 public:
  // The same seed and the same order of calls draw the same sequence, as all methods share one
  // generator.
  explicit RandomVariants(uint32_t seed) : random_(seed) {}

  Variant Tree(int depth) {
    // At depth 0 only cases 0 to 4 can occur, so the recursion ends in plain values.
    switch (random_() % (depth > 0 ? 7 : 5)) {
      case 0:
        return random_() % 4 == 0 ? Variant() : Variant(random_() % 2 == 0);
      case 1:
        // Shifting a random 64-bit value right by 0 to 63 places spreads the magnitudes from full
        // width down to 0 or -1.
        return Variant(static_cast<int64_t>((uint64_t{random_()} << 32) | random_()) >>
                       (random_() % 64));
      case 2:
        return Variant(Double());
      case 3:
      // Two labels make text twice as likely as each other kind.
      case 4:
        return Variant(Text());
      case 5: {
        std::vector<Variant> list;
        for (uint32_t n = random_() % 5; n > 0; --n) list.push_back(Tree(depth - 1));
        return Variant(list);
      }
      default: {
        std::map<Variant, Variant> map;
        // A repeated key overwrites the earlier entry, so the map can end up with fewer than `n`
        // entries.
        for (uint32_t n = random_() % 5; n > 0; --n) map[Key()] = Tree(depth - 1);
        return Variant(map);
      }
    }
  }

  // Appends to `*out` and recurses into lists and maps, mirroring the structure that Tree built.
  static void WriteExpected(const Variant& variant, std::string* out) {
    switch (variant.type()) {
      case Variant::kInternalTypeNull:
        *out += "None";
        return;
      case Variant::kInternalTypeBool:
        *out += variant.bool_value() ? "True" : "False";
        return;
      case Variant::kInternalTypeInt64:
        *out += std::to_string(variant.int64_value());
        return;
      case Variant::kInternalTypeDouble: {
        char hex[64];
        // Hexadecimal notation carries the double exactly, with no decimal rounding: 0.5 is
        // written as 0x1p-1.
        std::snprintf(hex, sizeof(hex), "%a", variant.double_value());
        *out += std::string("float.fromhex('") + hex + "')";
        return;
      }
      case Variant::kInternalTypeVector:
        *out += "[";
        for (const Variant& element : variant.vector()) {
          WriteExpected(element, out);
          *out += ",";
        }
        *out += "]";
        return;
      case Variant::kInternalTypeMap:
        *out += "('MAP',[";
        // Maps become a marked list of pairs, which keeps entries whose keys turn into the same
        // text, where a Python dict would merge them.
        for (const auto& [key, value] : variant.map()) {
          *out += "(";
          // JSON object keys are text, so a number or boolean key is expected in its string form.
          WriteExpected(key.AsString(), out);
          *out += ",";
          WriteExpected(value, out);
          *out += "),";
        }
        *out += "])";
        return;
      // Handles strings. Writing them as hex avoids escaping quotes and control characters in the
      // Python expression.
      default:
        *out += "bytes.fromhex('" + Hex(variant.string_value()) + "').decode('utf-8')";
        return;
    }
  }

 private:
  // Mixes three ranges: plain fractions, scaled values and arbitrary bit patterns.
  double Double() {
    switch (random_() % 3) {
      case 0:
        // Dividing by a power of two is exact here, so 1 becomes 0.015625.
        return static_cast<double>(static_cast<int32_t>(random_())) / 64;
      case 1:
        // The exponent runs from -120 to 79, giving very small and very large values.
        return std::ldexp(static_cast<double>(random_()), static_cast<int>(random_() % 200) - 120);
      default: {
        double value = 0;
        // Redraws infinities and NaN, which JSON has no way to write.
        do {
          const uint64_t bits = (uint64_t{random_()} << 32) | random_();
          std::memcpy(&value, &bits, sizeof(value));
        } while (!std::isfinite(value));
        return value;
      }
    }
  }

  // Valid UTF-8 without NUL: ASCII (controls, quotes and backslashes included), two- and
  // three-byte characters and characters beyond U+FFFF. Built as code points, which is what a
  // wide string holds on this platform, and converted by the app core's own converter.
  std::string Text() {
    std::wstring text;
    for (uint32_t n = random_() % 24; n > 0; --n) {
      uint32_t code_point = 0;
      switch (random_() % 4) {
        case 0:
          // Gives 1 to 0x7F, leaving out NUL.
          code_point = 1 + random_() % 0x7F;
          break;
        case 1:
          // Gives 0x80 to 0x7FF, the two-byte range of UTF-8.
          code_point = 0x80 + random_() % 0x780;
          break;
        case 2:
          // Draws from 0x800 to 0xFFFF and repeats on surrogates, which are not characters and
          // have no valid UTF-8 form.
          do {
            code_point = 0x800 + random_() % 0xF800;
          } while (code_point >= 0xD800 && code_point <= 0xDFFF);
          break;
        default:
          // Gives 0x10000 to 0x10FFFF, the end of Unicode.
          code_point = 0x10000 + random_() % 0x100000;
          break;
      }
      text.push_back(static_cast<wchar_t>(code_point));
    }
    return NativeToUtf8(text.data(), static_cast<int32_t>(text.size()));
  }

  // Mixes key types so that their conversion to JSON names is tested as well.
  Variant Key() {
    switch (random_() % 4) {
      case 0:
        return Variant(static_cast<int64_t>(random_() % 2000) - 1000);
      case 1:
        // Eighths from 0 to 2499.875, all exact in binary.
        return Variant(static_cast<double>(static_cast<int32_t>(random_() % 20000)) / 8);
      case 2:
        return Variant(random_() % 2 == 0);
      default:
        return Variant(Text());
    }
  }

  std::mt19937 random_;
};

// Each case is one line: the JSON text, a tab, the expected Python expression. This works only if
// the JSON holds no raw tab or line break, so control characters in strings must come out escaped.
TEST_F(EncodingsInteropTest, VariantJsonParsesToTheExpectedValue) {
  RandomVariants variants(64);
  std::string cases;
  for (int i = 0; i < 500; ++i) {
    const Variant tree = variants.Tree(4);
    const std::string json = VariantToJson(tree);
    ASSERT_FALSE(json.empty());
    cases += json + "\t";
    RandomVariants::WriteExpected(tree, &cases);
    cases += "\n";
  }
  WriteFile(folder_ / "cases", cases);
  EXPECT_TRUE(RunScript({"json", folder_ / "cases"}));
}

}  // namespace
}  // namespace firebase
