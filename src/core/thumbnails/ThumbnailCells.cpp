/*
 * Reads the pictures a page shows out of its HTML, without a full parser. Each img tag is found in
 * a lower-case copy, while values are cut from the original at the same offsets, so paths keep
 * their case. Names are derived from that list, and PageNames keeps the last page's names to avoid
 * scanning it again.
 */
#include "core/thumbnails/ThumbnailCells.h"

#include "core/page/PictureAddress.h"

#include <optional>
#include <string_view>
#include <unordered_set>

namespace tavo {
namespace {

// One tag of the page, "<img" to its ">", in the page and in its lower-case
// copy: read in place, for a page may hold 100,000 of them.
struct Tag {
    std::string_view text;
    std::string_view lower;
};

// The value of a quoted attribute inside one tag, or nothing.
std::optional<std::string_view> Attribute(const Tag& tag, std::string_view wanted)
{
    // The wanted text carries its leading space and equals sign, so " width=" does not match
    // inside "data-width=".
    const std::size_t at = tag.lower.find(wanted);
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::size_t start = at + wanted.size();
    if (start >= tag.text.size())
        return std::nullopt;
    const char quote = tag.text[start];
    // An unquoted value runs to the next space or the closing bracket.
    if (quote != '\'' && quote != '"') {
        std::size_t end = start;
        while (end < tag.text.size() && tag.text[end] != ' ' && tag.text[end] != '>')
            ++end;
        return tag.text.substr(start, end - start);
    }
    const std::size_t end = tag.text.find(quote, start + 1);
    if (end == std::string_view::npos)
        return std::nullopt;
    return tag.text.substr(start + 1, end - start - 1);
}

// A missing, malformed, zero or negative number gives 0, so "100px" counts as no size.
int Number(const std::optional<std::string_view>& text)
{
    bool ok = false;
    const int value = text ? QByteArray(text->data(), qsizetype(text->size())).trimmed().toInt(&ok) : 0;
    return ok && value > 0 ? value : 0;
}

QByteArray Bytes(std::string_view text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

} // namespace

std::vector<ListedPicture> ListedPictures(const QByteArray& page)
{
    std::vector<ListedPicture> listed;
    std::unordered_set<std::string> seen;
    const QByteArray lowerPage = page.toLower();
    const std::string_view text(page.constData(), std::size_t(page.size()));
    const std::string_view lower(lowerPage.constData(), std::size_t(lowerPage.size()));
    for (std::size_t at = lower.find("<img"); at != std::string_view::npos; at = lower.find("<img", at + 4)) {
        const std::size_t end = text.find('>', at);
        // An unclosed tag ends the search; the pictures found before it are kept.
        if (end == std::string_view::npos)
            break;
        const Tag tag { text.substr(at, end - at + 1), lower.substr(at, end - at + 1) };
        const std::optional<std::string_view> source = Attribute(tag, " src=");
        if (!source)
            continue;
        // Addresses resolve against the page's own, "tavo:/?page=N": one that
        // is only a query keeps the path "/".
        const std::size_t query = source->find('?');
        const std::string_view path = query == std::string_view::npos ? *source : source->substr(0, query);
        const std::optional<std::string> picture = PicturePath(path.empty() ? QByteArray("/") : Bytes(path),
            query == std::string_view::npos ? QByteArray() : Bytes(source->substr(query + 1)));
        // A picture shown twice is listed once, at its first place and with the size given there.
        if (!picture || !seen.insert(*picture).second)
            continue;
        listed.push_back({ *picture, QSize(Number(Attribute(tag, " width=")), Number(Attribute(tag, " height="))) });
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

// The reference is to the stored list, whose contents change on a call with a different page.
const std::vector<std::string>& PageNames::Of(const QByteArray& page)
{
    if (page != page_) {
        page_ = page;
        names_ = ListedNames(page);
    }
    return names_;
}

} // namespace tavo
