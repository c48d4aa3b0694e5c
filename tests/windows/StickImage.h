#pragma once

#include <QProcess>
#include <QStringList>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace tavo::test {

// Runs a program and waits for it; its exit code, or -1 when it did not run.
inline int RunTool(const QString& program, const QStringList& arguments, QString* output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return process.exitCode();
}

// A USB stick's file system made in an image file of the folder and mounted
// on a folder beside it while it lives: exFAT through exfat-fuse on a loop
// device (the driver takes only a block device), FAT32 through fusefat on the
// image itself. Needs root. Problem() says why it could not be made.
class StickImage {
public:
    enum class Format { ExFat, Fat32 };

    StickImage(const std::string& folder, int megabytes, Format format)
        : image_(folder + "/stick.img")
        , mountPoint_(folder + "/stick")
    {
        QString output;
        const QString image = QString::fromStdString(image_);
        if (RunTool("mkdir", { QString::fromStdString(mountPoint_) }) != 0
            || RunTool("truncate", { "-s", QString::number(megabytes) + "M", image }) != 0) {
            problem_ = "no image file";
            return;
        }
        if (format == Format::Fat32) {
            if (RunTool("mkfs.vfat", { "-F", "32", image }, &output) != 0) {
                problem_ = "mkfs.vfat: " + output.toStdString();
                return;
            }
            mounted_ = RunTool("fusefat", { "-o", "rw+", image, QString::fromStdString(mountPoint_) }, &output) == 0;
        } else {
            if (RunTool("mkfs.exfat", { image }, &output) != 0) {
                problem_ = "mkfs.exfat: " + output.toStdString();
                return;
            }
            if (RunTool("losetup", { "--find", "--show", image }, &output) != 0) {
                problem_ = "losetup: " + output.toStdString();
                return;
            }
            device_ = output.trimmed().toStdString();
            mounted_ = RunTool("mount.exfat-fuse",
                           { QString::fromStdString(device_), QString::fromStdString(mountPoint_) }, &output)
                == 0;
        }
        if (!mounted_)
            problem_ = "mount: " + output.toStdString();
    }
    ~StickImage()
    {
        Unmount();
        if (!device_.empty())
            RunTool("losetup", { "--detach", QString::fromStdString(device_) });
    }
    StickImage(const StickImage&) = delete;
    StickImage& operator=(const StickImage&) = delete;

    const std::string& Problem() const { return problem_; }
    const std::string& MountPoint() const { return mountPoint_; }
    const std::string& Device() const { return device_; }

    // Unmounts now (the FUSE driver has written everything once umount
    // returns for a block device); true when it is no longer mounted.
    bool Unmount()
    {
        if (mounted_ && umount2(mountPoint_.c_str(), 0) == 0)
            mounted_ = false;
        if (mounted_ && umount2(mountPoint_.c_str(), MNT_DETACH) == 0)
            mounted_ = false;
        return !mounted_;
    }

private:
    std::string image_;
    std::string mountPoint_;
    std::string device_;
    std::string problem_;
    bool mounted_ = false;
};

} // namespace tavo::test
