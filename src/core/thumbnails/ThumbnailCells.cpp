#include "core/thumbnails/ThumbnailCells.h"

#include "core/page/PictureAddress.h"

#include <optional>
#include <unordered_set>

namespace tavo {
namespace {

// The value of a quoted attribute inside one tag, or nothing.
std::optional<QByteArray> Attribute(const QByteArray& tag, const char* name)
{
    const QByteArray wanted = QByteArray(" ") + name + '=';
    const qsizetype at = tag.toLower().indexOf(wanted);
    if (at < 0)
        return std::nullopt;
    qsizetype start = at + wanted.size();
    if (start >= tag.size())
        return std::nullopt;
    const char quote = tag[start];
    if (quote != '\'' && quote != '"') {
        qsizetype end = start;
        while (end < tag.size() && tag[end] != ' ' && tag[end] != '>')
            ++end;
        return tag.mid(start, end - start);
    }
    const qsizetype end = tag.indexOf(quote, start + 1);
    if (end < 0)
        return std::nullopt;
    return tag.mid(start + 1, end - start - 1);
}

int Number(const std::optional<QByteArray>& text)
{
    bool ok = false;
    const int value = text ? text->trimmed().toInt(&ok) : 0;
    return ok && value > 0 ? value : 0;
}

} // namespace

std::vector<ListedPicture> ListedPictures(const QByteArray& page)
{
    std::vector<ListedPicture> listed;
    std::unordered_set<std::string> seen;
    const QByteArray lower = page.toLower();
    for (qsizetype at = lower.indexOf("<img"); at >= 0; at = lower.indexOf("<img", at + 4)) {
        const qsizetype end = page.indexOf('>', at);
        if (end < 0)
            break;
        const QByteArray tag = page.mid(at, end - at + 1);
        const std::optional<QByteArray> source = Attribute(tag, "src");
        if (!source)
            continue;
        // Addresses resolve against the page's own, "tavo:/?page=N": one that
        // is only a query keeps the path "/".
        const qsizetype query = source->indexOf('?');
        const QByteArray path = query < 0 ? *source : source->left(query);
        const std::optional<std::string> picture
            = PicturePath(path.isEmpty() ? QByteArray("/") : path, query < 0 ? QByteArray() : source->mid(query + 1));
        if (!picture || !seen.insert(*picture).second)
            continue;
        listed.push_back({ *picture, QSize(Number(Attribute(tag, "width")), Number(Attribute(tag, "height"))) });
    }
    return listed;
}

std::vector<std::string> ListedNames(const QByteArray& page)
{
    std::vector<std::string> names;
    for (const ListedPicture& picture : ListedPictures(page))
        names.push_back(picture.path.substr(picture.path.rfind('/') + 1));
    return names;
}

const std::vector<std::string>& PageNames::Of(const QByteArray& page)
{
    if (page != page_) {
        page_ = page;
        names_ = ListedNames(page);
    }
    return names_;
}

} // namespace tavo
