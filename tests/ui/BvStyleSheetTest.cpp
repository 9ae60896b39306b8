#include "BvTerminal.h"
#include "BvTerminalItem.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <iostream>

// The sheet lives in the static ui library; its resource is registered by name, outside any namespace.
static void initStyleResource()
{
    Q_INIT_RESOURCE(style);
}

namespace
{
// Applies the program's style sheet for one test and removes it afterwards.
class StyleSheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        initStyleResource();
        QFile file(":/style/stylesheet");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(QString::fromUtf8(file.readAll()));
    }
    void TearDown() override { qApp->setStyleSheet(QString()); }
};

QColor pixel(QWidget* widget, QPoint at)
{
    return widget->grab().toImage().pixelColor(at);
}

struct RowCase
{
    const char* name;
    int mlev;
    bool sel;
    bool hov;
    QColor expected;
};

class StyleSheetRowTest : public StyleSheetTest, public ::testing::WithParamInterface<RowCase>
{
};
} // namespace

// Colours from the terminal rules of the sheet; hover beats selection beats the error tint.
TEST_P(StyleSheetRowTest, terminalRowBackground)
{
    const RowCase& c = GetParam();
    BvTerminal terminal;
    terminal.resize(300, 200);
    terminal.writeMessage("a", c.mlev == 2 ? 1 : 0);
    terminal.show();
    BvTerminalItem* row = terminal.row(0);
    row->setStyleProperty("sel", c.sel);
    row->setStyleProperty("hov", c.hov);
    EXPECT_EQ(pixel(row, QPoint(row->width() - 4, 1)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StyleSheetRowTest,
    ::testing::Values(RowCase{"plain", 0, false, false, QColor(98, 112, 130)},
                      RowCase{"error", 2, false, false, QColor(255, 221, 221)},
                      RowCase{"selected", 0, true, false, QColor(106, 121, 140)},
                      RowCase{"hovered", 0, false, true, QColor(116, 132, 153)},
                      RowCase{"hoveredBeatsSelected", 0, true, true, QColor(116, 132, 153)},
                      RowCase{"hoveredBeatsError", 2, false, true, QColor(116, 132, 153)},
                      RowCase{"selectedBeatsError", 2, true, false, QColor(106, 121, 140)}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

// A plain dialog keeps the platform's light look, yet its inputs still wear the dark input rule.
TEST_F(StyleSheetTest, onlyDialogsThatAskForItAreThemed)
{
    QDialog plain;
    plain.resize(100, 100);
    auto* input = new QLineEdit(&plain);
    input->setGeometry(10, 70, 80, 24);
    QDialog themed;
    themed.setProperty("styletype", "BvStyle");
    themed.resize(100, 100);
    EXPECT_NE(pixel(&plain, QPoint(50, 30)), QColor(46, 59, 76));
    EXPECT_EQ(pixel(&plain, QPoint(50, 82)), QColor(46, 59, 76));
    EXPECT_EQ(pixel(&themed, QPoint(50, 50)), QColor(46, 59, 76));
}

TEST_F(StyleSheetTest, focusedSpinBoxHasTheFocusBorderLikeALineEdit)
{
    for (QWidget* input : std::initializer_list<QWidget*>{new QSpinBox, new QLineEdit})
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(input);
        window.show();
        QApplication::setActiveWindow(&window);
        input->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([input] { return input->hasFocus(); }, 2000));
        EXPECT_EQ(pixel(input, QPoint(0, input->height() / 2)), QColor(119, 162, 210))
            << input->metaObject()->className();
    }
}
