#include "gui/toolkit/file_dialog.h"

#include "gui/toolkit/dialogs.h"

namespace quorvane {

FileDialog::FileDialog(Kind kind, const QString &filter)
    : kind(kind)
    , Filter(filter)
{ }

bool FileDialog::Execute()
{
    Dialogs &dialogs = Dialogs::instance();
    const QString chosen = kind == Kind::Open ? dialogs.openFileName(Filter, FileName)
                                              : dialogs.saveFileName(Filter, FileName);
    if (chosen.isEmpty())
        return false;
    FileName = chosen;
    return true;
}

} // namespace quorvane
