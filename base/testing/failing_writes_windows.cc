/*
 * Blocks writes to one file by keeping a read handle open on it until destruction.
 */
#include <windows.h>

#include "base/testing/failing_writes.h"
#include "base/utf8.h"

namespace tavrolin {

struct FailingWrites::State {
  HANDLE holder;
};

FailingWrites::FailingWrites(const std::string& path)
    : state_(new State{CreateFileW(Utf8ToWide(path, Utf8Policy::kReplace)->c_str(), GENERIC_READ,
                                   FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                   nullptr)}) {}

FailingWrites::~FailingWrites() {
  // CreateFileW reports failure as INVALID_HANDLE_VALUE, not null; then there is nothing to close.
  if (state_->holder != INVALID_HANDLE_VALUE) CloseHandle(state_->holder);
}

}  // namespace tavrolin
