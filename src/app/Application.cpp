#include "app/Application.h"

#include "app/MainFormUnit.h"
#include "browser/WebView.h"
#include "platform/ErrorGuard.h"
#include "platform/Glyphs.h"

#include <QApplication>
#include <unistd.h>

namespace tavo {

void PrepareProcess()
{
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    WebView::RegisterScheme();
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
    if (onShown) {
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(form->IconView, &WebView::LoadFinished, form.get(), [&form, onShown, connection] {
            QObject::disconnect(*connection);
            onShown(*form);
        });
    }
    form->show();
    app.exec();
    return 0;
}

} // namespace tavo
