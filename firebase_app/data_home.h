// Test helper: points the local application-data folder that this process's app core uses
// (AppDataDir) at another folder, so tests never touch the user's real data and parallel test
// processes never share files.
//
// POSIX: sets $XDG_DATA_HOME. Windows: sets the "Local AppData" user shell folder in a private,
// volatile copy of HKEY_CURRENT_USER that only this process sees (RegOverridePredefKey); child
// processes see the real folder. Call from one thread while no app core code runs. Failures
// return false.
#ifndef FIREBASE_APP_DATA_HOME_H_
#define FIREBASE_APP_DATA_HOME_H_

#include <string>

namespace firebase {

// Makes `folder` (UTF-8, absolute) the local application-data folder of this process.
bool SetDataHomeForTesting(const std::string& folder);

// The folder the last successful SetDataHomeForTesting set, or "" before the first.
std::string DataHomeForTesting();

}  // namespace firebase

#endif  // FIREBASE_APP_DATA_HOME_H_
