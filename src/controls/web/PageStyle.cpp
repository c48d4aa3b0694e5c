#include "controls/web/PageStyle.h"

#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace tavo {
namespace {

// Runs at document creation, so the style is there before the first picture
// is drawn; the document may not have its root yet, and then the style
// waits for it.
//
// A picture's paragraph off the screen is skipped (content-visibility):
// neither laid out nor painted, so a picture arriving there has the engine
// paint nothing (on a big page, painting the frames while the pictures came
// cost its render process more per picture the longer the page). It keeps
// the size it has on
// screen, measured once on the first picture's paragraph, which every cell's
// shares (the page writes each picture at the cell's width and height, and
// the paragraph holds nothing else): the layout stays as it was.
const char StyleScript[] = R"JS(
(function () {
    var paragraph = 'table[border="1"] tr + tr > td > p';
    function add(text) {
        var style = document.createElement('style');
        style.textContent = text;
        document.documentElement.appendChild(style);
    }
    function skipOffScreen() {
        var image = document.querySelector(paragraph + ' > img');
        if (!image)
            return false;
        var box = image.parentNode.getBoundingClientRect();
        add(paragraph + ' { content-visibility: auto; contain-intrinsic-size: '
            + image.getBoundingClientRect().width + 'px ' + box.height + 'px; }');
        return true;
    }
    var styled = false;
    var skipping = false;
    function update() {
        if (!styled && document.documentElement) {
            add('img { object-fit: contain; object-position: center; }');
            styled = true;
        }
        if (styled && !skipping)
            skipping = skipOffScreen();
        return styled && skipping;
    }
    if (update())
        return;
    var watch = new MutationObserver(function () {
        if (update())
            watch.disconnect();
    });
    watch.observe(document, { childList: true, subtree: true });
    document.addEventListener('DOMContentLoaded', function () {
        update();
        watch.disconnect();
    });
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
