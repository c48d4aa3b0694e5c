#pragma once

#include <csetjmp>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace tavo {

// The error manager of every libjpeg decoder and encoder. libjpeg is C: its
// fatal error leaves through longjmp to the step that set `jump`, never
// through a C++ exception thrown across C frames; the step's frame may hold
// no object with a destructor. Nothing is printed; what is known of the
// failure is kept for its worded text (JpegErrorText.h).
struct JpegErrors {
    jpeg_error_mgr manager; // first, so libjpeg's pointer is ours too
    std::jmp_buf jump;
    int code = 0; // the fatal error's message code
    bool endedEarly = false; // the source ran dry and made up an end marker
    bool sawFrame = false; // a frame header was read: the size is known
    // The scan's entropy data ended at a marker that no restart follows:
    // libjpeg makes up every later block of the scan (all grey).
    bool scanDataEnded = false;

    // Sets the manager up; the result goes into the decoder's or encoder's err.
    jpeg_error_mgr* Use();
};

} // namespace tavo
