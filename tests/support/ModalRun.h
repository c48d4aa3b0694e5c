#pragma once

#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace tavo::test {

// Runs dialog modally with body in its modal run; closes the dialog if body
// leaves it open.
template <class Dialog> void RunModally(Dialog& dialog, const std::function<void(Dialog&)>& body)
{
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(dialog.isModal());
        EXPECT_TRUE(dialog.isVisible());
        body(dialog);
        if (dialog.isVisible())
            dialog.reject();
    });
    dialog.exec();
}

} // namespace tavo::test
