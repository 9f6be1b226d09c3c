/*
 * Defines the message of the exception that CustomEncodableValue::Get throws.
 */
#include "client_wrapper/codec/encodable_value.h"

namespace flutter {

const char* BadCustomValueCast::what() const noexcept { return "Bad any_cast"; }

}  // namespace flutter
