#include <windows.h>

#include <cstdint>
#include <cstring>

#include "plugins/testing/library_exports.h"

namespace plugins_testing {
namespace {

// An imported function's address taken in a static initializer is the importing module's stub,
// `jmp qword ptr [rip + offset]` through its import table: the function is where that jumps.
const void* ThroughImportStub(const void* function) {
  const auto* code = static_cast<const unsigned char*>(function);
  if (code[0] != 0xff || code[1] != 0x25) return function;
  std::int32_t offset = 0;
  std::memcpy(&offset, code + 2, sizeof(offset));
  return *reinterpret_cast<const void* const*>(code + 6 + offset);
}

}  // namespace

LibraryExports ExportsOfLibraryHolding(const void* function) {
  function = ThroughImportStub(function);
  LibraryExports exports;
  HMODULE module = nullptr;
  if (!GetModuleHandleExA(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<LPCSTR>(function), &module)) {
    return exports;
  }
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
  if (length == 0 || length == MAX_PATH) return exports;
  const std::string full_path(path, length);
  exports.file_name = full_path.substr(full_path.find_last_of("/\\") + 1);
  // The loaded image: DOS header, NT headers, then the export directory's name table.
  const auto* base = reinterpret_cast<const unsigned char*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& directory =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  if (directory.Size == 0) return exports;
  const auto* table =
      reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory.VirtualAddress);
  const auto* names = reinterpret_cast<const DWORD*>(base + table->AddressOfNames);
  for (DWORD i = 0; i < table->NumberOfNames; ++i) {
    exports.names.emplace_back(reinterpret_cast<const char*>(base + names[i]));
  }
  return exports;
}

}  // namespace plugins_testing
