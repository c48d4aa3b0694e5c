#include "app/Application.h"

int main(int argc, char** argv)
{
    tavo::PrepareProcess();
    return tavo::RunApplication(argc, argv);
}
