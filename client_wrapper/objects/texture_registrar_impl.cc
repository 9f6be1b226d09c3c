#include "client_wrapper/objects/texture_registrar_impl.h"

#include <memory>
#include <utility>

#include "client_wrapper/codec/error_lines.h"

namespace flutter {
namespace {

const FlutterDesktopPixelBuffer* CopyPixelBuffer(size_t width, size_t height, void* user_data) {
  return static_cast<const PixelBufferTexture*>(user_data)->CopyPixelBuffer(width, height);
}

const FlutterDesktopGpuSurfaceDescriptor* ObtainDescriptor(size_t width, size_t height,
                                                           void* user_data) {
  return static_cast<const GpuSurfaceTexture*>(user_data)->ObtainDescriptor(width, height);
}

// Runs a heap-held completion callable once and frees it.
void RunUnregisteredCallback(void* user_data) {
  // Ownership is taken before the call, so the callable is freed even if it throws.
  std::unique_ptr<std::function<void()>> callback(static_cast<std::function<void()>*>(user_data));
  (*callback)();
}

}  // namespace

int64_t TextureRegistrarImpl::RegisterTexture(TextureVariant* texture) {
  platform_thread_.Check();
  FlutterDesktopTextureInfo info = {};
  if (auto* pixel_buffer = texture ? std::get_if<PixelBufferTexture>(texture) : nullptr) {
    info.type = kFlutterDesktopPixelBufferTexture;
    info.pixel_buffer_config.callback = CopyPixelBuffer;
    info.pixel_buffer_config.user_data = pixel_buffer;
  } else if (auto* gpu_surface = texture ? std::get_if<GpuSurfaceTexture>(texture) : nullptr) {
    info.type = kFlutterDesktopGpuSurfaceTexture;
    info.gpu_surface_config.struct_size = sizeof(FlutterDesktopGpuSurfaceTextureConfig);
    info.gpu_surface_config.type = gpu_surface->surface_type();
    info.gpu_surface_config.callback = ObtainDescriptor;
    info.gpu_surface_config.user_data = gpu_surface;
  } else {
    WriteErrorLine("Attempting to register unknown texture variant.");
    return -1;
  }
  return FlutterDesktopTextureRegistrarRegisterExternalTexture(texture_registrar_, &info);
}

bool TextureRegistrarImpl::MarkTextureFrameAvailable(int64_t texture_id) {
  platform_thread_.Check();
  return FlutterDesktopTextureRegistrarMarkExternalTextureFrameAvailable(texture_registrar_,
                                                                         texture_id);
}

bool TextureRegistrarImpl::UnregisterTexture(int64_t texture_id) {
  // The nullptr becomes an empty std::function, which selects the other overload and its branch
  // without a completion.
  UnregisterTexture(texture_id, nullptr);
  return true;
}

void TextureRegistrarImpl::UnregisterTexture(int64_t texture_id, std::function<void()> callback) {
  platform_thread_.Check();
  if (!callback) {
    FlutterDesktopTextureRegistrarUnregisterExternalTexture(texture_registrar_, texture_id, nullptr,
                                                            nullptr);
    return;
  }
  auto* heap_callback = new std::function<void()>(std::move(callback));
  FlutterDesktopTextureRegistrarUnregisterExternalTexture(texture_registrar_, texture_id,
                                                          RunUnregisteredCallback, heap_callback);
}

}  // namespace flutter
