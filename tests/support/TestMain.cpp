#include "app/Application.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every test program runs headless with the real application object and the
// web engine prepared as the program prepares it.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    tavo::PrepareProcess();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
