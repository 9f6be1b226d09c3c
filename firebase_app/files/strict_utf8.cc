/*
 * Runs the text through an incremental UTF-8 decoder and refuses it at the first malformed step.
 */
#include "firebase_app/files/strict_utf8.h"

#include "base/utf8.h"

namespace firebase {

const char kBadConversion[] = "bad conversion";

bool IsConvertibleUtf8(std::string_view text, std::string_view left_out) {
  tavrolin::Utf8Decoder decoder;
  for (char byte : text) {
    if (left_out.find(byte) != std::string_view::npos) continue;
    const tavrolin::Utf8Decoder::Step step = decoder.Feed(static_cast<unsigned char>(byte));
    if (step == tavrolin::Utf8Decoder::Step::kMalformed ||
        step == tavrolin::Utf8Decoder::Step::kMalformedBefore) {
      return false;
    }
  }
  // A text ending inside a sequence, such as E2 82, shows up only here, since no later byte
  // interrupts it.
  return !decoder.Finish();
}

}  // namespace firebase
