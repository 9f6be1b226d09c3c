#include <windows.h>

#include <atomic>

#include "firebase_app/base/debug_output.h"
#include "firebase_app/base/debug_output_posix.h"

namespace firebase {
namespace {

// Null: the text goes to OutputDebugStringA. Tests install a sink to see it instead.
std::atomic<DebuggerOutputSink> g_debugger_output_sink{nullptr};

}  // namespace

void SetDebuggerOutputSinkForTesting(DebuggerOutputSink sink) {
  g_debugger_output_sink.store(sink, std::memory_order_release);
}

void WriteDebuggerOutput(const char* text) {
  DebuggerOutputSink sink = g_debugger_output_sink.load(std::memory_order_acquire);
  if (sink != nullptr) {
    sink(text);
  } else {
    OutputDebugStringA(text);
  }
}

}  // namespace firebase
