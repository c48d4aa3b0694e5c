#include "core/pictures/PictureLoading.h"

#include "core/base/AppError.h"
#include "core/base/Translation.h"
#include "core/files/PictureName.h"
#include "core/pictures/BitmapDecoding.h"
#include "core/pictures/JpegDecoding.h"

#include <QCoreApplication>
#include <cstdio>
#include <memory>
#include <sys/stat.h>

namespace tavo {

QImage LoadPicture(const std::string& path)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    struct stat status { };
    // A folder opens for reading here but holds no picture to read.
    if (!file || fstat(fileno(file.get()), &status) != 0 || S_ISDIR(status.st_mode))
        throw AppError(FillIn(QCoreApplication::translate("PictureLoading", "Cannot open file %1"), { path }));
    // libjpeg reads 4 KB at a time; fewer, larger reads cost less.
    std::setvbuf(file.get(), nullptr, _IOFBF, 1 << 16);
    if (IsJpegName(path))
        return DecodeJpeg(file.get());
    return DecodeBitmap(file.get());
}

} // namespace tavo
