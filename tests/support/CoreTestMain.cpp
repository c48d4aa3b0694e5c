#include "core/pictures/BitmapMemory.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The core's tests: no widget, no web engine, only the core library and the
// limits the program sets before it reads any picture.
int main(int argc, char** argv)
{
    tavo::LimitImageReading();
    // The C locale: the texts as written (the system's error texts too, which
    // glibc would take from LANGUAGE even under C.UTF-8), whatever language
    // the machine's user chose.
    qputenv("LC_ALL", "C.UTF-8");
    qunsetenv("LANGUAGE");
    // The thumbnails the program writes go into a cache of this run's own,
    // never into the user's.
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
