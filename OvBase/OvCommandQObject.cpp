/*
 * Constructs and destroys the signal companion; Qt's moc generates the signal itself.
 */
#include "OvCommandQObject.h"

OvCommandQObject::OvCommandQObject(QObject* parent) : QObject(parent) {}

OvCommandQObject::~OvCommandQObject() = default;
