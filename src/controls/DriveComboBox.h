#pragma once

#include <QComboBox>
#include <string>
#include <vector>

namespace tavo {

// The volume box: the mounted volumes that hold user files, "/" first. It
// starts on the volume of the process's current folder. Setting the volume
// (by the program, or the user picking one) raises Change; setting the volume
// it already shows raises nothing.
class DriveComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit DriveComboBox(QWidget* parent = nullptr);

    // The mount points listed; the machine's own unless a test sets others.
    const std::vector<std::string>& Volumes() const { return volumes_; }
    void SetVolumes(std::vector<std::string> volumes);

    // The mount point shown.
    std::string Drive() const;
    void SetDrive(const std::string& mountPoint);

signals:
    void Change();

private:
    int IndexOf(const std::string& mountPoint) const;

    std::vector<std::string> volumes_;
    // The volume last reported, so a change is raised once and a pick of the
    // shown volume raises none.
    std::string shown_;
    bool filling_ = false;
};

} // namespace tavo
