/*
 * Fills each of the four dialog members with the matching static QFileDialog function, the set
 * that setDialogFunctions falls back to.
 */
#include "OvFileDialogFunctions.h"

OvFileDialogFunctions OvFileDialogFunctions::platform()
{
    OvFileDialogFunctions functions;
    functions.getOpenFileName = &QFileDialog::getOpenFileName;
    functions.getOpenFileNames = &QFileDialog::getOpenFileNames;
    functions.getSaveFileName = &QFileDialog::getSaveFileName;
    functions.getExistingDirectory = &QFileDialog::getExistingDirectory;
    return functions;
}
