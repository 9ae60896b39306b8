#include "OvDoubleItemDelegate.h"

#include <QDoubleValidator>
#include <QLineEdit>
#include <QStandardItemModel>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

TEST(OvDoubleItemDelegate, displayTextKeepsDecimalsAfterTheIntegerPart)
{
    const double inf = std::numeric_limits<double>::infinity();
    const QLocale c = QLocale::c();
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // Expected texts: the value written with 6 significant digits plus one per character of the integer
    // part as the locale writes it ('g' drops trailing zeros).
    const struct
    {
        double value;
        const char* inC;
        const char* inUs;
    } cases[] = {
        {0.5, "0.5", "0.5"},
        {1234.5678, "1234.5678", "1,234.5678"},
        {-3.5, "-3.5", "-3.5"},
        {2147483647.5, "2147483647.5", "2,147,483,647.5"},
        // Beyond the int range, where truncating to an int is undefined.
        {2147483648.5, "2147483648.5", "2,147,483,648.5"},
        {2.1e11, "210000000000", "210,000,000,000"},
        {std::numeric_limits<double>::quiet_NaN(), "nan", "nan"},
        {inf, "inf", "inf"},
        {-inf, "-inf", "-inf"},
    };
    OvDoubleItemDelegate delegate;
    for (const auto& row : cases)
    {
        EXPECT_EQ(delegate.displayText(row.value, c), row.inC) << row.value;
        EXPECT_EQ(delegate.displayText(row.value, us), row.inUs) << row.value;
    }
}

TEST(OvDoubleItemDelegate, editorChecksWithTheEditDecimals)
{
    OvDoubleItemDelegate delegate;
    delegate.setEditDecimals(3);
    QStandardItemModel model(1, 1);
    QWidget parent;
    std::unique_ptr<QWidget> editor(
        delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(0, 0)));
    auto* line = qobject_cast<QLineEdit*>(editor.get());
    ASSERT_NE(line, nullptr);
    auto* validator = qobject_cast<const QDoubleValidator*>(line->validator());
    ASSERT_NE(validator, nullptr);
    EXPECT_EQ(validator->decimals(), 3);
    EXPECT_EQ(validator->parent(), line);
}
