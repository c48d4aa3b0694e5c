// The viewer's JPEG decode: a whole picture into a 32-bit bitmap, upright.
#include "FuzzSupport.h"

#include "core/base/AppError.h"
#include "core/pictures/JpegDecoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tavo;
    const fuzz::File file = fuzz::MemoryFile(data, size);
    try {
        const QImage picture = DecodeJpeg(file.get());
        fuzz::Check(!picture.isNull() && picture.format() == QImage::Format_RGB32, "a JPEG decodes to RGB32");
    } catch (const AppError&) {
    }
    return 0;
}
