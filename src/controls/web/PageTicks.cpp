#include "controls/web/PageTicks.h"

#include "controls/web/ScriptText.h"
#include "controls/web/WebView.h"
#include "core/page/PictureAddress.h"

#include <QJsonArray>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace tavo {
namespace {

const QString& TickScript()
{
    // Run for every change of the ticks: read once.
    static const QString text = PageScriptText(QStringLiteral("controls/web/PageTicks.js"));
    return text;
}

} // namespace

PageTicks::PageTicks(WebView& view, Listed listed)
    : QObject(&view)
    , view_(view)
    , listed_(std::move(listed))
{
    // As soon as the document is parsed, not when a big page's pictures have
    // all loaded; again when it has loaded, for a document that could not say.
    connect(&view_, &WebView::DocumentReady, this, &PageTicks::ShowNewPage);
    connect(&view_, &WebView::LoadFinished, this, [this](bool ok) {
        if (ok)
            ShowNewPage();
    });
}

void PageTicks::ShowNewPage()
{
    // The view read the page's pictures when it was handed over.
    paths_.clear();
    for (const PagePicture& picture : view_.CurrentPictures())
        paths_.push_back(picture.path);
    Show();
}

void PageTicks::Show()
{
    // A page on its way shows its ticks when its document is ready.
    if (paths_.empty())
        return;
    const std::vector<bool> listed = listed_(paths_);
    QJsonArray ticked;
    for (std::size_t i = 0; i < paths_.size() && i < listed.size(); ++i) {
        if (listed[i])
            ticked.append(QString::fromStdString(PictureAddress(paths_[i])));
    }
    view_.Page()->runJavaScript(ScriptCall(TickScript(), { ScriptValue(ticked) }), QWebEngineScript::ApplicationWorld);
}

} // namespace tavo
