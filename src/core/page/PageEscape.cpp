#include "core/page/PageEscape.h"

#include "core/base/FileText.h"

namespace tavo {
namespace {

// The reference standing for a byte in HTML text, or nothing for a byte
// that stands for itself.
const char* HtmlReference(char c)
{
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    case '\'':
        return "&#39;";
    case '\n':
        return "&#10;";
    case '\r':
        return "&#13;";
    default:
        return nullptr;
    }
}

// Appends the text, each byte that needs it as its reference; the runs
// between them in one piece.
void AppendHtmlBytes(std::string& out, std::string_view text)
{
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* reference = HtmlReference(text[i]);
        if (reference == nullptr)
            continue;
        out.append(text, run, i - run).append(reference);
        run = i + 1;
    }
    out.append(text, run, std::string_view::npos);
}

// Letters, digits, blanks and harmless punctuation, which stand for
// themselves in a script string (the ASCII classification, in every locale).
constexpr bool IsPlainInScript(char16_t unit)
{
    constexpr std::string_view harmless = " _.,-()+:=!~*@$^[]{}|";
    return (unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z') || (unit >= '0' && unit <= '9')
        || (unit != 0 && unit < 0x80 && harmless.find(char(unit)) != std::string_view::npos);
}

struct ScriptPlainTable {
    bool plain[128] {};
    constexpr ScriptPlainTable()
    {
        for (char16_t unit = 0; unit < 128; ++unit)
            plain[unit] = IsPlainInScript(unit);
    }
};

constexpr ScriptPlainTable ScriptPlain;

void AppendScriptUnit(std::string& out, char16_t unit)
{
    if (unit < 0x80 && ScriptPlain.plain[unit]) {
        out += char(unit);
        return;
    }
    static const char hex[] = "0123456789abcdef";
    const char escape[]
        = { '\\', 'u', hex[(unit >> 12) & 0xF], hex[(unit >> 8) & 0xF], hex[(unit >> 4) & 0xF], hex[unit & 0xF] };
    out.append(escape, sizeof escape);
}

} // namespace

void AppendHtmlText(std::string& out, std::string_view bytes)
{
    // ASCII is already UTF-8 with nothing to replace: skip the conversion.
    if (IsAscii(bytes)) {
        AppendHtmlBytes(out, bytes);
        return;
    }
    AppendHtmlBytes(out, DisplayText(std::string(bytes)).toStdString());
}

std::string HtmlText(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size() + 8);
    AppendHtmlText(out, bytes);
    return out;
}

void AppendScriptString(std::string& out, std::string_view bytes)
{
    // An ASCII byte decodes to the UTF-16 unit of the same value.
    if (IsAscii(bytes)) {
        std::size_t run = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (ScriptPlain.plain[static_cast<unsigned char>(bytes[i])])
                continue;
            out.append(bytes, run, i - run);
            AppendScriptUnit(out, char16_t(bytes[i]));
            run = i + 1;
        }
        out.append(bytes, run, std::string_view::npos);
        return;
    }
    for (const QChar c : DecodeFileBytes(std::string(bytes)))
        AppendScriptUnit(out, c.unicode());
}

} // namespace tavo
