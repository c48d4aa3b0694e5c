// Before any Qt header: GIO has members named "signals", a Qt keyword.
#include <gio/gio.h>

#include "core/processes/AssociatedProgram.h"

#include <QCoreApplication>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace tavo {

namespace {

// Holds one GObject reference and gives it back on every way out of the function.
template <class T> using GObjectPtr = std::unique_ptr<T, void (*)(gpointer)>;

// Takes over a reference the caller already owns and adds none, so it must not be given a borrowed
// pointer. Null is fine: unique_ptr does not call its deleter for it.
template <class T> GObjectPtr<T> Own(T* object)
{
    return GObjectPtr<T>(object, &g_object_unref);
}

using ErrorPtr = std::unique_ptr<GError, void (*)(GError*)>;

// Follows symbolic links, so a link to a folder counts as one. A path that does not exist has an
// unknown type and gives false.
bool IsFolder(GFile* file)
{
    return file != nullptr && g_file_query_file_type(file, G_FILE_QUERY_INFO_NONE, nullptr) == G_FILE_TYPE_DIRECTORY;
}

// Maps a GIO error to the shell's numbers; file is needed only to tell a missing file from a
// missing folder.
ShellResult ResultForError(const GError* error, GFile* file)
{
    // A code has a meaning only within its domain: the same number from another domain would be
    // misread by the switch below.
    if (error == nullptr || error->domain != G_IO_ERROR)
        return ShellResult::OutOfResources;
    switch (error->code) {
    case G_IO_ERROR_NOT_FOUND: {
        // The file's own folder missing is a missing path, not a missing file.
        GFile* parent = g_file_get_parent(file);
        // No parent means the file system's root, which counts as there. For a missing /a/b/c.jpg
        // the result is FileNotFound when /a/b is a folder, else PathNotFound.
        const bool folderExists = parent == nullptr || IsFolder(parent);
        if (parent != nullptr)
            g_object_unref(parent);
        return folderExists ? ShellResult::FileNotFound : ShellResult::PathNotFound;
    }
    case G_IO_ERROR_NOT_DIRECTORY:
        return ShellResult::PathNotFound;
    case G_IO_ERROR_PERMISSION_DENIED:
        return ShellResult::AccessDenied;
    default:
        return ShellResult::OutOfResources;
    }
}

} // namespace

// Finds the file's content type, checks that the file can be read, looks up the default program
// for the type and launches it. The first step that fails decides the result.
ShellResult OpenWithDefaultProgram(const std::string& path)
{
    auto file = Own(g_file_new_for_path(path.c_str()));
    GError* rawError = nullptr;
    auto info = Own(g_file_query_info(
        file.get(), G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE, G_FILE_QUERY_INFO_NONE, nullptr, &rawError));
    // Takes over the error, if one was set. When the query succeeds rawError is still null, as
    // GLib requires before it is passed on to the launch below.
    ErrorPtr error(rawError, &g_error_free);
    if (!info)
        return ResultForError(error.get(), file.get());
    // GIO answers for a file it may not reach as if it could; a program
    // started on a file it may not read could do nothing with it.
    if (faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) != 0 && errno == EACCES)
        return ShellResult::AccessDenied;

    // The string belongs to info, which has to outlive its use in the lookup.
    const char* type = g_file_info_get_content_type(info.get());
    auto program = Own(type != nullptr ? g_app_info_get_default_for_type(type, FALSE) : nullptr);
    if (!program)
        return ShellResult::NoAssociation;
    // A list of one element on the stack, its links zeroed. It only borrows the file, which its
    // owner above releases, so the list must not be freed with g_list_free.
    GList files {};
    files.data = file.get();
    if (!g_app_info_launch(program.get(), &files, nullptr, &rawError)) {
        // error was empty until now, since a failed query has already returned, so this only takes
        // ownership of the launch's error.
        error.reset(rawError);
        return ResultForError(error.get(), file.get());
    }
    return ShellResult::Started;
}

QString ShellResultMessage(ShellResult result)
{
    // There is no default label, so a compiler that warns about switches can name a result added
    // without a message.
    switch (result) {
    case ShellResult::OutOfResources:
        return QCoreApplication::translate("AssociatedProgram", "The operating system is out of memory or resources.");
    case ShellResult::FileNotFound:
        return QCoreApplication::translate("AssociatedProgram", "The specified file was not found.");
    case ShellResult::PathNotFound:
        return QCoreApplication::translate("AssociatedProgram", "The specified path was not found.");
    case ShellResult::AccessDenied:
        return QCoreApplication::translate(
            "AssociatedProgram", "The operating system denied access to the specified file.");
    case ShellResult::OutOfMemory:
        return QCoreApplication::translate(
            "AssociatedProgram", "There was not enough memory to complete the operation.");
    case ShellResult::BadProgramFile:
        return QCoreApplication::translate(
            "AssociatedProgram", "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).");
    case ShellResult::SharingViolation:
        return QCoreApplication::translate("AssociatedProgram", "A sharing violation occurred.");
    case ShellResult::AssociationIncomplete:
        return QCoreApplication::translate("AssociatedProgram", "The filename association is incomplete or invalid.");
    case ShellResult::DdeTimedOut:
        return QCoreApplication::translate(
            "AssociatedProgram", "The DDE transaction could not be completed because the request timed out.");
    case ShellResult::DdeFailed:
        return QCoreApplication::translate("AssociatedProgram", "The DDE transaction failed.");
    case ShellResult::DdeBusy:
        return QCoreApplication::translate("AssociatedProgram",
            "The DDE transaction could not be completed because other DDE transactions were being processed.");
    case ShellResult::NoAssociation:
        return QCoreApplication::translate(
            "AssociatedProgram", "There is no application associated with the given filename extension.");
    case ShellResult::LibraryNotFound:
        return QCoreApplication::translate("AssociatedProgram", "The specified dynamic-link library was not found.");
    case ShellResult::Started:
        break;
    }
    // Started, or a number the shell has no text for.
    return QString();
}

} // namespace tavo
