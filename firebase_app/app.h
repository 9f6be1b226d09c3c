// A named, configured Firebase app, and the process-wide registry of live apps.
//
// Thread-safety: every static operation may be called from any thread; the registry, the library
// registry and the calls made while an app is added or removed run under the app registry lock
// (recursive, the outermost lock of the app core).
#ifndef FIREBASE_APP_APP_H_
#define FIREBASE_APP_APP_H_

namespace firebase {

class App {
 public:
  // Registers `library` with `version` (NUL-terminated texts) and rebuilds the user agent when
  // the stored version changes. `platform_resource` is ignored on this platform (pass null).
  static void RegisterLibrary(const char* library, const char* version, void* platform_resource);

  // The current user-agent text ("" when nothing is registered). Valid until the library
  // registry next changes or is destroyed: copy it at once.
  static const char* GetUserAgent();

  // Sets the folder searched for the default configuration files (UTF-8; not validated). A
  // backslash is appended when the text is not empty and does not end in a slash or backslash.
  static void SetDefaultConfigPath(const char* path);
};

}  // namespace firebase

#endif  // FIREBASE_APP_APP_H_
