#ifndef CLIENT_WRAPPER_OBJECTS_TEXTURE_REGISTRAR_H_
#define CLIENT_WRAPPER_OBJECTS_TEXTURE_REGISTRAR_H_

#include <flutter_texture_registrar.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <variant>

namespace flutter {

// A texture whose frames the engine copies from a pixel buffer. The callable is called with the
// size the engine wants and returns a buffer that stays valid until the next call.
class PixelBufferTexture {
 public:
  using CopyBufferCallback =
      std::function<const FlutterDesktopPixelBuffer*(size_t width, size_t height)>;

  explicit PixelBufferTexture(CopyBufferCallback copy_buffer)
      : copy_buffer_(std::move(copy_buffer)) {}

  const FlutterDesktopPixelBuffer* CopyPixelBuffer(size_t width, size_t height) const {
    return copy_buffer_(width, height);
  }

 private:
  CopyBufferCallback copy_buffer_;
};

// A texture backed by a GPU surface of |surface_type|, described on request.
class GpuSurfaceTexture {
 public:
  using ObtainDescriptorCallback =
      std::function<const FlutterDesktopGpuSurfaceDescriptor*(size_t width, size_t height)>;

  GpuSurfaceTexture(FlutterDesktopGpuSurfaceType surface_type,
                    ObtainDescriptorCallback obtain_descriptor)
      : surface_type_(surface_type), obtain_descriptor_(std::move(obtain_descriptor)) {}

  FlutterDesktopGpuSurfaceType surface_type() const { return surface_type_; }

  const FlutterDesktopGpuSurfaceDescriptor* ObtainDescriptor(size_t width, size_t height) const {
    return obtain_descriptor_(width, height);
  }

 private:
  FlutterDesktopGpuSurfaceType surface_type_;
  ObtainDescriptorCallback obtain_descriptor_;
};

// One of the texture kinds, in the engine's kind order: pixel buffer (0), GPU surface (1).
using TextureVariant = std::variant<PixelBufferTexture, GpuSurfaceTexture>;

// Registers external textures with the engine. Platform thread only. Failures are reported as
// error lines (client_wrapper/codec/error_lines.h) and with the neutral results below.
class TextureRegistrar {
 public:
  virtual ~TextureRegistrar() = default;

  // Registers |texture|, which is borrowed and must outlive its registration. Returns the new
  // texture id, or -1 (after one error line) for no texture or an unknown kind.
  virtual int64_t RegisterTexture(TextureVariant* texture) = 0;

  // Tells the engine that a new frame of |texture_id| is ready; false for an unknown texture.
  virtual bool MarkTextureFrameAvailable(int64_t texture_id) = 0;

  // Unregisters |texture_id| without waiting for the engine; always returns true.
  virtual bool UnregisterTexture(int64_t texture_id) = 0;

  // Unregisters |texture_id|; |callback|, when not empty, runs once on the platform thread after
  // the engine has let go of the texture, from when on the texture object may be destroyed.
  virtual void UnregisterTexture(int64_t texture_id, std::function<void()> callback) = 0;

 protected:
  TextureRegistrar() = default;
  TextureRegistrar(const TextureRegistrar&) = delete;
  TextureRegistrar& operator=(const TextureRegistrar&) = delete;
};

}  // namespace flutter

#endif  // CLIENT_WRAPPER_OBJECTS_TEXTURE_REGISTRAR_H_
