#include "core/page/PageEscape.h"

#include "core/base/FileText.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace tavo {
namespace {

void AppendHtmlChar(std::string& out, char c)
{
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

void AppendScriptUnit(std::string& out, char16_t unit)
{
    static const char* const harmless = " _.,-()+:=!~*@$^[]{}|";
    const bool plain = unit < 0x80 && (std::isalnum(unit) || std::strchr(harmless, char(unit)) != nullptr);
    if (plain && unit != 0) {
        out += char(unit);
    } else {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(unit));
        out += escape;
    }
}

} // namespace

void AppendHtmlText(std::string& out, const std::string& bytes)
{
    // ASCII is already UTF-8 with nothing to replace: skip the conversion.
    if (IsAscii(bytes)) {
        for (const char c : bytes)
            AppendHtmlChar(out, c);
        return;
    }
    for (const char c : DisplayText(bytes).toStdString())
        AppendHtmlChar(out, c);
}

std::string HtmlText(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size() + 8);
    AppendHtmlText(out, bytes);
    return out;
}

void AppendScriptString(std::string& out, const std::string& bytes)
{
    // An ASCII byte decodes to the UTF-16 unit of the same value.
    if (IsAscii(bytes)) {
        for (const char c : bytes)
            AppendScriptUnit(out, char16_t(c));
        return;
    }
    for (const QChar c : DecodeFileBytes(bytes))
        AppendScriptUnit(out, c.unicode());
}

std::string ScriptString(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size() + 8);
    AppendScriptString(out, bytes);
    return out;
}

} // namespace tavo
