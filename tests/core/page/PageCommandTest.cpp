/*
 * Checks how a page address is taken apart into an action and a picture name. The first test
 * parses addresses written out in full, so it pins the format itself; the second parses what
 * ViewCommandAddress builds, so it only shows that the two functions agree. In both, a label is
 * the name, two spaces and a size in parentheses, and just the name may come back.
 */
#include "core/page/PageCommand.h"

#include <gtest/gtest.h>

namespace tavo {
namespace {

TEST(PageCommand, ReadsTheNameAndTheAction)
{
    // `name` is the decoded name without its size. It is still expected when the action is Invalid
    // or Nothing, and is empty for None.
    struct Case {
        const char* address;
        PageAction action;
        const char* name;
    };
    // The rows with "%25" also catch decoding twice: "%2541.jpg" must stop at "%41.jpg", where a
    // second pass would give "A.jpg".
    const Case cases[] = {
        { "http://('IMG_0001.JPG%20%20(%20%20%20120.6kb)','view');", PageAction::View, "IMG_0001.JPG" },
        { "http://('my%20photo.jpg%20%20(%20%20%20%20%201.0kb)','selected','true');", PageAction::Add, "my photo.jpg" },
        { "http://('my%20photo.jpg%20%20(%20%20%20%20%201.0kb)','selected','false');", PageAction::Remove,
            "my photo.jpg" },
        // Two spaces and a parenthesis inside the name stay in it.
        { "http://('Family%20%20(2019).jpg%20%20(%20%20%20%20%202.0kb)','view');", PageAction::View,
            "Family  (2019).jpg" },
        // "%20" written in a name arrives as "%2520"; a '%' as "%25".
        { "http://('a%2520b.jpg%20%20(%20%20%20%20%202.0kb)','view');", PageAction::View, "a%20b.jpg" },
        { "http://('100%25.jpg%20%20(%20%20%20%20%202.0kb)','view');", PageAction::View, "100%.jpg" },
        { "http://('%2541.jpg%20%20(%20%20%20%20%202.0kb)','view');", PageAction::View, "%41.jpg" },
        // Words in the name cannot change the action.
        { "http://('view'.jpg%20%20(%20%20%20%20%202.0kb)','selected','false');", PageAction::Remove, "view'.jpg" },
        { "http://('x','selected','true');.jpg%20%20(%20%20%20%20%202.0kb)','view');", PageAction::View,
            "x','selected','true');.jpg" },
        { "http://('true%20false.jpg%20%20(%20%20%20%20%202.0kb)','selected','false');", PageAction::Remove,
            "true false.jpg" },
        { "http://('it's.jpg%20%20(%20%20%20%20%202.0kb)','view');", PageAction::View, "it's.jpg" },
        // A box command with neither state, and one asking for nothing known.
        { "http://('a.jpg%20%20(%20%20%20%20%202.0kb)','selected','maybe');", PageAction::Invalid, "a.jpg" },
        { "http://('a.jpg%20%20(%20%20%20%20%202.0kb)','open');", PageAction::Nothing, "a.jpg" },
        // No page command: the navigation goes ahead.
        { "about:blank", PageAction::None, "" },
        { "http://example.invalid/a.jpg", PageAction::None, "" },
        { "http://('','view');", PageAction::None, "" },
        { "http://('%20%20(%20%20%20%20%202.0kb)','view');", PageAction::None, "" },
        { "http://%20%20('a.jpg','view');", PageAction::None, "" },
    };
    for (const Case& c : cases) {
        const PageCommand command = ParsePageCommand(c.address);
        // EXPECT rather than ASSERT, so one failing row does not hide the rest; the address tells
        // which row it was.
        EXPECT_EQ(command.action, c.action) << c.address;
        EXPECT_EQ(command.name, c.name) << c.address;
    }
}

TEST(PageCommand, TheViewAddressOfALabelReadsBackAsItsName)
{
    // The last name is not valid UTF-8, so it survives only if its bytes are carried through
    // unconverted.
    const std::string names[] = { "IMG_0001.JPG", "my photo.jpg", "Family  (2019).jpg", "100%.jpg", "a%20b.jpg",
        "it's.jpg", "\xB7\xD3\xA4\xF9 \xff.jpg" };
    for (const std::string& name : names) {
        // "Family  (2019).jpg" becomes "Family  (2019).jpg  (    2.0kb)", so the cut has to fall
        // at the last two spaces and parenthesis, not the first.
        const PageCommand command = ParsePageCommand(ViewCommandAddress(name + "  (    2.0kb)"));
        EXPECT_EQ(command.action, PageAction::View) << name;
        EXPECT_EQ(command.name, name);
    }
}

} // namespace
} // namespace tavo
