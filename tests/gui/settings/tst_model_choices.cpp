// SPDX-License-Identifier: GPL-3.0-or-later
// The Models group of the settings page: one list per published model option under Advanced
// mode, the designed choice first. The published choices are silicon's: offered for Si only,
// listed but not to be picked for any other material, and a choice the material rules out is
// kept as it was and refused by the run. Open shows a file's choices; a run computes with the
// chosen models as the core does.

#include "core/data_file_run.h"
#include "gui/charts/form_probe.h"
#include "gui/files/io_test_support.h"
#include "gui/main_window.h"
#include "gui/settings/input_model_support.h"
#include "gui/settings/material_panel.h"
#include "gui/settings/window_rows.h"
#include "gui/window_shell.h"
#include "test_helpers.h"
#include "testing/settings_builder.h"
#include "testing/whole_run.h"

#include <QGroupBox>
#include <QLabel>
#include <QTest>

using namespace quorvane;
using namespace quorvane::test;

namespace {

constexpr int SweepTimeoutMs = 60000;

// The lists as a user reads them, each with its choices in order: written out here, not taken
// from the program's table, so a choice lost or moved there shows.
struct ListedOption
{
    QString name;
    QStringList choices;
};

const QList<ListedOption> &listedOptions()
{
    static const QList<ListedOption> options {
        {QStringLiteral("Densities of states"),
         {QStringLiteral("Designed"), QStringLiteral("Green 1990 parametrisation"),
          QStringLiteral("Green 1990"), QStringLiteral("Couderc 2014")}},
        {QStringLiteral("Band gap"), {QStringLiteral("Varshni"), QStringLiteral("Pässler 2002")}},
        {QStringLiteral("Ionization"),
         {QStringLiteral("Constant"), QStringLiteral("Altermatt 2006")}},
        {QStringLiteral("Band-gap narrowing"),
         {QStringLiteral("None"), QStringLiteral("Slotboom 1976"),
          QStringLiteral("Klaassen 1992")}},
    };
    return options;
}

QComboBox *modelList(const QWidget &form, const QString &name)
{
    return control<QComboBox>(&form, name);
}

QGroupBox *modelsGroup(const QWidget &form)
{
    return control<QGroupBox>(&form, QStringLiteral("Models"));
}

// The user picks the list's entry at `position` from its popup.
void choose(QComboBox *list, int position)
{
    list->setCurrentIndex(position);
    emit list->activated(position);
}

bool itemEnabled(const QComboBox *list, int position)
{
    return list->model()->flags(list->model()->index(position, 0)).testFlag(Qt::ItemIsEnabled);
}

QString itemToolTip(const QComboBox *list, int position)
{
    return list->itemData(position, Qt::ToolTipRole).toString();
}

[[nodiscard]] bool waitForIdle(const MainWindow &form)
{
    return QTest::qWaitFor([&] { return form.runController()->state() == RunState::Idle; },
                           SweepTimeoutMs);
}

// Silicon with 1e18 cm^-3 phosphorus and 1e15 cm^-3 boron from 50 to 500 K, where every
// published model moves the rows.
DataFileSettings phosphorusSilicon()
{
    return withImpurities(
        settings("Si", "50", "500", "50", "1.17", "4.73", "636", "6", "0.33", "0.55"),
        {level("P", "45", "1E18")}, {level("B", "45", "1E15")});
}

// The designed model but for the option of the given key, set to its choice at `position`.
ModelOptions withChoice(const QString &key, int position)
{
    ModelOptions options;
    const ModelOptionDescriptor *option = findModelOption(key.toStdString());
    if (!option)
        qFatal("No model option \"%s\"", qPrintable(key));
    option->choose(options, static_cast<std::size_t>(position));
    return options;
}

} // namespace

Q_DECLARE_METATYPE(quorvane::ModelOptions)

class TestModelChoices : public QObject, public SettingsWindowFixture
{
    Q_OBJECT

private slots:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    // A list per option in the Models group, with its label, the designed choice first and
    // chosen; not editable, so nothing typed can complete or change the case of a choice.
    void listsOfferTheChoices_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("choices");
        for (const ListedOption &option : listedOptions())
            QTest::newRow(qPrintable(option.name)) << option.name << option.choices;
    }
    void listsOfferTheChoices()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, choices);
        QComboBox *list = modelList(*form, name);
        QVERIFY(modelsGroup(*form)->isAncestorOf(list));
        QVERIFY(!list->isEditable());
        QCOMPARE(list->completer(), nullptr);
        QCOMPARE(listOf(list), choices);
        QCOMPARE(list->currentIndex(), 0);
        const QList<QLabel *> labels = modelsGroup(*form)->findChildren<QLabel *>();
        const auto label = std::ranges::find_if(
            labels, [&](const QLabel *candidate) { return candidate->buddy() == list; });
        QVERIFY(label != labels.end());
        QCOMPARE((*label)->text(), name + QStringLiteral(":"));
    }

    // Advanced mode shows and hides the Models group with the constants; the statistics box
    // stays in view beside it either way.
    void advancedModeShowsTheModels()
    {
        QCheckBox *statistics = control<QCheckBox>(form.get(), "Fermi-Dirac statistics");
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QVERIFY(modelsGroup(*form)->isHidden());
        ui->advancedModeCheck->click();
        QVERIFY(modelsGroup(*form)->isVisible());
        QVERIFY(statistics->isVisible());
        ui->advancedModeCheck->click();
        QVERIFY(modelsGroup(*form)->isHidden());
        QVERIFY(statistics->isVisible());
        // "Original" ticks Advanced mode itself.
        QVERIFY(pick(ui->materialSelector, QStringLiteral("Original")));
        QVERIFY(modelsGroup(*form)->isVisible());
    }

    // Si offers every choice; any other material only the designed ones, the others listed
    // disabled and saying for which material they are published. The keys skip what cannot be
    // chosen.
    void choicesFollowTheMaterial_data()
    {
        QTest::addColumn<QString>("material");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<bool>("offered");
        QTest::newRow("Si picked") << "Si" << false << true;
        QTest::newRow("Ge picked") << "Ge" << false << false;
        QTest::newRow("GaAs picked") << "GaAs" << false << false;
        QTest::newRow("Original picked") << "Original" << false << false;
        QTest::newRow("Si typed") << "Si" << true << true;
        QTest::newRow("si typed") << "si" << true << false;
        QTest::newRow("Si2 typed") << "Si2" << true << false;
    }
    void choicesFollowTheMaterial()
    {
        QFETCH(QString, material);
        QFETCH(bool, typed);
        QFETCH(bool, offered);
        // From the other state, so each row shows a change.
        QVERIFY(pick(ui->materialSelector, offered ? QStringLiteral("Ge") : QStringLiteral("Si")));
        if (typed)
            typeOver(ui->materialSelector, material);
        else
            QVERIFY(pick(ui->materialSelector, material));
        ui->advancedModeCheck->setChecked(true);
        for (const ListedOption &option : listedOptions()) {
            QComboBox *list = modelList(*form, option.name);
            QVERIFY(itemEnabled(list, 0));
            for (int position = 1; position < list->count(); ++position) {
                QCOMPARE(itemEnabled(list, position), offered);
                QCOMPARE(itemToolTip(list, position).startsWith(QStringLiteral("Published for Si")),
                         !offered);
                QVERIFY(itemToolTip(list, position).contains(option.choices[position]));
            }
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Down);
            QCOMPARE(list->currentIndex(), offered ? 1 : 0);
        }
        QCOMPARE(form->materialPanel().inputs().models == ModelOptions {}, !offered);
    }

    // A published choice stays when the user turns to another material: shown, kept in the
    // settings, its hint saying why it is ruled out; the run refuses it and shows the models.
    void choiceRuledOutByTheMaterialIsKept_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("key");
        QTest::newRow("Couderc 2014 densities of states") << "Densities of states" << 3 << "dos";
        QTest::newRow("Pässler 2002 band gap") << "Band gap" << 1 << "gap";
        QTest::newRow("Altermatt 2006 ionization") << "Ionization" << 1 << "ionization";
        QTest::newRow("Slotboom 1976 band-gap narrowing") << "Band-gap narrowing" << 1 << "bgn";
    }
    void choiceRuledOutByTheMaterialIsKept()
    {
        QFETCH(QString, name);
        QFETCH(int, position);
        QFETCH(QString, key);
        form->materialPanel().setInputs(withImpurities(germaniumSettings(), {}, {}));
        QVERIFY(pick(ui->materialSelector, QStringLiteral("Si")));
        QComboBox *list = modelList(*form, name);
        choose(list, position);
        const QString shown = list->currentText();
        QVERIFY(!list->accessibleDescription().startsWith(QStringLiteral("Published for")));

        QVERIFY(pick(ui->materialSelector, QStringLiteral("Ge")));
        QCOMPARE(list->currentText(), shown);
        QCOMPARE(form->materialPanel().inputs().models, withChoice(key, position));
        QVERIFY(
            list->accessibleDescription().startsWith(QStringLiteral("Published for Si: ") + shown));
        QVERIFY(!ui->advancedModeCheck->isChecked());

        form->menuActions().run->trigger();
        QVERIFY(waitForIdle(*form));
        QCOMPARE(dialogs->messages.size(), 1);
        QVERIFY2(dialogs->messages[0].text.contains(shown), qPrintable(dialogs->messages[0].text));
        QVERIFY(dialogs->messages[0].text.contains(QStringLiteral("Ge")));
        QVERIFY(ui->advancedModeCheck->isChecked());
        QCOMPARE(form->resultsPanel().resultModel().resultCount(), 0);
    }

    // Set from code, as Open and All Clear set it, a list runs its handler: its hint follows.
    void choiceSetFromCodeDescribesItself_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("described");
        QTest::addColumn<QStringList>("cited");
        QTest::newRow("Green 1990 parametrisation")
            << "Densities of states"
            << "dos" << 1 << "Green 1990 parametrisation densities of states"
            << QStringList {"J. Appl. Phys. 67, 2944 (1990)", "10.1063/1.345414",
                            "fitted over 200–500 K"};
        QTest::newRow("Green 1990")
            << "Densities of states"
            << "dos" << 2 << "Green 1990 densities of states"
            << QStringList {"Green", "10.1063/1.345414", "fitted up to 400 K"};
        QTest::newRow("Couderc 2014") << "Densities of states"
                                      << "dos" << 3 << "Couderc 2014 densities of states"
                                      << QStringList {"J. Appl. Phys. 115, 093705 (2014)",
                                                      "10.1063/1.4867776", "fitted over 77–375 K"};
        QTest::newRow("Pässler 2002")
            << "Band gap"
            << "gap" << 1 << "Pässler 2002 band gap"
            << QStringList {"Phys. Rev. B 66, 085201 (2002)", "fitted over 2–415 K"};
        QTest::newRow("Altermatt 2006")
            << "Ionization"
            << "ionization" << 1 << "Altermatt 2006 ionization"
            << QStringList {"J. Appl. Phys. 100, 113714", "10.1063/1.2386934",
                            "other elements keep their energies"};
        QTest::newRow("Slotboom 1976") << "Band-gap narrowing"
                                       << "bgn" << 1 << "Slotboom 1976 band-gap narrowing"
                                       << QStringList {"Solid-State Electron. 19, 857 (1976)"};
        QTest::newRow("Klaassen 1992") << "Band-gap narrowing"
                                       << "bgn" << 2 << "Klaassen 1992 band-gap narrowing"
                                       << QStringList {"Solid-State Electron. 35, 125 (1992)"};
    }
    void choiceSetFromCodeDescribesItself()
    {
        QFETCH(QString, name);
        QFETCH(QString, key);
        QFETCH(int, position);
        QFETCH(QString, described);
        QFETCH(QStringList, cited);
        DataFileSettings chosen = phosphorusSilicon();
        chosen.models = withChoice(key, position);
        enter(*form, chosen);
        QComboBox *list = modelList(*form, name);
        QCOMPARE(list->currentIndex(), position);
        QVERIFY2(list->accessibleDescription().startsWith(described),
                 qPrintable(list->accessibleDescription()));
        for (const QString &part : cited) {
            QVERIFY2(list->accessibleDescription().contains(part), qPrintable(part));
            QVERIFY(itemToolTip(list, position).contains(part));
        }
        QCOMPARE(form->materialPanel().inputs().models, chosen.models);

        form->menuActions().allClear->trigger();
        QCOMPARE(list->currentIndex(), 0);
        QVERIFY(!list->accessibleDescription().startsWith(described));
        QCOMPARE(form->materialPanel().inputs().models, ModelOptions {});
    }

    // The run computes with the chosen models, as the core's run of the same settings does,
    // and the lists are locked while it runs.
    void runUsesTheChosenModels_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("position");
        QTest::newRow("Green 1990 parametrisation") << "dos" << 1;
        QTest::newRow("Green 1990") << "dos" << 2;
        QTest::newRow("Couderc 2014") << "dos" << 3;
        QTest::newRow("Pässler 2002") << "gap" << 1;
        QTest::newRow("Altermatt 2006") << "ionization" << 1;
        QTest::newRow("Slotboom 1976") << "bgn" << 1;
        QTest::newRow("Klaassen 1992") << "bgn" << 2;
    }
    void runUsesTheChosenModels()
    {
        QFETCH(QString, key);
        QFETCH(int, position);
        DataFileSettings chosen = phosphorusSilicon();
        chosen.models = withChoice(key, position);
        enter(*form, chosen);
        form->menuActions().run->trigger();
        for (const ListedOption &option : listedOptions())
            QVERIFY(!modelList(*form, option.name)->isEnabled());
        QVERIFY(waitForIdle(*form));
        QVERIFY(dialogs->messages.isEmpty());
        for (const ListedOption &option : listedOptions())
            QVERIFY(modelList(*form, option.name)->isEnabled());
        const std::vector<ResultTexts> shown = tableTexts(*form);
        QCOMPARE(shown, coreRows(chosen));
        QVERIFY(shown != coreRows(phosphorusSilicon()));
    }
};

QTEST_MAIN(TestModelChoices)
#include "tst_model_choices.moc"
