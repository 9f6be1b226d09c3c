#include <gtest/gtest.h>

#include "firebase_app/testing/data_home.h"

namespace firebase {

ScopedDataHome::ScopedDataHome(const std::string& folder) : saved_(DataHomeForTesting()) {
  EXPECT_TRUE(SetDataHomeForTesting(folder));
}

ScopedDataHome::~ScopedDataHome() { EXPECT_TRUE(SetDataHomeForTesting(saved_)); }

}  // namespace firebase
