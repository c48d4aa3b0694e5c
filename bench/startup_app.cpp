// The program's own start. Reports "ready" on standard output once the main
// window is shown with its first document; with the argument "page", once
// its first page has also finished loading. Then it quits.
#include "app/Application.h"
#include "windows/MainFormUnit.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <cstring>

namespace {

void ReportAndQuit()
{
    std::puts("ready");
    std::fflush(stdout);
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

} // namespace

int main(int argc, char** argv)
{
    const bool waitForPage = argc > 1 && std::strcmp(argv[1], "page") == 0;
    // The program's own start with no path (`TAVOPhoto`), the argument left out.
    return tavo::RunProgram(1, argv, [waitForPage](QWidget& window) {
        // The thumbnail page's view, by its form name.
        auto* view = window.findChild<tavo::WebView*>("IconView");
        if (!waitForPage || !view->Loading())
            return ReportAndQuit();
        QObject::connect(view, &tavo::WebView::LoadFinished, view, [] { ReportAndQuit(); });
    });
}
