#pragma once

#include <QDateTime>
#include <QString>

// What the footer of one report page shows.
struct BvReportPageInfo
{
    int page = 1; // 1-based
    int pageCount = 0;
    QString project;
    QString customer;
    QDateTime generatedAt; // taken once when printing starts
};
