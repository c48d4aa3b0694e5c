// Names written into the page: a script string holds only plain characters
// and \uXXXX escapes, and read back as the page command relay reads it gives
// the name's exact bytes; HTML text holds no character that ends its element
// or attribute, and its references read back to the name as shown.
#include "FuzzSupport.h"

#include "core/base/FileText.h"
#include "core/page/PageEscape.h"

#include <QString>
#include <cstring>

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The script string's text, as the page's script engine reads it.
QString ReadScriptString(const std::string& script)
{
    QString text;
    for (std::size_t i = 0; i < script.size();) {
        const char c = script[i];
        if (c != '\\') {
            tavo::fuzz::Check(uchar(c) < 0x80 && std::strchr("\"'\\%<>&\r\n", c) == nullptr && c != '\0',
                "a script string's character is plain");
            text.append(QChar(char16_t(uchar(c))));
            ++i;
            continue;
        }
        tavo::fuzz::Check(i + 6 <= script.size() && script[i + 1] == 'u', "an escape is \\uXXXX");
        char16_t unit = 0;
        for (std::size_t k = i + 2; k < i + 6; ++k) {
            const int digit = HexDigit(script[k]);
            tavo::fuzz::Check(digit >= 0, "an escape's digits are hex");
            unit = char16_t(unit << 4 | digit);
        }
        text.append(QChar(unit));
        i += 6;
    }
    return text;
}

// The HTML text's characters with its references read.
std::string ReadHtmlText(const std::string& html)
{
    static const struct {
        const char* reference;
        char c;
    } references[] = { { "&amp;", '&' }, { "&lt;", '<' }, { "&gt;", '>' }, { "&quot;", '"' }, { "&#39;", '\'' },
        { "&#10;", '\n' }, { "&#13;", '\r' } };
    std::string text;
    for (std::size_t i = 0; i < html.size();) {
        const char c = html[i];
        tavo::fuzz::Check(std::strchr("<>\"'\r\n", c) == nullptr || c == '\0', "HTML text holds no markup");
        if (c != '&') {
            text += c;
            ++i;
            continue;
        }
        bool known = false;
        for (const auto& [reference, replaced] : references) {
            if (html.compare(i, std::strlen(reference), reference) == 0) {
                text += replaced;
                i += std::strlen(reference);
                known = true;
                break;
            }
        }
        tavo::fuzz::Check(known, "an '&' starts a reference");
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tavo;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string script = "prefix";
    AppendScriptString(script, bytes);
    fuzz::Check(script.compare(0, 6, "prefix") == 0, "a script string is appended");
    fuzz::Check(EncodeFileBytes(ReadScriptString(script.substr(6))) == bytes, "a script string gives back its bytes");

    const std::string html = HtmlText(bytes);
    fuzz::Check(ReadHtmlText(html) == DisplayText(bytes).toStdString(), "HTML text reads back as the name shown");
    return 0;
}
