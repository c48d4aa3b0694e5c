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

// Warnings and traces are not shown, but two of them tell what went wrong
// when a fatal error follows.
static void NoteMessage(j_common_ptr info, int)
{
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    if (errors->manager.msg_code == JWRN_JPEG_EOF)
        errors->endedEarly = true;
    else if (errors->manager.msg_code == JTRC_SOF && !errors->endedEarly)
        errors->sawFrame = true; // a frame read past the end holds made-up numbers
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
