/*
 * Converts text between UTF-8 and CP950 through iconv. Encoding lets the converter run as far as
 * it can; where it stops at something it cannot write, DecodeUtf8At reads the character there, a
 * numeric reference takes its place and the loop goes on. Decoding is all or nothing. An encoder
 * owns one iconv handle whose state its calls share, so two threads must not use it at once.
 */
#include "core/base/Big5.h"

#include "core/base/AppError.h"
#include "core/base/FileText.h"

#include <QCoreApplication>
#include <cerrno>

namespace tavo {

Big5Encoder::Big5Encoder()
    : handle_(iconv_open("CP950", "UTF-8"))
{
    if (handle_ == reinterpret_cast<iconv_t>(-1))
        throw AppError(QCoreApplication::translate("Big5", "The CP950 character set is not available").toStdString());
}

Big5Encoder::~Big5Encoder()
{
    iconv_close(handle_);
}

std::string Big5Encoder::Encode(std::string utf8)
{
    EncodeFrom(utf8, 0);
    return utf8;
}

void Big5Encoder::EncodeFrom(std::string& text, std::size_t from)
{
    // Plain ASCII is the same in CP950.
    if (IsAscii(std::string_view(text).substr(from)))
        return;
    // The tail is copied out first, since text is cut back to from and then grows with the output.
    const std::string utf8 = text.substr(from);
    text.resize(from);
    std::size_t pos = 0;
    char buffer[256];
    while (pos < utf8.size()) {
        char* in = const_cast<char*>(utf8.data() + pos);
        std::size_t inLeft = utf8.size() - pos;
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(handle_, &in, &inLeft, &outPtr, &outLeft);
        // Saved at once: the append below may allocate and change errno.
        const int error = errno;
        text.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        // iconv steps past what it converted even when it fails, so pos now stands at the
        // character that stopped it. E2BIG only means the buffer is full, and the next turn goes
        // on from there.
        pos = utf8.size() - inLeft;
        if (result != static_cast<std::size_t>(-1) || error == E2BIG)
            continue;
        // EILSEQ or EINVAL: a character CP950 lacks, or bytes that are not UTF-8.
        char32_t codePoint = 0;
        const int length = DecodeUtf8At(utf8, pos, codePoint);
        text += "&#" + std::to_string(length == 0 ? 0xFFFD : static_cast<unsigned>(codePoint)) + ";";
        // U+1F600 is written as "&#128512;" and skips 4 bytes; an invalid byte skips only itself,
        // so the loop always advances.
        pos += length == 0 ? 1 : static_cast<std::size_t>(length);
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    }
}

std::string ToBig5(const std::string& utf8)
{
    return Big5Encoder().Encode(utf8);
}

std::optional<std::string> FromBig5(const std::string& bytes)
{
    const iconv_t handle = iconv_open("UTF-8", "CP950");
    if (handle == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    // Every CP950 character is at most two bytes and at most three in UTF-8.
    std::string utf8(bytes.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* out = utf8.data();
    std::size_t outLeft = utf8.size();
    // A lead byte cut off at the end fails the first call; the second, without input, writes out
    // whatever the converter still holds back.
    const bool whole = iconv(handle, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0
        && iconv(handle, nullptr, nullptr, &out, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(handle);
    if (!whole)
        return std::nullopt;
    utf8.resize(utf8.size() - outLeft);
    return utf8;
}

} // namespace tavo
