// FlutterError and ErrorOr<T>: how a host interface operation reports its outcome.
//
// A FlutterError is sent to the application's code as the three fields of an error reply; it is
// never encoded as a record of its own. ErrorOr<T> holds either a value or a FlutterError, never
// both. Plain values: no locking, any thread.
#ifndef FIREBASE_CORE_PLUGIN_CHANNELS_FLUTTER_ERROR_H_
#define FIREBASE_CORE_PLUGIN_CHANNELS_FLUTTER_ERROR_H_

#include <string>
#include <utility>
#include <variant>

#include "client_wrapper/codec/encodable_value.h"

namespace firebase_core_windows {

class FlutterError {
 public:
  explicit FlutterError(std::string code) : code_(std::move(code)) {}
  FlutterError(std::string code, std::string message)
      : code_(std::move(code)), message_(std::move(message)) {}
  FlutterError(std::string code, std::string message, flutter::EncodableValue details)
      : code_(std::move(code)), message_(std::move(message)), details_(std::move(details)) {}

  const std::string& code() const { return code_; }
  const std::string& message() const { return message_; }
  // Null when there are no details.
  const flutter::EncodableValue& details() const { return details_; }

 private:
  std::string code_;
  std::string message_;
  flutter::EncodableValue details_;
};

template <typename T>
class ErrorOr {
 public:
  // Implicit, so that an operation can hand either outcome straight to its result callback.
  ErrorOr(const T& value) : outcome_(std::in_place_index<0>, value) {}
  ErrorOr(T&& value) : outcome_(std::in_place_index<0>, std::move(value)) {}
  ErrorOr(const FlutterError& error) : outcome_(std::in_place_index<1>, error) {}
  ErrorOr(FlutterError&& error) : outcome_(std::in_place_index<1>, std::move(error)) {}

  bool has_error() const { return outcome_.index() == 1; }
  // The held value; only when has_error() is false.
  const T& value() const { return std::get<0>(outcome_); }
  // The held error; only when has_error() is true.
  const FlutterError& error() const { return std::get<1>(outcome_); }
  // Moves the held value out; only when has_error() is false.
  T TakeValue() && { return std::get<0>(std::move(outcome_)); }

 private:
  std::variant<T, FlutterError> outcome_;
};

}  // namespace firebase_core_windows

#endif  // FIREBASE_CORE_PLUGIN_CHANNELS_FLUTTER_ERROR_H_
