#pragma once

#include <QListWidget>
#include <map>
#include <string>
#include <vector>

namespace tavo {

// The folder list: the path of its folder from "/" down, one item per level,
// then the folder's sub-folders in natural order (hidden ones left out). It
// starts on the process's current folder. A double click or Enter on an item
// opens that folder. Change is raised whenever the folder changes, whoever
// changed it, and whenever the list is rebuilt (Update). Paths are file
// system bytes; no byte of a name is lost.
class DirectoryListBox : public QListWidget {
    Q_OBJECT

public:
    explicit DirectoryListBox(QWidget* parent = nullptr);

    // The volumes (mount points) that Drive and SetDrive choose among; the
    // machine's own unless a test sets others.
    void SetVolumes(std::vector<std::string> volumes);

    const std::string& Directory() const { return directory_; }
    // An empty text or the folder already shown changes nothing. A folder that
    // cannot be entered throws AppError and leaves the list as it was.
    void SetDirectory(const std::string& folder);

    // The mount point of the volume that holds the folder.
    std::string Drive() const;
    // Goes to the folder last shown on that volume in this run, else its mount
    // point. The volume already shown changes nothing.
    void SetDrive(const std::string& mountPoint);

    // Lists the folder again and raises Change.
    void Update();

    // The folder an item stands for.
    std::string ItemFolder(int row) const;

signals:
    void Change();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Open(int row);
    void Rebuild();
    void Fill(const std::vector<std::string>& subfolders);

    std::vector<std::string> volumes_;
    std::string directory_;
    std::map<std::string, std::string> lastFolderOnVolume_;
};

} // namespace tavo
