#pragma once

#include <QIODevice>
#include <vector>

namespace tavo {

// An open file's bytes as a device for Qt's bitmap reader, read where the
// reader asks, a block at a time (the reader asks a row at a time: a call to
// the system for each of millions of narrow rows took seconds), and zero
// bytes past the file's end, given without asking the system again: the reader
// fills its rows until it has as many as the header announced, and a row it
// could not read would keep whatever memory held before. So a bitmap cut
// short is shown with its missing rows black (zero bytes in the file's own
// format: black, or the first colour of a palette), the same in every view.
class BitmapFileDevice : public QIODevice {
public:
    // start: where the bitmap starts in the file (the device's position 0).
    // Opened for reading, unbuffered: the block is this device's own.
    BitmapFileDevice(int descriptor, qint64 start);

    bool isSequential() const override { return false; }
    // Without end: every read past the file's end gives zeros.
    qint64 size() const override;
    // Whether reading the file failed (the bytes read then are zeros).
    bool Failed() const { return failed_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    int descriptor_;
    qint64 start_;
    bool failed_ = false;
    std::vector<char> block_; // the file's bytes from blockAt_ on
    qint64 blockAt_ = 0;
    qint64 blockBytes_ = 0;
    qint64 end_ = -1; // where a read found the file's end; -1 before
};

} // namespace tavo
