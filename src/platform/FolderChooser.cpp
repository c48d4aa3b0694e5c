/*
 * Sends each folder choice to the chooser currentChooser points at: the Qt dialog, unless a
 * ScopedFolderChooser has put another in its place.
 */
#include "platform/FolderChooser.h"

#include <QFile>
#include <QFileDialog>

namespace tavo {
namespace {

class DialogChooser final : public FolderChooser {
public:
    std::optional<std::string> Choose(QWidget* parent, const std::string& startFolder) override
    {
        const QString chosen = QFileDialog::getExistingDirectory(parent, QString(),
            QFile::decodeName(QByteArray::fromStdString(startFolder)),
            QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
        if (chosen.isEmpty())
            return std::nullopt;
        return QFile::encodeName(chosen).toStdString();
    }
};

DialogChooser dialogChooser;
FolderChooser* currentChooser = &dialogChooser;

} // namespace

std::optional<std::string> ChooseFolder(QWidget* parent, const std::string& startFolder)
{
    return currentChooser->Choose(parent, startFolder);
}

ScopedFolderChooser::ScopedFolderChooser(FolderChooser& chooser)
    : previous_(currentChooser)
{
    // Only the address is kept, so chooser must outlive this object.
    currentChooser = &chooser;
}

ScopedFolderChooser::~ScopedFolderChooser()
{
    // Nested scopes must end in reverse order, or an outer scope's end would undo an inner one's
    // choice.
    currentChooser = previous_;
}

} // namespace tavo
