#pragma once

#include <QByteArray>
#include <QSize>
#include <string>
#include <vector>

namespace tavo {

struct ListedPicture {
    std::string path;
    QSize cell; // empty when the tag gives no size
};

// The pictures a page of ours lists in its <img src='…' width='…'
// height='…'> tags, in the page's order, each once (at its first tag): the
// path each address names (PictureAddress.h), with the cell size it asks for.
std::vector<ListedPicture> ListedPictures(const QByteArray& page);

// The file names of the pictures a page lists, in the page's order.
std::vector<std::string> ListedNames(const QByteArray& page);

// ListedNames of the page last asked about, read again only for another page:
// a held key asks at every step, and a page may list thousands.
class PageNames {
public:
    const std::vector<std::string>& Of(const QByteArray& page);

private:
    QByteArray page_;
    std::vector<std::string> names_;
};

} // namespace tavo
