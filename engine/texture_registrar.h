#ifndef ENGINE_TEXTURE_REGISTRAR_H_
#define ENGINE_TEXTURE_REGISTRAR_H_

#include <flutter_texture_registrar.h>

#include <cstdint>
#include <map>

#include "base/mutex.h"
#include "base/thread_checker.h"
#include "engine/task_runner.h"

// The object behind FlutterDesktopTextureRegistrarRef: the engine's external textures. One per
// engine, shared by every plugin registrar. Thread-safe, but for the draw's fetch, which belongs
// to the platform thread (the creating thread).
struct FlutterDesktopTextureRegistrar {
 public:
  // Unregistration callbacks run on `platform_runner`, which must outlive this object.
  explicit FlutterDesktopTextureRegistrar(engine::TaskRunner* platform_runner)
      : platform_runner_(platform_runner) {}

  FlutterDesktopTextureRegistrar(const FlutterDesktopTextureRegistrar&) = delete;
  FlutterDesktopTextureRegistrar& operator=(const FlutterDesktopTextureRegistrar&) = delete;

  // Returns the new id, or -1 for a missing record or an unknown kind.
  int64_t Register(const FlutterDesktopTextureInfo* info) TAVROLIN_EXCLUDES(mutex_);
  // Removes the texture (if registered) and queues `callback` (if any) for the platform thread.
  // When the platform thread no longer runs tasks, the callback runs at once.
  void Unregister(int64_t texture_id, void (*callback)(void*), void* user_data)
      TAVROLIN_EXCLUDES(mutex_);
  // Returns whether the texture is registered; if so its next frame is fetched at the next draw.
  bool MarkFrameAvailable(int64_t texture_id) TAVROLIN_EXCLUDES(mutex_);

  // Fetches and releases the new frame of every texture marked available, for a target of
  // width by height. Platform thread: the owners' frame callbacks run there, and a texture
  // unregistered meanwhile stays safe to call only because its callback runs there later.
  void FetchNewFrames(size_t width, size_t height) TAVROLIN_EXCLUDES(mutex_);

 private:
  struct Texture {
    FlutterDesktopTextureInfo info;
    bool frame_available;
  };

  engine::TaskRunner* const platform_runner_;
  tavrolin::ThreadChecker platform_thread_;
  tavrolin::Mutex mutex_;
  std::map<int64_t, Texture> textures_ TAVROLIN_GUARDED_BY(mutex_);
  int64_t next_id_ TAVROLIN_GUARDED_BY(mutex_) = 1;
};

#endif  // ENGINE_TEXTURE_REGISTRAR_H_
