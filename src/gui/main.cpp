#include "gui/about/about_box.h"
#include "gui/main_window.h"
#include "gui/quorvane_application.h"

#include <exception>
#include <memory>

int main(int argc, char *argv[])
{
    QuorvaneApplication application(argc, argv);
    try {
        auto mainWindow = std::make_unique<MainWindow>();
        // Owned by the main window; hidden until Help > Version asks for it.
        mainWindow->aboutBox = new AboutBox(mainWindow.get());
        mainWindow->show();
        QuorvaneApplication::exec();
    } catch (const std::exception &error) {
        QuorvaneApplication::ShowException(error);
    }
    return 0;
}
