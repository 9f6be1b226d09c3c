#include <windows.h>

#include "firebase_app/files/text_conversion.h"
#include "firebase_app/testing/failing_writes.h"

namespace firebase {

struct FailingWrites::State {
  HANDLE holder;
};

FailingWrites::FailingWrites(const std::string& path)
    : state_(new State{CreateFileW(Utf8ToNative(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)}) {}

FailingWrites::~FailingWrites() {
  if (state_->holder != INVALID_HANDLE_VALUE) CloseHandle(state_->holder);
}

}  // namespace firebase
