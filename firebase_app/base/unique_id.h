#ifndef FIREBASE_APP_BASE_UNIQUE_ID_H_
#define FIREBASE_APP_BASE_UNIQUE_ID_H_

#include <string>

namespace firebase {

// "<prefix>0x<pointer as 16 lower-case hex digits>_<counter>", the counter being process-wide,
// starting at 0 and advanced by every call, so no two calls return the same text. Any thread may
// call.
std::string MakeUniqueId(const char* prefix, const void* pointer);

}  // namespace firebase

#endif  // FIREBASE_APP_BASE_UNIQUE_ID_H_
