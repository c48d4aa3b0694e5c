#include "app/Application.h"

#include "app/MainFormUnit.h"
#include "browser/WebView.h"
#include "platform/ErrorGuard.h"
#include "platform/Glyphs.h"
#include "viewer/BitmapMemory.h"

#include <QApplication>
#include <QImageReader>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <unistd.h>

namespace tavo {

void PrepareProcess()
{
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    WebView::PrepareEngine();
    // Qt's image reader has one allocation limit for the whole process, so it
    // is set here, before any thread reads a bitmap: a picture may take what
    // the machine allows, not Qt's default.
    QImageReader::setAllocationLimit(int(std::min<std::uint64_t>(PictureMemoryLimit() >> 20, INT_MAX)));
}

int RunApplication(int argc, char** argv, const std::function<void(QWidget&)>& onShown)
{
    QApplication app(argc, argv);
    app.setWindowIcon(ApplicationIcon());
    std::unique_ptr<TMainForm> form;
    try {
        form = TMainForm::Create();
    } catch (...) {
        ReportCurrentException();
        return 0;
    }
    form->show();
    if (onShown)
        QTimer::singleShot(0, form.get(), [&form, onShown] { onShown(*form); });
    app.exec();
    return 0;
}

} // namespace tavo
