// ParseConfigJson on any text: it must return a record or null, never crash, hang or read past
// the text's end; and DescribeInvalidConfig on any file's bytes, NUL bytes included, likewise.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "firebase_app/app/config_diagnosis.h"
#include "firebase_app/app/config_file.h"
#include "firebase_app/base/log.h"

namespace {

void DiscardLog(firebase::LogLevel, const char*, void*) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  firebase::LogSetCallback(&DiscardLog, nullptr);
  const std::string text(reinterpret_cast<const char*>(data), size);  // NUL-terminated copy
  firebase::AppOptions options;
  firebase::ParseConfigJson(text.c_str(), &options);
  std::unique_ptr<firebase::AppOptions> allocated(firebase::ParseConfigJson(text.c_str(), nullptr));
  firebase::DescribeInvalidConfig(std::string_view(text), "1: 1: error: refused");
  return 0;
}
