#pragma once

#include <iconv.h>
#include <optional>
#include <string>

namespace tavo {

// UTF-8 text to the CP950 (Big5) bytes the thumbnail page is written in. A
// character that CP950 lacks becomes a numeric character reference "&#N;",
// which the page shows as that character; a byte that is not valid UTF-8
// becomes the reference of U+FFFD. Keep one encoder for a whole page: opening
// the converter costs more than converting a line.
class Big5Encoder {
public:
    Big5Encoder();
    ~Big5Encoder();
    Big5Encoder(const Big5Encoder&) = delete;
    Big5Encoder& operator=(const Big5Encoder&) = delete;

    std::string Encode(std::string utf8);
    // The same in place for text's bytes from the given place on: a line
    // written into a page's buffer is encoded where it stands.
    void EncodeFrom(std::string& text, std::size_t from);

private:
    iconv_t handle_;
};

std::string ToBig5(const std::string& utf8);

// CP950 (Big5) bytes to UTF-8: the names older Windows folders carry. Nothing
// when the bytes are not CP950 throughout.
std::optional<std::string> FromBig5(const std::string& bytes);

} // namespace tavo
