// File-name bytes and text: bytes -> QString -> bytes is the identity for
// any bytes; valid UTF-8 decodes as UTF-8; text with no lone surrogate comes
// back from its bytes unchanged.
#include "FuzzSupport.h"

#include "core/base/FileText.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tavo;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const QString text = DecodeFileBytes(bytes);
    fuzz::Check(EncodeFileBytes(text) == bytes, "bytes -> text -> bytes is the identity");

    bool valid = true;
    for (std::size_t pos = 0; pos < bytes.size();) {
        char32_t codePoint = 0;
        const int length = DecodeUtf8At(bytes, pos, codePoint);
        fuzz::Check(length >= 0 && length <= 4 && pos + std::size_t(length) <= bytes.size(), "a sequence's length");
        if (length == 0) {
            valid = false;
            ++pos;
            continue;
        }
        fuzz::Check(codePoint <= 0x10FFFF && !(codePoint >= 0xD800 && codePoint <= 0xDFFF), "a code point");
        pos += std::size_t(length);
    }
    if (valid)
        fuzz::Check(text == QString::fromUtf8(bytes.data(), qsizetype(bytes.size())), "UTF-8 decodes as UTF-8");
    fuzz::Check(
        IsAscii(bytes) == std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }), "IsAscii");
    const QString shown = DisplayText(bytes);
    fuzz::Check(valid ? shown == text : !shown.isEmpty(), "the text shown");

    // The input as UTF-16 text: without lone surrogates, its bytes give it back.
    QString units(reinterpret_cast<const QChar*>(data), qsizetype(size / 2));
    bool lone = false;
    for (qsizetype i = 0; i < units.size(); ++i) {
        const char16_t unit = units.at(i).unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < units.size() && QChar::isLowSurrogate(units.at(i + 1).unicode()))
            ++i;
        else if (QChar::isSurrogate(unit))
            lone = true;
    }
    if (!lone)
        fuzz::Check(DecodeFileBytes(EncodeFileBytes(units)) == units, "text -> bytes -> text is the identity");
    return 0;
}
