#include "app/Application.h"

#include "controls/ErrorGuard.h"
#include "controls/Glyphs.h"
#include "controls/web/WebView.h"
#include "core/base/AppError.h"
#include "core/base/Translation.h"
#include "core/pictures/BitmapMemory.h"
#include "core/processes/DescriptorLimit.h"
#include "core/processes/TerminationSignals.h"
#include "core/start/CommandLine.h"
#include "core/start/SoftwareRenderer.h"
#include "core/start/StartPlace.h"
#include "windows/MainFormUnit.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace tavo {
namespace {

// Where the display's OpenGL only draws on the CPU (a virtual display, a
// machine without a graphics driver), the web view draws in software, and
// the engine with it: the same pixels, without the shaders that such a
// renderer compiles on the CPU (about 0.3 s of the UI thread before the first
// page shows). A graphics card is used as before; QT_QUICK_BACKEND and
// QSG_RHI_BACKEND, when given, decide. Asks the application's shared context,
// which exists already: no context is made for the question.
void DrawInSoftwareWithoutGraphicsCard()
{
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
        return;
    QOpenGLContext* shared = QOpenGLContext::globalShareContext();
    if (!shared || !shared->isValid())
        return;
    QOffscreenSurface surface;
    surface.setFormat(shared->format());
    surface.create();
    if (!surface.isValid() || !shared->makeCurrent(&surface))
        return;
    const auto* renderer = reinterpret_cast<const char*>(shared->functions()->glGetString(GL_RENDERER));
    const bool software = renderer && IsSoftwareRenderer(renderer);
    shared->doneCurrent();
    if (software)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

} // namespace

void PrepareProcess()
{
    // A start that goes well says nothing: what the engine tells of its
    // start (its context, a sandbox left off) is information, and only
    // information is left out. Warnings and errors still show, and
    // QT_LOGGING_RULES, read after these rules, can show the rest.
    QLoggingCategory::setFilterRules(QStringLiteral("*.info=false"));
    // Before the engine starts, so it and its helper processes inherit it.
    RaiseDescriptorLimit();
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
    const TerminationSignals endOnSignals;
    app.setWindowIcon(ApplicationIcon());
    QGuiApplication::setDesktopFileName(DesktopFileName);
    // Before the engine starts: it reads the view's way of drawing once.
    DrawInSoftwareWithoutGraphicsCard();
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

int RunProgram(int argc, char** argv, const std::function<void(QWidget&)>& onShown)
{
    // Help, version and a missing display are answered before Qt or the web
    // engine starts.
    const CommandLine command = ParseCommandLine(std::vector<std::string>(argv, argv + argc));
    if (const int status = AnswerWithoutWindow(command, LanguageOfEnvironment(), stdout, stderr); status >= 0)
        return status;
    PrepareProcess();
    // Qt is given no argument: the paths are ours, even one that looks like a Qt option.
    return RunApplication(1, argv, onShown, command.path);
}

} // namespace tavo
