// A picture read off the window's thread: the picture or its error comes back
// on the thread that asked, the newest request wins, and that thread goes on
// handling events meanwhile.
#include "controls/PictureLoader.h"

#include "core/base/AppError.h"
#include "core/pictures/PictureLoading.h"
#include "support/TestFiles.h"
#include "support/TestJpeg.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <vector>

namespace tavo {
namespace {

using test::TempFolder;

class PictureLoaderTest : public ::testing::Test {
protected:
    PictureLoaderTest()
    {
        QObject::connect(
            &loader, &PictureLoader::Loaded, &loader, [this](const std::string& path, const QImage& picture) {
                loaded.push_back({ path, picture.size() });
                onAskingThread = onAskingThread && QThread::currentThread() == QCoreApplication::instance()->thread();
            });
        QObject::connect(
            &loader, &PictureLoader::Failed, &loader, [this](const std::string& path, const std::exception_ptr& error) {
                failed.push_back({ path, error });
            });
    }

    std::string Jpeg(const std::string& name, int width, int height)
    {
        return test::WriteJpeg(folder.Path() + "/" + name, width, height);
    }

    struct Picture {
        std::string path;
        QSize size;
    };
    struct Failure {
        std::string path;
        std::exception_ptr error;
    };

    TempFolder folder;
    // Big enough that a request after it comes while it is read.
    const std::string big = Jpeg("big.jpg", 6000, 4000);
    PictureLoader loader;
    QSignalSpy started { &loader, &PictureLoader::Started };
    QSignalSpy settled { &loader, &PictureLoader::Settled };
    std::vector<Picture> loaded;
    std::vector<Failure> failed;
    bool onAskingThread = true;
};

TEST_F(PictureLoaderTest, GivesThePictureOrTheErrorOfItsLoadOnTheThreadThatAsked)
{
    const std::string small = Jpeg("small.jpg", 40, 30);
    loader.Load(small);
    EXPECT_EQ(started.count(), 1);
    EXPECT_TRUE(loader.Loading());
    EXPECT_TRUE(loaded.empty()) << "never inside the request";
    ASSERT_TRUE(settled.wait());
    EXPECT_FALSE(loader.Loading());
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].path, small);
    EXPECT_EQ(loaded[0].size, QSize(40, 30));
    EXPECT_TRUE(onAskingThread);

    // The error LoadPicture throws, to be reported as it was.
    const std::string missing = folder.Path() + "/gone.jpg";
    const std::string damaged = folder.WriteFile("text.jpg", "no picture");
    for (const std::string& path : { missing, damaged }) {
        std::string expected;
        try {
            LoadPicture(path);
        } catch (const AppError& error) {
            expected = error.what();
        }
        ASSERT_FALSE(expected.empty());
        failed.clear();
        loader.Load(path);
        ASSERT_TRUE(settled.wait());
        ASSERT_EQ(failed.size(), 1u) << path;
        EXPECT_EQ(failed[0].path, path);
        try {
            std::rethrow_exception(failed[0].error);
        } catch (const AppError& error) {
            EXPECT_EQ(error.what(), expected);
        }
    }
    EXPECT_EQ(loaded.size(), 1u);
    EXPECT_EQ(settled.count(), 3);
}

TEST_F(PictureLoaderTest, TheNewestRequestWinsAndTheThreadThatAskedGoesOnMeanwhile)
{
    const std::string first = Jpeg("first.jpg", 20, 10);
    const std::string last = Jpeg("last.jpg", 30, 10);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ticks += loader.Loading(); });
    timer.start(0);

    loader.Load(big);
    loader.Load(first);
    loader.Load(last);
    ASSERT_TRUE(settled.wait());
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].path, last);
    EXPECT_GT(ticks, 0) << "no event was handled while the pictures were read";

    // Dropped while the big one is read: nothing comes of it, and the one
    // asked for next comes after it (one thread reads them in turn), alone.
    loader.Load(big);
    loader.Drop();
    EXPECT_FALSE(loader.Loading());
    EXPECT_EQ(settled.count(), 2);
    loader.Load(first);
    ASSERT_TRUE(settled.wait());
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[1].path, first);
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(started.count(), 5);
}

TEST_F(PictureLoaderTest, ALoaderGoneWhileItReadsReportsNothing)
{
    bool reported = false;
    {
        PictureLoader reading;
        QObject::connect(&reading, &PictureLoader::Settled, [&] { reported = true; });
        reading.Load(big);
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(reported);
}

} // namespace
} // namespace tavo
