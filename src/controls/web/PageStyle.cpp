#include "controls/web/PageStyle.h"

#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace tavo {
namespace {

// Runs at document creation, so the style is there before the first picture
// is drawn; the document may not have its root yet, and then the style
// waits for it.
const char StyleScript[] = R"JS(
(function () {
    function add() {
        var root = document.documentElement;
        if (!root)
            return false;
        var style = document.createElement('style');
        style.textContent = 'img { object-fit: contain; object-position: center; }';
        root.appendChild(style);
        return true;
    }
    if (add())
        return;
    var watch = new MutationObserver(function () {
        if (add())
            watch.disconnect();
    });
    watch.observe(document, { childList: true });
})();
)JS";

} // namespace

void InstallPageStyle(QWebEnginePage* page)
{
    // A script of the page, as the command relay is: the engine gives a new
    // render process the page's scripts again, but not the profile's.
    QWebEngineScript style;
    style.setName(QStringLiteral("page-style"));
    style.setInjectionPoint(QWebEngineScript::DocumentCreation);
    style.setWorldId(QWebEngineScript::ApplicationWorld);
    style.setRunsOnSubFrames(false);
    style.setSourceCode(QString::fromLatin1(StyleScript));
    page->scripts().insert(style);
}

} // namespace tavo
