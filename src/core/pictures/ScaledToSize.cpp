#include "core/pictures/ScaledToSize.h"

#include "core/pictures/BitmapMemory.h"
#include "core/pictures/BoxReducer.h"

#include <QThread>
#include <algorithm>
#include <cstdint>
#include <new>

namespace tavo {

QImage ScaledToSize(const QImage& picture, QSize target)
{
    if (picture.isNull() || target.isEmpty())
        return QImage();
    if (picture.size() == target)
        return picture;
    // Refused before any work: Qt's scaling builds tables as long as the
    // target's sides before it finds there is no memory for its pixels.
    if (std::uint64_t(target.width()) * std::uint64_t(target.height()) * 4 > PictureMemoryLimit())
        return QImage();
    try {
        if (target.width() <= picture.width() && target.height() <= picture.height() && !picture.hasAlphaChannel()) {
            // The user waits for it: every core takes a band.
            return BoxReducer::Reduce(picture, target, {}, std::max(1, QThread::idealThreadCount()));
        }
        // Null when Qt cannot have the memory.
        return picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } catch (const std::bad_alloc&) {
        return QImage();
    }
}

} // namespace tavo
