#pragma once

#include <QByteArray>
#include <QSize>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace tavo {

// A picture a page's cell shows: its path as the cell's address names it (a
// folder's leading slashes as one), the thumbnail's box the cell gives it,
// and the cell's number, the one its box's command sends.
struct PagePicture {
    std::string path;
    QSize cell;
    std::size_t nameAt = 0; // where the file name starts in path
    int index = 0;
    std::string_view Name() const { return std::string_view(path).substr(nameAt); }
};

// A page as the view takes it: its bytes, and the pictures of its cells in
// the page's order, written by the same steps, so the page is never read
// back for them.
struct ThumbnailPage {
    QByteArray bytes;
    std::vector<PagePicture> pictures;
};

// The thumbnail page being written: its CP950 bytes in one buffer, every line
// followed by CR LF, the last one too. A big folder's page has over a hundred
// thousand lines; one buffer spares a string each and their freeing, and it
// is the very bytes handed to the view (shared, not copied). No line holds a
// CR LF of its own (every text in it is escaped), so the lines can be read
// back by splitting the bytes.
class PageLines {
public:
    class const_iterator;

    PageLines() = default;
    PageLines(std::initializer_list<std::string_view> lines);

    void push_back(std::string_view line);

    // Lines written in place: their bytes appended to Buffer(), each line
    // ended by CR LF, then AddWritten() puts them into the page in one
    // piece. A big folder's cell is written so, six lines at once.
    std::string& Buffer() { return open_; }
    void AddWritten(std::size_t lines);

    // The picture of the cell just written, at path (as a page's addresses
    // name it) and its file name from nameAt.
    void AddPicture(std::string path, std::size_t nameAt, QSize cell, int index);
    const std::vector<PagePicture>& Pictures() const { return pictures_; }

    // Room for so many more bytes and pictures, so a page's writing grows
    // its buffers once.
    void reserve(std::size_t more, std::size_t morePictures = 0);

    // The page written, its bytes shared, not copied; the lines are left empty.
    ThumbnailPage TakePage();

    // Empties the page and gives back its memory.
    void clear();

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const QByteArray& Bytes() const { return bytes_; }

    const_iterator begin() const;
    const_iterator end() const;

private:
    QByteArray bytes_;
    std::vector<PagePicture> pictures_;
    std::string open_;
    std::size_t count_ = 0;
};

// The lines one by one, without their CR LF.
class PageLines::const_iterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::string_view*;
    using reference = std::string_view;

    const_iterator(std::string_view bytes, std::size_t at);
    std::string_view operator*() const { return bytes_.substr(at_, end_ - at_); }
    const_iterator& operator++();
    const_iterator operator++(int);
    bool operator==(const const_iterator& other) const { return at_ == other.at_; }
    bool operator!=(const const_iterator& other) const { return at_ != other.at_; }

private:
    std::string_view bytes_;
    std::size_t at_;
    std::size_t end_;
};

// The page shown before any folder is listed: the header bar and nothing
// under it. Appends to lines; does not empty them first.
void WriteEmptyPage(PageLines& lines);
// The same page on its own, with no pictures.
ThumbnailPage EmptyPage();

// The page's heading before the folder's name, in the user's language.
std::string BrowsingHeading();

// The bytes of a page: every line followed by CR LF, the last one too.
// They share the page's buffer.
QByteArray PageBytes(const PageLines& lines);

} // namespace tavo
