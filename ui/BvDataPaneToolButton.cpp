/*
 * Adds nothing to QToolButton; the constructor only passes the parent on.
 */
#include "BvDataPaneToolButton.h"

BvDataPaneToolButton::BvDataPaneToolButton(QWidget* parent) : QToolButton(parent) {}
