// ChannelTrace: the channel traffic inspector. When TAVROLIN_TRACE_CHANNELS names a file (or is
// "-" for the standard error stream), the engine records every channel message from its start,
// in every build type, as one JSON object per line, written when the message's exchange ends:
//
//   {"time_us":1520,"direction":"to_platform","channel":"a.b","size":3,"hex":"0c0100",
//    "reply_size":1,"reply_time_us":87,"reply_hex":"00"}
//
//   time_us        microseconds from the opening of the trace to the message's send
//   direction      "to_platform" (sent by the application module to the native side) or
//                  "to_app" (sent by the native side to the module)
//   channel        the channel name, a JSON string (", \ and control characters escaped)
//   size, hex      the message's byte count and its bytes in lower-case hex, no separators
//   reply_size, reply_time_us, reply_hex
//                  the answer's byte count, the microseconds from send to answer, and its bytes;
//                  an empty answer (a channel without a handler answers empty) has size 0 and
//                  hex ""; all three are null when the message was never answered before the
//                  engine shut down
//
// The plugin registrars the engine hands out and destroys get lines of their own, written at once,
// so that a trace shows which plugins were set up, in what order, and that they were torn down:
//
//   {"time_us":310,"registrar":"PrintingPlugin","event":"requested"}
//
//   registrar      the plugin name the registrar was requested for, a JSON string
//   event          "requested" (every request, also one that returns an existing registrar) or
//                  "destroyed" (its destruction handler, which destroys the plugins, has returned)
//
// The program's start-up steps get a line each, written when the step ends, so that a slow
// start shows where its time went:
//
//   {"time_us":-2210,"startup_step":"window","duration_us":2050}
//
//   startup_step   "window"               the host, from its entry to the window's creation
//                                          message, in which it creates the engine
//                  "engine"               from FlutterDesktopEngineCreate to the end of the view
//                                          controller's creation, which starts the engine: its
//                                          view, its UI thread and the application module
//                  "application_module"   loading the module and finding its entry (within
//                                          "engine")
//                  "plugin_registration"  the host, registering the plugins with the engine
//                  "first_frame"          from the engine's start to its first frame drawn
//                  "first_reply"          from the engine's start to the first answer to a
//                                          message in either direction
//                  The host reports its two steps through FlutterDesktopEngineRecordStartupStep
//                  (<flutter_windows_extensions.h>); any name it gives is written.
//   time_us        here the step's start: negative for a step that began before the trace opened
//                  (the window, which the host creates before the engine that opens the trace)
//   duration_us    how long the step took
//
// The engine records bytes only; `codec_tool trace` decodes them. The file is created (emptied)
// the first time a trace opens it in the process and is shared by every engine after that. A
// file that cannot be opened is reported on the standard error stream, and the engine runs
// without a trace; so is a FIFO without a reader when the trace opens it (the trace does not wait
// for one, nor attach to one later).
//
// Tracing never holds up a channel nor ends the program: lines go through a bounded queue to a
// writer thread of the trace's own (engine/trace_output.h), which drops and counts lines its file
// cannot take in time (a reader that falls behind or went away, a failed write) and reports the
// count on the standard error stream when an engine shuts down. An engine's shut-down waits up to
// kFlushWait for its lines to be written, so that a regular file gets every line.
// Without the variable no trace exists and the engine's only cost is a null check per send and
// answer.
//
// Thread-safe: sends and answers are recorded from the platform and UI threads.
#ifndef ENGINE_CHANNEL_TRACE_H_
#define ENGINE_CHANNEL_TRACE_H_

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/mutex.h"

namespace engine {

class ChannelTrace {
 public:
  enum class Direction { kToPlatform, kToApp };
  enum class RegistrarEvent { kRequested, kDestroyed };
  using Clock = std::chrono::steady_clock;
  // Writes one line, its end of line included. Called by the threads that trace, several at once:
  // thread-safe.
  using LineWriter = std::function<void(const std::string& line)>;
  static constexpr std::chrono::milliseconds kFlushWait{2000};

  // The trace TAVROLIN_TRACE_CHANNELS asks for; none when it is unset or empty, or its file
  // cannot be opened.
  static std::unique_ptr<ChannelTrace> FromEnvironment();

  // Times are measured from `origin`. `flush`, if any, runs last in the destructor.
  ChannelTrace(LineWriter writer, Clock::time_point origin, std::function<void()> flush = nullptr);
  // Writes the messages still unanswered, with null reply fields, then flushes.
  ~ChannelTrace();

  ChannelTrace(const ChannelTrace&) = delete;
  ChannelTrace& operator=(const ChannelTrace&) = delete;

  // Records a message being sent; returns its id (never 0) for Answer.
  uint64_t Begin(Direction direction, const char* channel, const uint8_t* message, size_t size)
      TAVROLIN_EXCLUDES(mutex_);
  // Records the answer to message `id` and writes its line. Ids already answered are ignored.
  void Answer(uint64_t id, const uint8_t* reply, size_t size) TAVROLIN_EXCLUDES(mutex_);
  // Writes a registrar line for the plugin name `registrar`.
  void RecordRegistrar(RegistrarEvent event, const char* registrar) TAVROLIN_EXCLUDES(mutex_);
  // Writes the line of the start-up step `step`, which ran from `started_at` for `duration`.
  void RecordStartupStep(const char* step, Clock::time_point started_at, Clock::duration duration)
      TAVROLIN_EXCLUDES(mutex_);
  // The first answer to a message from now on also writes the start-up step "first_reply",
  // timed from `started_at`. Once; later calls do nothing.
  void TimeFirstReplyFrom(Clock::time_point started_at) TAVROLIN_EXCLUDES(mutex_);

 private:
  // A message awaiting its answer, in a slot of pending_.
  struct Pending {
    uint64_t id = 0;  // 0 while the slot is free.
    Clock::time_point sent_at;
    std::string line;  // The object up to the reply fields.
  };

  // Room a line takes beyond its channel name and its bytes' hex.
  static constexpr size_t kLineRoom = 200;
  // A slot keeps the memory of a line at most this long for its next message.
  static constexpr size_t kLongestKeptLine = 4096;

  // Ends `line`, a message's line followed by its reply fields, and writes it.
  void WriteLine(std::string& line);
  std::string StartupStepLine(const char* step, Clock::time_point started_at,
                              Clock::duration duration) const;

  const LineWriter writer_;
  const Clock::time_point origin_;
  const std::function<void()> flush_;

  tavrolin::Mutex mutex_;
  // The messages awaiting an answer, in slots that are reused, so that a message costs no
  // allocation of the trace's own beyond its line's. A message's id names its slot (its low 32
  // bits, less one) and its place in the sending order (its high bits): an id already answered
  // finds its slot free or taken by a later message, and is ignored.
  std::vector<Pending> pending_ TAVROLIN_GUARDED_BY(mutex_);
  std::vector<uint32_t> free_slots_ TAVROLIN_GUARDED_BY(mutex_);
  uint64_t sent_ TAVROLIN_GUARDED_BY(mutex_) = 0;  // Messages begun.
  // Armed by TimeFirstReplyFrom until the first answer after it.
  std::optional<Clock::time_point> first_reply_from_ TAVROLIN_GUARDED_BY(mutex_);
  bool first_reply_timed_ TAVROLIN_GUARDED_BY(mutex_) = false;
};

}  // namespace engine

#endif  // ENGINE_CHANNEL_TRACE_H_
