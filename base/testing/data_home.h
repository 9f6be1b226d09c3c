// Test helper: points the user's local application-data folder, where programs keep their files
// (the app core's AppDataDir, the host's log file), at another folder, so tests never touch the
// user's real data.
//
// The folder belongs to this process and the processes it starts, so tests run in parallel.
// POSIX: sets $XDG_DATA_HOME. Windows: sets %LOCALAPPDATA%, after making the user's "Local
// AppData" shell folder read "%LOCALAPPDATA%", which the known-folder lookup expands with the
// asking process's environment; this is done only under Wine, in the build tree's own prefix
// (elsewhere SetDataHomeForTesting fails). Call from one thread while nothing else reads the
// environment.
#ifndef BASE_TESTING_DATA_HOME_H_
#define BASE_TESTING_DATA_HOME_H_

#include <map>
#include <string>

namespace tavrolin {

// Makes `folder` (UTF-8, absolute) the local application-data folder. False on failure.
bool SetDataHomeForTesting(const std::string& folder);

// Gives the user back the folder they had before the first SetDataHomeForTesting.
void RestoreDataHomeForTesting();

// The folder the last successful SetDataHomeForTesting set ("" when none is set).
std::string DataHomeForTesting();

// Adds to *environment the variable that gives a process started with it `folder` (UTF-8,
// absolute) as its local application-data folder. False when that cannot be done (Windows: off
// Wine); *environment is then unchanged.
bool AddDataHomeForTesting(const std::string& folder,
                           std::map<std::string, std::string>* environment);

// Makes `folder` (UTF-8, absolute) the local application-data folder while alive, and the folder
// set before it again afterwards. A failure to set either fails the test (EXPECT).
class ScopedDataHome {
 public:
  explicit ScopedDataHome(const std::string& folder);
  ~ScopedDataHome();
  ScopedDataHome(const ScopedDataHome&) = delete;
  ScopedDataHome& operator=(const ScopedDataHome&) = delete;

 private:
  const std::string saved_;
};

}  // namespace tavrolin

#endif  // BASE_TESTING_DATA_HOME_H_
