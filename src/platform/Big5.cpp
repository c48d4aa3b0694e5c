/*
 * Turns UTF-8 text into CP950 bytes with iconv, writing a numeric reference for whatever iconv
 * refuses. Each call opens its own converter, so calls share no conversion state.
 */
#include "platform/Big5.h"

#include "platform/AppError.h"
#include "platform/FileText.h"

#include <cerrno>
#include <iconv.h>

namespace tavo {
namespace {

class Converter {
public:
    Converter()
        : handle_(iconv_open("CP950", "UTF-8"))
    {
        // Throwing here means the destructor never runs, so iconv_close is not given the failed
        // handle.
        if (handle_ == reinterpret_cast<iconv_t>(-1))
            throw AppError("The CP950 character set is not available");
    }
    ~Converter() { iconv_close(handle_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    iconv_t get() const { return handle_; }

private:
    iconv_t handle_;
};

} // namespace

std::string ToBig5(const std::string& utf8)
{
    Converter converter;
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    char buffer[256];
    while (pos < utf8.size()) {
        char* in = const_cast<char*>(utf8.data() + pos);
        std::size_t inLeft = utf8.size() - pos;
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(converter.get(), &in, &inLeft, &outPtr, &outLeft);
        // Saved at once, since later calls may change errno.
        const int error = errno;
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        pos = utf8.size() - inLeft;
        // E2BIG only means buffer is full: pos is already past the input used, so the next pass
        // carries on from there.
        if (result != static_cast<std::size_t>(-1) || error == E2BIG)
            continue;
        // EILSEQ or EINVAL: a character CP950 lacks, or bytes that are not UTF-8.
        char32_t codePoint = 0;
        const int length = DecodeUtf8At(utf8, pos, codePoint);
        // U+1F600 gives "&#128512;" and an undecodable byte "&#65533;"; pos then moves on by at
        // least one byte, so the loop ends.
        out += "&#" + std::to_string(length == 0 ? 0xFFFD : static_cast<unsigned>(codePoint)) + ";";
        pos += length == 0 ? 1 : static_cast<std::size_t>(length);
        iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

} // namespace tavo
