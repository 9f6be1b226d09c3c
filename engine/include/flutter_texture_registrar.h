#ifndef ENGINE_INCLUDE_FLUTTER_TEXTURE_REGISTRAR_H_
#define ENGINE_INCLUDE_FLUTTER_TEXTURE_REGISTRAR_H_

// External textures: images that native code provides and the engine draws. The conventions of
// flutter_messenger.h hold here.

#include <flutter_export.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// A plugin's texture registrar; owned by the engine, valid until the engine shuts down.
typedef struct FlutterDesktopTextureRegistrar* FlutterDesktopTextureRegistrarRef;

typedef enum {
  kFlutterDesktopPixelBufferTexture = 0,
  kFlutterDesktopGpuSurfaceTexture = 1,
} FlutterDesktopTextureType;

typedef enum {
  kFlutterDesktopGpuSurfaceTypeNone = 0,
  kFlutterDesktopGpuSurfaceTypeDxgiSharedHandle = 1,
  kFlutterDesktopGpuSurfaceTypeD3d11Texture2D = 2,
} FlutterDesktopGpuSurfaceType;

typedef enum {
  kFlutterDesktopPixelFormatNone = 0,
  kFlutterDesktopPixelFormatRGBA8888 = 1,
  kFlutterDesktopPixelFormatBGRA8888 = 2,
} FlutterDesktopPixelFormat;

// A frame of pixels, 4 bytes each, row by row. Owned by the texture; the engine calls
// `release_callback` (when set) with `release_context` once it no longer reads `buffer`.
typedef struct {
  const uint8_t* buffer;
  size_t width;
  size_t height;
  void (*release_callback)(void* release_context);
  void* release_context;
} FlutterDesktopPixelBuffer;

// A frame held by a GPU surface. Owned by the texture; released like a pixel buffer.
typedef struct {
  size_t struct_size;
  void* handle;
  size_t width;
  size_t height;
  size_t visible_width;
  size_t visible_height;
  FlutterDesktopPixelFormat format;
  void (*release_callback)(void* release_context);
  void* release_context;
} FlutterDesktopGpuSurfaceDescriptor;

// Return the texture's current frame for a target of width by height, or none when there is
// none. Called on the platform thread when the engine draws a frame after the texture was
// marked available.
typedef const FlutterDesktopPixelBuffer* (*FlutterDesktopPixelBufferTextureCallback)(
    size_t width, size_t height, void* user_data);
typedef const FlutterDesktopGpuSurfaceDescriptor* (*FlutterDesktopGpuSurfaceTextureCallback)(
    size_t width, size_t height, void* user_data);

typedef struct {
  FlutterDesktopPixelBufferTextureCallback callback;
  void* user_data;
} FlutterDesktopPixelBufferTextureConfig;

typedef struct {
  // Size of this record in bytes.
  size_t struct_size;
  FlutterDesktopGpuSurfaceType type;
  FlutterDesktopGpuSurfaceTextureCallback callback;
  void* user_data;
} FlutterDesktopGpuSurfaceTextureConfig;

// What a texture is and how to get its frames. Fields of the kind not chosen stay zero.
typedef struct {
  FlutterDesktopTextureType type;
  union {
    FlutterDesktopPixelBufferTextureConfig pixel_buffer_config;
    FlutterDesktopGpuSurfaceTextureConfig gpu_surface_config;
  };
} FlutterDesktopTextureInfo;

// Registers a texture and returns its id (positive, never reused by this engine), or -1 when the
// record is none, of an unknown kind or without a callback. The engine keeps the callback and its
// user data until the texture is unregistered. Any thread.
FLUTTER_EXPORT int64_t FlutterDesktopTextureRegistrarRegisterExternalTexture(
    FlutterDesktopTextureRegistrarRef texture_registrar, const FlutterDesktopTextureInfo* info);

// Unregisters a texture. Once the engine no longer uses it, `callback` (when not none) is called
// with `user_data` on the platform thread, also when the id is unknown or the engine shuts down
// first, so the caller can always free what the texture holds. Any thread.
FLUTTER_EXPORT void FlutterDesktopTextureRegistrarUnregisterExternalTexture(
    FlutterDesktopTextureRegistrarRef texture_registrar, int64_t texture_id,
    void (*callback)(void* user_data), void* user_data);

// Marks that the texture has a new frame; the next frame drawn fetches it. Returns whether the
// texture is registered. Any thread.
FLUTTER_EXPORT bool FlutterDesktopTextureRegistrarMarkExternalTextureFrameAvailable(
    FlutterDesktopTextureRegistrarRef texture_registrar, int64_t texture_id);

#ifdef __cplusplus
}  // extern "C"
#endif

#endif  // ENGINE_INCLUDE_FLUTTER_TEXTURE_REGISTRAR_H_
