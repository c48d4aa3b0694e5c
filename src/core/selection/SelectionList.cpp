/*
 * Keeps the ticked pictures as rows and answers what is listed, where and how large. keys_ and
 * pictures_ run in step, one entry per row at the same index, while listed_ holds the same keys
 * for quick lookup, so a change has to reach all three. Adding and looking up both build their key
 * with KeyOf, which is what makes them agree on when two pictures are the same. The free functions
 * at the end read the list through its public methods for lookups, texts and totals.
 */
#include "core/selection/SelectionList.h"

#include "core/base/FileText.h"
#include "core/base/SizeText.h"
#include "core/files/FileSize.h"
#include "core/files/FolderEntries.h"

#include <QCoreApplication>
#include <algorithm>

namespace tavo {
namespace {

bool IsBig5Trail(unsigned char byte)
{
    // The gap from 0x7f to 0xa0 holds no second bytes; a byte from there is left to be looked at
    // on its own.
    return (byte >= 0x40 && byte <= 0x7e) || (byte >= 0xa1 && byte <= 0xfe);
}

// The name folded as the case-blind comparison folds, one character at a
// time. Bytes that are no UTF-8 stay as they are, and so does the byte after
// a Big5 lead byte: its second byte is no letter of its own, even where it
// reads as one ("\xa4\x41" and "\xa4\x61" are two characters).
QString FoldedName(const std::string& name)
{
    QString folded;
    folded.reserve(qsizetype(name.size()));
    // Start of the valid UTF-8 not yet folded. Such a stretch is folded in one piece once a byte
    // that is no UTF-8, or the end of the name, closes it.
    std::size_t run = 0;
    const auto foldRun = [&](std::size_t end) {
        if (end > run)
            folded += QString::fromUtf8(name.data() + run, qsizetype(end - run)).toCaseFolded();
    };
    for (std::size_t at = 0; at < name.size();) {
        char32_t codePoint = 0;
        const int length = DecodeUtf8At(name, at, codePoint);
        if (length > 0) {
            at += std::size_t(length);
            continue;
        }
        foldRun(at);
        const auto lead = static_cast<unsigned char>(name[at]);
        std::size_t end = at + 1;
        // In "B\xa4\x41C" the B is folded first, then \xa4 takes \x41 with it unfolded, and the
        // next stretch starts at C. A lead byte at the very end of the name stands alone.
        if (lead >= 0x81 && lead <= 0xfe && end < name.size() && IsBig5Trail(static_cast<unsigned char>(name[end])))
            ++end;
        folded += DecodeFileBytes(name.substr(at, end - at));
        at = run = end;
    }
    foldRun(name.size());
    return folded;
}

// A name holds no "/", so the last one parts the two.
QString KeyOf(const std::string& folder, const std::string& name)
{
    return DecodeFileBytes(folder) + QLatin1Char('/') + FoldedName(name);
}

} // namespace

bool SelectionList::Add(SelectedPicture picture)
{
    // Built before the picture is moved into the list, which may leave its strings empty.
    QString key = KeyOf(picture.folder, picture.name);
    if (listed_.contains(key))
        return false;
    // The set takes its copy first, as the next line moves the key away.
    listed_.insert(key);
    keys_.push_back(std::move(key));
    pictures_.push_back(std::move(picture));
    return true;
}

int SelectionList::Remove(const std::string& name, const std::string& folder)
{
    // For a picture not listed this is 0, which RemoveRow refuses, so the list stays as it is.
    const int row = Find(name, folder);
    RemoveRow(row);
    return row;
}

bool SelectionList::RemoveRow(int row)
{
    if (row < 1 || row > Count())
        return false;
    const auto index = static_cast<std::size_t>(row - 1);
    // The set's entry goes first, while keys_ still has the key at this index; after the erase the
    // next row's key stands there.
    listed_.remove(keys_[index]);
    keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(index));
    pictures_.erase(pictures_.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

void SelectionList::Clear()
{
    keys_.clear();
    listed_.clear();
    pictures_.clear();
}

// Row 0 wraps round to the largest size_t, so at() refuses it just like a row past the end. The
// reference holds only until the list is next changed.
const SelectedPicture& SelectionList::At(int row) const
{
    // A row the list does not have is a fault of the caller's: out_of_range.
    return pictures_.at(static_cast<std::size_t>(row - 1));
}

int SelectionList::Find(const std::string& name, const std::string& folder) const
{
    const QString key = KeyOf(folder, name);
    // Spares the walk through the rows for a picture not listed, and ensures that the search below
    // finds its key: a miss there would come out as Count() + 1.
    if (!listed_.contains(key))
        return 0;
    return static_cast<int>(std::find(keys_.begin(), keys_.end(), key) - keys_.begin()) + 1;
}

std::string SelectionList::Path(int row) const
{
    const SelectedPicture& picture = At(row);
    return JoinPath(picture.folder, picture.name);
}

SelectionRows SelectionList::Rows() const
{
    SelectionRows rows;
    // 0 pictures give 2, 1 gives 2 and 3 give 4.
    rows.rowCount = std::max(2, Count() + 1);
    rows.rows.reserve(pictures_.size());
    for (int row = 1; row <= Count(); ++row)
        rows.rows.push_back({ row, At(row).name, At(row).folder });
    return rows;
}

bool SelectionList::Holds(const std::string& folder, const std::string& name) const
{
    return listed_.contains(KeyOf(folder, name));
}

std::vector<bool> PathsInSelection(const SelectionList& list, const std::vector<std::string>& paths)
{
    std::vector<bool> found;
    found.reserve(paths.size());
    for (const std::string& path : paths) {
        // JoinPath's inverse: a name holds no "/".
        const std::size_t slash = path.rfind('/');
        // Answers stand in the order of the paths. A path without "/" names no folder and gets
        // false.
        found.push_back(slash != std::string::npos && list.Holds(path.substr(0, slash), path.substr(slash + 1)));
    }
    return found;
}

std::array<QString, 3> SelectionHeaderTexts()
{
    return { QCoreApplication::translate("SelectionList", "檔案名稱"),
        QCoreApplication::translate("SelectionList", "大小"),
        QCoreApplication::translate("SelectionList", "所在路徑") };
}

std::array<QString, 3> SelectionRowTexts(const SelectedPicture& picture)
{
    return { DecodeFileBytes(picture.name), QString::fromStdString(SizeText(picture.size)),
        DecodeFileBytes(picture.folder) };
}

SelectionTotals CountSelection(const SelectionList& list)
{
    SelectionTotals totals;
    for (int row = 1; row <= list.Count(); ++row) {
        ++totals.files;
        // Read through the path, not from the picture's stored size, so the total can differ from
        // the sum of the sizes shown when a file has changed since it was ticked.
        totals.bytes += FileSizeOf(list.Path(row));
    }
    return totals;
}

QString TotalFilesCaption(const SelectionTotals& totals)
{
    // translate itself puts the count in place of %n, and picks the plural form by it where a
    // translation has several.
    return QCoreApplication::translate("SelectionList", "現選取了 %n 個檔案", nullptr, totals.files);
}

QString TotalSizesCaption(const SelectionTotals& totals)
{
    // The size is filled in after the translation, so a translated text may place %1 where it
    // likes.
    return QCoreApplication::translate("SelectionList", "大小： %1")
        .arg(QString::fromStdString(MegabytesText(totals.bytes)));
}

} // namespace tavo
