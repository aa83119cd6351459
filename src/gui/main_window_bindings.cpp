#include "gui/main_window.h"

#include "gui/quorvane_application.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <stdexcept>

using namespace quorvane;

namespace {

using Handler = void (TForm1::*)();

// Qt's signal emission must not be left by an exception: its libraries are built without
// unwinding clean-ups, so the guards of QAction::activate and the like leak and its state is
// left half-changed. The outermost handler therefore shows the exception itself, with the
// general display QuorvaneApplication::notify would have used. A handler started by a change
// made inside another handler passes it on to that one, as a direct call would.
template <typename Body>
void runHandler(Body &&body)
{
    static int depth = 0; // GUI thread only
    struct Level
    {
        Level() { ++depth; }
        ~Level() { --depth; }
    } level;
    try {
        body();
    } catch (const std::exception &error) {
        if (depth > 1)
            throw;
        QuorvaneApplication::ShowException(error);
    } catch (...) {
        if (depth > 1)
            throw;
        QuorvaneApplication::ShowException(std::runtime_error("Unknown error"));
    }
}

} // namespace

// Check boxes and radio buttons follow toggled, so a state set from code runs the handler
// as a click would, and only on a change; a radio handler runs only when its button
// becomes checked. Combo boxes follow only the user's pick and typing, never a text set
// from code.
void TForm1::bindEvents()
{
    auto call = [this](const char *name, Handler handler) {
        return [this, name, handler] {
            runHandler([&] {
                emit handlerCalled(QString::fromLatin1(name));
                (this->*handler)();
            });
        };
    };
    auto onCheck = [this, call](QCheckBox *box, const char *name, Handler handler) {
        connect(box, &QCheckBox::toggled, this, call(name, handler));
    };
    auto onRadio = [this, call](QRadioButton *button, const char *name, Handler handler) {
        auto run = call(name, handler);
        connect(button, &QRadioButton::toggled, this, [run](bool checked) {
            if (checked)
                run();
        });
    };
    auto onChange = [this, call](QComboBox *combo, const char *name, Handler handler) {
        auto run = call(name, handler);
        connect(combo, &QComboBox::textActivated, this, [run](const QString &) { run(); });
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, [run](const QString &) { run(); });
    };
    auto onClick = [this, call](QPushButton *button, const char *name, Handler handler) {
        connect(button, &QPushButton::clicked, this, call(name, handler));
    };
    auto onMenu = [this, call](QAction *action, const char *name, Handler handler) {
        connect(action, &QAction::triggered, this, call(name, handler));
    };

    onChange(ComboBox3, "ComboBox3Change", &TForm1::ComboBox3Change);
    onCheck(CheckBox3, "CheckBox3Click", &TForm1::CheckBox3Click);
    onChange(ComboBox1, "ComboBox1Change", &TForm1::ComboBox1Change);
    onChange(ComboBox2, "ComboBox2Change", &TForm1::ComboBox2Change);
    onClick(Button1, "Button1Click", &TForm1::Button1Click);
    onClick(Button3, "Button3Click", &TForm1::Button3Click);
    onClick(Button2, "Button2Click", &TForm1::Button2Click);
    onClick(Button4, "Button4Click", &TForm1::Button4Click);
    onMenu(AllClear1, "AllClear1Click", &TForm1::AllClear1Click);
    onMenu(defult1, "defult1Click", &TForm1::defult1Click);
    onMenu(RunR2, "RunR2Click", &TForm1::RunR2Click);
    onMenu(Pouse1, "Pouse1Click", &TForm1::Pouse1Click);
    onMenu(Stop1, "Stop1Click", &TForm1::Stop1Click);
    onMenu(Restart1, "Restart1Click", &TForm1::Restart1Click);
    connect(PageControl2, &QTabWidget::currentChanged, this,
            call("PageControl2Change", &TForm1::PageControl2Change));
    onCheck(CheckBox1, "CheckBox1Click", &TForm1::CheckBox1Click);
    onCheck(CheckBox2, "CheckBox2Click", &TForm1::CheckBox2Click);
    onCheck(CheckBox4, "CheckBox4Click", &TForm1::CheckBox4Click);
    onCheck(CheckBox5, "CheckBox5Click", &TForm1::CheckBox5Click);
    onRadio(RadioButton1, "RadioButton1Click", &TForm1::RadioButton1Click);
    onRadio(RadioButton2, "RadioButton2Click", &TForm1::RadioButton2Click);
    onRadio(RadioButton3, "RadioButton3Click", &TForm1::RadioButton3Click);
    onRadio(RadioButton4, "RadioButton4Click", &TForm1::RadioButton4Click);
    const std::pair<Chart *, void (TForm1::*)(ChartSeries &, int)> charts[]
        = {{Chart1, &TForm1::Chart1ClickSeries},
           {Chart2, &TForm1::Chart2ClickSeries},
           {Chart3, &TForm1::Chart3ClickSeries}};
    const char *const chartHandlerNames[]
        = {"Chart1ClickSeries", "Chart2ClickSeries", "Chart3ClickSeries"};
    for (int i = 0; i < 3; ++i) {
        Chart *chart = charts[i].first;
        const auto handler = charts[i].second;
        const char *name = chartHandlerNames[i];
        connect(chart, &Chart::ClickSeries, this,
                [this, chart, handler, name](int seriesIndex, int valueIndex) {
                    runHandler([&] {
                        emit handlerCalled(QString::fromLatin1(name));
                        (this->*handler)(chart->Series(seriesIndex), valueIndex);
                    });
                });
    }
    onClick(Button5, "Button5Click", &TForm1::Button5Click);
    onClick(Button6, "Button6Click", &TForm1::Button6Click);
    onClick(Button7, "Button7Click", &TForm1::Button7Click);
    onClick(Button8, "Button8Click", &TForm1::Button8Click);
    onMenu(OpenO1, "OpenO1Click", &TForm1::OpenO1Click);
    onMenu(Date1, "Date1Click", &TForm1::Date1Click);
    onMenu(DensityofFreeCarrier1, "DensityofFreeCarrier1Click",
           &TForm1::DensityofFreeCarrier1Click);
    onMenu(Fermienergylevel1, "Fermienergylevel1Click", &TForm1::Fermienergylevel1Click);
    onMenu(Energybandgap1, "Energybandgap1Click", &TForm1::Energybandgap1Click);
    onMenu(VersionA1, "VersionA1Click", &TForm1::VersionA1Click);
    onMenu(ExitX1, "ExitX1Click", &TForm1::ExitX1Click);
}
