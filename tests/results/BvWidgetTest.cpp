// The plain widget that the application style sheet colours: it must paint its style-sheet
// background (a bare QWidget subclass would not).
#include "BvWidget.h"

#include <QImage>
#include <gtest/gtest.h>

TEST(BvWidget, paintsTheStyleSheetBackground)
{
    BvWidget widget;
    widget.setStyleSheet("BvWidget { background-color: rgb(46, 59, 76); }");
    widget.resize(20, 10);
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    widget.render(&image);
    EXPECT_EQ(QColor(image.pixel(10, 5)), QColor(46, 59, 76));
}
