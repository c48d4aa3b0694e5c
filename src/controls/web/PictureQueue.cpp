/*
 * Builds a script call that applies the embedded function to its three settings, each written as
 * JSON so none reads as code.
 */
#include "controls/web/PictureQueue.h"

#include "controls/web/PageSchemeHandler.h"
#include "controls/web/ScriptText.h"

namespace tavo {

QString PictureQueueScript(int batchSize, int batchesAtOnce)
{
    return ScriptCall(PageScriptText(QStringLiteral("controls/web/PictureQueue.js")),
        { ScriptValue(batchSize), ScriptValue(batchesAtOnce),
            ScriptValue(QLatin1String(PageSchemeHandler::BatchQuery)) });
}

} // namespace tavo
