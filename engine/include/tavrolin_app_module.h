#ifndef ENGINE_INCLUDE_TAVROLIN_APP_MODULE_H_
#define ENGINE_INCLUDE_TAVROLIN_APP_MODULE_H_

// The application module ABI: how the engine runs the application's code.
//
// The module is a shared library at the engine's AOT library path. It exports one entry function
// (TavrolinAppMain, or the name given as the engine's entry point) with C linkage. The engine
// calls it once, on its UI thread, with the table of engine calls below and the entry-point
// arguments. When the entry function returns, the UI thread keeps serving the module: reply
// callbacks, message handlers and event handlers registered through the table are called there
// until the engine shuts down.
//
// Conventions:
// - Every call through the table is made on the UI thread, from the entry function or from a
//   callback the engine is running; the engine ignores calls from any other thread.
// - Strings are NUL-terminated UTF-8; byte buffers are a pointer plus a count (none with 0 is
//   empty). The engine copies what it is given before a call returns; what it hands to a
//   callback is valid only during that callback.
// - The table and the engine context stay valid from the entry call until the shut-down event
//   handler returns (or, without an event handler, until the engine stops).
// - Versions: the table's struct_size is the size of the table the engine filled. Later versions
//   only add calls at the end, never change or remove one. A module built against a newer header
//   checks a call with TAVROLIN_APP_API_HAS before using it, and does without it (or with an older
//   call) on an engine that predates it. Records passed to a call keep their layout for good.

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Whether the table `api` has the call `member`: true when the engine that filled it knows it.
#define TAVROLIN_APP_API_HAS(api, member) \
  ((api)->struct_size >= offsetof(TavrolinAppEngineApi, member) + sizeof((api)->member))

// The version of the table `api`: 1, 2 or 3 (this header's), told by the last call it has.
#define TAVROLIN_APP_API_VERSION(api) \
  (TAVROLIN_APP_API_HAS(api, log_error) ? 3 : TAVROLIN_APP_API_HAS(api, submit_frame) ? 2 : 1)

// The default name of the module's entry function.
#define TAVROLIN_APP_DEFAULT_ENTRY "TavrolinAppMain"

// Marks the module's entry function for export: TAVROLIN_APP_EXPORT void TavrolinAppMain(...).
#ifdef _WIN32
#define TAVROLIN_APP_EXPORT __declspec(dllexport)
#else
#define TAVROLIN_APP_EXPORT __attribute__((visibility("default")))
#endif

// The engine as the module sees it: the first argument of every call in the table.
typedef struct TavrolinAppEngine TavrolinAppEngine;

// Identifies one message from the platform side until the module answers it. Owned by the
// engine; answered (and freed) by respond, or freed at shut-down when never answered.
typedef struct TavrolinAppResponse TavrolinAppResponse;

// Receives the answer to a message the module sent: the reply bytes, none and 0 when the
// platform side has no handler on the channel or the engine shuts down before an answer.
typedef void (*TavrolinAppReplyCallback)(const uint8_t* reply, size_t reply_size, void* user_data);

// Handles one message from the platform side on a channel. Answer through respond, now or from
// a later callback on the UI thread.
typedef void (*TavrolinAppMessageHandler)(const char* channel, const uint8_t* message,
                                          size_t message_size, TavrolinAppResponse* response,
                                          void* user_data);

typedef enum {
  // The installed fonts may have changed (the platform side asked the engine to reload them).
  kTavrolinAppEventFontsChanged = 1,
  // The engine is shutting down; the last call the module receives. Free what the module holds.
  kTavrolinAppEventShutdown = 2,
} TavrolinAppEvent;

typedef void (*TavrolinAppEventHandler)(TavrolinAppEvent event, void* user_data);

// The most lines a frame may have, and the most bytes (without the terminator) in one line.
#define TAVROLIN_APP_FRAME_MAX_LINES 128
#define TAVROLIN_APP_FRAME_MAX_LINE_BYTES 1024

// What the engine's view shows: the background and lines of text, top to bottom, in a colour that
// stands out from the background, at a size that follows the monitor's DPI. Lines that do not fit
// the view are cut off at its edges.
typedef struct {
  // The background colour as 0xRRGGBB; higher bits must be 0.
  uint32_t background_rgb;
  // `line_count` NUL-terminated UTF-8 lines (none when `line_count` is 0).
  const char* const* lines;
  size_t line_count;
} TavrolinAppFrame;

typedef struct {
  // Size of this record in bytes; later versions only add fields at the end.
  size_t struct_size;
  // The engine context to pass to every call below.
  TavrolinAppEngine* engine;

  // Sends a message to the platform side on `channel`. With a reply callback, the engine calls it
  // exactly once, on the UI thread, when the send returned true. Returns false when the engine
  // is shutting down.
  bool (*send)(TavrolinAppEngine* engine, const char* channel, const uint8_t* message,
               size_t message_size, TavrolinAppReplyCallback reply, void* user_data);

  // Sets (or with a null handler removes) the handler for messages from the platform side on
  // `channel`. Messages on a channel without a handler are answered with an empty reply.
  void (*set_message_handler)(TavrolinAppEngine* engine, const char* channel,
                              TavrolinAppMessageHandler handler, void* user_data);

  // Answers a message from the platform side; `response` is freed and must not be used again.
  void (*respond)(TavrolinAppEngine* engine, TavrolinAppResponse* response, const uint8_t* reply,
                  size_t reply_size);

  // Sets (or with a null handler removes) the handler of engine events.
  void (*set_event_handler)(TavrolinAppEngine* engine, TavrolinAppEventHandler handler,
                            void* user_data);

  // Asks the engine to draw a frame of the current content; the platform side's next-frame
  // callback follows it. The engine draws nothing before the module's first submit_frame or
  // request_frame: until then the platform side's redraw requests are ignored, so its window
  // (shown after the first frame) stays hidden while the module has nothing to show.
  void (*request_frame)(TavrolinAppEngine* engine);

  // Asks the platform side to close the top-level window that holds the engine's view.
  void (*close_window)(TavrolinAppEngine* engine);

  // Writes one line (the message and an end of line) to the standard output; a copy goes to the
  // program's log file when it keeps one (FlutterDesktopOpenLogFile in
  // <flutter_windows_extensions.h>).
  void (*log)(TavrolinAppEngine* engine, const char* message);

  // Added in the second version: check TAVROLIN_APP_API_HAS(api, submit_frame).
  // Makes `frame` the view's content and draws it, as request_frame does. The engine copies the
  // frame before returning. Returns false, and changes nothing (the last frame stays, no frame is
  // drawn), when the frame is none, has more than TAVROLIN_APP_FRAME_MAX_LINES lines or a line
  // longer than TAVROLIN_APP_FRAME_MAX_LINE_BYTES, a null or malformed UTF-8 line, or a
  // background above 0xFFFFFF. Until the module submits a frame the content is an empty white one.
  bool (*submit_frame)(TavrolinAppEngine* engine, const TavrolinAppFrame* frame);

  // Added in the third version: check TAVROLIN_APP_API_HAS(api, log_error).
  // As close_window, and the process ends with `exit_code` once the window is closed and the
  // engine has shut down, as after any close (the module's own exit() would skip that). The last
  // code given counts; without one, and on an engine of an earlier version, the process ends with
  // 0 after the window is closed.
  void (*close_window_with_exit_code)(TavrolinAppEngine* engine, int exit_code);

  // Writes one line (the message and an end of line) to the standard error stream, for
  // diagnostics where log writes results; the log file's copy is marked as an error.
  void (*log_error)(TavrolinAppEngine* engine, const char* message);
} TavrolinAppEngineApi;

// The entry function: `argv` holds `argc` UTF-8 arguments (none when `argc` is 0).
typedef void (*TavrolinAppEntryFunction)(const TavrolinAppEngineApi* api, int argc,
                                         const char* const* argv);

#ifdef __cplusplus
}  // extern "C"
#endif

#endif  // ENGINE_INCLUDE_TAVROLIN_APP_MODULE_H_
