#include "core/pictures/BitmapMemory.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// The core's tests: no widget, no web engine, only the core library and the
// limits the program sets before it reads any picture.
int main(int argc, char** argv)
{
    tavo::LimitImageReading();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
