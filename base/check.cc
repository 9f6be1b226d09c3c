/*
 * One atomic pointer decides whether a failed check calls a handler or prints and aborts.
 */
#include "base/check.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace tavrolin {
namespace {

std::atomic<CheckFailureHandler> installed_handler{nullptr};

}  // namespace

CheckFailureHandler SetCheckFailureHandler(CheckFailureHandler handler) {
  return installed_handler.exchange(handler);
}

void CheckFailed(const char* message) {
  // Loaded once, so a concurrent reset to null cannot fall between test and call.
  if (CheckFailureHandler handler = installed_handler.load()) {
    handler(message);
    return;
  }
  std::fprintf(stderr, "%s\n", message);
  std::abort();
}

}  // namespace tavrolin
