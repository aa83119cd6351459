// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model_options.h"

#include <QList>

class QBoxLayout;
class QCheckBox;
class QWidget;

namespace quorvane {

// The settings page's controls of the model options, one per row of the options table: an
// option of two choices is a check box ticked for its second ("Fermi-Dirac statistics").
class ModelOptionControls
{
public:
    // Adds the controls to `layout`, as children of `parent`.
    ModelOptionControls(QBoxLayout *layout, QWidget *parent);

    ModelOptions options() const;
    // Shows `options`; a box whose state changes runs its handlers as a click does.
    void setOptions(const ModelOptions &options);
    QList<QWidget *> controls() const;

private:
    struct Control
    {
        const ModelOptionDescriptor *option;
        QCheckBox *check;
    };
    QList<Control> m_controls;
};

} // namespace quorvane
