#pragma once

#include <QMetaType>

// Model and mesh settings that the open document keeps and copies into its analysis model.
// Only meshDensity is checked and meshView switched; the spare fields are carried with their
// defaults and copied, nothing reads them.
struct BvModelData
{
    BvModelData(); // the defaults, then isValid(true)

    double meshDensity = 0.05;
    double spareFactor1 = 1.0;
    int meshView = 1; // 0 when view style 1 is chosen, 1 for view style 2
    int spareCount1 = 6;
    int spareCount2 = 7;
    double spareFactor2 = 1.0;

    // False when meshDensity is below 1e-10. Then, with showMessage, writes the translated
    // "Invalid model data: \"Mesh density\"  cannot be &lt;= 0" to std::cerr without a line end
    // (the message terminal shows HTML entities). Never throws; the record is not corrected.
    bool isValid(bool showMessage) const;
};

Q_DECLARE_METATYPE(BvModelData)
