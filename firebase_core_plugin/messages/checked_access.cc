/*
 * Supplies the fixed error texts and the bounds check on list positions: in a two-element list
 * position 1 is the last valid one and position 2 throws.
 */
#include "firebase_core_plugin/messages/checked_access.h"

namespace firebase_core_windows {

const char* BadVariantAccess::what() const noexcept { return "bad variant access"; }

InvalidVectorSubscript::InvalidVectorSubscript() : std::out_of_range("invalid vector subscript") {}

const flutter::EncodableValue& ElementAt(const flutter::EncodableList& list, size_t position) {
  if (position >= list.size()) throw InvalidVectorSubscript();
  return list[position];
}

}  // namespace firebase_core_windows
