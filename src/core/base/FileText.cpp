/*
 * Reads and writes UTF-8 by hand, so that file names with invalid bytes survive the trip through a
 * QString. DecodeUtf8At is the one judge of what is valid: DecodeFileBytes escapes each byte it
 * refuses, and IsValidUtf8 stops at the first. EncodeFileBytes undoes the escapes. DisplayText
 * stands apart: it leaves the conversion to Qt, and its result cannot be turned back into the
 * name's bytes.
 */
#include "core/base/FileText.h"

namespace tavo {

// The caller must keep pos below bytes.size(), as the lead byte is read unchecked. codePoint is
// left as it was when 0 is returned.
int DecodeUtf8At(std::string_view bytes, std::size_t pos, char32_t& codePoint)
{
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byteAt(pos);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    int length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    // The lead byte's high bits give the length, its low bits the start of the value. E4 B8 AD
    // begins with 4, takes in 0x38 and 0x2D, six bits each, and ends as U+4E2D.
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (pos + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byteAt(pos + i);
        if ((next & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (next & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and values past Unicode are not text.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    codePoint = value;
    return length;
}

QString DecodeFileBytes(const std::string& bytes)
{
    QString text;
    // Enough for any input: no sequence gives more UTF-16 units than it has bytes.
    text.reserve(static_cast<qsizetype>(bytes.size()));
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        char32_t codePoint = 0;
        const int length = DecodeUtf8At(bytes, pos, codePoint);
        if (length == 0) {
            // A refused byte is at least 0x80, so it lands in U+DC80 to U+DCFF, which valid input
            // never yields because surrogates are refused. Only this byte is passed over; the next
            // may start a valid sequence.
            text.append(QChar(char16_t(0xDC00 + static_cast<unsigned char>(bytes[pos]))));
            ++pos;
            continue;
        }
        if (codePoint >= 0x10000) {
            text.append(QChar(QChar::highSurrogate(codePoint)));
            text.append(QChar(QChar::lowSurrogate(codePoint)));
        } else {
            text.append(QChar(char16_t(codePoint)));
        }
        pos += length;
    }
    return text;
}

std::string EncodeFileBytes(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    const auto append = [&bytes](char32_t c) {
        if (c < 0x80) {
            bytes += char(c);
        } else if (c < 0x800) {
            bytes += char(0xC0 | (c >> 6));
            bytes += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            bytes += char(0xE0 | (c >> 12));
            bytes += char(0x80 | ((c >> 6) & 0x3F));
            bytes += char(0x80 | (c & 0x3F));
        } else {
            bytes += char(0xF0 | (c >> 18));
            bytes += char(0x80 | ((c >> 12) & 0x3F));
            bytes += char(0x80 | ((c >> 6) & 0x3F));
            bytes += char(0x80 | (c & 0x3F));
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        // Pairs must be tested before escapes, as a pair's low half can lie in the escape range:
        // U+1F480 is D83D DC80, and its second unit alone would come out as the byte 0x80.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            append(QChar::surrogateToUcs4(unit, text.at(i + 1).unicode()));
            ++i;
        } else if (unit >= 0xDC80 && unit <= 0xDCFF) {
            bytes += char(unit - 0xDC00);
        } else if (QChar::isSurrogate(unit)) {
            // Any other lone surrogate stands for no byte and has no valid UTF-8 form.
            // DecodeFileBytes never makes one.
            append(0xFFFD);
        } else {
            append(unit);
        }
    }
    return bytes;
}

bool IsAscii(std::string_view bytes)
{
    // No early exit: the loop over a name's few bytes runs vectorised.
    unsigned char any = 0;
    for (const char c : bytes)
        any |= static_cast<unsigned char>(c);
    // The top bit of the OR is set if any byte had it; empty input counts as ASCII.
    return any < 0x80;
}

QString DisplayText(const std::string& bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// from must be at the start of a character, or its continuation byte is refused. With nothing left
// to read the answer is true.
bool IsValidUtf8(std::string_view bytes, std::size_t from)
{
    char32_t codePoint = 0;
    for (std::size_t pos = from; pos < bytes.size();) {
        if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const int length = DecodeUtf8At(bytes, pos, codePoint);
        if (length == 0)
            return false;
        pos += static_cast<std::size_t>(length);
    }
    return true;
}

} // namespace tavo
