#ifndef CLIENT_WRAPPER_OBJECTS_PROJECT_DESCRIPTION_H_
#define CLIENT_WRAPPER_OBJECTS_PROJECT_DESCRIPTION_H_

#include <cstdint>
#include <string>
#include <vector>

namespace flutter {

// Where the application's compiled code and assets are and what its entry function receives.
// A plain value, copied wherever it is stored.
struct ProjectDescription {
  ProjectDescription() = default;

  // The usual layout of a data folder: "<folder>\flutter_assets", "<folder>\icudtl.dat" and
  // "<folder>\app.so". The folder is kept as given (for example relative); the engine resolves it.
  explicit ProjectDescription(const std::wstring& data_folder)
      : assets_path(data_folder + L"\\flutter_assets"),
        icu_data_path(data_folder + L"\\icudtl.dat"),
        aot_library_path(data_folder + L"\\app.so") {}

  std::wstring assets_path;
  std::wstring icu_data_path;
  std::wstring aot_library_path;
  // Name of the application's entry function; empty selects the default.
  std::string entry_point;
  std::vector<std::string> entry_point_arguments;
  // Passed to the engine unchanged; their meaning is the engine's business.
  int32_t engine_setting_1 = 0;
  int32_t engine_setting_2 = 0;
  int32_t engine_setting_3 = 0;
};

}  // namespace flutter

#endif  // CLIENT_WRAPPER_OBJECTS_PROJECT_DESCRIPTION_H_
