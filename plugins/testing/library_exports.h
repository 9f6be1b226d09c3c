// Test helper: which shared library holds a function, and which functions that library exports,
// as the system's loader sees them.
//
// Linux: the library is found with dladdr and its dynamic symbol table read with `nm -D` (from
// binutils). Windows: the module is found with GetModuleHandleExW and its export directory read
// in memory. Any thread may call; failures give an empty result.
#ifndef PLUGINS_TESTING_LIBRARY_EXPORTS_H_
#define PLUGINS_TESTING_LIBRARY_EXPORTS_H_

#include <string>
#include <vector>

namespace plugins_testing {

struct LibraryExports {
  std::string file_name;           // the library's file name, without its folder
  std::vector<std::string> names;  // the names of the symbols it exports, in the loader's order
};

// The loaded library that holds the code at `function`, and its exports.
LibraryExports ExportsOfLibraryHolding(const void* function);

}  // namespace plugins_testing

#endif  // PLUGINS_TESTING_LIBRARY_EXPORTS_H_
