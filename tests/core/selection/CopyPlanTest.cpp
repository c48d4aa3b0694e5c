/*
 * Plans copies of selected files into a target folder and checks the plan: the target names, the
 * files already there, the files too large for the file system, and the room needed. The fixture
 * makes real source and target folders, since sizes and taken names are compared with what is on
 * disk. Rows turns a list of names into the selection that PlanCopies reads. The RoomNeeded test
 * uses no files and builds its planned copies by hand.
 */
#include "core/selection/CopyPlan.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace tavo {
namespace {

class CopyPlanTest : public ::testing::Test {
protected:
    SelectionRows Rows(const std::vector<std::string>& names) const
    {
        SelectionRows rows;
        // Rows are numbered from 1, so the count is one more than the last number: four names give
        // rows 1 to 4 and a count of 5.
        rows.rowCount = static_cast<int>(names.size()) + 1;
        for (std::size_t i = 0; i < names.size(); ++i)
            rows.rows.push_back({ static_cast<int>(i) + 1, names[i], from });
        return rows;
    }

    // Must stay declared before from and to: members are initialised in this order, and both call
    // MakeFolder on it.
    test::TempFolder temp;
    std::string from = temp.MakeFolder("from");
    std::string to = temp.MakeFolder("to");
};

TEST_F(CopyPlanTest, NamesUnderTheRulesOfTheTarget_sFileSystem)
{
    const std::vector<std::string> names = { "a:b.jpg", "plain.jpg", "\xB0\xAA.jpg", "end." };
    for (const std::string& name : names)
        temp.WriteFile("from/" + name, name);

    // Linux's own file systems take every name as it is.
    const CopyPlan posix = PlanCopies(Rows(names), to, FileSystemKind::Posix);
    // Stops the test on a wrong count, before the loop indexes past the end.
    ASSERT_EQ(posix.copies.size(), 4u);
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(posix.copies[i].target, CopyTargetName(to, int(i) + 1, names[i]));
        EXPECT_EQ(posix.copies[i].renamedAs, "");
        EXPECT_EQ(posix.copies[i].source, from + "/" + names[i]);
        // Each file was written with its own name as content, so its size is the length of the
        // name.
        EXPECT_EQ(posix.copies[i].bytes, names[i].size());
    }

    // A stick's: the refused names changed, each said.
    const CopyPlan stick = PlanCopies(Rows(names), to, FileSystemKind::ExFat);
    ASSERT_EQ(stick.copies.size(), 4u);
    // The target's file name, then renamedAs. The row number in front does not count as a change:
    // plain.jpg becomes 0002_plain.jpg and renamedAs stays empty.
    const std::pair<const char*, const char*> expected[] = {
        { "0001_a_b.jpg", "0001_a_b.jpg" },
        { "0002_plain.jpg", "" },
        { "0003_高.jpg", "0003_高.jpg" },
        { "0004_end_", "0004_end_" },
    };
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(stick.copies[i].target, to + "/" + expected[i].first) << names[i];
        EXPECT_EQ(stick.copies[i].renamedAs, expected[i].second) << names[i];
        EXPECT_FALSE(stick.copies[i].taken) << names[i];
    }
    EXPECT_TRUE(stick.tooLarge.empty());
}

TEST_F(CopyPlanTest, AChangedNameNeverTakesTheNameOfAFileThere)
{
    temp.WriteFile("from/a?.jpg", "picture");
    temp.WriteFile("from/b.jpg", "picture b");
    // What the changed name becomes is taken, and so is its first number;
    // the unchanged name's earlier copy is one to ask about.
    temp.WriteFile("to/0001_a_.jpg", "another picture");
    temp.WriteFile("to/0001_a_ (2).jpg", "yet another");
    temp.WriteFile("to/0002_b.jpg", "earlier copy of b");
    const CopyPlan plan = PlanCopies(Rows({ "a?.jpg", "b.jpg" }), to, FileSystemKind::Fat);
    ASSERT_EQ(plan.copies.size(), 2u);
    // Row 1 turns a?.jpg into 0001_a_.jpg, which exists, as does the one with (2), so (3) is the
    // first free name. The number goes before the extension. As the name found is free, taken is
    // false.
    EXPECT_EQ(plan.copies[0].target, to + "/0001_a_ (3).jpg");
    EXPECT_EQ(plan.copies[0].renamedAs, "0001_a_ (3).jpg");
    EXPECT_FALSE(plan.copies[0].taken);
    EXPECT_EQ(plan.copies[1].target, to + "/0002_b.jpg");
    EXPECT_TRUE(plan.copies[1].taken);
    // The length of the text written to 0002_b.jpg above, not that of the new picture.
    EXPECT_EQ(plan.copies[1].takenBytes, 17u);
    EXPECT_EQ(plan.copies[1].existing, ExistingTarget::Replace);

    // A name without an extension gets its number at the end.
    temp.WriteFile("from/c|", "c");
    temp.WriteFile("to/0001_c_", "there");
    // at() throws on an empty plan, which fails the test instead of reading past the end.
    EXPECT_EQ(PlanCopies(Rows({ "c|" }), to, FileSystemKind::Smb).copies.at(0).target, to + "/0001_c_ (2)");
}

TEST_F(CopyPlanTest, FatHoldsNoFileOf4GiB)
{
    // Sparse: their size without their room.
    const std::pair<const char*, off_t> files[] = {
        { "just.jpg", off_t(4294967295) },
        { "over.jpg", off_t(4294967296) },
        { "small.jpg", off_t(10) },
    };
    for (const auto& [name, size] : files) {
        const std::string path = temp.WriteFile(std::string("from/") + name, "");
        ASSERT_EQ(truncate(path.c_str(), size), 0);
    }
    const SelectionRows rows = Rows({ "just.jpg", "over.jpg", "small.jpg" });
    const CopyPlan fat = PlanCopies(rows, to, FileSystemKind::Fat);
    // The limit is 4294967295 bytes, the most a 32-bit size can hold: just.jpg has exactly that
    // and is copied, over.jpg has one byte more and is listed here instead.
    ASSERT_EQ(fat.tooLarge.size(), 1u);
    EXPECT_EQ(fat.tooLarge[0].row, 2);
    EXPECT_EQ(fat.tooLarge[0].bytes, 4294967296u);
    ASSERT_EQ(fat.copies.size(), 2u);
    EXPECT_EQ(fat.copies[0].row, 1);
    // The copies keep the row numbers of the selection; the gap left by row 2 is not closed.
    EXPECT_EQ(fat.copies[1].row, 3);
    EXPECT_TRUE(PlanCopies(rows, to, FileSystemKind::ExFat).tooLarge.empty());
    EXPECT_EQ(PlanCopies(rows, to, FileSystemKind::ExFat).copies.size(), 3u);
}

TEST(RoomNeeded, TheMostAtAnyMomentInWholeBlocks)
{
    // A replaced size of 0 stands for no file at the target, so these cases cannot describe an
    // empty file being replaced.
    const auto copy = [](std::uint64_t bytes, std::uint64_t replaced) {
        PlannedCopy planned;
        planned.bytes = bytes;
        planned.taken = replaced > 0;
        planned.takenBytes = replaced;
        planned.existing = replaced > 0 ? ExistingTarget::Replace : ExistingTarget::Keep;
        return planned;
    };
    struct Case {
        const char* what;
        std::vector<PlannedCopy> copies;
        std::uint64_t needed;
    };
    // The need is the peak of a running total, not the sum. Three replacements of 8192 by 8192
    // each add a copy and then free the old file, so the total never passes 8192. In the last case
    // the first copy adds 8192 and frees 4096, and the second adds 8192 on top of the 4096 left:
    // 12288.
    const Case cases[] = {
        { "nothing", {}, 0 },
        { "blocks rounded up", { copy(1, 0), copy(4096, 0), copy(4097, 0) }, 4096 + 4096 + 8192 },
        { "an empty file takes no block", { copy(0, 0) }, 0 },
        // Each replaced file frees its room only once its copy is whole.
        { "replacing one by one", { copy(8192, 8192), copy(8192, 8192), copy(8192, 8192) }, 8192 },
        { "a replaced file smaller than its copy", { copy(8192, 4096), copy(8192, 0) }, 4096 + 8192 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoomNeeded(c.copies, 4096), c.needed) << c.what;
}

} // namespace
} // namespace tavo
