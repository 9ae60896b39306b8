/*
 * Only passes the parent to QFrame and adds no behaviour.
 */
#include "BvTerminalItemContainer.h"

BvTerminalItemContainer::BvTerminalItemContainer(QWidget* parent) : QFrame(parent) {}
