#pragma once

#include <string>
#include <string_view>

namespace tavo {

// Names and paths are file system bytes; these write them into the page so
// that no byte can end the string or attribute that holds them or make the
// page run anything. They give ASCII or UTF-8 text for the page's encoder.

// Text of an element or a quoted attribute value: & < > " ' and line breaks
// as character references; bytes that are not UTF-8 show as U+FFFD.
std::string HtmlText(const std::string& bytes);

// The inside of a quoted script string that may stand in an attribute or a
// javascript: link: everything but letters, digits, blanks and harmless
// punctuation as \uXXXX, so no quote, backslash, '%', '<' or '&' is left for
// the attribute or the link's percent-decoding to act on. A byte that is not
// UTF-8 becomes the lone surrogate U+DC00 + byte, which the page command
// relay carries back as that byte. Appended to out: a page of many names
// writes them in place.
void AppendScriptString(std::string& out, std::string_view bytes);

// HtmlText, appended to out.
void AppendHtmlText(std::string& out, std::string_view bytes);

} // namespace tavo
