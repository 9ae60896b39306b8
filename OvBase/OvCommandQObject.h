#pragma once

#include "OvBaseExport.h"
#include "OvCommandExitingArgs.h"

#include <QObject>

// Signal companion of a command: announces the command's end.
class OVBASE_EXPORT OvCommandQObject : public QObject
{
    Q_OBJECT
public:
    explicit OvCommandQObject(QObject* parent = nullptr);
    ~OvCommandQObject() override;

signals:
    void commandExiting(const OvCommandExitingArgs&);
};
