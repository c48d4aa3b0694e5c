#include "CommandPage.h"
#include "controls/web/PageLoader.h"
#include "controls/web/RequestGuard.h"
#include "controls/web/WebView.h"

#include "core/base/AppError.h"
#include "support/TestFiles.h"
#include "support/TestJpeg.h"
#include "support/Wait.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QSet>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace tavo {
namespace {

using test::Address;
using test::Page;
using test::RunJs;
using test::Thumbnails;
using test::WaitFor;

// Kills every engine process of ours as soon as it appears, while it lives;
// page's render process the moment the engine names it, before it can show
// anything.
class EngineKiller {
public:
    explicit EngineKiller(QWebEnginePage* page)
    {
        QObject::connect(&timer_, &QTimer::timeout, [] { test::KillEngineProcesses(); });
        QObject::connect(page, &QWebEnginePage::renderProcessPidChanged, &timer_, [](qint64 pid) {
            if (pid > 0)
                kill(pid_t(pid), SIGKILL);
        });
        test::KillEngineProcesses();
        timer_.start(20);
    }

private:
    QTimer timer_;
};

// Short pauses between the tries of a page whose render process keeps dying,
// growing as the program's do.
const RetryPauses QuickPauses { std::chrono::milliseconds(25), std::chrono::milliseconds(400) };

class WebViewFaultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.resize(800, 600);
        view.OnBeforeNavigate2 = [this](const std::string& url, bool& cancel) {
            addresses.push_back(url);
            cancel = url != "about:blank";
        };
    }

    void Load(const QByteArray& page)
    {
        QSignalSpy finished(&view, &WebView::LoadFinished);
        view.Loader().Load({ page, {} });
        ASSERT_TRUE(WaitFor([&] { return !finished.isEmpty() && finished.last().first().toBool(); }, 60000));
    }

    // Runs script, then a last click as a marker, and waits for the marker:
    // what arrived before it is all the script's clicks sent, once each.
    std::vector<std::string> Commands(const QString& script)
    {
        addresses.clear();
        RunJs(view.Page(), script + QStringLiteral("; document.getElementById('link0').click();"));
        const std::string marker = Address(0, "view");
        if (!WaitFor([&] { return !addresses.empty() && addresses.back() == marker; }, 120000))
            return addresses;
        return std::vector<std::string>(addresses.begin(), addresses.end() - 1);
    }

    bool ShowsElement(const char* id)
    {
        return view.ShowsPage()
            && RunJs(view.Page(), QStringLiteral("document.getElementById('%1') !== null").arg(id), 5000).toBool();
    }

    WebView view { nullptr, QuickPauses };
    std::vector<std::string> addresses;
};

// A link runs its javascript: address after the click's script has ended, in
// the order of the clicks.
const char SomeClicks[] = "document.TestForm.ChkBox[0].click();"
                          "document.getElementById('link1').click();"
                          "document.TestForm.ChkBox[2].click();"
                          "document.TestForm.ChkBox[0].click();"
                          "document.getElementById('link2').click()";

std::vector<std::string> SomeClicksSent()
{
    return { Address(0, "selected','true"), Address(2, "selected','true"), Address(0, "selected','false"),
        Address(1, "view"), Address(2, "view") };
}

TEST_F(WebViewFaultTest, CommandsArriveOnceInOrderAfterTheRenderProcessDies)
{
    for (const bool whileLoading : { false, true }) {
        SCOPED_TRACE(whileLoading ? "killed while a page loads" : "killed while idle");
        Load(Page(Thumbnails(3)));
        const qint64 pid = view.Page()->renderProcessPid();
        ASSERT_GT(pid, 0);
        QSignalSpy finished(&view, &WebView::LoadFinished);
        if (whileLoading)
            view.Loader().Load({ Page(Thumbnails(3) + "<p>" + std::string(2 << 20, 'x') + "</p>"), {} });
        ASSERT_EQ(kill(pid_t(pid), SIGKILL), 0);
        // The view brings the page back by itself.
        ASSERT_TRUE(WaitFor([&] { return !finished.isEmpty() && finished.last().first().toBool(); }, 60000));
        EXPECT_NE(view.Page()->renderProcessPid(), pid);

        EXPECT_EQ(Commands(SomeClicks), SomeClicksSent());
    }
}

TEST_F(WebViewFaultTest, ClicksBeforeTheDocumentIsReadyArrive)
{
    // The page's own script clicks while the rest of the page is still to
    // come: the relay must be there before the document is ready.
    Load(Page(Thumbnails(3)
        + "<script>document.TestForm.ChkBox[1].click(); document.getElementById('link2').click();</script>"
        + "<p id='end'>end</p>"));
    ASSERT_TRUE(WaitFor([&] { return addresses.size() >= 2; }));
    EXPECT_EQ(addresses, (std::vector<std::string> { Address(1, "selected','true"), Address(2, "view") }));
}

TEST_F(WebViewFaultTest, FiveHundredTicksThenFiveHundredUnticksArriveInOrder)
{
    constexpr int Count = 500;
    Load(Page(Thumbnails(Count)));
    const std::vector<std::string> received = Commands(QStringLiteral("var boxes = document.TestForm.ChkBox;"
                                                                      "for (var i = 0; i < %1; ++i) boxes[i].click();"
                                                                      "for (var i = 0; i < %1; ++i) boxes[i].click();")
                                                           .arg(Count));
    std::vector<std::string> sent;
    for (int i = 0; i < Count; ++i)
        sent.push_back(Address(i, "selected','true"));
    for (int i = 0; i < Count; ++i)
        sent.push_back(Address(i, "selected','false"));
    ASSERT_EQ(received.size(), sent.size());
    EXPECT_EQ(received, sent);
    EXPECT_EQ(RunJs(view.Page(), "Array.from(document.TestForm.ChkBox).filter(b => b.checked).length").toInt(), 0);
}

TEST(WebViewContainmentTest, NothingLeavesTheView)
{
    // A listener of our own stands for the network: nothing may reach it.
    QTcpServer network;
    ASSERT_TRUE(network.listen(QHostAddress::LocalHost));
    int connections = 0;
    QObject::connect(&network, &QTcpServer::newConnection, [&] {
        while (network.hasPendingConnections())
            delete network.nextPendingConnection();
        ++connections;
    });
    test::TempFolder folder;
    const std::string picture = test::WriteJpeg(folder.Path() + "/local.jpg", 4, 4);
    const QString host = QStringLiteral("127.0.0.1:%1").arg(network.serverPort());
    const QString file = QStringLiteral("file://") + QString::fromStdString(picture);
    const QString body
        = QStringLiteral("<img src='http://%1/img'><img src='https://%1/img'><img src='ftp://%1/img'><img src='%2'>"
                         "<iframe src='http://%1/frame'></iframe><iframe src='%2'></iframe>"
                         "<iframe src='data:text/html,<p>frame</p>'></iframe>"
                         "<a id='http' href='http://%1/link'>a</a><a id='https' href='https://%1/link'>a</a>"
                         "<a id='file' href='%2'>a</a><a id='ftp' href='ftp://%1/link'>a</a>"
                         "<a id='data' href='data:text/html,<p>away</p>'>a</a><a id='ws' href='ws://%1/link'>a</a>"
                         "<script>"
                         "fetch('http://%1/fetch').catch(function () {});"
                         "fetch('%2').catch(function () {});"
                         "try { new WebSocket('ws://%1/socket'); } catch (e) {}"
                         "var xhr = new XMLHttpRequest(); xhr.open('GET', 'https://%1/xhr'); xhr.send();"
                         "window.sentinel = 42;"
                         "</script>")
              .arg(host, file);

    struct Case {
        const char* name;
        bool remoteAllowed;
        QStringList refusals;
    };
    // The engine itself keeps a page of a local scheme from remote addresses;
    // with that allowed, the view's own guard must still refuse them all.
    const Case cases[] = {
        { "as the view is built", false, { "ws://" + host + "/socket", file } },
        { "remote addresses allowed to the page", true,
            { "ws://" + host + "/socket", file, "http://" + host + "/img", "https://" + host + "/img",
                "http://" + host + "/fetch", "https://" + host + "/xhr" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebView view;
        std::vector<std::string> addresses;
        view.OnBeforeNavigate2 = [&](const std::string& url, bool&) { addresses.push_back(url); };
        view.Page()->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, c.remoteAllowed);
        QSet<QString> refused;
        QObject::connect(
            view.Guard(), &RequestGuard::Refused, [&](const QUrl& url) { refused.insert(url.toString()); });
        QSignalSpy finished(&view, &WebView::LoadFinished);
        view.Loader().Load({ Page(body.toStdString()), {} });
        ASSERT_TRUE(finished.wait(60000));
        ASSERT_TRUE(finished.first().first().toBool());
        for (const char* id : { "http", "https", "file", "ftp", "data", "ws" })
            RunJs(view.Page(), QStringLiteral("document.getElementById('%1').click()").arg(id));
        RunJs(view.Page(), QStringLiteral("location.href = 'http://%1/script'").arg(host));

        EXPECT_TRUE(WaitFor([&] {
            return std::all_of(
                c.refusals.begin(), c.refusals.end(), [&](const QString& url) { return refused.contains(url); });
        })) << refused.values().join(' ').toStdString();
        // The handler heard of the navigations; none went anywhere.
        EXPECT_GE(addresses.size(), 6u);
        EXPECT_EQ(RunJs(view.Page(), "window.sentinel").toInt(), 42);
        EXPECT_EQ(RunJs(view.Page(), "location.protocol").toString().toStdString(), "tavo:");
        EXPECT_EQ(RunJs(view.Page(), "Array.from(document.images).filter(i => i.naturalWidth > 0).length").toInt(), 0);
        EXPECT_EQ(RunJs(view.Page(),
                      "Array.from(document.querySelectorAll('iframe')).filter(f => {"
                      "  try { return f.contentDocument === null || f.contentDocument.body.textContent !== ''; }"
                      "  catch (e) { return true; } }).length")
                      .toInt(),
            0);
        EXPECT_EQ(connections, 0);
    }
}

TEST_F(WebViewFaultTest, AnEngineThatKeepsDyingIsLeftAloneAWhileAndComesBack)
{
    Load(Page("<p id='first'>first</p>"));
    // For each try of the page: how many deaths in a row came before it, and
    // how long after the last of them it started.
    QElapsedTimer clock;
    clock.start();
    int inARow = 0;
    qint64 diedAt = 0;
    std::map<int, qint64> pauseAfter;
    QObject::connect(view.Page(), &QWebEnginePage::renderProcessTerminated, [&] {
        ++inARow;
        diedAt = clock.elapsed();
    });
    // Each try asks for the page at a new address, numbered up.
    const auto number = [&] { return view.Page()->requestedUrl().query().section('=', 1).toInt(); };
    int tried = number();
    QTimer tries;
    tries.setInterval(10);
    QObject::connect(&tries, &QTimer::timeout, [&] {
        if (number() <= tried)
            return;
        tried = number();
        if (inARow > 0)
            pauseAfter.emplace(inARow, clock.elapsed() - diedAt);
    });
    tries.start();
    QObject::connect(&view, &WebView::LoadFinished, [&](bool ok) {
        if (ok) {
            inARow = 0;
            pauseAfter.clear();
        }
    });
    {
        EngineKiller killer(view.Page());
        ASSERT_TRUE(WaitFor([&] { return !pauseAfter.empty() && pauseAfter.rbegin()->first >= 5; }, 120000));
        EXPECT_FALSE(view.ShowsPage());
        const auto* failure = view.findChild<QLabel*>();
        ASSERT_NE(failure, nullptr);
        EXPECT_TRUE(failure->isVisibleTo(&view));
        EXPECT_EQ(failure->text(), QString::fromUtf8("無法顯示縮圖頁。"));
    }
    // No restart loop: after the second death in a row each try waits, and
    // longer and longer (a timer may end up to a twentieth early).
    // (The engine itself may start a render process that dies: not every
    // count of deaths has a try of ours after it.)
    for (const auto& [deaths, pause] : pauseAfter) {
        if (deaths < 2)
            continue;
        EXPECT_GE(pause, QuickPauses.After(deaths).count() * 19 / 20) << deaths << " deaths in a row";
    }

    // The engine can start again: the page comes back by itself.
    ASSERT_TRUE(WaitFor([&] { return ShowsElement("first"); }, 90000));
    EXPECT_EQ(test::EngineZombies(), 0);

    // Dying again: a page handed over is tried at once, whatever the pause.
    {
        EngineKiller killer(view.Page());
        ASSERT_TRUE(WaitFor([&] { return inARow >= 3; }, 120000));
    }
    EXPECT_FALSE(view.ShowsPage());
    view.Loader().Load({ Page("<p id='next'>next</p>"), {} });
    ASSERT_TRUE(WaitFor([&] { return ShowsElement("next"); }, 60000));
    EXPECT_EQ(test::EngineZombies(), 0);
}

// The program's own pauses: the first death is tried again at once, then half
// a second, doubling up to 16 s.
TEST(RetryPausesTest, TheFirstDeathAtOnceThenHalfASecondDoublingUpToSixteen)
{
    const RetryPauses pauses;
    const std::vector<std::pair<int, int>> expected { { 0, 0 }, { 1, 0 }, { 2, 500 }, { 3, 1000 }, { 4, 2000 },
        { 5, 4000 }, { 6, 8000 }, { 7, 16000 }, { 8, 16000 }, { 40, 16000 }, { 1000000, 16000 } };
    for (const auto& [deaths, pause] : expected)
        EXPECT_EQ(pauses.After(deaths).count(), pause) << deaths << " deaths in a row";
    // Pauses given: the same growth from the first one given to the longest.
    EXPECT_EQ(QuickPauses.After(2).count(), 25);
    EXPECT_EQ(QuickPauses.After(5).count(), 200);
    EXPECT_EQ(QuickPauses.After(7).count(), 400);
    EXPECT_EQ(QuickPauses.After(9).count(), 400);
}

TEST(PageLoaderTest, AFailedFirstLoadEndsTheWaitWithTheErrorReport)
{
    struct Case {
        const char* name;
        bool cancelBlank;
    };
    for (const Case& c : { Case { "the engine cannot start", false }, Case { "the navigation is cancelled", true } }) {
        SCOPED_TRACE(c.name);
        WebView view;
        view.OnBeforeNavigate2 = [&](const std::string&, bool& cancel) { cancel = c.cancelBlank; };
        std::optional<EngineKiller> killer;
        if (!c.cancelBlank)
            killer.emplace(view.Page());
        try {
            view.Loader().ShowPage({ Page("<p>page</p>"), {} });
            ADD_FAILURE() << "no error";
        } catch (const AppError& error) {
            EXPECT_STREQ(error.what(), "The web view could not start.");
        }
        EXPECT_FALSE(view.HasDocument());
        // No page is left to be tried again later.
        EXPECT_TRUE(view.CurrentPage().isNull());
    }
}

} // namespace
} // namespace tavo
