#ifndef CLIENT_WRAPPER_OBJECTS_TEXTURE_REGISTRAR_IMPL_H_
#define CLIENT_WRAPPER_OBJECTS_TEXTURE_REGISTRAR_IMPL_H_

#include <flutter_texture_registrar.h>

#include <cstdint>
#include <functional>

#include "base/thread_checker.h"
#include "client_wrapper/objects/texture_registrar.h"

namespace flutter {

// The TextureRegistrar over the engine's texture registrar, which is borrowed. Platform thread
// only: the creating thread; debug builds stop on a call from another.
class TextureRegistrarImpl : public TextureRegistrar {
 public:
  explicit TextureRegistrarImpl(FlutterDesktopTextureRegistrarRef texture_registrar)
      : texture_registrar_(texture_registrar) {}
  // Unregisters nothing: textures still registered have to be unregistered by their owner
  // beforehand.
  ~TextureRegistrarImpl() override = default;

  int64_t RegisterTexture(TextureVariant* texture) override;
  bool MarkTextureFrameAvailable(int64_t texture_id) override;
  bool UnregisterTexture(int64_t texture_id) override;
  void UnregisterTexture(int64_t texture_id, std::function<void()> callback) override;

 private:
  FlutterDesktopTextureRegistrarRef texture_registrar_;
  tavrolin::ThreadChecker platform_thread_;
};

}  // namespace flutter

#endif  // CLIENT_WRAPPER_OBJECTS_TEXTURE_REGISTRAR_IMPL_H_
