// The graphical program, velmo.
#include "ui/ProgramMain.h"

int main(int argc, char** argv) { return ProgramMain(argc, argv, VELMO_VERSION); }
