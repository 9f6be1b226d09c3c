/*
 * Hands each text to one process-wide atomic sink when one is set, and otherwise to the platform's
 * own writer.
 */
#include "firebase_app/base/debug_output.h"

#include <atomic>

namespace firebase {
namespace {

std::atomic<DebuggerOutputSink> g_debugger_output_sink{nullptr};

}  // namespace

void SetDebuggerOutputSinkForTesting(DebuggerOutputSink sink) {
  g_debugger_output_sink.store(sink, std::memory_order_release);
}

void WriteDebuggerOutput(const char* text) {
  // Loaded once, so a concurrent reset to null cannot come between the test and the call.
  DebuggerOutputSink sink = g_debugger_output_sink.load(std::memory_order_acquire);
  if (sink != nullptr) {
    sink(text);
  } else {
    WriteSystemDebuggerOutput(text);
  }
}

}  // namespace firebase
