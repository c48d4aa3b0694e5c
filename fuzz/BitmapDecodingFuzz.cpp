// The viewer's BMP decode, and the thumbnails' within their memory limit.
#include "FuzzSupport.h"

#include "core/base/AppError.h"
#include "core/pictures/BitmapDecoding.h"

// Decodes each input twice, first with no limit argument and then with a limit of 64 << 20; an
// AppError is an accepted answer, a null picture is not.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tavo;
    for (const std::uint64_t limit : { std::uint64_t(0), std::uint64_t(64) << 20 }) {
        // A fresh file for each pass, so the second decode starts at the first byte.
        const fuzz::File file = fuzz::MemoryFile(data, size);
        try {
            const QImage picture = limit == 0 ? DecodeBitmap(file.get()) : DecodeBitmap(file.get(), limit);
            fuzz::Check(!picture.isNull(), "a bitmap decoded without an error is a picture");
        } catch (const AppError&) {
        }
    }
    return 0;
}
