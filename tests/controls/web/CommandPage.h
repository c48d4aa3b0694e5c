#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <signal.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace tavo::test {

// Lines 5 to 14 of a folder page: the page's two script functions.
inline const char PageScript[]
    = "<script>\r\n"
      "function PicOnclick( file, action) {\r\n"
      "  location.href = 'http://('+\"'\"+ file + \"'\"+',' + \"'\"+ action + \"'\"+ ');'\r\n"
      "}\r\n"
      "function CBOnclick( file, action, objIndex) {\r\n"
      "var theForm = document.TestForm;\r\n"
      "value = theForm.ChkBox[objIndex].checked;\r\n"
      "location.href = 'http://('+\"'\"+ file + \"'\"+',' + \"'\"+ action + \"'\"+','+ \"'\"+ value "
      "+ \"'\"+ ');'\r\n"
      "}\r\n"
      "</script>\r\n";

inline QByteArray Page(const std::string& body)
{
    return QByteArray("<html><head>\r\n<meta http-equiv='Content-Type' content='text/html; charset=big5'>\r\n"
                      "<title>t</title></head>\r\n")
        + PageScript + "<body>\r\n" + QByteArray::fromStdString(body) + "\r\n</body></html>\r\n";
}

// The label of picture i, as a folder page writes it.
inline std::string Label(int i)
{
    return "p" + std::to_string(i) + ".jpg  (   1.0kb)";
}

// A form of count thumbnails, each with its link (id "link<i>") and its box.
inline std::string Thumbnails(int count)
{
    std::string body = "<form method='GET' name='TestForm'>\r\n";
    for (int i = 0; i < count; ++i) {
        body += "<a id='link" + std::to_string(i) + "' href=\"javascript:PicOnclick('" + Label(i) + "','view')\">"
            + Label(i) + "</a>\r\n<input type='checkbox' name='ChkBox' value='ON' onclick=\"javascript:CBOnclick('"
            + Label(i) + "','selected'," + std::to_string(i) + ")\">\r\n";
    }
    return body + "</form>";
}

// The address the handler receives for a command about picture i.
inline std::string Address(int i, const std::string& rest)
{
    std::string label = Label(i);
    std::string escaped;
    for (char c : label)
        escaped += c == ' ' ? std::string("%20") : std::string(1, c);
    return "http://('" + escaped + "','" + rest + "');";
}

struct ChildProcess {
    pid_t pid;
    pid_t parent;
    char state;
    std::string name;
};

// Every process on the machine, as /proc shows it.
inline std::vector<ChildProcess> Processes()
{
    std::vector<ChildProcess> out;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const int pid = entry.toInt(&ok);
        QFile file(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!ok || !file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray stat = file.readAll();
        const int open = stat.indexOf('(');
        const int close = stat.lastIndexOf(')');
        if (open < 0 || close < 0 || close + 4 >= stat.size())
            continue;
        out.push_back({ pid, pid_t(stat.mid(close + 4).split(' ').first().toInt()), stat[close + 2],
            stat.mid(open + 1, close - open - 1).toStdString() });
    }
    return out;
}

inline bool IsEngineProcess(const ChildProcess& process)
{
    return process.name.rfind("QtWebEngine", 0) == 0;
}

// The engine's processes under this one (zygotes, render processes), alive.
inline std::vector<pid_t> LiveEngineProcesses()
{
    const std::vector<ChildProcess> all = Processes();
    std::vector<pid_t> ours { getpid() };
    std::vector<pid_t> engine;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        for (const ChildProcess& process : all) {
            if (process.parent == ours[i] && IsEngineProcess(process) && process.state != 'Z') {
                ours.push_back(process.pid);
                engine.push_back(process.pid);
            }
        }
    }
    return engine;
}

// Engine processes that ended as our children and that nobody collected.
inline int EngineZombies()
{
    int count = 0;
    for (const ChildProcess& process : Processes())
        count += process.parent == getpid() && process.state == 'Z' && IsEngineProcess(process);
    return count;
}

inline bool IsZygote(pid_t pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return file.open(QIODevice::ReadOnly) && file.readAll().split('\0').contains("--type=zygote");
}

// Kills every engine process of ours but a zygote. Tests run without the
// sandbox, where the engine runs none; with the sandbox, a zygote killed
// could never be replaced, and no later test could show a page.
inline int KillEngineProcesses()
{
    int killed = 0;
    for (const pid_t pid : LiveEngineProcesses())
        killed += !IsZygote(pid) && kill(pid, SIGKILL) == 0;
    return killed;
}

} // namespace tavo::test
