#pragma once

#include <QString>

// One plot image of the report: the display settings it is captured with, its framing and its mark.
struct BvReportShot
{
    QString name;            // image key of the report document ("geometry", "uf_7", ...)
    int viewStyle = 0;       // BvViewStyle
    bool resultView = false; // set resultKind (and component) for the shot
    int resultKind = 0;      // BvResultKind id
    int component = -1;      // -1 leaves the component unchanged
    int stepIndex = -1;      // -1: the last step
    bool showSoil = true;
    bool showTopLayers = true;
    int zoomMode = 0; // 1: frame the steel nodes of zoomProduct; else everything
    int zoomProduct = -1;
    bool markPoint = false; // draw the worst-point marker at (markX, markY)
    double markX = 0.0;
    double markY = 0.0;
};
