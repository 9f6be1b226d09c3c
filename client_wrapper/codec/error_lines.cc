/*
 * Hands whole lines to one replaceable function, held in an atomic pointer so that it can be
 * swapped while other threads write.
 */
#include "client_wrapper/codec/error_lines.h"

#include <atomic>
#include <iostream>
#include <string>

namespace flutter {
namespace {

void WriteToStandardError(const char* text, size_t size) {
  std::cerr.write(text, static_cast<std::streamsize>(size));
  std::cerr.flush();
}

std::atomic<ErrorLineSink> g_sink{&WriteToStandardError};

}  // namespace

void SetErrorLineSink(ErrorLineSink sink) {
  // Null is replaced here, so writers can call the stored pointer unchecked.
  g_sink.store(sink != nullptr ? sink : &WriteToStandardError);
}

void WriteErrorLine(std::string_view line) {
  // Joined first so that the sink gets line and newline in one call.
  std::string text;
  text.reserve(line.size() + 1);
  text.append(line).push_back('\n');
  WriteErrorLines(text);
}

void WriteErrorLines(std::string_view text) {
  if (!text.empty()) g_sink.load()(text.data(), text.size());
}

}  // namespace flutter
