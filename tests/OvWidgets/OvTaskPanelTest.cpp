/*
 * Checks that the task panel's groups fold on left clicks only, that the panel's layout margins
 * track its spacing, and that the panel, a group header and a progress bar ask the host style to
 * draw three custom control elements. RecordingStyle wraps Fusion and answers custom elements 1 to
 * 3, counted from CE_CustomBase, with a distinct solid fill. It logs each request with the
 * header's title and state, and the tests then compare grabbed pixels with those fills.
 * isOneColour shows that under a standard style a header paints nothing of its own.
 */
#include "OvTaskPanel.h"
#include "OvNotificationProgressBar.h"
#include "OvNotificationProgressBarStack.h"
#include "OvTaskGroup.h"
#include "OvTaskHeader.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{
// A host style that draws the library's custom elements as solid fills and records what it was asked.
class RecordingStyle : public QProxyStyle
{
public:
    // One drawing request: the element's offset from CE_CustomBase, the widget asking, and for a
    // header its title and expanded state at the moment of drawing.
    struct Call
    {
        int element;
        const QWidget* widget;
        QString title;
        bool expanded;
    };

    RecordingStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

    // Hue grows by 80 per element, so elements 1, 2 and 3 get hues 80, 160 and 240 and their fills
    // never match one another.
    static QColor fill(int element) { return QColor::fromHsv(element * 80, 200, 200); }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const int custom = element - CE_CustomBase;
        // Only offsets 1 to 3 are the library's elements; everything else keeps Fusion's look, so
        // ordinary widgets still draw.
        if (custom < 1 || custom > 3)
        {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        Call call{custom, widget, QString(), false};
        if (auto* header = qobject_cast<const OvTaskHeader*>(widget))
        {
            call.title = header->title();
            call.expanded = header->isExpanded();
        }
        // The library must hand over a plain QStyleOption, not a subclass.
        EXPECT_EQ(option->version, 1);
        EXPECT_EQ(option->type, QStyleOption::SO_Default);
        calls.push_back(call);
        painter->fillRect(option->rect, fill(custom));
    }

    // Mutable because drawControl is const; a test reads it after grabbing.
    mutable std::vector<Call> calls;
};

// Compares each pixel with the top-left one; an empty image counts as one colour.
bool isOneColour(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0))
                return false;
    return true;
}
} // namespace

TEST(OvTaskPanel, leftClicksFoldAndUnfoldTheGroup)
{
    OvTaskPanel panel;
    OvTaskGroup* group = panel.addGroup("Geometry", 0);
    panel.addStretch();
    auto* label = new QLabel("content");
    group->addWidget(label);
    // A null widget must be ignored, so the layout count below stays at 1.
    group->addWidget(nullptr);
    EXPECT_EQ(label->parentWidget(), group->content());
    EXPECT_EQ(group->content()->layout()->count(), 1);
    EXPECT_EQ(group->header()->height(), 30);
    EXPECT_EQ(group->header()->font().weight(), 75);
    EXPECT_TRUE(group->header()->hasMouseTracking());
    panel.show();
    ASSERT_TRUE(group->content()->isVisible());

    QSignalSpy expanded(group->header(), &OvTaskHeader::expanded);
    // A right click must neither fold the group nor emit expanded.
    QTest::mouseClick(group->header(), Qt::RightButton);
    EXPECT_TRUE(group->content()->isVisible());
    EXPECT_TRUE(group->header()->isExpanded());
    QTest::mouseClick(group->header(), Qt::LeftButton);
    EXPECT_FALSE(group->content()->isVisible());
    EXPECT_FALSE(group->header()->isExpanded());
    QTest::mouseClick(group->header(), Qt::LeftButton);
    EXPECT_TRUE(group->content()->isVisible());
    // Only the two left clicks emit, first false (folded) then true.
    ASSERT_EQ(expanded.count(), 2);
    EXPECT_FALSE(expanded.at(0).at(0).toBool());
    EXPECT_TRUE(expanded.at(1).at(0).toBool());
}

TEST(OvTaskPanel, marginsFollowTheStylesSpacing)
{
    OvTaskPanel panel;
    const int spacing = panel.layout()->spacing();
    EXPECT_GT(spacing, 0);
    // Space comes only above and below, equal to the layout's spacing; the sides stay flush.
    EXPECT_EQ(panel.layout()->contentsMargins(), QMargins(0, spacing, 0, spacing));
}

TEST(OvTaskPanel, hostStyleDrawsPanelHeadersAndBars)
{
    // Declared before the widgets so it outlives every widget that uses it.
    RecordingStyle style;
    OvTaskPanel panel;
    OvTaskGroup* group = panel.addGroup("Loads", 0);
    group->addWidget(new QLabel("x"));
    panel.addStretch();
    OvNotificationProgressBarStack stack;
    OvNotificationProgressBar* bar = stack.addProgressBar("run");
    for (QWidget* widget : std::vector<QWidget*>{&panel, group->header(), bar})
        widget->setStyle(&style);
    panel.resize(200, 200);

    // Grabbing paints, which is what fills style.calls.
    const QImage panelImage = panel.grab().toImage();
    const QImage headerImage = group->header()->grab().toImage();
    const QImage barImage = bar->grab().toImage();
    bool sawPanel = false, sawHeader = false, sawBar = false;
    for (const RecordingStyle::Call& call : style.calls)
    {
        sawPanel |= call.element == 1 && call.widget == &panel;
        sawBar |= call.element == 3 && call.widget == bar;
        if (call.element == 2 && call.widget == group->header())
        {
            sawHeader = true;
            EXPECT_EQ(call.title, "Loads");
            EXPECT_TRUE(call.expanded);
        }
    }
    EXPECT_TRUE(sawPanel);
    EXPECT_TRUE(sawHeader);
    EXPECT_TRUE(sawBar);
    EXPECT_EQ(panelImage.pixel(1, 1), RecordingStyle::fill(1).rgb());
    // Row 15 is the middle of the 30-pixel header.
    EXPECT_EQ(headerImage.pixel(headerImage.width() / 2, 15), RecordingStyle::fill(2).rgb());
    EXPECT_EQ(barImage.pixel(1, 1), RecordingStyle::fill(3).rgb());
}

TEST(OvTaskPanel, standardStyleDrawsNoHeader)
{
    // QStyleFactory::create returns a new style; the unique_ptr owns it and, declared first, it
    // outlives the header.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    OvTaskHeader header("Title");
    header.setStyle(fusion.get());
    header.resize(120, 30);
    // Under Fusion the header draws nothing of its own, so its grab is a single colour.
    EXPECT_TRUE(isOneColour(header.grab().toImage()));
}
