// The project settings a Firebase app is created with. The configuration files they can be read
// from are config_file.h's.
//
// Thread-safety: an `AppOptions` value is a plain record with no lock.
#ifndef FIREBASE_APP_APP_APP_OPTIONS_H_
#define FIREBASE_APP_APP_APP_OPTIONS_H_

#include <string>
#include <vector>

namespace firebase {

struct ConfigFileLookup;

// Eight owned option strings, each empty by default. Getters return NUL-terminated text valid
// until the field is next set; setters copy the given NUL-terminated text (null reads as empty).
// `app_id`, `api_key` and `project_id` are required: no app is created while one is empty.
class AppOptions {
 public:
  const char* package_name() const { return package_name_.c_str(); }
  void set_package_name(const char* value) { Assign(&package_name_, value); }
  const char* api_key() const { return api_key_.c_str(); }
  void set_api_key(const char* value) { Assign(&api_key_, value); }
  const char* app_id() const { return app_id_.c_str(); }
  void set_app_id(const char* value) { Assign(&app_id_, value); }
  const char* database_url() const { return database_url_.c_str(); }
  void set_database_url(const char* value) { Assign(&database_url_, value); }
  const char* tracking_id() const { return tracking_id_.c_str(); }
  void set_tracking_id(const char* value) { Assign(&tracking_id_, value); }
  const char* messaging_sender_id() const { return messaging_sender_id_.c_str(); }
  void set_messaging_sender_id(const char* value) { Assign(&messaging_sender_id_, value); }
  const char* storage_bucket() const { return storage_bucket_.c_str(); }
  void set_storage_bucket(const char* value) { Assign(&storage_bucket_, value); }
  const char* project_id() const { return project_id_.c_str(); }
  void set_project_id(const char* value) { Assign(&project_id_, value); }

  // Completes empty `app_id`, `api_key` and `project_id` from the default configuration files
  // (no other field is copied). Returns true when all three are non-empty afterwards; logs an
  // error otherwise. Options whose three required fields are set are never completed from a file.
  // When `lookups` is not null, every file looked for is appended to it (none when no file was
  // needed).
  bool FillRequiredFromDefaults(std::vector<ConfigFileLookup>* lookups = nullptr);

 private:
  static void Assign(std::string* field, const char* value) { *field = value ? value : ""; }

  std::string package_name_;
  std::string api_key_;
  std::string app_id_;
  std::string database_url_;
  std::string tracking_id_;
  std::string messaging_sender_id_;
  std::string storage_bucket_;
  std::string project_id_;
};

}  // namespace firebase

#endif  // FIREBASE_APP_APP_APP_OPTIONS_H_
