#include "BvAboutDialog.h"
#include "BvTerminal.h"
#include "BvTerminalItem.h"
#include "BvWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <iostream>
#include <memory>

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

// WCAG contrast ratio of two colours: 1 (same) to 21 (black on white).
double contrast(const QColor& a, const QColor& b)
{
    const auto channel = [](double v)
    {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const auto luminance = [&](const QColor& c)
    { return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue()); };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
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

namespace
{
// A dialog opened over some window, as the program opens its message boxes and file dialogs.
struct OverCase
{
    const char* name;
    std::function<QWidget*()> makeOwner; // the window the dialog opens over (owned by the test)
    std::function<QDialog*(QWidget*)> makeDialog;
};

class StyleSheetDialogTest : public StyleSheetTest, public ::testing::WithParamInterface<OverCase>
{
};

QWidget* themedPage()
{
    auto* page = new BvWidget;
    page->setProperty("styletype", "BvStyle");
    return page;
}

QDialog* messageBox(QWidget* owner)
{
    auto* box =
        new QMessageBox(QMessageBox::Information, "Document",
                        "Manual.pdf was not found. It is expected at:\n\n/somewhere", QMessageBox::Ok, owner);
    box->setCheckBox(new QCheckBox("Do not show again"));
    return box;
}

QDialog* fileDialog(QWidget* owner)
{
    auto* dialog = new QFileDialog(owner, "Open File");
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    return dialog;
}

QDialog* themedDialog(QWidget* owner)
{
    auto* dialog = new QDialog(owner);
    dialog->setProperty("styletype", "BvStyle");
    new QLabel("Version", dialog);
    return dialog;
}
} // namespace

// Every text of a dialog reads against the dialog's own background, whether the dialog is themed or
// plain and whatever it opens over: the themed rule for labels must not reach a plain message box
// opened over a themed page or dialog (white text on the platform's light grey).
TEST_P(StyleSheetDialogTest, everyTextOfTheDialogIsReadable)
{
    const OverCase& c = GetParam();
    std::unique_ptr<QWidget> owner(c.makeOwner());
    owner->resize(600, 400);
    owner->show();
    QDialog* dialog = c.makeDialog(owner.get());
    dialog->resize(500, 300);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    const QImage picture = dialog->grab().toImage();
    int checked = 0;
    for (QWidget* text : dialog->findChildren<QWidget*>())
    {
        if (!text->isVisible() || !(qobject_cast<QLabel*>(text) || qobject_cast<QCheckBox*>(text)))
            continue;
        const QLabel* label = qobject_cast<QLabel*>(text);
        if (label && label->text().isEmpty())
            continue; // an icon
        // The background shows through at the text's top-left corner, left of any glyph.
        const QPoint corner = text->mapTo(dialog, QPoint(0, 0));
        const QColor background = picture.pixelColor(corner);
        const QColor foreground = text->palette().color(text->foregroundRole());
        EXPECT_GE(contrast(foreground, background), 4.5)
            << text->metaObject()->className() << " \"" << (label ? label->text().toStdString() : "")
            << "\": " << foreground.name().toStdString() << " on " << background.name().toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, StyleSheetDialogTest,
    ::testing::Values(
        OverCase{"messageBoxOverAboutDialog", [] { return new BvAboutDialog(nullptr); }, messageBox},
        OverCase{"messageBoxOverTaskPage", themedPage, messageBox},
        OverCase{"messageBoxOverPlainWindow", [] { return new QWidget; }, messageBox},
        OverCase{"fileDialogOverTaskPage", themedPage, fileDialog},
        OverCase{"fileDialogOverPlainWindow", [] { return new QWidget; }, fileDialog},
        OverCase{"themedDialogOverTaskPage", themedPage, themedDialog},
        OverCase{"messageBoxOverThemedDialogOverTaskPage",
                 []
                 {
                     QWidget* page = themedPage();
                     QDialog* dialog = themedDialog(page);
                     dialog->setObjectName("middle");
                     return page;
                 },
                 [](QWidget* page) { return messageBox(page->findChild<QDialog*>("middle")); }}),
    [](const ::testing::TestParamInfo<OverCase>& info) { return std::string(info.param.name); });
