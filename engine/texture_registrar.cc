#include "engine/texture_registrar.h"

#include <cstring>
#include <vector>

namespace {

// The kind as the caller wrote it: any int may arrive through the C interface, and loading a
// value outside the enumeration through the enum type would be undefined.
int KindOf(const FlutterDesktopTextureInfo& info) {
  int kind;
  static_assert(sizeof(kind) == sizeof(info.type), "texture kind is an int");
  std::memcpy(&kind, &info.type, sizeof(kind));
  return kind;
}

template <typename Frame>
void Release(const Frame* frame) {
  if (frame != nullptr && frame->release_callback != nullptr) {
    frame->release_callback(frame->release_context);
  }
}

// Gets one frame of the texture and gives it back at once: a headless engine draws nothing.
void FetchFrame(const FlutterDesktopTextureInfo& info, size_t width, size_t height) {
  if (KindOf(info) == kFlutterDesktopPixelBufferTexture) {
    const FlutterDesktopPixelBufferTextureConfig& config = info.pixel_buffer_config;
    Release(config.callback(width, height, config.user_data));
  } else {
    const FlutterDesktopGpuSurfaceTextureConfig& config = info.gpu_surface_config;
    Release(config.callback(width, height, config.user_data));
  }
}

bool HasCallback(const FlutterDesktopTextureInfo& info) {
  switch (KindOf(info)) {
    case kFlutterDesktopPixelBufferTexture:
      return info.pixel_buffer_config.callback != nullptr;
    case kFlutterDesktopGpuSurfaceTexture:
      return info.gpu_surface_config.callback != nullptr;
    default:
      return false;
  }
}

}  // namespace

int64_t FlutterDesktopTextureRegistrar::Register(const FlutterDesktopTextureInfo* info) {
  if (info == nullptr || !HasCallback(*info)) return -1;
  tavrolin::MutexLock lock(mutex_);
  const int64_t id = next_id_++;
  textures_.emplace(id, Texture{*info, false});
  return id;
}

void FlutterDesktopTextureRegistrar::Unregister(int64_t texture_id, void (*callback)(void*),
                                                void* user_data) {
  {
    tavrolin::MutexLock lock(mutex_);
    textures_.erase(texture_id);
  }
  if (callback == nullptr) return;
  if (!platform_runner_->PostTask([callback, user_data] { callback(user_data); })) {
    callback(user_data);
  }
}

bool FlutterDesktopTextureRegistrar::MarkFrameAvailable(int64_t texture_id) {
  tavrolin::MutexLock lock(mutex_);
  auto it = textures_.find(texture_id);
  if (it == textures_.end()) return false;
  it->second.frame_available = true;
  return true;
}

void FlutterDesktopTextureRegistrar::FetchNewFrames(size_t width, size_t height) {
  platform_thread_.Check();
  std::vector<FlutterDesktopTextureInfo> updated;
  {
    tavrolin::MutexLock lock(mutex_);
    for (auto& entry : textures_) {
      if (!entry.second.frame_available) continue;
      entry.second.frame_available = false;
      updated.push_back(entry.second.info);
    }
  }
  // Outside the lock: the callbacks are the texture owners' code. A texture unregistered
  // meanwhile is still safe to call, since its unregistration callback runs later on this thread.
  for (const FlutterDesktopTextureInfo& info : updated) FetchFrame(info, width, height);
}
