// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/settings/model_option_controls.h"

#include "gui/toolkit/text_conversion.h"
#include "gui/toolkit/widget_helpers.h"

#include <QBoxLayout>
#include <QCheckBox>

#include <cassert>

using namespace quorvane;

ModelOptionControls::ModelOptionControls(QBoxLayout *layout, QWidget *parent)
{
    for (const ModelOptionDescriptor &option : modelOptionTable()) {
        // A list for an option of more choices goes here once there is one.
        assert(option.choices.size() == 2);
        const QString title = fromStd(modelChoiceTitle(option, option.choices[1]));
        auto *check = new QCheckBox(title, parent);
        setControlHint(check, QStringLiteral("Calculate with ") + title);
        check->setAccessibleName(title);
        layout->addWidget(check);
        m_controls.append({&option, check});
    }
}

ModelOptions ModelOptionControls::options() const
{
    ModelOptions options;
    for (const Control &control : m_controls)
        control.option->choose(options, control.check->isChecked() ? 1 : 0);
    return options;
}

void ModelOptionControls::setOptions(const ModelOptions &options)
{
    for (const Control &control : m_controls)
        control.check->setChecked(control.option->chosen(options) == 1);
}

QList<QWidget *> ModelOptionControls::controls() const
{
    QList<QWidget *> widgets;
    for (const Control &control : m_controls)
        widgets.append(control.check);
    return widgets;
}
