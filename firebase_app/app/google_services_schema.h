// The configuration file's FlatBuffers schema (namespace `firebase.fbs`, root type
// `GoogleServices`) as the program embeds it: the text of google_services.fbs, built in at
// compile time. Constant; any thread may read it.
#ifndef FIREBASE_APP_APP_GOOGLE_SERVICES_SCHEMA_H_
#define FIREBASE_APP_APP_GOOGLE_SERVICES_SCHEMA_H_

namespace firebase {

extern const char kGoogleServicesSchema[];

}  // namespace firebase

#endif  // FIREBASE_APP_APP_GOOGLE_SERVICES_SCHEMA_H_
