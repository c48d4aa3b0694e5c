#include "controls/web/PageTicks.h"

#include "controls/web/WebView.h"
#include "core/page/PictureAddress.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace tavo {
namespace {

// %1 is a JSON array of the ticked pictures' addresses. Each box stands in
// its cell's table, whose picture is the <img> of that table (a picture the
// page's queue holds, or shows from its thumbnail's bytes, keeps its address
// in data-address). Run in a world of our own: the page's scripts can change
// nothing it uses.
const char TickScript[] = R"JS(
(function (ticked) {
    var listed = new Set(ticked);
    function show() {
        var boxes = document.getElementsByName('ChkBox');
        for (var i = 0; i < boxes.length; ++i) {
            var cell = boxes[i].closest('table');
            var picture = cell ? cell.querySelector('img') : null;
            if (picture)
                boxes[i].checked = listed.has(picture.getAttribute('data-address') || picture.getAttribute('src'));
        }
    }
    // A document still being parsed has not all its boxes yet.
    if (document.readyState === 'loading')
        document.addEventListener('DOMContentLoaded', show);
    else
        show();
})(%1);
)JS";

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
    const QString data = QString::fromUtf8(QJsonDocument(ticked).toJson(QJsonDocument::Compact));
    view_.Page()->runJavaScript(QString::fromLatin1(TickScript).arg(data), QWebEngineScript::ApplicationWorld);
}

} // namespace tavo
