#ifndef ENGINE_INCLUDE_FLUTTER_MESSENGER_H_
#define ENGINE_INCLUDE_FLUTTER_MESSENGER_H_

// The engine's binary messenger: byte messages on named channels between the application module
// (running on the engine's UI thread) and the native side (the platform thread).
//
// Conventions of the engine's C interface (this header and those that include it):
// - Handles (`...Ref`) are opaque pointers owned by the engine unless a function says otherwise.
//   "None" is a null pointer; a function given a null handle does nothing and returns none,
//   false or 0.
// - Strings are NUL-terminated UTF-8 unless typed as wide strings. Byte buffers are a pointer
//   plus a count; a null pointer with a count of 0 is an empty buffer. The engine copies every
//   buffer and string it is given before the call returns; buffers it hands to callbacks are
//   valid only during the callback.
// - Callbacks are called with the `user_data` registered beside them, on the thread stated.
// - Unless stated otherwise a function is called on the platform thread: the thread that created
//   the engine and runs the message loop that dispatches the engine's window messages.

#include <flutter_export.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// The messenger. Reference-counted: the engine holds one reference until it shuts down, and
// anyone may hold more (FlutterDesktopMessengerAddRef), so the object outlives the engine.
typedef struct FlutterDesktopMessenger* FlutterDesktopMessengerRef;

// Identifies one incoming message until it is answered. Owned by the engine; valid until it is
// passed to FlutterDesktopMessengerSendResponse or the messenger becomes unavailable.
typedef struct FlutterDesktopMessageResponseHandle FlutterDesktopMessageResponseHandle;

// Receives the answer to a sent message: the reply bytes (none and 0 for an empty reply, which is
// also what a message with no handler, or one left unanswered at shut-down, gets).
typedef void (*FlutterDesktopBinaryReply)(const uint8_t* data, size_t data_size, void* user_data);

// One incoming message, valid during the delivery callback.
typedef struct {
  // Size of this record in bytes.
  size_t struct_size;
  // The channel the message arrived on.
  const char* channel;
  // The message bytes and their count.
  const uint8_t* message;
  size_t message_size;
  // Answer through FlutterDesktopMessengerSendResponse, at most once, from any thread.
  const FlutterDesktopMessageResponseHandle* response_handle;
} FlutterDesktopMessage;

// Delivers one message on a channel. Called on the platform thread.
typedef void (*FlutterDesktopMessageCallback)(FlutterDesktopMessengerRef messenger,
                                              const FlutterDesktopMessage* message,
                                              void* user_data);

// Queues a message for the application module on `channel`; no answer is wanted. Any thread.
// Returns false when the message cannot be queued (no messenger, engine gone or not started).
FLUTTER_EXPORT bool FlutterDesktopMessengerSend(FlutterDesktopMessengerRef messenger,
                                                const char* channel, const uint8_t* message,
                                                size_t message_size);

// Like FlutterDesktopMessengerSend, and on true the engine later calls `reply` exactly once with
// the answer, on the platform thread (with no bytes when the module does not answer before the
// engine shuts down). On false `reply` is never called. Any thread.
FLUTTER_EXPORT bool FlutterDesktopMessengerSendWithReply(
    FlutterDesktopMessengerRef messenger, const char* channel, const uint8_t* message,
    size_t message_size, FlutterDesktopBinaryReply reply, void* user_data);

// Answers the message identified by `handle`, which the engine takes back: it must not be used
// again. An unknown or already used handle is ignored. Any thread; callers hold the messenger's
// lock and check FlutterDesktopMessengerIsAvailable first.
FLUTTER_EXPORT void FlutterDesktopMessengerSendResponse(
    FlutterDesktopMessengerRef messenger, const FlutterDesktopMessageResponseHandle* handle,
    const uint8_t* data, size_t data_length);

// From now on each message on `channel` is delivered to `callback` with `user_data`, on the
// platform thread. A null callback unregisters the channel; its messages are then answered with
// an empty reply.
FLUTTER_EXPORT void FlutterDesktopMessengerSetCallback(FlutterDesktopMessengerRef messenger,
                                                       const char* channel,
                                                       FlutterDesktopMessageCallback callback,
                                                       void* user_data);

// Takes one more reference and returns `messenger`. Any thread.
FLUTTER_EXPORT FlutterDesktopMessengerRef
FlutterDesktopMessengerAddRef(FlutterDesktopMessengerRef messenger);

// Drops one reference; the last one frees the messenger object. Any thread.
FLUTTER_EXPORT void FlutterDesktopMessengerRelease(FlutterDesktopMessengerRef messenger);

// True while the engine behind the messenger runs. Turns false, under the messenger's lock, when
// the engine shuts down. Any thread; hold the lock for an answer that stays true.
FLUTTER_EXPORT bool FlutterDesktopMessengerIsAvailable(FlutterDesktopMessengerRef messenger);

// Takes the messenger's lock (not recursive) and returns `messenger`; returns none, taking
// nothing, when `messenger` is none. Any thread.
FLUTTER_EXPORT FlutterDesktopMessengerRef
FlutterDesktopMessengerLock(FlutterDesktopMessengerRef messenger);

// Releases the lock taken by FlutterDesktopMessengerLock. Same thread as the lock.
FLUTTER_EXPORT void FlutterDesktopMessengerUnlock(FlutterDesktopMessengerRef messenger);

#ifdef __cplusplus
}  // extern "C"
#endif

#endif  // ENGINE_INCLUDE_FLUTTER_MESSENGER_H_
