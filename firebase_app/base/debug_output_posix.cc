#include "firebase_app/base/debug_output_posix.h"

#include <atomic>

#include "firebase_app/base/debug_output.h"

namespace firebase {
namespace {

// Linux has no debugger output stream, so by default the text is dropped; tests install a sink to
// check the formatting path that feeds OutputDebugStringA on Windows.
std::atomic<DebuggerOutputSink> g_debugger_output_sink{nullptr};

}  // namespace

void SetDebuggerOutputSinkForTesting(DebuggerOutputSink sink) {
  g_debugger_output_sink.store(sink, std::memory_order_release);
}

void WriteDebuggerOutput(const char* text) {
  DebuggerOutputSink sink = g_debugger_output_sink.load(std::memory_order_acquire);
  if (sink != nullptr) sink(text);
}

}  // namespace firebase
