// The program started on a folder, as a user starts it: `desktop_app FOLDER
// PICTURES` runs what `TAVOPhoto FOLDER` runs (RunProgram), reports "ready"
// on standard output once every one of the folder's PICTURES is shown on its
// page, then quits. A picture counts once
// it has its own address and is complete; one the page still holds back shows
// an empty picture of the page's making in this script's world.
#include "app/Application.h"
#include "windows/MainFormUnit.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <cstdio>
#include <cstdlib>

namespace {

const QString CountShown = QStringLiteral("(function () {"
                                          " if (document.readyState === 'loading') return -1;"
                                          " var shown = 0, images = document.images;"
                                          " for (var i = 0; i < images.length; ++i) {"
                                          "  var a = images[i].getAttribute('src');"
                                          "  if (images[i].complete && a && !a.startsWith('data:image/gif')) ++shown; }"
                                          " return shown; })()");

// Asks the page every 10 ms, one question at a time: a page of a few dozen
// pictures answers in well under a millisecond.
void WatchUntilShown(QWebEnginePage* page, int pictures)
{
    page->runJavaScript(CountShown, QWebEngineScript::ApplicationWorld, [page, pictures](const QVariant& shown) {
        if (shown.toInt() >= pictures) {
            std::puts("ready");
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            return;
        }
        QTimer::singleShot(10, page, [page, pictures] { WatchUntilShown(page, pictures); });
    });
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: desktop_app FOLDER PICTURES\n", stderr);
        return 2;
    }
    const int pictures = std::atoi(argv[2]);
    // The program's own start, on the folder alone, as `TAVOPhoto FOLDER`.
    return tavo::RunProgram(2, argv, [pictures](QWidget& window) {
        // The thumbnail page's view, by its form name.
        WatchUntilShown(window.findChild<tavo::WebView*>("IconView")->Page(), pictures);
    });
}
