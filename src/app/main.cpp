// The numbrix program: the calculator on the real window system. Its arguments are not used.
#include "app/main_window.h"
#include "platform/qt/qt_platform.h"

int main(int argc, char** argv) {
    return nbx::RunQtProgram(argc, argv, nbx::RunApplication);
}
