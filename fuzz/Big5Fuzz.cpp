// The page's CP950 text: a name's text, as the page writes it (HTML text,
// so no '&' of its own), encoded to CP950 and read back by a CP950 decoder
// with its character references gives the same characters.
#include "FuzzSupport.h"

#include "core/base/Big5.h"
#include "core/base/FileText.h"

#include <iconv.h>

namespace {

std::string DecodedByIconv(const std::string& big5)
{
    static const iconv_t handle = iconv_open("UTF-8", "CP950");
    tavo::fuzz::Check(handle != reinterpret_cast<iconv_t>(-1), "a CP950 decoder");
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
    std::string utf8(big5.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(big5.data());
    std::size_t inLeft = big5.size();
    char* out = utf8.data();
    std::size_t outLeft = utf8.size();
    tavo::fuzz::Check(iconv(handle, &in, &inLeft, &out, &outLeft) != std::size_t(-1), "the page's bytes are CP950");
    utf8.resize(utf8.size() - outLeft);
    return utf8;
}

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

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tavo::fuzz::PrepareFuzzing();
    return 0;
}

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
    fuzz::Check(WithReferencesRead(DecodedByIconv(page.substr(3))) == text, "CP950 text reads back as its characters");
    return 0;
}
