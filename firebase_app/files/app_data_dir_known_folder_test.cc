// AppDataDir on Windows: the folder is the known folder FOLDERID_LocalAppData as the shell
// reports it, and the shell's failures and the file system's name rules reach the caller as
// errors.
#include <windows.h>
// Windows headers first: the shell headers rely on them.
#include <gtest/gtest.h>
#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

#include <string>

#include "base/testing/data_home.h"
#include "base/testing/temp_folder.h"
#include "firebase_app/files/app_data_dir.h"
#include "firebase_app/files/text_conversion.h"

namespace firebase {
namespace {

// FOLDERID_LocalAppData in UTF-8, or "" when the shell has none.
std::string KnownLocalAppData() {
  PWSTR path = nullptr;
  std::string folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &path))) {
    folder = NativeToUtf8(path, static_cast<int32_t>(wcslen(path)));
  }
  CoTaskMemFree(path);
  return folder;
}

TEST(AppDataDirKnownFolderTest, FolderIsTheUsersLocalAppData) {
  // The user's own folder, only looked up: nothing is created.
  const std::string isolated = tavrolin::DataHomeForTesting();
  tavrolin::RestoreDataHomeForTesting();
  const std::string user_folder = KnownLocalAppData();
  const std::string found = AppDataDir("app/name", false);
  ASSERT_TRUE(tavrolin::SetDataHomeForTesting(isolated));
  ASSERT_FALSE(user_folder.empty());
  EXPECT_EQ(found, user_folder + "/app/name");

  tavrolin::TempFolder home;
  tavrolin::ScopedDataHome redirected(home.path());
  EXPECT_EQ(KnownLocalAppData(), home.path());
  EXPECT_EQ(AppDataDir("app", true), home.path() + "/app");
}

TEST(AppDataDirKnownFolderTest, ShellFailureIsReportedWithItsResultCode) {
  tavrolin::TempFolder home;
  tavrolin::ScopedDataHome missing(home.File("missing"));
  PWSTR path = nullptr;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &path);
  CoTaskMemFree(path);
  ASSERT_TRUE(FAILED(result));
  EXPECT_LT(result, 0);
  for (bool should_create : {false, true}) {
    std::string error;
    EXPECT_EQ(AppDataDir("app", should_create, &error), "");
    // Failure codes are negative: the number is written with its sign.
    EXPECT_EQ(error, "Failed to find the local application data directory (error code: " +
                         std::to_string(static_cast<long>(result)) + ")");
  }
}

TEST(AppDataDirKnownFolderTest, NameTheFileSystemRefusesIsAnError) {
  tavrolin::TempFolder home;
  tavrolin::ScopedDataHome redirected(home.path());
  std::string error;
  EXPECT_EQ(AppDataDir("app/bad|name", true, &error), "");
  EXPECT_EQ(error, "Could not create directory " + home.path() + "/app/bad|name");
}

}  // namespace
}  // namespace firebase
