#include <gtest/gtest.h>

#include "base/testing/data_home.h"

namespace tavrolin {

// Remembers the data home in use before switching, so that nested scopes unwind in order.
ScopedDataHome::ScopedDataHome(const std::string& folder) : saved_(DataHomeForTesting()) {
  EXPECT_TRUE(SetDataHomeForTesting(folder));
}

ScopedDataHome::~ScopedDataHome() { EXPECT_TRUE(SetDataHomeForTesting(saved_)); }

}  // namespace tavrolin
