#include "app/Application.h"

#include "controls/ErrorGuard.h"
#include "controls/Glyphs.h"
#include "controls/web/WebView.h"
#include "core/base/AppError.h"
#include "core/base/Translation.h"
#include "core/pictures/BitmapMemory.h"
#include "core/start/StartPlace.h"
#include "windows/MainFormUnit.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace tavo {

void PrepareProcess()
{
    // A start that goes well says nothing: what the engine tells of its
    // start (its context, a sandbox left off) is information, and only
    // information is left out. Warnings and errors still show, and
    // QT_LOGGING_RULES, read after these rules, can show the rest.
    QLoggingCategory::setFilterRules(QStringLiteral("*.info=false"));
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    WebView::PrepareEngine();
    LimitImageReading();
}

std::unique_ptr<TMainForm> OpenMainWindow(const std::string& path)
{
    StartPlace place;
    std::string problem;
    if (!path.empty()) {
        try {
            place = ResolveStartPath(path);
        } catch (const AppError& error) {
            problem = error.what();
            std::fprintf(stderr, "TAVOPhoto: %s\n", problem.c_str());
        }
    }
    std::unique_ptr<TMainForm> form = TMainForm::Create(place.folder);
    form->show();
    if (!problem.empty())
        Guarded([&] { throw AppError(problem); });
    // Once the window has its shown size, so the picture is fitted to it.
    if (!place.picture.empty())
        QTimer::singleShot(0, form.get(),
            [window = form.get(), name = place.picture] { Guarded([&] { window->ViewFolderPicture(name); }); });
    return form;
}

int RunApplication(int argc, char** argv, const std::function<void(QWidget&)>& onShown, const std::string& path)
{
    QApplication app(argc, argv);
    app.setWindowIcon(ApplicationIcon());
    QGuiApplication::setDesktopFileName(DesktopFileName);
    const Translations translations(LanguageOfEnvironment());
    std::unique_ptr<TMainForm> form;
    try {
        form = OpenMainWindow(path);
    } catch (...) {
        ReportCurrentException();
        return 0;
    }
    if (onShown)
        QTimer::singleShot(0, form.get(), [&form, onShown] { onShown(*form); });
    app.exec();
    return 0;
}

} // namespace tavo
