/*
 * Hands the command line to startup::RunProgram, whose result becomes the exit code.
 */
#include "app/startup.h"

int main(int argc, char** argv)
{
    return startup::RunProgram(argc, argv);
}
