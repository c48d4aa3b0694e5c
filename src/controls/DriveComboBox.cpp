/*
 * Offers the mounted volumes in a combo box and reports a change of the chosen one once. User
 * picks and SetDrive both end in setCurrentIndex, whose signal compares the new mount point with
 * shown_ before raising Change. While filling_ is set that handler does nothing, so code that
 * fills or presets the box must update shown_ itself.
 */
#include "controls/DriveComboBox.h"

#include "core/base/AppError.h"
#include "core/base/FileText.h"
#include "core/base/Translation.h"
#include "core/files/FolderEntries.h"
#include "core/files/Volumes.h"

#include <QByteArray>
#include <QStyle>
#include <algorithm>

namespace tavo {
namespace {

std::string MountPointAt(const QComboBox& box, int index)
{
    if (index < 0)
        return {};
    return box.itemData(index, Qt::UserRole).toByteArray().toStdString();
}

} // namespace

DriveComboBox::DriveComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(false);
    // Every change of the shown volume goes through currentIndexChanged, so a
    // pick by the user and a change by the program raise Change the same way,
    // once.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (filling_)
            return;
        const std::string mountPoint = MountPointAt(*this, index);
        if (mountPoint == shown_)
            return;
        shown_ = mountPoint;
        emit Change();
    });
    // activated also arrives for a pick of the volume already shown, which
    // changes nothing.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index != currentIndex())
            setCurrentIndex(index);
    });
    SetVolumes(ListUserVolumes());
    // The current folder's volume may not be in the list. The index is then -1 and the box stays
    // on the entry SetVolumes chose.
    const int start = IndexOf(VolumeOf(NormalFolderPath("."), volumes_));
    if (start >= 0) {
        filling_ = true;
        setCurrentIndex(start);
        filling_ = false;
        shown_ = Drive();
    }
}

int DriveComboBox::IndexOf(const std::string& mountPoint) const
{
    const auto found = std::find(volumes_.begin(), volumes_.end(), mountPoint);
    return found == volumes_.end() ? -1 : static_cast<int>(found - volumes_.begin());
}

void DriveComboBox::SetVolumes(std::vector<std::string> volumes)
{
    const std::string before = shown_;
    volumes_ = std::move(volumes);
    filling_ = true;
    clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_DriveHDIcon);
    for (const std::string& volume : volumes_)
        addItem(icon, DisplayText(volume), QByteArray::fromStdString(volume));
    // The choice is kept by mount point, not by position: if "/data" moves from row 1 to row 2,
    // row 2 is selected. If it is gone the first volume is taken, and an empty list gives -1. None
    // of this raises Change.
    int index = IndexOf(before);
    if (index < 0)
        index = count() > 0 ? 0 : -1;
    setCurrentIndex(index);
    filling_ = false;
    shown_ = MountPointAt(*this, index);
}

std::string DriveComboBox::Drive() const
{
    return MountPointAt(*this, currentIndex());
}

void DriveComboBox::SetDrive(const std::string& mountPoint)
{
    if (mountPoint == Drive())
        return;
    const int index = IndexOf(mountPoint);
    // Thrown before anything is touched, so the box keeps its volume.
    if (index < 0)
        throw AppError(FillIn(tr("'%1' is not a mounted volume"), { mountPoint }));
    setCurrentIndex(index);
}

} // namespace tavo
