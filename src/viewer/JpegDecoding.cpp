#include "viewer/JpegDecoding.h"

#include "platform/AppError.h"
#include "viewer/BitmapMemory.h"
#include "viewer/ExifOrientation.h"

#include <algorithm>
#include <csetjmp>
#include <string>
// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace tavo {

namespace {

// libjpeg is C: its fatal error leaves through longjmp back to the step that
// called it, never through a C++ exception thrown across C frames.
struct JpegErrors {
    jpeg_error_mgr manager; // first, so libjpeg's pointer is ours too
    std::jmp_buf jump;
    int code = 0;
};

extern "C" {
static void LeaveStep(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    errors->code = errors->manager.msg_code;
    std::longjmp(errors->jump, 1);
}

static void IgnoreMessage(j_common_ptr, int) { }

static void IgnoreOutput(j_common_ptr) { }
}

// Owns the decoder's state; every way out releases it.
class JpegDecompressor {
public:
    explicit JpegDecompressor(std::FILE* file)
        : file_(file)
    {
        info_.err = jpeg_std_error(&errors_.manager);
        errors_.manager.error_exit = &LeaveStep;
        errors_.manager.emit_message = &IgnoreMessage;
        errors_.manager.output_message = &IgnoreOutput;
    }
    ~JpegDecompressor() { jpeg_destroy_decompress(&info_); }
    JpegDecompressor(const JpegDecompressor&) = delete;
    JpegDecompressor& operator=(const JpegDecompressor&) = delete;

    jpeg_decompress_struct& Info() { return info_; }
    int Code() const { return errors_.code; }

    // The steps that can fail. setjmp's frame may hold no object with a
    // destructor, since longjmp would skip it; each returns false on failure.
    bool ReadHeader();
    bool Start();
    bool ReadRows(uchar* bits, qsizetype bytesPerLine);

private:
    jpeg_decompress_struct info_ {};
    JpegErrors errors_;
    std::FILE* file_;
};

bool JpegDecompressor::ReadHeader()
{
    if (setjmp(errors_.jump))
        return false;
    jpeg_create_decompress(&info_);
    jpeg_stdio_src(&info_, file_);
    jpeg_save_markers(&info_, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&info_, TRUE);
    return true;
}

bool JpegDecompressor::Start()
{
    if (setjmp(errors_.jump))
        return false;
    info_.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info_);
    return true;
}

bool JpegDecompressor::ReadRows(uchar* bits, qsizetype bytesPerLine)
{
    if (setjmp(errors_.jump))
        return false;
    constexpr JDIMENSION kBatch = 16;
    JSAMPROW rows[kBatch];
    while (info_.output_scanline < info_.output_height) {
        const JDIMENSION first = info_.output_scanline;
        const JDIMENSION count = std::min(kBatch, info_.output_height - first);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = bits + qsizetype(first + i) * bytesPerLine;
        jpeg_read_scanlines(&info_, rows, count);
    }
    return true;
}

[[noreturn]] void ThrowJpegError(const JpegDecompressor& decoder)
{
    throw AppError("JPEG error #" + std::to_string(decoder.Code()));
}

int SavedOrientation(const jpeg_decompress_struct& info)
{
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker != nullptr; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1) {
            const int orientation = ExifOrientation(marker->data, marker->data_length);
            if (orientation != 1)
                return orientation;
        }
    }
    return 1;
}

} // namespace

QImage DecodeJpeg(std::FILE* file)
{
    JpegDecompressor decoder(file);
    jpeg_decompress_struct& info = decoder.Info();
    if (!decoder.ReadHeader()) {
        // Past libjpeg's own limit of 65,500 pixels a side.
        if (decoder.Code() == JERR_IMAGE_TOO_BIG)
            ThrowPictureTooLarge(info.image_width, info.image_height);
        ThrowJpegError(decoder);
    }
    CheckPictureFits(info.image_width, info.image_height, 3);
    if (!decoder.Start())
        ThrowJpegError(decoder);
    QImage picture = NewBitmap(int(info.output_width), int(info.output_height), QImage::Format_RGB888);
    if (!decoder.ReadRows(picture.bits(), picture.bytesPerLine()))
        ThrowJpegError(decoder);
    ShowUpright(picture, SavedOrientation(info));
    return picture;
}

} // namespace tavo
