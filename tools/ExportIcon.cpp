// Build-time tool: writes the application icon the program draws as PNG files
// in a hicolor icon theme tree, so the desktop's menu shows the same picture.
//   tavo_export_icon OUTPUT_FOLDER ICON_NAME
#include "controls/Glyphs.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER ICON_NAME\n", argv[0]);
        return 2;
    }
    int one = 1;
    QGuiApplication app(one, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (const int size : { 16, 22, 24, 32, 48, 64, 128, 256 }) {
        const QString sizeFolder = QString("%1/%2x%2/apps").arg(folder).arg(size);
        const QString file = sizeFolder + "/" + name + ".png";
        if (!QDir().mkpath(sizeFolder) || !tavo::ApplicationIconPicture(size).save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
