#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace tavo {

// File names are kept as the file system's bytes. Text for a widget or a page
// script needs a QString; these two conversions lose no byte: a byte that is
// not part of valid UTF-8 becomes the lone surrogate U+DC00 + byte and comes
// back as that byte (the convention Python calls surrogateescape).
QString DecodeFileBytes(const std::string& bytes);
std::string EncodeFileBytes(const QString& text);

// For showing a name in a widget: invalid bytes become U+FFFD.
QString DisplayText(const std::string& bytes);

// Decodes one UTF-8 sequence at bytes[pos]; returns its length and sets
// codePoint, or returns 0 when the sequence there is not valid UTF-8.
int DecodeUtf8At(std::string_view bytes, std::size_t pos, char32_t& codePoint);

// True when the bytes from pos on are valid UTF-8 throughout.
bool IsValidUtf8(std::string_view bytes, std::size_t from = 0);

// True when every byte is ASCII, which reads the same in UTF-8, CP950 and as
// UTF-16 units: the common name that needs no conversion.
bool IsAscii(std::string_view bytes);

} // namespace tavo
