#pragma once

#include <QString>

namespace quorvane {

// A file dialog kept by the window: its filter and the name last chosen. Execute() asks
// through the Dialogs seam and reports whether a name was chosen.
class FileDialog
{
public:
    enum class Kind { Open, Save };

    FileDialog(Kind kind, const QString &filter);

    bool Execute();

    Kind kind;
    QString Filter;
    QString FileName;
};

} // namespace quorvane
