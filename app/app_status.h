// What the sample application shows in its window: the Firebase apps it got, or the errors it
// got, as the lines of the engine's frame. Collected from the replies on the core channels, on
// the module's UI thread; plain value, no lock.
#ifndef APP_APP_STATUS_H_
#define APP_APP_STATUS_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sample_app {

// What a desktop start shows besides the apps or errors: the files the run used.
struct RunFiles {
  // The folder searched for the configuration file, as the user would look for it.
  std::string config_folder;
  // The configuration file the default app's options were completed from; empty when none was
  // needed (every required option given) or none was found.
  std::string config_file;
  std::string heartbeat_folder;
  // Empty: no log file is kept.
  std::string log_file;
};

class AppStatus {
 public:
  // Lines are wrapped to this many bytes (plus the continuation's indent).
  static constexpr size_t kLineWidth = 100;
  static constexpr uint32_t kAppsBackground = 0x1F2A36;   // Dark slate.
  static constexpr uint32_t kErrorBackground = 0x6B1F1F;  // Dark red.

  // Takes what a reply on `channel` says. An error envelope is an error; no reply at all is the
  // error "no-reply" (nothing handles the channel); a success envelope holding app records (one
  // CoreInitializeResponse, or a list of them) replaces the apps known so far.
  void AddReply(const std::string& channel, const uint8_t* reply, size_t size);
  // An error the application met itself, such as a bad command line.
  void AddError(const std::string& code, const std::string& message);
  // Shows the apps' options (the API key masked) and, after the apps or errors, the files the
  // run used and, after errors, what to do; for a window that stays until the user closes it.
  void ShowRunFiles(RunFiles files) { files_ = std::move(files); }

  // The title, then each error as "Error <code>: <message>", or else "Firebase apps: <count>"
  // and "App <name>, project <project id>" per app; with run files shown, the details above. Long
  // lines are wrapped (at a space where there is one, never inside a UTF-8 sequence); at most
  // TAVROLIN_APP_FRAME_MAX_LINES lines, the last saying how many more were cut.
  std::vector<std::string> Lines() const;
  bool HasErrors() const { return !errors_.empty(); }
  uint32_t Background() const { return errors_.empty() ? kAppsBackground : kErrorBackground; }

 private:
  struct App {
    std::string name;
    std::string project_id;
    // "API key ..., app ID ..., ...": the options that are not empty, the API key masked.
    std::string options;
  };
  struct Error {
    std::string code;
    std::string message;
  };

  std::vector<std::string> RunFileTexts() const;

  std::vector<Error> errors_;
  std::vector<App> apps_;
  std::optional<RunFiles> files_;
};

// `text` in lines of at most `width` bytes: broken at the last space that fits (which is
// dropped), else before the last UTF-8 sequence that does not fit whole (a sequence wider than
// the room goes whole). Continuation lines start with `indent`, counted in their width. Never
// empty: an empty text is one empty line.
std::vector<std::string> WrapText(const std::string& text, size_t width, const std::string& indent);

}  // namespace sample_app

#endif  // APP_APP_STATUS_H_
