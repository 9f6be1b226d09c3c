// The client layer's one way to write a line for a person: a misuse of its objects, a message
// that does not decode, a read past the end of one. Every such line of the codec, the objects,
// the channels and the plugins goes through WriteErrorLine (or WriteErrorLines) to the one
// installed sink: by default the standard error stream (std::cerr, flushed); once the objects
// layer meets an engine that offers its output path, that path (standard error and the log file;
// SendErrorLinesToEngine in client_wrapper/objects/engine_extensions.h). A copy of the client layer
// in a plugin library has a sink of its own. Any thread.
#ifndef CLIENT_WRAPPER_CODEC_ERROR_LINES_H_
#define CLIENT_WRAPPER_CODEC_ERROR_LINES_H_

#include <cstddef>
#include <string_view>

namespace flutter {

// Writes the `size` bytes at `text`, one or more whole lines each ended by "\n", as they are.
// Called on the writing thread; must not write error lines itself.
using ErrorLineSink = void (*)(const char* text, size_t size);

// From now on error lines go to `sink`; null: to standard error again.
void SetErrorLineSink(ErrorLineSink sink);

// Writes `line` and an end of line.
void WriteErrorLine(std::string_view line);

// Writes `text`, one or more whole lines each ended by "\n", in one piece.
void WriteErrorLines(std::string_view text);

}  // namespace flutter

#endif  // CLIENT_WRAPPER_CODEC_ERROR_LINES_H_
