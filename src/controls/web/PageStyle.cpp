#include "controls/web/PageStyle.h"

#include "controls/web/ScriptText.h"

#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace tavo {
void InstallPageStyle(QWebEnginePage* page)
{
    // A script of the page, as the command relay is: the engine gives a new
    // render process the page's scripts again, but not the profile's.
    QWebEngineScript style;
    style.setName(QStringLiteral("page-style"));
    style.setInjectionPoint(QWebEngineScript::DocumentCreation);
    style.setWorldId(QWebEngineScript::ApplicationWorld);
    style.setRunsOnSubFrames(false);
    style.setSourceCode(PageScriptText(QStringLiteral("controls/web/PageStyle.js")));
    page->scripts().insert(style);
}

} // namespace tavo
