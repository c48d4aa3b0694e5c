#pragma once

#include <string>

namespace tavo {

// What the thumbnail page asks for when a label or a box is clicked. The
// address is "http://('LABEL','view');" or "http://('LABEL','selected','true');"
// (or 'false'), with each '%' of the text written as "%25" and each space as
// "%20". A label is the name, two spaces, "(", the size and "kb)".
enum class PageAction {
    None, // no page command: the navigation goes ahead
    Nothing, // a page command asking for nothing known: cancelled, no more
    View,
    Add,
    Remove,
    Invalid, // a box command with neither state
};

struct PageCommand {
    PageAction action = PageAction::None;
    std::string name; // decoded: "%20" as a space, "%25" as '%'
};

// The name is what stands between the first apostrophe and the last "%20%20("
// (the label's own, so a name holding two spaces and "(" stays whole); the
// action is read from the text after the label, so no name can change it.
PageCommand ParsePageCommand(const std::string& address);

// The address a click on this label's link asks for: what the page would send
// to view its picture.
std::string ViewCommandAddress(const std::string& label);

} // namespace tavo
