/*
 * Lists one folder as a tree drawn in a flat list: its parents first, itself next, its sub-folders
 * last. Fill builds the items from directory_ and gives each its path and depth as data, which
 * painting and opening read back. Double clicks and Enter go through Open to SetDirectory, the way
 * a program's call goes, so the checks and the Change signal are the same for both.
 * lastFolderOnVolume_ is written at each change of folder, and SetDrive reads it to return to a
 * volume where it was left.
 */
#include "controls/DirectoryListBox.h"

#include "controls/ErrorGuard.h"
#include "core/base/AppError.h"
#include "core/base/FileText.h"
#include "core/files/FolderEntries.h"
#include "core/files/Volumes.h"

#include <QByteArray>
#include <QKeyEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextDocument>

namespace tavo {
namespace {

constexpr int FolderRole = Qt::UserRole;
constexpr int DepthRole = Qt::UserRole + 1;

// Indents each item by its level, so the text stays the folder's name alone.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem indented = option;
        // Only the left edge moves, so the item narrows and its right edge stays. An item at depth
        // 2 starts two widths of "MM" further in.
        indented.rect.setLeft(option.rect.left() + Indent(option, index));
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The hint has to grow by the indent that paint takes away, or a deep item would be given
        // too little width for its name.
        size.rwidth() += Indent(option, index);
        return size;
    }

private:
    static int Indent(const QStyleOptionViewItem& option, const QModelIndex& index)
    {
        return index.data(DepthRole).toInt() * option.fontMetrics.horizontalAdvance(QStringLiteral("MM"));
    }
};

} // namespace

DirectoryListBox::DirectoryListBox(QWidget* parent)
    : QListWidget(parent)
    , volumes_(ListUserVolumes())
    , directory_(NormalFolderPath("."))
{
    setItemDelegate(new IndentDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    lastFolderOnVolume_[VolumeOf(directory_, volumes_)] = directory_;
    try {
        Rebuild();
    } catch (const AppError&) {
        // A start folder that cannot be listed still shows where it is.
        Fill({});
    }
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { Open(row(item)); });
}

void DirectoryListBox::SetVolumes(std::vector<std::string> volumes)
{
    volumes_ = std::move(volumes);
    // The shown folder is filed again because the new volumes may assign it to another mount
    // point. The items stay as they are and Change is not raised.
    lastFolderOnVolume_[VolumeOf(directory_, volumes_)] = directory_;
}

void DirectoryListBox::SetDirectory(const std::string& folder)
{
    if (folder.empty())
        return;
    const std::string normal = NormalFolderPath(folder);
    if (normal == directory_)
        return;
    // Listed before anything changes: a folder that cannot be entered leaves
    // the list on the folder it shows.
    const std::vector<std::string> subfolders = ListSubfolders(normal);
    // Fill reads directory_, so it must be set first. Change comes last, so a listener that asks
    // for Directory() or Drive() gets the new values.
    directory_ = normal;
    lastFolderOnVolume_[VolumeOf(directory_, volumes_)] = directory_;
    Fill(subfolders);
    emit Change();
}

std::string DirectoryListBox::Drive() const
{
    return VolumeOf(directory_, volumes_);
}

void DirectoryListBox::SetDrive(const std::string& mountPoint)
{
    if (mountPoint == Drive())
        return;
    const auto last = lastFolderOnVolume_.find(mountPoint);
    // If "/data/a" was the last folder shown on "/data", SetDrive("/data") returns to it. A volume
    // not shown before opens at its mount point.
    SetDirectory(last != lastFolderOnVolume_.end() ? last->second : mountPoint);
}

void DirectoryListBox::Update()
{
    Rebuild();
    emit Change();
}

std::string DirectoryListBox::ItemFolder(int row) const
{
    const QListWidgetItem* listed = item(row);
    // item() gives null for a row outside the list, such as -1. The empty text returned then makes
    // SetDirectory do nothing.
    if (listed == nullptr)
        return {};
    return listed->data(FolderRole).toByteArray().toStdString();
}

void DirectoryListBox::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentRow() >= 0) {
        Open(currentRow());
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void DirectoryListBox::Open(int row)
{
    // This is a string of its own, because SetDirectory leads to clear(), which deletes the item
    // the path came from.
    const std::string folder = ItemFolder(row);
    Guarded([&] { SetDirectory(folder); });
}

void DirectoryListBox::Rebuild()
{
    // The listing is complete before Fill clears anything, so an exception here leaves the old
    // items in place.
    Fill(ListSubfolders(directory_));
}

void DirectoryListBox::Fill(const std::vector<std::string>& subfolders)
{
    const std::vector<std::string> chain = FolderChain(directory_);
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const auto add = [this](const QIcon& icon, const std::string& name, const std::string& folder, int depth) {
        auto* entry = new QListWidgetItem(icon, DisplayText(name), this);
        entry->setData(FolderRole, QByteArray::fromStdString(folder));
        entry->setData(DepthRole, depth);
        // A tooltip takes markup-looking text as markup; a name must show as it is.
        entry->setToolTip(Qt::convertFromPlainText(DisplayText(folder), Qt::WhiteSpaceNoWrap));
    };
    clear();
    // For "/usr/share" the chain has three levels: rows 0 to 2 get depths 0 to 2, the sub-folders
    // get depth 3, and row 2, the folder itself, becomes current.
    const int depth = static_cast<int>(chain.size());
    for (int level = 0; level < depth; ++level)
        add(openIcon, FolderName(chain[level]), chain[level], level);
    for (const std::string& name : subfolders)
        add(closedIcon, name, NormalFolderPath(JoinPath(directory_, name)), depth);
    setCurrentRow(depth - 1);
    scrollToItem(currentItem());
}

} // namespace tavo
