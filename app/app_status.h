// What the sample application shows in its window: the Firebase apps it got, or the errors it
// got, as the lines of the engine's frame. Collected from the replies on the core channels, on
// the module's UI thread; plain value, no lock.
#ifndef APP_APP_STATUS_H_
#define APP_APP_STATUS_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sample_app {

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

  // The title, then each error as "Error <code>: <message>", or else "Firebase apps: <count>"
  // and "App <name>, project <project id>" per app. Long lines are wrapped (at a space where
  // there is one, never inside a UTF-8 sequence); at most TAVROLIN_APP_FRAME_MAX_LINES lines,
  // the last saying how many more were cut.
  std::vector<std::string> Lines() const;
  bool HasErrors() const { return !errors_.empty(); }
  uint32_t Background() const { return errors_.empty() ? kAppsBackground : kErrorBackground; }

 private:
  struct App {
    std::string name;
    std::string project_id;
  };
  struct Error {
    std::string code;
    std::string message;
  };

  std::vector<Error> errors_;
  std::vector<App> apps_;
};

// `text` in lines of at most `width` bytes: broken at the last space that fits (which is
// dropped), else before the last UTF-8 sequence that does not fit whole (a sequence wider than
// the room goes whole). Continuation lines start with `indent`, counted in their width. Never
// empty: an empty text is one empty line.
std::vector<std::string> WrapText(const std::string& text, size_t width, const std::string& indent);

}  // namespace sample_app

#endif  // APP_APP_STATUS_H_
