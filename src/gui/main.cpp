#include "gui/about/about_box.h"
#include "gui/quorvane_application.h"
#include "gui/main_window.h"

#include <exception>
#include <memory>

int main(int argc, char *argv[])
{
    QuorvaneApplication application(argc, argv);
    try {
        auto Form1 = std::make_unique<TForm1>();
        // Owned by the main window; hidden until Help > Version asks for it.
        Form1->AboutBox = new TAboutBox(Form1.get());
        Form1->show();
        QuorvaneApplication::exec();
    } catch (const std::exception &error) {
        QuorvaneApplication::ShowException(error);
    }
    return 0;
}
