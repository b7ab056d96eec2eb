// Tallyvane's desktop program. It keeps its data files in the working
// directory and takes no options of its own.
#include <QApplication>

#include "shell/TavrinApp.h"

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    tavrin::CTavrinApp app;
    if (!app.InitInstance()) {
        return 1;
    }
    return app.Run();
}
