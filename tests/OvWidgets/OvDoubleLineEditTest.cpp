/*
 * Tests the double line edit, which wraps an inner QLineEdit found with findChild. Typed keys are
 * checked as they come, and finishing an edit with Return or a focus loss clamps into [minimum,
 * maximum] and rewrites the text. valueChanged reports each typed text that reads as a taken
 * number, and valueEdited reports the value a finished edit settles on. setValue and
 * setValueForced emit neither signal. The fixture sets the C locale as the default and puts the
 * previous locale back afterwards.
 */
#include "OvDoubleLineEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace
{
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Turns every emission's first argument into a double, in order, so a whole signal sequence
// compares with one vector.
std::vector<double> values(const QSignalSpy& spy)
{
    std::vector<double> list;
    for (const QList<QVariant>& arguments : spy)
        list.push_back(arguments.at(0).toDouble());
    return list;
}

// Numbers are written and read in the C locale, whatever the machine's locale is.
class OvDoubleLineEditTest : public testing::Test
{
protected:
    void SetUp() override
    {
        previous = QLocale();
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override { QLocale::setDefault(previous); }

    QLocale previous;
};
} // namespace

TEST_F(OvDoubleLineEditTest, typingIsCheckedAndFinishingClampsIntoTheRange)
{
    enum Finish
    {
        None,
        Return,
        TabAway,
        WindowDeactivated
    };
    // Each case lists the keys typed, how the edit ends, the final text, and the expected
    // valueChanged and valueEdited sequences.
    const struct
    {
        const char* name;
        double minimum, maximum, emptyValue;
        const char* keys;
        Finish finish;
        const char* text;
        std::vector<double> changed;
        std::vector<double> edited;
    } cases[] = {
        {"letter undone", -inf, inf, 0, "1a", None, "1", {1}, {}},
        {"exponent pending", -inf, inf, 0, "1e", None, "1e", {1}, {}},
        {"exponent complete", -inf, inf, 0, "1e3", None, "1e3", {1, 1000}, {}},
        {"finished with exponent", -inf, inf, 0, "1e3", Return, "1000", {1, 1000}, {1000}},
        {"emptied and Return", -inf, inf, 0, "", Return, "0", {0}, {0}},
        {"emptied and focus moved on", -inf, inf, 2.5, "", TabAway, "2.5", {2.5}, {2.5}},
        // Leaving the window ends the edit without the empty value: the current value comes back.
        {"emptied and window left", -inf, inf, 2.5, "", WindowDeactivated, "0", {}, {0}},
        {"empty value clamped", 5, 10, 3, "", Return, "5", {5}, {5}},
        {"above the range", 0, 10, 0, "12", Return, "10", {1}, {10}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        OvDoubleLineEdit edit;
        edit.setRange(c.minimum, c.maximum);
        edit.setEmptyValue(c.emptyValue);
        auto* line = edit.findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        // The edit starts showing "0"; clearing it before the spies exist keeps that change out of
        // the recorded signals.
        line->clear();
        QSignalSpy changed(&edit, &OvDoubleLineEdit::valueChanged);
        QSignalSpy edited(&edit, &OvDoubleLineEdit::valueEdited);
        QTest::keyClicks(line, c.keys);
        if (c.finish == Return)
            QTest::keyClick(line, Qt::Key_Return);
        else if (c.finish != None)
        {
            // Sent straight to the inner line edit; the reason decides the outcome: a Tab move
            // takes the empty value, while window deactivation brings the current value back.
            QFocusEvent focusOut(QEvent::FocusOut,
                                 c.finish == TabAway ? Qt::TabFocusReason : Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(line, &focusOut);
        }
        EXPECT_EQ(edit.text(), c.text);
        EXPECT_EQ(values(changed), c.changed);
        EXPECT_EQ(values(edited), c.edited);
    }
}

TEST_F(OvDoubleLineEditTest, setValueClampsAndRewritesWithoutSignals)
{
    OvDoubleLineEdit edit;
    EXPECT_EQ(edit.text(), "0");
    edit.setRange(0, 10);
    QSignalSpy changed(&edit, &OvDoubleLineEdit::valueChanged);
    // 12 is above the maximum, so the value becomes 10.
    edit.setValue(12);
    EXPECT_EQ(edit.value(), 10);
    EXPECT_EQ(edit.text(), "10");
    // A forced value is still clamped: -3 shows as the minimum "0".
    edit.setValueForced(-3);
    EXPECT_EQ(edit.text(), "0");
    // Decimals count after the integer part.
    edit.setRange(0, 1e6);
    edit.setDecimals(2);
    // With 2 decimals after 6 integer digits, 8 significant digits are kept, so 123456.789 rounds
    // to 123456.79.
    edit.setValue(123456.789);
    EXPECT_EQ(edit.text(), "123456.79");
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(OvDoubleLineEditTest, boundsKeepMinimumBelowMaximum)
{
    OvDoubleLineEdit edit;
    // Reversed bounds are swapped to 1..5, and the value 0 is pulled up to 1.
    edit.setRange(5, 1);
    EXPECT_EQ(edit.minimum(), 1);
    EXPECT_EQ(edit.maximum(), 5);
    EXPECT_EQ(edit.value(), 1);
    // A minimum above the maximum 5 lifts the maximum to 20 as well, and the value follows.
    edit.setMinimum(20);
    EXPECT_EQ(edit.minimum(), 20);
    EXPECT_EQ(edit.maximum(), 20);
    EXPECT_EQ(edit.text(), "20");
    // A maximum below the minimum pulls the minimum down to -2 too.
    edit.setMaximum(-2);
    EXPECT_EQ(edit.minimum(), -2);
    EXPECT_EQ(edit.maximum(), -2);
    EXPECT_EQ(edit.value(), -2);
}

// NaN compares false with everything, so it used to pass the clamp and the bound checks.
TEST_F(OvDoubleLineEditTest, regressionNanIsNeverTaken)
{
    OvDoubleLineEdit edit;
    edit.setRange(0, 10);
    edit.setValue(4);
    edit.setValue(notANumber);
    edit.setValueForced(notANumber);
    edit.setMinimum(notANumber);
    edit.setMaximum(notANumber);
    edit.setRange(notANumber, 3);
    edit.setRange(3, notANumber);
    edit.setEmptyValue(7);
    edit.setEmptyValue(notANumber);
    // Every NaN call is ignored, so the state is what setValue(4) and setEmptyValue(7) left.
    EXPECT_EQ(edit.value(), 4);
    EXPECT_EQ(edit.text(), "4");
    EXPECT_EQ(edit.minimum(), 0);
    EXPECT_EQ(edit.maximum(), 10);
    EXPECT_EQ(edit.emptyValue(), 7);
}

// An infinite bound lets an infinite value through; its text has no integer digits to count.
TEST_F(OvDoubleLineEditTest, regressionInfiniteBoundsAndValues)
{
    OvDoubleLineEdit edit;
    edit.setRange(-inf, inf);
    edit.setValue(inf);
    EXPECT_EQ(edit.value(), inf);
    // In the C locale, infinity is written "INF".
    EXPECT_EQ(edit.text(), "INF");
    edit.setValueForced(-inf);
    EXPECT_EQ(edit.text(), "-INF");
    // Finite bounds clamp the -inf value up to the minimum 0.
    edit.setRange(0, 1);
    EXPECT_EQ(edit.value(), 0);
    EXPECT_EQ(edit.text(), "0");
}
