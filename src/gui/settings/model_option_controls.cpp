// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/settings/model_option_controls.h"

#include "core/model_validity.h"

#include "gui/toolkit/guarded_call.h"
#include "gui/toolkit/text_conversion.h"
#include "gui/toolkit/widget_helpers.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QStandardItemModel>

#include <algorithm>

using namespace quorvane;

namespace {

QString text(std::string_view view)
{
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(view.data(), qsizetype(view.size()));
}

// A check box says only "on"; a choice for some materials needs a list that can refuse it.
bool isSwitch(const ModelOptionDescriptor &option)
{
    // Two choices are not enough: if either were limited to certain materials, the box would need
    // a state it can refuse, so such an option goes to a list.
    return option.choices.size() == 2 && forEveryMaterial(option);
}

// "Couderc 2014 densities of states: R. Couderc, ... (2014), doi ...; fitted over 77–375 K", and
// "Published for Si: " before it when the material rules the choice out.
QString choiceDescription(const ModelOptionDescriptor &option, const ModelChoice &choice,
                          const QString &material)
{
    QString description = fromStd(modelChoiceTitle(option, choice));
    if (!choice.reference.empty())
        description += QStringLiteral(": ") + text(choice.reference);
    // A choice without a validity range gets no "fitted" part, and "over " is added only when the
    // lowest value is above zero.
    if (choice.validity) {
        description += QStringLiteral("; fitted ")
            + (choice.validity->lowest > 0 ? QStringLiteral("over ") : QString())
            + fromStd(validityRangeText(*choice.validity));
    }
    if (!choice.scope.empty())
        description += QStringLiteral("; ") + text(choice.scope);
    if (madeForMaterial(choice, toStd(material)))
        return description;
    return QStringLiteral("Published for ") + fromStd(materialList(choice)) + QStringLiteral(": ")
        + description;
}

} // namespace

// Goes through the options table once, in order. Check boxes go straight into the caller's layout,
// lists into the group, and m_controls keeps the table's order. Each Control ends up with either a
// check box or a list, which the other methods rely on to tell the two kinds apart.
ModelOptionControls::ModelOptionControls(QBoxLayout *switches, QWidget *parent)
    : QObject(parent)
{
    for (const ModelOptionDescriptor &option : modelOptionTable()) {
        // Control points at the table's row instead of copying it, so the rows must outlive this
        // object.
        Control control {&option};
        if (isSwitch(option)) {
            const QString title = fromStd(modelChoiceTitle(option, option.choices[1]));
            control.check = new QCheckBox(title, parent);
            setControlHint(control.check, QStringLiteral("Calculate with ") + title);
            control.check->setAccessibleName(title);
            switches->addWidget(control.check);
        } else {
            // Built on the first option that needs a list, so modelsGroup() stays nullptr if none
            // does. addList needs the group and its grid to exist.
            if (!m_modelsGroup) {
                m_modelsGroup = new QGroupBox(QStringLiteral("Models"), parent);
                m_modelsGroup->setAccessibleName(QStringLiteral("Models"));
                auto *grid = new QGridLayout(m_modelsGroup);
                // As tight as the page's other groups: the page keeps its designed height.
                grid->setContentsMargins(6, 2, 6, 4);
                grid->setVerticalSpacing(2);
            }
            addList(control);
        }
        m_controls.append(control);
    }
    // addList sets no item tooltips, enabled states or list hint; this call fills them in once
    // every control is present.
    setMaterial(QString());
}

// Two lists to a row, each after its label, so the group takes little of the page's height.
void ModelOptionControls::addList(Control &control)
{
    auto *grid = static_cast<QGridLayout *>(m_modelsGroup->layout());
    // Each list adds two grid items, its label and itself, so half the count is the number of
    // lists already placed. For the fourth list the count is 6 and place is 3: row 1, label in
    // column 2, list in column 3.
    const int place = grid->count() / 2;
    const QString name = text(control.option->fileKey);
    QLabel *label = makeLabel(name + QStringLiteral(":"), m_modelsGroup);
    control.list = new QComboBox(m_modelsGroup);
    control.list->setEditable(false);
    control.list->setAccessibleName(name);
    label->setBuddy(control.list);
    // Entries keep the order of the choices, so a list index is also a choice position; options(),
    // setOptions() and setMaterial() depend on that. Qt selects the first entry added, so the list
    // starts on choice 0.
    for (const ModelChoice &choice : control.option->choices)
        control.list->addItem(text(choice.displayName));
    grid->addWidget(label, place / 2, (place % 2) * 2, Qt::AlignRight);
    grid->addWidget(control.list, place / 2, (place % 2) * 2 + 1);
    // Follows every change of the choice, the ones made from code too.
    connect(control.list, &QComboBox::currentIndexChanged, this,
            [this, control](int) { guardedCall([&] { describeChoice(control); }); });
}

ModelOptions ModelOptionControls::options() const
{
    ModelOptions options;
    for (const Control &control : m_controls) {
        // A box gives 0 or 1, matching the two choice positions. A list with nothing selected
        // gives -1, which is raised to 0 before the cast to an unsigned type.
        const int choice
            = control.check ? int(control.check->isChecked()) : control.list->currentIndex();
        control.option->choose(options, static_cast<std::size_t>(std::max(choice, 0)));
    }
    return options;
}

// The inverse of options(). A list also accepts a choice that the material has disabled, since
// disabling an entry stops the user from picking it but not setCurrentIndex.
void ModelOptionControls::setOptions(const ModelOptions &options)
{
    for (const Control &control : m_controls) {
        const std::size_t choice = control.option->chosen(options);
        if (control.check)
            control.check->setChecked(choice == 1);
        else
            control.list->setCurrentIndex(static_cast<int>(choice));
    }
}

void ModelOptionControls::setMaterial(const QString &material)
{
    // Stored before the loop because describeChoice reads it.
    m_material = material;
    for (const Control &control : m_controls) {
        if (!control.list)
            continue;
        // The cast holds because a QComboBox uses a QStandardItemModel unless given another model;
        // setting a different one would break it.
        auto *items = static_cast<QStandardItemModel *>(control.list->model());
        for (std::size_t position = 0; position < control.option->choices.size(); ++position) {
            const ModelChoice &choice = control.option->choices[position];
            QStandardItem *item = items->item(static_cast<int>(position));
            item->setEnabled(madeForMaterial(choice, toStd(material)));
            item->setToolTip(choiceDescription(*control.option, choice, material));
        }
        // The selected index has not changed, so the list's signal does not fire and the hint must
        // be renewed here.
        describeChoice(control);
    }
}

void ModelOptionControls::describeChoice(const Control &control)
{
    const int position = std::max(control.list->currentIndex(), 0);
    setControlHint(control.list,
                   choiceDescription(*control.option,
                                     control.option->choices[static_cast<std::size_t>(position)],
                                     m_material));
}

QList<QWidget *> ModelOptionControls::controls() const
{
    QList<QWidget *> widgets;
    for (const Control &control : m_controls)
        widgets.append(control.check ? static_cast<QWidget *>(control.check) : control.list);
    return widgets;
}
