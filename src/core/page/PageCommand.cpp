/*
 * Reads a click on the page out of the address it navigates to, and builds the address of a view
 * click from a label. Only the space and '%' are escaped, the same two in both directions.
 */
#include "core/page/PageCommand.h"

namespace tavo {
namespace {

std::string DecodeAddressText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // One pass, so decoded text is not decoded again: "%2520" gives "%20", not a space.
        if (text.compare(i, 3, "%20") == 0) {
            out += ' ';
            i += 2;
        } else if (text.compare(i, 3, "%25") == 0) {
            out += '%';
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string EncodeAddressText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == ' ')
            out += "%20";
        else if (c == '%')
            out += "%25";
        else
            out += c;
    }
    return out;
}

} // namespace

PageCommand ParsePageCommand(const std::string& address)
{
    PageCommand command;
    if (address == "about:blank")
        return command;
    const std::size_t apostrophe = address.find('\'');
    const std::size_t labelSize = address.rfind("%20%20(");
    if (apostrophe == std::string::npos || labelSize == std::string::npos || labelSize <= apostrophe + 1)
        return command;
    command.name = DecodeAddressText(address.substr(apostrophe + 1, labelSize - apostrophe - 1));

    const std::size_t labelEnd = address.find("kb)", labelSize);
    const std::string rest = labelEnd == std::string::npos ? std::string() : address.substr(labelEnd + 3);
    if (rest == "','view');")
        command.action = PageAction::View;
    else if (rest == "','selected','true');")
        command.action = PageAction::Add;
    else if (rest == "','selected','false');")
        command.action = PageAction::Remove;
    else if (rest.rfind("','selected'", 0) == 0)
        command.action = PageAction::Invalid;
    else
        command.action = PageAction::Nothing;
    return command;
}

std::string ViewCommandAddress(const std::string& label)
{
    return "http://('" + EncodeAddressText(label) + "','view');";
}

} // namespace tavo
