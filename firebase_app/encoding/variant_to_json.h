// Compact JSON text of a variant, as the heartbeat payload is written.
#ifndef FIREBASE_APP_ENCODING_VARIANT_TO_JSON_H_
#define FIREBASE_APP_ENCODING_VARIANT_TO_JSON_H_

#include <string>

#include "firebase_app/encoding/variant.h"

namespace firebase {

// Returns `variant` as JSON without any space: null, integers, doubles with 17 significant
// digits ("%.17g"), booleans, strings escaped as \uXXXX for every non-ASCII or control character
// (\xXX for bytes that are not UTF-8), lists, and maps whose integer, double, boolean or string
// keys are written as their AsString text.
//
// Returns the empty string, after logging one error line, when the value holds a blob anywhere
// or a map key of another kind. Any thread; the variant must not change during the call.
std::string VariantToJson(const Variant& variant);

}  // namespace firebase

#endif  // FIREBASE_APP_ENCODING_VARIANT_TO_JSON_H_
