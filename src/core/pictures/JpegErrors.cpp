#include "core/pictures/JpegErrors.h"

// After jpeglib.h: the message codes.
#include <jerror.h>

namespace tavo {
namespace {

extern "C" {
static void LeaveStep(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    errors->code = errors->manager.msg_code;
    std::longjmp(errors->jump, 1);
}

// Warnings and traces are not shown, but some of them tell what went wrong
// when a fatal error follows, or that a scan holds no more data.
static void NoteMessage(j_common_ptr info, int)
{
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    const int code = errors->manager.msg_code;
    if (code == JWRN_JPEG_EOF)
        errors->endedEarly = true;
    else if (code == JTRC_SOF && !errors->endedEarly)
        errors->sawFrame = true; // a frame read past the end holds made-up numbers
    else if (code == JWRN_HIT_MARKER && info->is_decompressor) {
        // Past any marker but a restart, the scan's data is over for good.
        const int marker = reinterpret_cast<j_decompress_ptr>(info)->unread_marker;
        if (marker < JPEG_RST0 || marker > JPEG_RST0 + 7)
            errors->scanDataEnded = true;
    }
}

static void IgnoreOutput(j_common_ptr) { }
}

} // namespace

jpeg_error_mgr* JpegErrors::Use()
{
    jpeg_std_error(&manager);
    manager.error_exit = &LeaveStep;
    manager.emit_message = &NoteMessage;
    manager.output_message = &IgnoreOutput;
    return &manager;
}

} // namespace tavo
