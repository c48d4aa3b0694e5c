#include "app/Application.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Every test program runs headless with the real application object and the
// web engine prepared as the program prepares it.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The C locale, for this process and the programs it starts: the texts as
    // written (the system's error texts too, which glibc would take from
    // LANGUAGE even under C.UTF-8), whatever language the machine's user
    // chose. A test of another language asks for it.
    qputenv("LC_ALL", "C.UTF-8");
    qunsetenv("LANGUAGE");
    tavo::PrepareProcess();
    // The thumbnails the program writes go into a cache of this run's own,
    // never into the user's.
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
