#include "core/page/PageEscape.h"

#include "core/base/FileText.h"

#include <cstdio>
#include <cstring>

namespace tavo {

std::string HtmlText(const std::string& bytes)
{
    const std::string text = DisplayText(bytes).toStdString();
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        case '\n':
            out += "&#10;";
            break;
        case '\r':
            out += "&#13;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string ScriptString(const std::string& bytes)
{
    static const char* const harmless = " _.,-()+:=!~*@$^[]{}|";
    const QString text = DecodeFileBytes(bytes);
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        const bool plain = unit < 0x80 && (std::isalnum(unit) || std::strchr(harmless, char(unit)) != nullptr);
        if (plain && unit != 0) {
            out += char(unit);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(unit));
            out += escape;
        }
    }
    return out;
}

} // namespace tavo
