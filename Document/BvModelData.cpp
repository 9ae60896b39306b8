/*
 * Checks the mesh density of the model settings. The constructor runs that check with messages on,
 * so a default record is checked as soon as it is built.
 */
#include "BvModelData.h"

#include <QCoreApplication>
#include <iostream>

BvModelData::BvModelData()
{
    isValid(true);
}

bool BvModelData::isValid(bool showMessage) const
{
    // A NaN density fails this comparison and is reported as invalid.
    if (meshDensity >= 1e-10)
        return true;
    if (showMessage)
    {
        const char* context = "BvModelData";
        std::cerr << QCoreApplication::translate(context, "Invalid model data: ").toStdString() << '"'
                  << QCoreApplication::translate(context, "Mesh density").toStdString() << "\" "
                  << QCoreApplication::translate(context, " cannot be &lt;= 0").toStdString();
    }
    return false;
}
