#pragma once

#include "support/MessageRecorder.h"
#include "support/TestFiles.h"
#include "windows/MainFormUnit.h"

#include <QImage>
#include <QSize>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace tavo::test {

// The folder whose page the window's view shows, once its page has loaded.
QString ShownFolder(TMainForm& form);

// Waits until the pictures the window asked for (a view, a preview) are
// shown or reported; true when they were in time.
bool WaitForPictures(TMainForm& form);

// One main window for every case of a suite that runs in one process (the
// program run whole; ctest runs each case alone): its render process and first
// page are made once, not once per case. Each case gets the window back as a
// fresh one has it: no selection, tab zero, the start folder, the pictures
// and captions empty, the window state as created, and no message recorded.
// A case that checks the start itself, or leaves what cannot be put back,
// makes a window of its own instead.
class SharedMainFormTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static TMainForm& Form();

    MessageRecorder messages;

private:
    struct Shared;
    static std::unique_ptr<Shared> shared_;
};

} // namespace tavo::test
