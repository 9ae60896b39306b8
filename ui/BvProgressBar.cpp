/*
 * Only passes the parent on; its look comes from the style sheet.
 */
#include "BvProgressBar.h"

BvProgressBar::BvProgressBar(QWidget* parent) : QProgressBar(parent) {}
