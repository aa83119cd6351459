#include "gui/main_window.h"

#include "gui/toolkit/widget_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace quorvane;

namespace {

// What the user types stays exactly as typed. An editable QComboBox would complete it
// inline from the list, ignoring letter case, and on Enter or when the focus leaves would
// select the entry matching it in any case and report it as picked: a typed "si" would
// load silicon and empty the tables. So there is no completer and no matching when editing
// ends; only Enter over a listed name, spelt exactly, counts as picking that entry.
void keepTypedText(QComboBox *combo)
{
    combo->setCompleter(nullptr);
    QLineEdit *edit = combo->lineEdit();
    QObject::disconnect(edit, &QLineEdit::editingFinished, combo, nullptr);
    QObject::connect(edit, &QLineEdit::returnPressed, combo, [combo] {
        const int entry
            = combo->findText(combo->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (entry < 0)
            return;
        combo->setCurrentIndex(entry);
        emit combo->activated(entry);
        emit combo->textActivated(combo->itemText(entry));
    });
}

QComboBox *makeSelector(const QString &text, const QString &hint, const QString &name,
                        QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    keepTypedText(combo);
    combo->setEditText(text);
    setControlHint(combo, hint);
    combo->setAccessibleName(name);
    combo->lineEdit()->setAccessibleName(name);
    combo->setFixedHeight(22);
    return combo;
}

QPushButton *makeButton(const QString &caption, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setAccessibleName(name);
    button->setAutoDefault(false);
    button->setFixedHeight(22);
    return button;
}

StringGrid *makeImpurityGrid(const QString &hint, const QString &name, QWidget *parent)
{
    auto *grid = new StringGrid(3, 5, parent);
    setControlHint(grid, hint);
    grid->setAccessibleName(name);
    grid->verticalHeader()->setDefaultSectionSize(16);
    grid->SetColWidth(0, 60);
    grid->SetColWidth(1, 72);
    grid->SetColWidth(2, 90);
    grid->setMinimumWidth(60 + 72 + 90 + 22);
    grid->setMinimumHeight(60);
    return grid;
}

} // namespace

void TForm1::buildSettingsPage()
{
    auto *page = new QVBoxLayout(TabSheet1);
    page->setContentsMargins(4, 4, 4, 4);
    page->setSpacing(3);

    // Top row: material, temperature range, advanced mode.
    auto *top = new QHBoxLayout;
    GroupBox8 = new QGroupBox(QStringLiteral("Select Material"), TabSheet1);
    auto *materialBox = new QHBoxLayout(GroupBox8);
    materialBox->setContentsMargins(6, 2, 6, 4);
    ComboBox3 = makeSelector(QStringLiteral("Materials"),
                             QStringLiteral("Select materials|Select Materials"),
                             QStringLiteral("Select Material"), GroupBox8);
    ComboBox3->addItems({QStringLiteral("Si"), QStringLiteral("Ge"), QStringLiteral("GaAs"),
                         QStringLiteral("Original")});
    // Filling the list selects its first entry; no material is chosen until the user picks one.
    ComboBox3->setCurrentIndex(-1);
    ComboBox3->setEditText(QStringLiteral("Materials"));
    ComboBox3->setMinimumWidth(110);
    materialBox->addWidget(ComboBox3);
    top->addWidget(GroupBox8);

    GroupBox4 = new QGroupBox(QStringLiteral("Temperature[K]"), TabSheet1);
    auto *range = new QHBoxLayout(GroupBox4);
    range->setContentsMargins(6, 2, 6, 4);
    startTemperatureLabel = makeLabel(QStringLiteral("For"), GroupBox4);
    Edit5 = makeEdit(QStringLiteral("Input start temperature[K]"),
                     QStringLiteral("For, start temperature[K]"), GroupBox4);
    endTemperatureLabel = makeLabel(QStringLiteral("To"), GroupBox4);
    Edit6 = makeEdit(QStringLiteral("Input end temperature[K]"),
                     QStringLiteral("To, end temperature[K]"), GroupBox4);
    stepTemperatureLabel = makeLabel(QStringLiteral("Increase step"), GroupBox4);
    Edit7 = makeEdit(QStringLiteral("Input increase step temperature[K]"),
                     QStringLiteral("Increase step[K]"), GroupBox4);
    kelvinLabel = makeLabel(QStringLiteral("[K]"), GroupBox4);
    for (QLineEdit *edit : {Edit5, Edit6, Edit7})
        edit->setFixedWidth(56);
    for (QWidget *w :
         std::initializer_list<QWidget *> {startTemperatureLabel, Edit5, endTemperatureLabel, Edit6,
                                           stepTemperatureLabel, Edit7, kelvinLabel})
        range->addWidget(w);
    top->addWidget(GroupBox4);

    CheckBox3 = new QCheckBox(QStringLiteral("Advanced mode"), TabSheet1);
    setControlHint(CheckBox3, QStringLiteral("Detailed setup"));
    top->addWidget(CheckBox3);
    top->addStretch();
    page->addLayout(top);

    buildMaterialConstants();
    page->addWidget(Panel2);
    buildImpurities();
    page->addWidget(GroupBox1, 1);
}

void TForm1::buildMaterialConstants()
{
    Panel2 = new QFrame(TabSheet1);
    Panel2->setFrameShape(QFrame::StyledPanel);
    Panel2->setAccessibleName(QStringLiteral("Material constants"));
    auto *columns = new QHBoxLayout(Panel2);
    columns->setContentsMargins(4, 2, 4, 2);
    columns->setSpacing(12);

    // Left: the band-gap law and the constants that feed it.
    auto *law = new QGridLayout;
    law->setVerticalSpacing(1);
    law->setHorizontalSpacing(4);
    Panel1 = makeFormula(QStringLiteral("Energy bandgap&nbsp;&nbsp;&nbsp;Eg(T)=Eg(0)-"),
                         QStringLiteral("&alpha;T<sup>2</sup>"), QStringLiteral("(T+&beta;)"),
                         QString(), QStringLiteral("Energy bandgap Eg(T)=Eg(0)-αT²/(T+β)"), Panel2);
    law->addWidget(Panel1, 0, 0, 1, 3);
    auto addConstant
        = [this, law](int row, QLabel *&label, const QString &caption, QLineEdit *&edit,
                      const QString &hint, QLabel *&unit, const QString &unitText) {
              label = makeLabel(caption, Panel2);
              edit = makeEdit(hint, caption, Panel2);
              edit->setFixedWidth(72);
              law->addWidget(label, row, 0);
              law->addWidget(edit, row, 1);
              if (unit || !unitText.isEmpty()) {
                  unit = makeLabel(unitText, Panel2);
                  law->addWidget(unit, row, 2);
              }
          };
    addConstant(1, Label8, QStringLiteral("Eg at T=0[K]:Eg(0)"), Edit8,
                QStringLiteral("Input Eg(0)[eV] (at 0[K])"), Label23, QStringLiteral("[eV]"));
    addConstant(2, Label34, QStringLiteral("α*1e-4:"), Edit9, QStringLiteral("Input α"), Label76,
                QStringLiteral("[eV/K]"));
    addConstant(3, Label35, QStringLiteral("β:"), Edit10, QStringLiteral("Input β"), Label77,
                QStringLiteral("[K]"));
    Label36 = makeLabel(QStringLiteral("The number of equivalent minima"), Panel2);
    law->addWidget(Label36, 4, 0, 1, 3);
    QLabel *noUnit = nullptr;
    addConstant(5, Label25, QStringLiteral("in conduction band:Mc"), Edit14,
                QStringLiteral("Input Mc"), noUnit, QString());
    Edit14->setAccessibleName(
        QStringLiteral("The number of equivalent minima in conduction band:Mc"));
    for (QLabel *label : {Label8, Label34, Label35, Label25})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    columns->addLayout(law);

    // Right: the two density-of-state effective masses.
    auto *masses = new QGridLayout;
    masses->setVerticalSpacing(0);
    masses->setHorizontalSpacing(4);
    Label12 = makeLabel(QStringLiteral("Effective mass (at 300[K]):"), Panel2);
    masses->addWidget(Label12, 0, 0, 1, 3);
    const QString massHint = QStringLiteral("Input effective mass (at 300[K])");
    Label42
        = makeLabel(QStringLiteral("The density-of-state effective mass for electrons"), Panel2);
    Panel6 = makeFormula(
        QStringLiteral("m<sub>de</sub>=(m<sub>1</sub>*m<sub>2</sub>*m<sub>3</sub>*)"
                       "<sup>1/3</sup>"),
        QString(), QString(), QString(), QStringLiteral("mde=(m1* m2* m3*)^(1/3)"), Panel2);
    Panel4
        = makeFormula(QString(), QStringLiteral("m<sub>de</sub>"), QStringLiteral("m<sub>0</sub>"),
                      QStringLiteral(":"), QStringLiteral("mde/m0"), Panel2);
    Edit15 = makeEdit(massHint, Label42->text(), Panel2);
    Label75 = makeLabel(QStringLiteral("The density-of-state effective mass of the valence band"),
                        Panel2);
    Panel7
        = makeFormula(QStringLiteral("m<sub>dh</sub>=(m<sub>lh</sub>*<sup>3/2</sup>+m<sub>hh</sub>*"
                                     "<sup>3/2</sup>)<sup>2/3</sup>"),
                      QString(), QString(), QString(),
                      QStringLiteral("mdh=(mlh*^(3/2)+mhh*^(3/2))^(2/3)"), Panel2);
    Panel8
        = makeFormula(QString(), QStringLiteral("m<sub>dh</sub>"), QStringLiteral("m<sub>0</sub>"),
                      QStringLiteral(":"), QStringLiteral("mdh/m0"), Panel2);
    Edit16 = makeEdit(massHint, Label75->text(), Panel2);
    for (QLineEdit *edit : {Edit15, Edit16})
        edit->setFixedWidth(72);
    masses->addWidget(Label42, 1, 0, 1, 3);
    masses->addWidget(Panel6, 2, 0);
    masses->addWidget(Panel4, 2, 1);
    masses->addWidget(Edit15, 2, 2);
    masses->addWidget(Label75, 3, 0, 1, 3);
    masses->addWidget(Panel7, 4, 0);
    masses->addWidget(Panel8, 4, 1);
    masses->addWidget(Edit16, 4, 2);
    Panel5 = new QLabel(QStringLiteral("m<sub>0</sub>:Electron rest mass[kg]"), Panel2);
    Panel5->setTextFormat(Qt::RichText);
    Panel5->setAccessibleName(QStringLiteral("m0:Electron rest mass[kg]"));
    masses->addWidget(Panel5, 5, 0, 1, 3);
    columns->addLayout(masses);
    columns->addStretch();
}

void TForm1::buildImpurities()
{
    GroupBox1 = new QGroupBox(QStringLiteral("Impurities"), TabSheet1);
    auto *halves = new QVBoxLayout(GroupBox1);
    halves->setContentsMargins(4, 2, 4, 2);
    halves->setSpacing(2);

    // Both halves share one layout: selector and two value rows, the two buttons, the table.
    struct Half
    {
        QGroupBox *&box;
        QString title;
        QComboBox *&selector;
        QString selectorText;
        QString selectorHint;
        QLabel *&energyLabel;
        QLabel *&energySymbol;
        QLineEdit *&energyEdit;
        QLabel *&energyUnit;
        QString energySymbolText;
        QString energyHint;
        QLabel *&densityLabel;
        QLabel *&densitySymbol;
        QLineEdit *&densityEdit;
        QLabel *&densityUnit;
        QString densityCaption;
        QString densitySymbolText;
        QString densityHint;
        QPushButton *&add;
        QPushButton *&remove;
        StringGrid *&grid;
        QString gridHint;
    };
    const Half donor {GroupBox2,
                      QStringLiteral("Donor"),
                      ComboBox1,
                      QStringLiteral("Donor"),
                      QStringLiteral("Select Donor"),
                      Label1,
                      Label78,
                      Edit1,
                      Label17,
                      QStringLiteral("Ed=Ec-Ed "),
                      QStringLiteral("Input ionization energy ΔEd[meV]"),
                      Label2,
                      Label79,
                      Edit2,
                      Label18,
                      QStringLiteral("Donor impurity density:"),
                      QStringLiteral("Nd "),
                      QStringLiteral("Input donor impurity density Nd[cm^-3]"),
                      Button1,
                      Button3,
                      StringGrid2,
                      QStringLiteral("Dorpanted donor")};
    const Half acceptor {GroupBox3,
                         QStringLiteral("Acceptor"),
                         ComboBox2,
                         QStringLiteral("Acceptor"),
                         QStringLiteral("Select Acceptor"),
                         Label3,
                         Label80,
                         Edit3,
                         Label19,
                         QStringLiteral("Ea=Ea-Ev "),
                         QStringLiteral("Input ionization energy ΔEa[meV]"),
                         Label4,
                         Label81,
                         Edit4,
                         Label20,
                         QStringLiteral("Acceptor impurity density:"),
                         QStringLiteral("Na "),
                         QStringLiteral("Input acceptor impurity density Na[cm^-3]"),
                         Button2,
                         Button4,
                         StringGrid3,
                         QStringLiteral("Dorpanted Acceptor")};
    for (const Half &half : {donor, acceptor}) {
        half.box = new QGroupBox(half.title, GroupBox1);
        auto *grid = new QGridLayout(half.box);
        grid->setContentsMargins(6, 0, 6, 2);
        grid->setVerticalSpacing(1);
        grid->setHorizontalSpacing(3);
        half.selector = makeSelector(half.selectorText, half.selectorHint,
                                     half.title + QStringLiteral(" element"), half.box);
        half.selector->setMinimumWidth(100);
        grid->addWidget(half.selector, 0, 0, Qt::AlignLeft);

        const QString energyCaption = QStringLiteral("Ionization energy:⊿");
        half.energyLabel = makeLabel(energyCaption, half.box);
        half.energySymbol = makeLabel(half.energySymbolText, half.box);
        half.energyEdit
            = makeEdit(half.energyHint, energyCaption + half.energySymbolText.trimmed(), half.box);
        half.energyUnit = makeLabel(QStringLiteral("[meV]"), half.box);
        half.densityLabel = makeLabel(half.densityCaption, half.box);
        half.densitySymbol = makeLabel(half.densitySymbolText, half.box);
        half.densityEdit = makeEdit(
            half.densityHint, half.densityCaption + half.densitySymbolText.trimmed(), half.box);
        half.densityUnit = makeLabel(QStringLiteral("[cm^-3]"), half.box);
        for (QLineEdit *edit : {half.energyEdit, half.densityEdit})
            edit->setFixedWidth(80);
        // Caption and symbol read as one label, e.g. "Ionization energy:⊿Ed=Ec-Ed".
        auto addValueRow
            = [&](int row, QLabel *caption, QLabel *symbol, QLineEdit *edit, QLabel *unit) {
                  auto *label = new QHBoxLayout;
                  label->setSpacing(0);
                  label->addWidget(caption);
                  label->addWidget(symbol);
                  label->addStretch();
                  grid->addLayout(label, row, 0);
                  grid->addWidget(edit, row, 1);
                  grid->addWidget(unit, row, 2);
              };
        addValueRow(1, half.energyLabel, half.energySymbol, half.energyEdit, half.energyUnit);
        addValueRow(2, half.densityLabel, half.densitySymbol, half.densityEdit, half.densityUnit);

        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(6);
        half.add
            = makeButton(QStringLiteral("Add->"), QStringLiteral("Add ") + half.title, half.box);
        half.remove = makeButton(QStringLiteral("<-Delete"),
                                 QStringLiteral("Delete last ") + half.title, half.box);
        buttons->addStretch();
        buttons->addWidget(half.add);
        buttons->addWidget(half.remove);
        grid->addLayout(buttons, 0, 1, 1, 2);

        half.grid
            = makeImpurityGrid(half.gridHint, half.title + QStringLiteral(" table"), half.box);
        grid->addWidget(half.grid, 0, 3, 3, 1);
        grid->setColumnStretch(3, 1);
        halves->addWidget(half.box);
    }
}
