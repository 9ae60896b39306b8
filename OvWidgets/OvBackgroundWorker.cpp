/*
 * Base job whose work does nothing and whose cancel request only writes a translated warning to
 * standard error.
 */
#include "OvBackgroundWorker.h"

#include <iostream>

OvBackgroundWorker::OvBackgroundWorker(QObject* parent) : QObject(parent) {}

OvBackgroundWorker::~OvBackgroundWorker() = default;

void OvBackgroundWorker::doWork() {}

void OvBackgroundWorker::abortWork()
{
    std::cerr << tr("Warning: cancel operation not implemented in this working thread\n").toStdString();
}
