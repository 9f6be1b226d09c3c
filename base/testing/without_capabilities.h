// Test helper (Linux only): makes permission bits bind the calling thread even when it runs as
// root, while alive, by lowering the thread's effective capabilities (they stay permitted and
// come back on destruction). One owner, on the thread whose capabilities it lowers.
#ifndef BASE_TESTING_WITHOUT_CAPABILITIES_H_
#define BASE_TESTING_WITHOUT_CAPABILITIES_H_

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tavrolin {

class WithoutCapabilities {
 public:
  WithoutCapabilities() {
    syscall(SYS_capget, &header_, saved_);
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[0].effective = lowered[1].effective = 0;
    syscall(SYS_capset, &header_, lowered);
  }
  ~WithoutCapabilities() { syscall(SYS_capset, &header_, saved_); }
  WithoutCapabilities(const WithoutCapabilities&) = delete;
  WithoutCapabilities& operator=(const WithoutCapabilities&) = delete;

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2] = {};
};

}  // namespace tavrolin

#endif  // BASE_TESTING_WITHOUT_CAPABILITIES_H_
