#include "core/page/PageWalk.h"

#include "core/base/Big5.h"
#include "core/page/FolderPage.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace tavo {
namespace {

using Names = std::vector<std::string>;

// A page's pictures of these names, in this order, in one folder.
std::vector<PagePicture> PicturesNamed(const Names& names)
{
    std::vector<PagePicture> pictures;
    for (const std::string& name : names)
        pictures.push_back({ "/f/" + name, QSize(260, 192), 3, int(pictures.size()) });
    return pictures;
}

// The names of the pictures a page lists, in its order.
Names ListedNames(const std::vector<PagePicture>& pictures)
{
    Names names;
    for (const PagePicture& picture : pictures)
        names.emplace_back(picture.Name());
    return names;
}

TEST(PageWalkTest, AStepGoesToItsNeighbourInPageOrderAndNowhereAtTheEnds)
{
    const std::vector<PagePicture> page = PicturesNamed({ "9.jpg", "10.jpg", "b.jpg" });
    const struct {
        std::optional<std::string> viewed;
        WalkStep step;
        std::optional<std::string> target;
    } cases[] = {
        { "9.jpg", WalkStep::Next, "10.jpg" },
        { "10.jpg", WalkStep::Next, "b.jpg" },
        { "b.jpg", WalkStep::Next, std::nullopt },
        { "b.jpg", WalkStep::Previous, "10.jpg" },
        { "9.jpg", WalkStep::Previous, std::nullopt },
        { "10.jpg", WalkStep::First, "9.jpg" },
        { "10.jpg", WalkStep::Last, "b.jpg" },
        // Already there: nothing, as at the ends.
        { "9.jpg", WalkStep::First, std::nullopt },
        { "b.jpg", WalkStep::Last, std::nullopt },
        { "b.jpg", WalkStep::First, "9.jpg" },
        // Nothing of this page viewed yet: in from either end.
        { std::nullopt, WalkStep::Next, "9.jpg" },
        { std::nullopt, WalkStep::Previous, "b.jpg" },
        { "gone.jpg", WalkStep::Next, "9.jpg" },
        { "gone.jpg", WalkStep::Last, "b.jpg" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(WalkTarget(page, c.viewed, c.step), c.target) << c.viewed.value_or("(none)") << int(c.step);
    for (WalkStep step : { WalkStep::Next, WalkStep::Previous, WalkStep::First, WalkStep::Last }) {
        EXPECT_EQ(WalkTarget({}, std::nullopt, step), std::nullopt);
        EXPECT_EQ(WalkTarget({}, "a.jpg", step), std::nullopt);
    }
}

TEST(PageWalkTest, ThePagesNamesAreItsPicturesInItsOrderWithTheirExactBytes)
{
    test::TempFolder temp;
    const std::string folder = temp.MakeFolder("odd 'one'");
    const Names written
        = { "10.jpg", "9.jpg", "a b.jpg", "it's \"q\".JPG", "x  (1).bmp", "\xB7\xD3\xff.jpg", "%20.jpg", "notes.txt" };
    for (const std::string& name : written)
        temp.WriteFile("odd 'one'/" + name, "x");
    temp.MakeFolder("odd 'one'/sub.jpg");
    PageLines lines;
    WriteFolderPage(lines, folder, ViewerSettings());
    const Names expected
        = { "%20.jpg", "9.jpg", "10.jpg", "a b.jpg", "it's \"q\".JPG", "x  (1).bmp", "\xB7\xD3\xff.jpg" };
    EXPECT_EQ(ListedNames(lines.Pictures()), expected);
    // The walk goes by the page's own names, the odd bytes too.
    EXPECT_EQ(WalkTarget(lines.Pictures(), "x  (1).bmp", WalkStep::Next), "\xB7\xD3\xff.jpg");
    EXPECT_EQ(WalkTarget(lines.Pictures(), "%20.jpg", WalkStep::Next), "9.jpg");

    // In the root folder a path starts "//", which the page writes as "/".
    PageLines root;
    Big5Encoder encoder;
    WriteThumbnailCell(root, "//a b.jpg", ThumbnailLabel("a b.jpg", 1), "0", ViewerSettings(), encoder);
    EXPECT_EQ(ListedNames(root.Pictures()), Names { "a b.jpg" });
}

} // namespace
} // namespace tavo
