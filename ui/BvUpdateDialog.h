#pragma once

#include "BvUpdateInfo.h"

#include <QDialog>

// The modeless dialog that announces a newer release: both versions, the release notes as plain text
// and, for an https download address, a Download button that hands it to the browser. It deletes
// itself when closed.
class BvUpdateDialog : public QDialog
{
    Q_OBJECT

public:
    // Sets WA_DeleteOnClose and the style type; the content comes from buildUi.
    explicit BvUpdateDialog(QWidget* parent = nullptr);

    // Builds the content of `dialog` (lent) from `info`, text from the network shown as plain text only.
    static void buildUi(BvUpdateDialog* dialog, const BvUpdateInfo& info);
};
