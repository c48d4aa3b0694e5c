/*
 * Hands the command line to RunProgram and returns its exit status.
 */
#include "app/Application.h"

int main(int argc, char** argv)
{
    return tavo::RunProgram(argc, argv);
}
