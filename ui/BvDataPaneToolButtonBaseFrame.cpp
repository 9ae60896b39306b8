/*
 * Adds nothing to QFrame; the constructor only passes the parent on.
 */
#include "BvDataPaneToolButtonBaseFrame.h"

BvDataPaneToolButtonBaseFrame::BvDataPaneToolButtonBaseFrame(QWidget* parent) : QFrame(parent) {}
