#pragma once

#include <cstdint>
#include <string>

namespace tavo {

// What a JPEG decoder knew when libjpeg gave up on a file.
struct JpegFailure {
    int code = 0; // libjpeg's message code of the fatal error
    std::uint64_t offset = 0; // bytes of the file libjpeg had taken in
    bool endedEarly = false; // libjpeg ran out of file before the error
    std::string start; // the file's first bytes (a few suffice)
    std::int64_t width = 0; // as its frame header announced; 0 when unread
    std::int64_t height = 0;
};

// The error report's text for a fatal libjpeg error: what is wrong in words,
// then "JPEG error #<code>" last, so the number the user may quote stays
// where it always was.
std::string JpegErrorText(const JpegFailure& failure);

// What kind of picture the first bytes of a file announce ("PNG", "GIF",
// ...), or empty when they announce none we know.
std::string PictureKindOf(const std::string& start);

} // namespace tavo
