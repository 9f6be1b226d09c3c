#include "client_wrapper/codec/encodable_value.h"

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

namespace flutter {

namespace {

// -1, 0 or 1 from operator<, tried both ways, so that values that do not compare (NaN: neither
// is less) keep the order that operator< gives them.
template <typename Ordered>
int CompareByLess(const Ordered& lhs, const Ordered& rhs) {
  if (lhs < rhs) return -1;
  if (rhs < lhs) return 1;
  return 0;
}

int CompareElements(const EncodableValue& lhs, const EncodableValue& rhs) {
  return CompareEncodableValues(lhs, rhs);
}

int CompareElements(const std::pair<const EncodableValue, EncodableValue>& lhs,
                    const std::pair<const EncodableValue, EncodableValue>& rhs) {
  const int keys = CompareEncodableValues(lhs.first, rhs.first);
  return keys != 0 ? keys : CompareEncodableValues(lhs.second, rhs.second);
}

template <typename Scalar>
int CompareElements(const Scalar& lhs, const Scalar& rhs) {
  return CompareByLess(lhs, rhs);
}

// Lexicographic order: the first pair of elements that differs decides; otherwise a proper
// prefix sorts first.
template <typename Sequence>
int CompareSequences(const Sequence& lhs, const Sequence& rhs) {
  auto left = lhs.begin();
  auto right = rhs.begin();
  for (; left != lhs.end() && right != rhs.end(); ++left, ++right) {
    const int order = CompareElements(*left, *right);
    if (order != 0) return order;
  }
  if (left != lhs.end()) return 1;
  return right != rhs.end() ? -1 : 0;
}

// Compares two values known to hold the same alternative.
struct SameAlternativeComparer {
  const EncodableValue::Variant& rhs;

  int operator()(const std::monostate&) const { return 0; }
  int operator()(const std::string& lhs) const {
    // Bytewise, as unsigned characters, a proper prefix first.
    const int order = lhs.compare(std::get<std::string>(rhs));
    return (order > 0) - (order < 0);
  }
  int operator()(const CustomEncodableValue& lhs) const {
    // By the holders' own addresses, as CustomEncodableValue's operator< orders them.
    return CompareByLess(lhs, std::get<CustomEncodableValue>(rhs));
  }
  template <typename Alternative>
  int operator()(const Alternative& lhs) const {
    const Alternative& other = std::get<Alternative>(rhs);
    if constexpr (std::is_arithmetic_v<Alternative>) {
      return CompareByLess(lhs, other);
    } else {
      return CompareSequences(lhs, other);
    }
  }
};

}  // namespace

const char* BadCustomValueCast::what() const noexcept { return "Bad any_cast"; }

int CompareEncodableValues(const EncodableValue& lhs, const EncodableValue& rhs) {
  // A value left without an alternative by a failed assignment sorts first, as in std::variant:
  // its index, variant_npos, plus one wraps to 0.
  const size_t left = lhs.index() + 1;
  const size_t right = rhs.index() + 1;
  if (left != right) return left < right ? -1 : 1;
  if (left == 0) return 0;
  return std::visit(SameAlternativeComparer{rhs}, static_cast<const EncodableValue::Variant&>(lhs));
}

}  // namespace flutter
