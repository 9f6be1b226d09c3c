// AppIdentifier: the identifier an app's heartbeat storage is named after, the app's package
// name, a full stop and the app's name, held as views of those parts. An app's name may be as
// large as a message, and the identifier is read only a few times while the storage is made, so
// it is never joined into a copy of its own. A plain value: no locking, any thread.
#ifndef FIREBASE_APP_HEARTBEAT_APP_IDENTIFIER_H_
#define FIREBASE_APP_HEARTBEAT_APP_IDENTIFIER_H_

#include <array>
#include <string>
#include <string_view>

namespace firebase {
namespace heartbeat {

class AppIdentifier {
 public:
  // The identifier `whole`, given joined. The text viewed must outlive the identifier.
  AppIdentifier(const std::string& whole) : parts_{whole, {}, {}} {}  // NOLINT(runtime/explicit)
  AppIdentifier(const char* whole) : parts_{whole, {}, {}} {}         // NOLINT(runtime/explicit)
  // The identifier of the app `name` whose package name is `package_name`.
  AppIdentifier(std::string_view package_name, std::string_view name)
      : parts_{package_name, kSeparator, name} {}

  // The identifier is these texts one after the other.
  const std::array<std::string_view, 3>& parts() const { return parts_; }

 private:
  static constexpr std::string_view kSeparator = ".";

  std::array<std::string_view, 3> parts_;
};

}  // namespace heartbeat
}  // namespace firebase

#endif  // FIREBASE_APP_HEARTBEAT_APP_IDENTIFIER_H_
