#include "app/Application.h"

#include "app/MainFormUnit.h"
#include "browser/WebView.h"
#include "platform/ErrorGuard.h"
#include "platform/Glyphs.h"

#include <QApplication>
#include <QTimer>
#include <unistd.h>

namespace tavo {

void PrepareProcess()
{
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    WebView::PrepareEngine();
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
