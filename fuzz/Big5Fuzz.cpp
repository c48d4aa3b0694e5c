// The page's CP950 text: a name's text, as the page writes it (HTML text,
// so no '&' of its own), encoded to CP950 and read back by a CP950 decoder
// with its character references gives the same characters.
#include "FuzzSupport.h"

#include "core/base/Big5.h"
#include "core/base/FileText.h"

#include <algorithm>
#include <optional>

namespace {

// "&#N;" as the character N.
std::string WithReferencesRead(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, 2, "&#") != 0) {
            out += text[i++];
            continue;
        }
        const std::size_t end = text.find(';', i);
        tavo::fuzz::Check(end != std::string::npos, "a reference ends");
        const char32_t codePoint = char32_t(std::stoul(text.substr(i + 2, end - i - 2)));
        out += tavo::EncodeFileBytes(QString::fromUcs4(&codePoint, 1));
        i = end + 1;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tavo;
    static Big5Encoder encoder;
    std::string text = DisplayText(std::string(reinterpret_cast<const char*>(data), size)).toStdString();
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    std::string page = "<p>";
    page += text;
    encoder.EncodeFrom(page, 3);
    fuzz::Check(page.compare(0, 3, "<p>") == 0, "what comes before stays");
    const std::optional<std::string> read = FromBig5(page.substr(3));
    fuzz::Check(read.has_value(), "the page's bytes are CP950");
    fuzz::Check(WithReferencesRead(*read) == text, "CP950 text reads back as its characters");
    return 0;
}
