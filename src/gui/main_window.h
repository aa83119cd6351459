#pragma once

#include "gui/toolkit/chart.h"
#include "gui/toolkit/file_dialog.h"
#include "gui/toolkit/line_buffer.h"
#include "gui/toolkit/status_bar.h"
#include "gui/toolkit/string_grid.h"
#include "gui/run/sweep_worker.h"
#include "gui/settings/impurity_kind.h"

#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

class TAboutBox;

namespace quorvane {
class HintRouter;
}

// The main window. Controls keep their designed names; each subsystem defines its
// handlers in its own source file (src/model, src/calc, src/view, src/io), this file's
// neighbours build the window and bind the events.
class TForm1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Shell: pages, status line, menu, dialogs and the About box.
    QTabWidget *PageControl1;
    QWidget *TabSheet1;
    QWidget *TabSheet2;
    QWidget *TabSheet3;
    quorvane::StatusBar *StatusBar1;
    QProgressBar *ProgressBar1;
    QMenuBar *MainMenu1;
    // Menu items are actions; a submenu is its menu action (->menu() gives the menu).
    QAction *FileF1;
    QAction *OpenO1;
    QAction *SaveS1;
    QAction *Date1;
    QAction *Picture1;
    QAction *DensityofFreeCarrier1;
    QAction *Fermienergylevel1;
    QAction *Energybandgap1;
    QAction *N1;
    QAction *AllClear1;
    QAction *N3;
    QAction *ExitX1;
    QAction *RunR1;
    QAction *RunR2;
    QAction *Pouse1;
    QAction *Stop1;
    QAction *Restart1;
    QAction *defult1;
    QAction *HelpH1;
    QAction *Help1;
    QAction *N2;
    QAction *VersionA1;
    quorvane::FileDialog OpenDialog1;
    quorvane::FileDialog SaveDialog1;
    quorvane::FileDialog SavePictureDialog1;
    QPointer<TAboutBox> AboutBox;

    // Input model: material, temperature range, material constants, impurity tables.
    QGroupBox *GroupBox8;
    QComboBox *ComboBox3;
    QGroupBox *GroupBox4;
    QLabel *startTemperatureLabel;
    QLabel *endTemperatureLabel;
    QLabel *stepTemperatureLabel;
    QLabel *kelvinLabel;
    QLineEdit *Edit5;
    QLineEdit *Edit6;
    QLineEdit *Edit7;
    QCheckBox *CheckBox3;
    QFrame *Panel2;
    QFrame *Panel1;
    QLabel *Label8;
    QLineEdit *Edit8;
    QLabel *Label23;
    QLabel *Label34;
    QLineEdit *Edit9;
    QLabel *Label76;
    QLabel *Label35;
    QLineEdit *Edit10;
    QLabel *Label77;
    QLabel *Label36;
    QLabel *Label25;
    QLineEdit *Edit14;
    QLabel *Label12;
    QLabel *Label42;
    QFrame *Panel6;
    QFrame *Panel4;
    QLineEdit *Edit15;
    QLabel *Label75;
    QFrame *Panel7;
    QFrame *Panel8;
    QLineEdit *Edit16;
    QLabel *Panel5;
    QGroupBox *GroupBox1;
    QGroupBox *GroupBox2;
    QComboBox *ComboBox1;
    QLabel *Label1;
    QLabel *Label78;
    QLineEdit *Edit1;
    QLabel *Label17;
    QLabel *Label2;
    QLabel *Label79;
    QLineEdit *Edit2;
    QLabel *Label18;
    QPushButton *Button1;
    QPushButton *Button3;
    quorvane::StringGrid *StringGrid2;
    QGroupBox *GroupBox3;
    QComboBox *ComboBox2;
    QLabel *Label3;
    QLabel *Label80;
    QLineEdit *Edit3;
    QLabel *Label19;
    QLabel *Label4;
    QLabel *Label81;
    QLineEdit *Edit4;
    QLabel *Label20;
    QPushButton *Button2;
    QPushButton *Button4;
    quorvane::StringGrid *StringGrid3;
    std::int32_t DonorCount = 0;
    std::int32_t AcceptorCount = 0;

    // Calculation: the result page, the data table and the sweep worker.
    QGroupBox *GroupBox5;
    QLabel *Label21;
    QLineEdit *Edit11;
    QLabel *Label22;
    QLineEdit *Edit12;
    QGroupBox *GroupBox6;
    QLineEdit *Edit13;
    quorvane::StringGrid *StringGrid1;
    std::int32_t NextDataRow = 0;
    // The sweep in progress, or null. The window owns it: it is released once its end-of-run
    // changes have landed, or at once when Stop discards a paused sweep, and destroying the
    // window stops and waits for it before any control goes away.
    std::unique_ptr<RunThread> WorkerThread;

    // Views and pointer: the three charts, their view controls and the pointer box.
    QTabWidget *PageControl2;
    QWidget *TabSheet4;
    QWidget *TabSheet6;
    QWidget *TabSheet5;
    quorvane::Chart *Chart1;
    quorvane::Chart *Chart2;
    quorvane::Chart *Chart3;
    quorvane::ChartSeries *Series1;
    quorvane::ChartSeries *Series2;
    quorvane::ChartSeries *Series3;
    quorvane::ChartSeries *Series4;
    quorvane::ChartSeries *Series5;
    quorvane::ChartSeries *Series6;
    quorvane::ChartSeries *Series7;
    quorvane::ChartSeries *Series8;
    quorvane::ChartSeries *Series9;
    quorvane::ChartSeries *Series10;
    quorvane::ChartSeries *Series11;
    quorvane::ChartSeries *Series12;
    quorvane::ChartSeries *Series13;
    quorvane::ChartSeries *Series14;
    quorvane::ChartSeries *Series15;
    quorvane::ChartSeries *Series16;
    quorvane::ChartSeries *Series17;
    quorvane::ChartSeries *Series18;
    quorvane::ChartSeries *Series19;
    QFrame *Panel3;
    QCheckBox *CheckBox1;
    QLabel *Label40;
    QCheckBox *CheckBox2;
    QLabel *Label41;
    QGroupBox *GroupBox9;
    QRadioButton *RadioButton1;
    QRadioButton *RadioButton2;
    QGroupBox *GroupBox10;
    QRadioButton *RadioButton3;
    QRadioButton *RadioButton4;
    QCheckBox *CheckBox5;
    QCheckBox *CheckBox4;
    QLabel *Label82;
    QGroupBox *GroupBox7;
    QPushButton *Button8;
    QPushButton *Button7;
    QPushButton *Button6;
    QPushButton *Button5;
    std::int32_t PointerIndex = 0;
    std::int32_t PointerQuantity = 0;

    // Persistence: the name last returned by a file dialog; Memo1 collects a data file's
    // lines before they are written.
    QString LastFileName;
    quorvane::LineBuffer Memo1;

    // Shell handlers (tform1.cpp, about_box.cpp).
    void ExitX1Click();
    void VersionA1Click();

    // Input model handlers (src/model).
    void ComboBox3Change();
    void CheckBox3Click();
    void ComboBox1Change();
    void ComboBox2Change();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    bool CheckDuplicateImpurity(quorvane::ImpurityKind kind);
    void EmptyImpurityTables();
    void AllClear1Click();
    void defult1Click();

    // Calculation handlers (src/calc/run_command.cpp).
    void StartCalculation();
    void RunR2Click();
    void Pouse1Click();
    void Restart1Click();
    void Stop1Click();

    // View and pointer handlers (src/view).
    void GetViewState(int &axisMode, int &chartPage);
    void CheckBox1Click();
    void CheckBox2Click();
    void CheckBox4Click();
    void CheckBox5Click();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void PageControl2Change();
    void Chart1ClickSeries(quorvane::ChartSeries &series, int valueIndex);
    void Chart2ClickSeries(quorvane::ChartSeries &series, int valueIndex);
    void Chart3ClickSeries(quorvane::ChartSeries &series, int valueIndex);
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void MarkPoint(int axisMode, int page, int quantity, int index);

    // Persistence handlers (src/io).
    void OpenO1Click();
    void Date1Click();
    void DensityofFreeCarrier1Click();
    void Fermienergylevel1Click();
    void Energybandgap1Click();

    quorvane::HintRouter *hintRouter() const { return m_hintRouter; }

signals:
    // Emitted by the event bindings just before a bound handler runs, with the handler's
    // name: lets tests see which handlers an action ran, whatever the bodies do.
    void handlerCalled(const QString &handlerName);

private:
    void buildMenu();
    void buildSettingsPage();
    void buildMaterialConstants();
    void buildImpurities();
    void buildFiguresPage();
    void buildCharts();
    void buildDataPage();
    void bindEvents();

    // Calculation (src/calc/sweep_display.cpp): the GUI-thread side of a sweep.
    void beginSweep(const quorvane::CarrierSolver &solver);
    void applyPendingSteps();
    void applySteps(std::vector<RunThread::Step> &&steps);
    void endSweep();
    void setInputsEnabled(bool enabled);
    void showIdleMenu();

    quorvane::HintRouter *m_hintRouter = nullptr;
    quorvane::SweepRange m_sweepRange;
    bool m_chartRepaintScheduled = false;
};
