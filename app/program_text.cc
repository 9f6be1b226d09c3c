#include "app/program_text.h"

#include <tavrolin_version.h>

#include "app/app_arguments.h"
#include "firebase_core_plugin/messages/plugin_library_version.h"

namespace sample_app {

std::vector<std::string> HelpLines() {
  std::vector<std::string> lines = {
      "Tavrolin " TAVROLIN_VERSION_STRING ": the Tavrolin desktop application.",
      "It opens its window, sets up the Firebase core through the engine's channels (the default",
      "app \"__FIRAPP_DEFAULT\", its options completed from the configuration file), prints every",
      "message it sends with the reply, shows the apps it got (or the errors) in the window and",
      "closes it. Started from the desktop (no console, no redirected output) the window stays",
      "open until it is closed and also shows the files used and, after a failure, what to do.",
      "",
  };
  const std::vector<std::string> usage = UsageLines();
  lines.insert(lines.end(), usage.begin(), usage.end());
  const std::vector<std::string> options = {
      "",
      "Options:",
      "  --config-dir DIR       the folder of the configuration file (default: the current",
      "                         folder)",
      "  --api-key K, --app-id A, --project-id P",
      "                         the default app's required options; those not given are taken",
      "                         from the configuration file",
      "  --messaging-sender-id S, --database-url U, --storage-bucket B",
      "                         the default app's other options",
      "  --send CHANNEL VALUE   sends VALUE, in the codec tool's text form (such as",
      "                         '[\"abc\", int32(1)]'), on CHANNEL instead of the start-up",
      "                         messages",
      "  --send-hex CHANNEL HEX sends the bytes HEX (digit pairs, spaces allowed) on CHANNEL",
      "                         (--send and --send-hex repeat, sent in order, each after the",
      "                         previous reply)",
      "  --stay                 keeps the window open until it is closed",
      "  --close                closes the window when done, also in a desktop start",
      "  --help, -h, /?         prints this help",
      "  --version              prints the versions",
      "",
      "Environment:",
      "  TAVROLIN_TRACE_CHANNELS=FILE  records every channel message in FILE, one JSON object a",
      "                         line (- for the standard error stream); decode it with",
      "                         codec_tool trace FILE",
      "  TAVROLIN_LOG_FILE=FILE the log file used when there is no console (set but empty: none)",
      "  LOCALAPPDATA (Windows), XDG_DATA_HOME (elsewhere, default ~/.local/share)",
      "                         the local application-data folder, <data> below",
  };
  lines.insert(lines.end(), options.begin(), options.end());
#ifndef _WIN32
  const std::vector<std::string> headless = {
      "  The headless window system's settings:",
      "  TAVROLIN_MONITOR_DPI   the monitor's DPI (48 to 960; default 96)",
      "  TAVROLIN_MONITOR_WORK_AREA  its work area, WxH or WxH+LEFT+TOP (default 1920x1080)",
      "  TAVROLIN_APPS_USE_LIGHT_THEME  the light-theme setting (number; default: the desktop's)",
      "  TAVROLIN_PARENT_CONSOLE  started from a console, 1 or 0 (default: whether the standard",
      "                         output is a terminal)",
      "  TAVROLIN_DEBUGGER_PRESENT  a debugger attached, 1 or 0 (default: whether traced)",
      "  TAVROLIN_CONSOLE_OUTPUT  where a console made for a debugger writes (default /dev/tty)",
      "  A desktop start:       TAVROLIN_PARENT_CONSOLE=0, no debugger, standard output",
      "                         and error closed",
  };
  lines.insert(lines.end(), headless.begin(), headless.end());
#endif
  const std::vector<std::string> rest = {
      "",
      "Files:",
      "  google-services-desktop.json, else google-services.json, in the --config-dir folder",
      "                         (default: the current folder)",
      "                         read: completes the default app's missing required options",
      "  <data>/firebase-heartbeat/heartbeats-<package name><app name>",
      "                         written: each app's heartbeats",
      "  <data>/Tavrolin/logs/tavrolin.log (and .1, .2)",
      "                         written when there is no console: the log lines, with time and",
      "                         level",
      "",
      "Exit codes:",
      "  0  the window was closed and every reply was a success",
      "  1  the start failed: the window or the engine's view could not be created (no",
      "     application module, no window)",
      "  2  the command line could not be read",
      "  3  a reply was an error, or a channel had no handler",
  };
  lines.insert(lines.end(), rest.begin(), rest.end());
  return lines;
}

// Only the interface version arrives at run time. The application and host lines use the same
// macro, so they cannot differ within one build. The explicit std::string in the last entry gives
// the chain of + a string to start from.
std::vector<std::string> VersionLines(int engine_api_version) {
  // No channel carries the user agent; the host's core plugin, built from the same sources,
  // registers this one when it starts.
  return {
      "Tavrolin application " TAVROLIN_VERSION_STRING,
      "Tavrolin host " TAVROLIN_VERSION_STRING,
      "Engine module interface version " + std::to_string(engine_api_version),
      std::string("Firebase user agent ") + firebase_core_windows::kPluginLibraryName + "/" +
          firebase_core_windows::kPluginLibraryVersion +
          " (registered by the host's Firebase core plugin; the app core's own entries join it "
          "when the first app is created)",
  };
}

}  // namespace sample_app
