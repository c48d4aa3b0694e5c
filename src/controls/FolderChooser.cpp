/*
 * Lets the user choose a folder and, if allowed, creates one that was typed but does not exist.
 * ChooseFolder holds the rules: it settles the start folder, asks the current chooser for a path,
 * then checks that path against the disk. The chooser only talks to the user, through Pick and
 * ConfirmCreate. It is reached through currentChooser, so a replacement goes through the same
 * checks and the same creation step as the real dialog.
 */
#include "controls/FolderChooser.h"

#include "controls/MessageBox.h"
#include "core/base/AppError.h"
#include "core/base/FileText.h"
#include "core/base/Translation.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace tavo {
namespace {

// Qt's file dialog names files in Qt's own coding of the file system's
// bytes, so the conversions at its edge are Qt's.
QString DialogPath(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string FromDialogPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

bool Exists(const std::string& path)
{
    // stat follows symbolic links, so a link counts as what it points to, and a link with a
    // missing target counts as not existing.
    struct stat info { };
    return stat(path.c_str(), &info) == 0;
}

bool IsFolder(const std::string& path)
{
    struct stat info { };
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool CanEnter(const std::string& path)
{
    // For a folder, X_OK asks for the right to pass into it. The right to list its names is a
    // separate one and is not tested here.
    return IsFolder(path) && access(path.c_str(), X_OK) == 0;
}

std::string CurrentFolder()
{
    std::error_code error;
    // With an error code the call does not throw when the current folder cannot be found, for
    // instance because it was deleted; "/" is used then.
    const std::filesystem::path current = std::filesystem::current_path(error);
    return error ? std::string("/") : current.string();
}

// The file dialog in folder mode refuses a name that does not exist; this
// one lets it through when the caller will offer to create it.
class FolderDialog final : public QFileDialog {
public:
    FolderDialog(QWidget* parent, const std::string& startFolder, FolderCreation creation)
        : QFileDialog(parent, QString(), DialogPath(startFolder))
        , creation_(creation)
    {
        setFileMode(QFileDialog::Directory);
        // setOptions replaces the whole set of options, so ReadOnly has to be set after it.
        setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks | QFileDialog::DontUseNativeDialog);
        // Read-only hides the dialog's own new-folder button.
        setOption(QFileDialog::ReadOnly, creation == FolderCreation::Refused);
    }

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (creation_ == FolderCreation::AfterAsking && chosen.size() == 1 && !Exists(FromDialogPath(chosen.front()))) {
            // QDialog's accept closes the dialog without the existence check in QFileDialog's. It
            // is used just for a single missing name; other choices still get the full check.
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
    }

private:
    FolderCreation creation_;
};

class DialogChooser final : public FolderChooser {
public:
    std::optional<std::string> Pick(QWidget* parent, const std::string& startFolder, FolderCreation creation) override
    {
        FolderDialog dialog(parent, startFolder, creation);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return FromDialogPath(dialog.selectedFiles().front());
    }

    bool ConfirmCreate(QWidget*, const std::string& folder) override
    {
        const QString question
            = QCoreApplication::translate("FolderChooser", "%1\nThe folder does not exist. Create it?")
                  .arg(DisplayText(folder));
        return AskQuestion(question, QCoreApplication::translate("FolderChooser", "&Yes"),
            QCoreApplication::translate("FolderChooser", "&No"));
    }
};

DialogChooser dialogChooser;
FolderChooser* currentChooser = &dialogChooser;

} // namespace

std::optional<std::string> ChooseFolder(QWidget* parent, const std::string& startFolder, FolderCreation creation)
{
    const std::string start = CanEnter(startFolder) ? startFolder : CurrentFolder();
    std::optional<std::string> chosen = currentChooser->Pick(parent, start, creation);
    if (!chosen || IsFolder(*chosen))
        return chosen;
    // The path names something other than a folder, so creating it could not succeed and the user
    // is not asked.
    if (Exists(*chosen))
        throw AppError(FillIn(QCoreApplication::translate("FolderChooser", "%1 is not a folder"), { *chosen }));
    // With Refused the test stops at its first half, so the question is not shown.
    if (creation == FolderCreation::Refused || !currentChooser->ConfirmCreate(parent, *chosen))
        return std::nullopt;
    std::error_code error;
    std::filesystem::create_directories(*chosen, error);
    // The result is looked at again as well as the error code, so the path returned was a folder
    // when last checked.
    if (error || !IsFolder(*chosen))
        throw AppError(FillIn(QCoreApplication::translate("FolderChooser", "Unable to create the folder %1: %2"),
            { *chosen,
                error ? error.message()
                      : QCoreApplication::translate("FolderChooser", "not a folder").toStdString() }));
    return chosen;
}

ScopedFolderChooser::ScopedFolderChooser(FolderChooser& chooser)
    : ScopedOverride(currentChooser, &chooser)
{
}

} // namespace tavo
