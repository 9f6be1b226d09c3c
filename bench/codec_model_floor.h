// The value-model floor for the codec benchmark: a hand-written decoder of the same wire form,
// for just the kinds the benchmark uses, into the codec's own value model (EncodableValue,
// EncodableList, EncodableMap, maps filled with the end as the insertion hint, as the codec
// does). Its time is what building the value model costs, so the codec's time over it is the
// codec's own cost. No virtual calls, no extension points, no limits for hostile input beyond
// staying inside the buffer. Single-threaded use per call; failure is a false return.
#ifndef BENCH_CODEC_MODEL_FLOOR_H_
#define BENCH_CODEC_MODEL_FLOOR_H_

#include <cstddef>
#include <cstdint>

#include "client_wrapper/codec/encodable_value.h"

namespace codec_model_floor {

// False when the bytes are not one well-formed value of null, 64-bit integer, string, double
// list, list or map with string keys; `value` then holds what was read so far.
bool Decode(const uint8_t* bytes, size_t size, flutter::EncodableValue* value);

}  // namespace codec_model_floor

#endif  // BENCH_CODEC_MODEL_FLOOR_H_
