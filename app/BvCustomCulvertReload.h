#pragma once

class BvDocumentData;
class QWidget;

// Reloading the product catalogues from a custom culverts folder the user picks, while every product
// row keeps the model it had: a row stores its model as an index into its catalogue list, so the
// code at that index is remembered before the reload and looked up again after it. The
// reload-custom-culverts command runs it on the active document.
class BvCustomCulvertReload
{
public:
    BvCustomCulvertReload() = delete;

    // GUI thread. Asks for the folder ("Select Custom Culverts Directory", starting at the folder
    // chosen last) through the installed dialog functions of OvFileDialogManager; false when the user
    // cancelled, with nothing changed. Otherwise reloads every catalogue and writes back every row
    // that has a builder with a non-empty list: the index of its remembered code, or 0 when the code
    // is gone or the old index was outside the list. parent is lent and may be null.
    static bool run(QWidget* parent, BvDocumentData& document);
};
