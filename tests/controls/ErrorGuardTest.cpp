/*
 * Checks how an error becomes a message to the user: first the rule by which ReportText ends a
 * text, then Guarded, which turns whatever a handler throws into one message. The recorder's list
 * grows over the whole second test, so each expected size includes the reports before it.
 */
#include "controls/ErrorGuard.h"

#include "core/base/AppError.h"
#include "core/base/ReportText.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace tavo {
namespace {

TEST(ReportText, AddsAFullStopAfterACharacterAboveTheFullStop)
{
    struct Case {
        const char* text;
        const char* shown;
    };
    // The last character decides. '/' and '7' sort above '.' and get a full stop, while '-', a
    // newline and '.' itself do not. The Chinese full stop is U+3002, far above '.', so it gets a
    // second one.
    const Case cases[] = {
        { "Cannot open file a.jpg", "Cannot open file a.jpg." },
        { "Bitmap image is not valid.", "Bitmap image is not valid." },
        { "Unable to open '/x' directory.\n", "Unable to open '/x' directory.\n" },
        { "ends in a dash -", "ends in a dash -" },
        { "ends in a slash /", "ends in a slash /." },
        { "ends in a digit 7", "ends in a digit 7." },
        { "所選項目已經在選取列表中。", "所選項目已經在選取列表中。." },
        { "", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReportText(QString::fromUtf8(c.text)), QString::fromUtf8(c.shown)) << c.text;
}

TEST(ErrorGuard, ReportsTheErrorOnceAndSkipsTheRestOfTheHandler)
{
    test::MessageRecorder messages;
    bool restRan = false;
    Guarded([&] {
        throw AppError("JPEG error #42");
        restRan = true;
    });
    EXPECT_FALSE(restRan);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "JPEG error #42.");
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::Error);

    // Any exception is reported, and the program goes on to the next handler.
    Guarded([] { throw std::runtime_error("disk full"); });
    // A thrown int carries no text, so a fixed one is reported.
    Guarded([] { throw 7; });
    ASSERT_EQ(messages.messages.size(), 3u);
    EXPECT_EQ(messages.messages[1].text, "disk full.");
    EXPECT_EQ(messages.messages[2].text, "Unknown error.");

    bool ran = false;
    Guarded([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(messages.messages.size(), 3u);
}

} // namespace
} // namespace tavo
