#include "core/pictures/JpegDecoding.h"

#include "core/base/AppError.h"
#include "core/files/FileSize.h"
#include "core/pictures/BitmapMemory.h"
#include "core/pictures/ExifOrientation.h"
#include "core/pictures/JpegErrorText.h"
#include "core/pictures/JpegErrors.h"

#include <QSysInfo>
#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>
// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace tavo {

namespace {

extern "C" {
// The source of every decoder, a file or bytes in memory. A file is read
// through a larger buffer than jpeg_stdio_src's 4 KB: libjpeg-turbo's fast
// Huffman path needs some hundreds of bytes per block ahead in the buffer, so
// a small buffer sends much of the file down the slow path. Once its data is
// over, or it is closed, it gives end markers, so what was read shows.
struct JpegSource {
    jpeg_source_mgr manager; // first, so libjpeg's pointer is ours too
    std::FILE* file; // none: the bytes in memory are all the data
    bool closed; // no more data is given, though the file has more
    bool started; // some data was given
    int scan; // the scan last counted
    std::uint64_t blocksRead; // by the scans begun, each block once for each
    std::uint64_t mostBlocks; // kMostJpegPasses over all the picture's blocks
    JOCTET* buffer;
    std::size_t bufferSize;
};

static void InitSource(j_decompress_ptr) { }

static boolean FillSource(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<JpegSource*>(info->src);
    std::size_t n = 0;
    if (source->file != nullptr && !source->closed)
        n = std::fread(source->buffer, 1, source->bufferSize, source->file);
    if (n == 0 && !source->started)
        ERREXIT(info, JERR_INPUT_EMPTY);
    source->started = true;
    if (n == 0) {
        // As jpeg_stdio_src does: a warning, then an end marker.
        if (!source->closed)
            WARNMS(info, JWRN_JPEG_EOF);
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        n = 2;
    }
    source->manager.next_input_byte = source->buffer;
    source->manager.bytes_in_buffer = n;
    return TRUE;
}

static void SkipSource(j_decompress_ptr info, long count)
{
    auto* source = reinterpret_cast<JpegSource*>(info->src);
    while (count > long(source->manager.bytes_in_buffer)) {
        count -= long(source->manager.bytes_in_buffer);
        FillSource(info);
    }
    if (count > 0) {
        source->manager.next_input_byte += count;
        source->manager.bytes_in_buffer -= std::size_t(count);
    }
}

static void TermSource(j_decompress_ptr) { }

static void LimitScans(j_common_ptr info)
{
    if (!info->is_decompressor)
        return;
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    auto* source = reinterpret_cast<JpegSource*>(decompress->src);
    if (decompress->input_scan_number != source->scan) {
        source->scan = decompress->input_scan_number;
        for (int i = 0; i < decompress->comps_in_scan; ++i)
            source->blocksRead += std::uint64_t(decompress->cur_comp_info[i]->width_in_blocks)
                * decompress->cur_comp_info[i]->height_in_blocks;
    }
    if (decompress->input_scan_number > kMostJpegScans
        || (source->mostBlocks != 0 && source->blocksRead > source->mostBlocks)) {
        // The picture is what the scans before gave: the scan just begun
        // finds an end marker where its data would be.
        source->closed = true;
        source->manager.bytes_in_buffer = 0;
    }
}
}

// Whether the scans read so far give every component's DC coefficients to
// within their lowest bit. libjpeg's usual script sends that bit in a scan
// of its own after most of the AC data; it is worth a fraction of a level at
// 1/8, where each pixel is its block's mean, and waiting for it would cost
// half the file.
bool EveryDcKnown(const jpeg_decompress_struct& info)
{
    if (info.coef_bits == nullptr)
        return false;
    for (int component = 0; component < info.num_components; ++component) {
        const int lowBits = info.coef_bits[component][0];
        if (lowBits < 0 || lowBits > 1)
            return false;
    }
    return true;
}

// Owns the decoder's state; every way out releases it.
class JpegDecompressor {
public:
    explicit JpegDecompressor(std::FILE* file)
        : file_(file)
        , fileStart_(std::ftell(file))
    {
        SetUpErrors();
    }
    JpegDecompressor(const unsigned char* data, std::size_t size)
        : data_(data)
        , size_(size)
    {
        SetUpErrors();
    }
    ~JpegDecompressor() { jpeg_destroy_decompress(&info_); }
    JpegDecompressor(const JpegDecompressor&) = delete;
    JpegDecompressor& operator=(const JpegDecompressor&) = delete;

    jpeg_decompress_struct& Info() { return info_; }
    int Code() const { return errors_.code; }
    // The picture's size as its frame header announced, once that was read.
    bool SawFrame() const { return errors_.sawFrame; }
    JpegFailure Failure() const;

    // The steps that can fail. setjmp's frame may hold no object with a
    // destructor, since longjmp would skip it; each returns false on failure.
    // Every read takes no more than kMostJpegScans scans of a progressive
    // file, nor more than kMostJpegPasses passes over its blocks; a
    // thumbnail's also keeps the colour profile and, when memoryLimit is not
    // 0, caps what libjpeg may take for its whole-picture buffers.
    bool ReadHeader(bool forThumbnail = false, long memoryLimit = 0);
    bool Start(J_COLOR_SPACE colourSpace = JCS_RGB);
    // A progressive picture, in libjpeg's buffered-image mode: reads its
    // scans up to lastScan (every one when 0), or with firstScansOnly (for
    // 1/8) only until every component's DC is there, and starts the output
    // of the last scan read.
    bool StartFromScans(bool firstScansOnly, int lastScan);
    // Whether StartFromScans failed past the setting up of its buffers, and
    // in which scan: the scans before it were read whole.
    bool FailedInAScan() const { return started_; }
    int ScanAtFailure() const { return info_.input_scan_number; }
    // A new decoder over the same source, from its start.
    std::unique_ptr<JpegDecompressor> NewDecoderFromStart() const;
    // Every row into a bitmap. Once the data of a single scan has ended,
    // the rest is libjpeg's fill: its last row is copied instead of decoded.
    bool ReadRows(uchar* bits, qsizetype bytesPerLine);
    // Rows through a caller's buffer of 16 rows to sink, the fill as
    // ReadRows; stops early when sink returns false.
    bool ReadRowsInto(uchar* buffer, qsizetype bytesPerLine, const ScaledJpegReader::RowSink& sink);

    // The picture's blocks, each component's counted.
    std::uint64_t Blocks() const;
    // What the decode holds for the whole picture beside its rows: the
    // coefficients of every block, when all its scans are read first.
    std::uint64_t WholePictureBuffers() const;
    // Throws "ends early" for a picture far larger than the file's bytes
    // could hold, before any memory is taken for it.
    void RefuseWhatTheFileCannotHold() const;

private:
    // The rows to decode: the height, or once the data has ended, the
    // first row past it that is libjpeg's fill alone.
    JDIMENSION RowsWorthDecoding();
    // The file's bytes from where the picture starts; the most there are
    // when it is no regular file.
    std::uint64_t SourceBytes() const;

    void SetUpErrors()
    {
        info_.err = errors_.Use();
        progress_.progress_monitor = &LimitScans;
    }

    jpeg_decompress_struct info_ {};
    JpegErrors errors_;
    bool started_ = false;
    JDIMENSION rowsWorthDecoding_ = 0;
    jpeg_progress_mgr progress_ {};
    std::FILE* file_ = nullptr;
    long fileStart_ = 0;
    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
};

bool JpegDecompressor::ReadHeader(bool forThumbnail, long memoryLimit)
{
    if (setjmp(errors_.jump))
        return false;
    jpeg_create_decompress(&info_);
    info_.progress = &progress_;
    if (memoryLimit > 0)
        info_.mem->max_memory_to_use = memoryLimit;
    // From libjpeg's pool: released with the decoder, even after an error.
    auto* source = static_cast<JpegSource*>(
        info_.mem->alloc_small(reinterpret_cast<j_common_ptr>(&info_), JPOOL_PERMANENT, sizeof(JpegSource)));
    source->file = file_;
    source->closed = false;
    source->started = file_ == nullptr && size_ > 0;
    source->scan = 0;
    source->blocksRead = 0;
    source->mostBlocks = 0;
    // Bytes in memory need room for the end marker alone.
    source->bufferSize = file_ != nullptr ? std::size_t(1) << 16 : 2;
    source->buffer = static_cast<JOCTET*>(
        info_.mem->alloc_large(reinterpret_cast<j_common_ptr>(&info_), JPOOL_PERMANENT, source->bufferSize));
    source->manager.init_source = &InitSource;
    source->manager.fill_input_buffer = &FillSource;
    source->manager.skip_input_data = &SkipSource;
    source->manager.resync_to_restart = &jpeg_resync_to_restart;
    source->manager.term_source = &TermSource;
    source->manager.bytes_in_buffer = file_ != nullptr ? 0 : size_;
    source->manager.next_input_byte = file_ != nullptr ? nullptr : data_;
    info_.src = &source->manager;
    jpeg_save_markers(&info_, JPEG_APP0 + 1, 0xFFFF);
    if (forThumbnail)
        jpeg_save_markers(&info_, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&info_, TRUE);
    source->mostBlocks = std::uint64_t(kMostJpegPasses) * Blocks();
    return true;
}

bool JpegDecompressor::Start(J_COLOR_SPACE colourSpace)
{
    if (setjmp(errors_.jump))
        return false;
    info_.out_color_space = colourSpace;
    jpeg_start_decompress(&info_);
    return true;
}

bool JpegDecompressor::StartFromScans(bool firstScansOnly, int lastScan)
{
    if (setjmp(errors_.jump))
        return false;
    info_.out_color_space = JCS_RGB;
    info_.buffered_image = TRUE;
    // Smoothing guesses the missing coefficients from the neighbouring DC
    // values and, with no AC data at all, blurs the DC itself: at 1/8 it
    // would only soften the picture that the DC already gives exactly.
    // Smoothing would also read two rows ahead, into the next scan: after a
    // scan that failed, the damaged one.
    if (firstScansOnly || lastScan > 0)
        info_.do_block_smoothing = FALSE;
    jpeg_start_decompress(&info_);
    started_ = true;
    // The header of scan n is read when input_scan_number becomes n; its
    // data is read by the output of that scan, which reads no further.
    while (!jpeg_input_complete(&info_) && !(firstScansOnly && EveryDcKnown(info_))
        && !(lastScan > 0 && info_.input_scan_number >= lastScan)) {
        jpeg_consume_input(&info_);
        LimitScans(reinterpret_cast<j_common_ptr>(&info_));
    }
    jpeg_start_output(&info_, info_.input_scan_number);
    return true;
}

std::unique_ptr<JpegDecompressor> JpegDecompressor::NewDecoderFromStart() const
{
    if (file_ == nullptr)
        return std::make_unique<JpegDecompressor>(data_, size_);
    std::fseek(file_, fileStart_, SEEK_SET);
    return std::make_unique<JpegDecompressor>(file_);
}

JDIMENSION JpegDecompressor::RowsWorthDecoding()
{
    if (rowsWorthDecoding_ == 0 && errors_.scanDataEnded && !jpeg_has_multiple_scans(&info_)) {
#if JPEG_LIB_VERSION >= 70
        const JDIMENSION together = JDIMENSION(info_.max_v_samp_factor * info_.min_DCT_v_scaled_size);
#else
        const JDIMENSION together = JDIMENSION(info_.max_v_samp_factor * info_.min_DCT_scaled_size);
#endif
        // libjpeg decodes a block row ahead of its output, and its fancy
        // upsampling blends the next one in: two more rows of blocks and a
        // third to spare, and the last of those is libjpeg's own fill.
        rowsWorthDecoding_ = std::min(info_.output_height, (info_.output_scanline / together + 4) * together);
    }
    return rowsWorthDecoding_ != 0 ? rowsWorthDecoding_ : info_.output_height;
}

bool JpegDecompressor::ReadRows(uchar* bits, qsizetype bytesPerLine)
{
    if (setjmp(errors_.jump))
        return false;
    constexpr JDIMENSION kBatch = 16;
    JSAMPROW rows[kBatch];
    while (info_.output_scanline < RowsWorthDecoding()) {
        const JDIMENSION first = info_.output_scanline;
        const JDIMENSION count = std::min(kBatch, RowsWorthDecoding() - first);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = bits + qsizetype(first + i) * bytesPerLine;
        jpeg_read_scanlines(&info_, rows, count);
    }
    const std::size_t rowBytes = std::size_t(info_.output_width) * std::size_t(info_.output_components);
    const uchar* filled = bits + qsizetype(info_.output_scanline - 1) * bytesPerLine;
    for (JDIMENSION y = info_.output_scanline; y < info_.output_height; ++y)
        std::memcpy(bits + qsizetype(y) * bytesPerLine, filled, rowBytes);
    return true;
}

bool JpegDecompressor::ReadRowsInto(uchar* buffer, qsizetype bytesPerLine, const ScaledJpegReader::RowSink& sink)
{
    if (setjmp(errors_.jump))
        return false;
    constexpr JDIMENSION kBatch = 16;
    JSAMPROW rows[kBatch];
    for (JDIMENSION i = 0; i < kBatch; ++i)
        rows[i] = buffer + qsizetype(i) * bytesPerLine;
    const uchar* last = nullptr;
    while (info_.output_scanline < RowsWorthDecoding()) {
        const JDIMENSION first = info_.output_scanline;
        const JDIMENSION count = jpeg_read_scanlines(&info_, rows, std::min(kBatch, RowsWorthDecoding() - first));
        for (JDIMENSION i = 0; i < count; ++i) {
            if (!sink(rows[i], int(first + i)))
                return true;
            last = rows[i];
        }
    }
    for (JDIMENSION y = info_.output_scanline; y < info_.output_height; ++y) {
        if (!sink(last, int(y)))
            return true;
    }
    return true;
}

std::uint64_t JpegDecompressor::SourceBytes() const
{
    if (file_ == nullptr)
        return size_;
    return FileBytesFrom(file_, fileStart_);
}

std::uint64_t JpegDecompressor::Blocks() const
{
    std::uint64_t blocks = 0;
    for (int c = 0; c < info_.num_components; ++c)
        blocks += std::uint64_t(info_.comp_info[c].width_in_blocks) * info_.comp_info[c].height_in_blocks;
    return blocks;
}

std::uint64_t JpegDecompressor::WholePictureBuffers() const
{
    if (!jpeg_has_multiple_scans(const_cast<jpeg_decompress_struct*>(&info_)) && !info_.buffered_image)
        return 0;
    // libjpeg's coefficient arrays, each a whole number of its component's
    // sampling factors of blocks both ways.
    std::uint64_t bytes = 0;
    for (int c = 0; c < info_.num_components; ++c) {
        const jpeg_component_info& component = info_.comp_info[c];
        auto roundUp = [](std::uint64_t n, int factor) { return (n + std::uint64_t(factor) - 1) / factor * factor; };
        bytes += roundUp(component.width_in_blocks, component.h_samp_factor)
            * roundUp(component.height_in_blocks, component.v_samp_factor) * sizeof(JBLOCK);
    }
    return bytes;
}

void JpegDecompressor::RefuseWhatTheFileCannotHold() const
{
    // Huffman coding takes at least a bit for every block of every component.
    // Arithmetic coding can take far less, but only for a picture of next to
    // no detail: a few hundred bytes announce 40000 x 40000, and libjpeg
    // decodes every block of it. Such a file is held to the same bound.
    const std::uint64_t pixels = std::uint64_t(info_.image_width) * info_.image_height;
    const std::uint64_t blocks = Blocks();
    const std::uint64_t bytes = SourceBytes();
    const std::uint64_t held = bytes >= (blocks + 7) / 8 ? pixels : pixels * bytes * 8 / blocks;
    if (FileHoldsEnough(pixels, held))
        return;
    JpegFailure failure = Failure();
    failure.code = JERR_INPUT_EOF;
    failure.endedEarly = true;
    failure.offset = bytes;
    throw AppError(JpegErrorText(failure));
}

JpegFailure JpegDecompressor::Failure() const
{
    JpegFailure failure;
    failure.code = errors_.code;
    failure.endedEarly = errors_.endedEarly;
    if (errors_.sawFrame) {
        failure.width = info_.image_width;
        failure.height = info_.image_height;
    }
    // What libjpeg has taken in: all that was read, less what waits in its
    // buffer (after the end, that is only the end marker it made up).
    const std::size_t waiting = info_.src != nullptr && !errors_.endedEarly ? info_.src->bytes_in_buffer : 0;
    char start[16];
    std::size_t startSize = 0;
    if (file_ != nullptr) {
        const long at = std::ftell(file_);
        failure.offset = at > fileStart_
            ? std::uint64_t(at - fileStart_) - std::min<std::uint64_t>(waiting, std::uint64_t(at - fileStart_))
            : 0;
        const ssize_t n = pread(fileno(file_), start, sizeof start, fileStart_);
        startSize = n > 0 ? std::size_t(n) : 0;
    } else {
        failure.offset = size_ - std::min(waiting, size_);
        startSize = std::min(sizeof start, size_);
        std::copy(data_, data_ + startSize, start);
    }
    failure.start.assign(start, startSize);
    return failure;
}

[[noreturn]] void ThrowJpegError(const JpegDecompressor& decoder)
{
    throw AppError(JpegErrorText(decoder.Failure()));
}

jpeg_saved_marker_ptr FirstExifBlock(const jpeg_decompress_struct& info)
{
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker != nullptr; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1 && marker->data_length >= 6
            && std::equal(marker->data, marker->data + 6, "Exif\0\0"))
            return marker;
    }
    return nullptr;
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

struct ScaledJpegReader::State {
    explicit State(std::FILE* file)
        : decoder(std::make_unique<JpegDecompressor>(file))
    {
    }
    State(const unsigned char* data, std::size_t size)
        : decoder(std::make_unique<JpegDecompressor>(data, size))
    {
    }
    std::unique_ptr<JpegDecompressor> decoder;
    JpegFacts facts;
    long memoryLimit = 0;
};

ScaledJpegReader::ScaledJpegReader(std::FILE* file, std::uint64_t memoryLimit)
    : state_(std::make_unique<State>(file))
{
    ReadFacts(memoryLimit);
}

ScaledJpegReader::ScaledJpegReader(const unsigned char* data, std::size_t size, std::uint64_t memoryLimit)
    : state_(std::make_unique<State>(data, size))
{
    ReadFacts(memoryLimit);
}

ScaledJpegReader::~ScaledJpegReader() = default;

void ScaledJpegReader::ReadFacts(std::uint64_t memoryLimit)
{
    JpegDecompressor& decoder = *state_->decoder;
    jpeg_decompress_struct& info = decoder.Info();
    state_->memoryLimit = long(std::min<std::uint64_t>(memoryLimit, std::uint64_t(LONG_MAX)));
    if (!decoder.ReadHeader(true, state_->memoryLimit))
        ThrowJpegError(decoder);
    decoder.RefuseWhatTheFileCannotHold();
    JpegFacts& facts = state_->facts;
    facts.width = int(info.image_width);
    facts.height = int(info.image_height);
    facts.progressive = info.progressive_mode != FALSE;
    facts.orientation = SavedOrientation(info);
    if (const jpeg_saved_marker_ptr exif = FirstExifBlock(info))
        facts.exif = QByteArray(reinterpret_cast<const char*>(exif->data), qsizetype(exif->data_length));
    JOCTET* profile = nullptr;
    unsigned int profileSize = 0;
    if (jpeg_read_icc_profile(&info, &profile, &profileSize) && profile != nullptr) {
        facts.colourProfile = QByteArray(reinterpret_cast<const char*>(profile), qsizetype(profileSize));
        std::free(profile);
    }
}

const JpegFacts& ScaledJpegReader::Facts() const
{
    return state_->facts;
}

QSize ScaledJpegReader::ScaledSize(QSize stored, int denominator)
{
    // libjpeg rounds a scaled side up.
    return QSize((stored.width() + denominator - 1) / denominator, (stored.height() + denominator - 1) / denominator);
}

QSize ScaledJpegReader::Decode(int denominator, const RowSink& sink)
{
    // At 1/8 a progressive picture's first scans hold all it needs; every
    // larger scale reads coefficients up to the last of the 64.
    const bool progressive = state_->facts.progressive;
    const bool firstScans = progressive && denominator == 8;
    int lastScan = 0;
    // A progressive picture whose later scan is damaged shows the scans
    // before it: read again up to the scan that failed, then to the one
    // before, in case that one's data was what failed.
    for (int attempt = 0;; ++attempt) {
        JpegDecompressor& decoder = *state_->decoder;
        jpeg_decompress_struct& info = decoder.Info();
        info.scale_num = 1;
        info.scale_denom = unsigned(denominator);
        // The rows are averaged down further, which hides the plain upsampling
        // of the colour planes; it saves a good share of a small decode.
        info.do_fancy_upsampling = denominator == 1 ? TRUE : FALSE;
        if (progressive ? decoder.StartFromScans(firstScans, lastScan) : decoder.Start())
            break;
        const int failedAt = decoder.ScanAtFailure();
        lastScan = attempt == 0 ? failedAt : lastScan - 1;
        if (!progressive || !decoder.FailedInAScan() || attempt == 2 || lastScan < 1)
            ThrowJpegError(decoder);
        std::unique_ptr<JpegDecompressor> fromStart = decoder.NewDecoderFromStart();
        if (!fromStart->ReadHeader(true, state_->memoryLimit))
            ThrowJpegError(decoder);
        state_->decoder = std::move(fromStart);
    }
    JpegDecompressor& decoder = *state_->decoder;
    jpeg_decompress_struct& info = decoder.Info();
    const QSize size(int(info.output_width), int(info.output_height));
    const qsizetype bytesPerLine = qsizetype(size.width()) * 3;
    std::vector<uchar> buffer(std::size_t(bytesPerLine) * 16);
    if (!decoder.ReadRowsInto(buffer.data(), bytesPerLine, sink))
        ThrowJpegError(decoder);
    return size;
}

QImage DecodeJpeg(std::FILE* file)
{
    JpegDecompressor decoder(file);
    jpeg_decompress_struct& info = decoder.Info();
    if (!decoder.ReadHeader()) {
        // A frame header announcing more than the machine can hold is what
        // the user needs to hear, even when the rest of the header is missing.
        if (decoder.SawFrame() && decoder.Code() != JERR_IMAGE_TOO_BIG && info.image_width > 0 && info.image_height > 0)
            CheckPictureFits(info.image_width, info.image_height, 4);
        ThrowJpegError(decoder);
    }
    // The bitmap and libjpeg's own whole-picture buffers are held together.
    const std::uint64_t buffers = decoder.WholePictureBuffers();
    CheckPictureFits(info.image_width, info.image_height, 4, buffers);
    decoder.RefuseWhatTheFileCannotHold();
    // And libjpeg may take no more than that for itself.
    const std::uint64_t bitmapBytes = std::uint64_t(info.image_width) * info.image_height * 4;
    const std::uint64_t limit = PictureMemoryLimit();
    info.mem->max_memory_to_use = long(std::min<std::uint64_t>(limit - std::min(limit, bitmapBytes), LONG_MAX));
    // The bytes of Format_RGB32 (0xffRRGGBB in a native word), which the
    // painter draws without converting; the A variants fill in the 0xff.
    const J_COLOR_SPACE nativeWord = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    if (!decoder.Start(nativeWord))
        ThrowJpegError(decoder);
    QImage picture = NewBitmap(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    if (!decoder.ReadRows(picture.bits(), picture.bytesPerLine()))
        ThrowJpegError(decoder);
    ShowUpright(picture, SavedOrientation(info));
    return picture;
}

} // namespace tavo
