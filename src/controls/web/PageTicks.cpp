#include "controls/web/PageTicks.h"

#include "controls/web/WebView.h"
#include "core/page/PictureAddress.h"
#include "core/thumbnails/ThumbnailCells.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace tavo {
namespace {

// %1 is a JSON array of the ticked pictures' addresses. Each box stands in
// its cell's table, whose picture is the <img> of that table. Run in a world
// of our own: the page's scripts can change nothing it uses.
const char TickScript[] = R"JS(
(function (ticked) {
    var listed = new Set(ticked);
    var boxes = document.getElementsByName('ChkBox');
    for (var i = 0; i < boxes.length; ++i) {
        var cell = boxes[i].closest('table');
        var picture = cell ? cell.querySelector('img') : null;
        if (picture)
            boxes[i].checked = listed.has(picture.getAttribute('src'));
    }
})(%1);
)JS";

} // namespace

PageTicks::PageTicks(WebView& view, Listed listed)
    : QObject(&view)
    , view_(view)
    , listed_(std::move(listed))
{
    connect(&view_, &WebView::LoadFinished, this, [this](bool ok) {
        if (!ok)
            return;
        paths_.clear();
        for (ListedPicture& picture : ListedPictures(view_.CurrentPage()))
            paths_.push_back(std::move(picture.path));
        Show();
    });
}

void PageTicks::Show()
{
    // A page on its way shows its ticks when it has loaded.
    if (paths_.empty() || view_.Loading())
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
