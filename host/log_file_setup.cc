#include "host/log_file_setup.h"

#include <tavrolin_version.h>
#include <windows.h>

#include <filesystem>
#include <optional>
#include <system_error>

#include "base/environment.h"
#include "base/utf8.h"
#include "client_wrapper/objects/engine_extensions.h"
#include "firebase_app/base/log.h"
#include "firebase_app/files/app_data_dir.h"
#include "host/command_line.h"

namespace {

constexpr char kLogFileVariable[] = "TAVROLIN_LOG_FILE";

// The app core's sink: the log file gets each line with its level, then the default sink writes
// it as always (and ends the process on an assertion).
void CopyToLogFile(firebase::LogLevel level, const char* message, void* callback_data) {
  flutter::WriteEngineLogLine((std::string(firebase::LogLevelPrefix(level)) + message).c_str());
  firebase::DefaultLogCallback(level, message, callback_data);
}

// "INFO: Tavrolin 1.3.0+14 started: process 4242; command line: ...; working folder: ...", the
// API key on the command line masked: a log keeps no secret in the clear.
std::string FirstLine() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  return std::string("INFO: Tavrolin " TAVROLIN_VERSION_STRING " started: process ") +
         std::to_string(GetCurrentProcessId()) + "; command line: " +
         WithApiKeysMasked(
             tavrolin::WideToUtf8(GetCommandLineW(), tavrolin::WidePolicy::kReplace).value_or("")) +
         "; working folder: " + (error ? std::string("unknown") : folder.u8string());
}

// The log file's path in UTF-8; empty: none.
std::string LogFilePath() {
  if (std::optional<std::string> chosen = tavrolin::EnvironmentValue(kLogFileVariable))
    return *chosen;
  const std::string folder = firebase::AppDataDir("Tavrolin/logs", /*should_create=*/false);
  return folder.empty() ? std::string() : folder + "/tavrolin.log";
}

}  // namespace

std::string StartLogFile() {
  const std::string path = LogFilePath();
  if (path.empty() || !flutter::OpenEngineLogFile(path.c_str())) return std::string();
  flutter::WriteEngineLogLine(FirstLine().c_str());
  // The file is made at its first line: only then does it show whether it can be written.
  if (!flutter::EngineLogFileIsKept()) return std::string();
  firebase::LogSetCallback(&CopyToLogFile, nullptr);
  return path;
}

int EndLogFile(int exit_code) {
  flutter::WriteEngineLogLine(("INFO: Tavrolin process " + std::to_string(GetCurrentProcessId()) +
                               " exits with code " + std::to_string(exit_code))
                                  .c_str());
  return exit_code;
}
