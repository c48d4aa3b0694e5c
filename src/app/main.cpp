#include "app/Application.h"
#include "core/start/CommandLine.h"

#include <cstdio>

int main(int argc, char** argv)
{
    // Help, version and a missing display are answered before Qt or the web
    // engine starts.
    const tavo::CommandLine command = tavo::ParseCommandLine(std::vector<std::string>(argv, argv + argc));
    if (const int status = tavo::AnswerWithoutWindow(command, tavo::LanguageOfEnvironment(), stdout, stderr);
        status >= 0)
        return status;
    tavo::PrepareProcess();
    // Qt is given no argument: the paths are ours, even one that looks like a Qt option.
    return tavo::RunApplication(1, argv, {}, command.path);
}
