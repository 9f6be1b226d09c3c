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

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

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

  // Asks the engine to draw a frame; the platform side's next-frame callback follows it.
  void (*request_frame)(TavrolinAppEngine* engine);

  // Asks the platform side to close the top-level window that holds the engine's view.
  void (*close_window)(TavrolinAppEngine* engine);

  // Writes one line (the message and an end of line) to the standard output.
  void (*log)(TavrolinAppEngine* engine, const char* message);
} TavrolinAppEngineApi;

// The entry function: `argv` holds `argc` UTF-8 arguments (none when `argc` is 0).
typedef void (*TavrolinAppEntryFunction)(const TavrolinAppEngineApi* api, int argc,
                                         const char* const* argv);

#ifdef __cplusplus
}  // extern "C"
#endif

#endif  // ENGINE_INCLUDE_TAVROLIN_APP_MODULE_H_
