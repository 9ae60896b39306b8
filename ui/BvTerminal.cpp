#include "BvTerminal.h"

#include "BvApplicationManager.h"
#include "BvRedirectedStreamBuffer.h"
#include "BvTerminalItem.h"
#include "BvTerminalItemContainer.h"

#include <QCoreApplication>
#include <QList>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <iostream>

struct BvTerminal::Private
{
    QVBoxLayout* mainLayout = nullptr;
    BvTerminalItemContainer* container = nullptr;
    QVBoxLayout* itemsLayout = nullptr;
    QScrollArea* scrollArea = nullptr;
    QList<BvTerminalItem*> items;
    // Rows made since the last event-loop turn and rows dropped from the list since then; the
    // column changes once per turn, in flushPendingItems.
    QList<BvTerminalItem*> pendingItems;
    QList<BvTerminalItem*> retiredItems;
    // The last row while its message has no line end yet: the stream hands a message over in pieces
    // (each inserted text, number and line end), which all belong to that row. It closes with a line
    // end, with a write of another level, with a component's message ("[Component] ..."), or at the
    // end of the event-loop turn.
    BvTerminalItem* openRow = nullptr;
    int openLevel = -1;
    QString openText;
    std::unique_ptr<BvRedirectedStreamBuffer> buffers[3];
    std::streambuf* previousBuffers[3] = {nullptr, nullptr, nullptr};
};

namespace
{
std::ostream* const kStreams[3] = {&std::cout, &std::cerr, &std::clog};

// "[Component] WARNING: ..." or "WARNING: ...": a warning, whichever stream it came on.
bool isWarning(const QString& text)
{
    static const QRegularExpression warning(QStringLiteral("^\\s*(\\[[^\\]\\n]*\\]\\s*)?WARNING:"));
    return warning.match(text).hasMatch();
}

// The row's text without the line ends that closed the message.
QString withoutTrailingLineEnds(QString text)
{
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

void discardItem(BvTerminalItem* item)
{
    item->hide();
    item->deleteLater();
}
} // namespace

BvTerminal::BvTerminal(QWidget* parent) : QFrame(parent), d(std::make_unique<Private>())
{
    d->mainLayout = new QVBoxLayout;
    d->mainLayout->setContentsMargins(0, 0, 0, 0);
    d->itemsLayout = new QVBoxLayout;
    d->itemsLayout->setContentsMargins(0, 0, 0, 0);
    d->itemsLayout->setSpacing(0);

    d->container = new BvTerminalItemContainer;
    auto* containerLayout = new QVBoxLayout(d->container);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    containerLayout->setSpacing(0);
    containerLayout->addLayout(d->itemsLayout);
    containerLayout->addStretch(1);

    d->scrollArea = new QScrollArea;
    d->scrollArea->setWidgetResizable(true);
    // Rows wrap to the terminal's width: the view never scrolls sideways.
    d->scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    d->scrollArea->setWidget(d->container);
    d->mainLayout->addWidget(d->scrollArea);
    setLayout(d->mainLayout);

    // The manager is made here, on the GUI thread, before any writer thread can ask it for the flag.
    BvApplicationManager::instance();
    for (int level = 0; level < 3; ++level)
    {
        d->buffers[level] = std::make_unique<BvRedirectedStreamBuffer>(this, level);
        d->previousBuffers[level] = kStreams[level]->rdbuf(d->buffers[level].get());
    }
    // Queued even on the GUI thread, so the new row is laid out before scrolling to it.
    connect(this, &BvTerminal::requestEnsureVisibleLastItem, this,
            &BvTerminal::onRequestEnsureVisibleLastItem, Qt::QueuedConnection);
}

BvTerminal::~BvTerminal()
{
    for (int level = 0; level < 3; ++level)
        kStreams[level]->rdbuf(d->previousBuffers[level]);
}

int BvTerminal::rowCount() const
{
    return d->items.size();
}

BvTerminalItem* BvTerminal::row(int index) const
{
    return d->items.value(index, nullptr);
}

void BvTerminal::writeMessage(QString value, int format)
{
    if (value.isEmpty())
        return;
    if (value == QLatin1String("__clear__"))
    {
        for (BvTerminalItem* item : qAsConst(d->items))
        {
            d->itemsLayout->removeWidget(item);
            discardItem(item);
        }
        for (BvTerminalItem* item : qAsConst(d->retiredItems))
        {
            d->itemsLayout->removeWidget(item);
            discardItem(item);
        }
        d->items.clear();
        d->pendingItems.clear();
        d->retiredItems.clear();
        closeOpenRow();
        return;
    }

    // A component's message ("[Component] ...") is whole: it starts a row of its own.
    const bool continues = d->openRow != nullptr && d->openLevel == format && !d->items.isEmpty() &&
                           d->items.last() == d->openRow && !value.startsWith(QLatin1Char('['));
    // A line end alone (std::endl after a closed row) adds no empty row.
    if (!continues && withoutTrailingLineEnds(value).isEmpty())
        return;
    if (continues)
    {
        d->openText += value;
        showMessage(d->openRow, d->openText, format);
        closeRowAtLineEnd();
        return;
    }

    // A child of the container from the start, so a row not yet laid out is still owned.
    auto* item = new BvTerminalItem(d->container);
    // Wrapped to the column's width; a long word is cut at the right edge rather than widen it.
    item->setWordWrap(true);
    QSizePolicy policy = item->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    item->setSizePolicy(policy);
    showMessage(item, value, format);
    if (d->openRow == nullptr)
        QMetaObject::invokeMethod(this, &BvTerminal::closeOpenRow, Qt::QueuedConnection);
    d->openRow = item;
    d->openLevel = format;
    d->openText = value;
    closeRowAtLineEnd();

    d->items.append(item);
    // Showing or hiding a row re-lays the whole column, so the column changes once per event-loop
    // turn, not once per message: a long session's cost per message stays flat.
    if (d->pendingItems.isEmpty() && d->retiredItems.isEmpty())
        QMetaObject::invokeMethod(this, &BvTerminal::flushPendingItems, Qt::QueuedConnection);
    d->pendingItems.append(item);
    // A long session must not slow down without bound: the oldest rows go.
    while (d->items.size() > maxRows)
    {
        BvTerminalItem* oldest = d->items.takeFirst();
        if (d->pendingItems.removeOne(oldest))
            oldest->deleteLater();
        else
            d->retiredItems.append(oldest);
    }
    connect(item, &BvTerminalItem::clicked, this, &BvTerminal::onItemClicked);
}

void BvTerminal::showMessage(BvTerminalItem* item, const QString& message, int format)
{
    const QString text = withoutTrailingLineEnds(message);
    int level = 0;
    if (isWarning(text))
    {
        item->setTextFormat(Qt::PlainText);
        item->setText(text);
        level = 1;
    }
    else if (format == 1)
    {
        // Messages carry file names and user text: escaped, never markup. pre-wrap keeps the line
        // break after "Error:" and the message's own line breaks.
        item->setTextFormat(Qt::RichText);
        item->setText(
            QStringLiteral("<html><head/><body><p style=\"white-space:pre-wrap;\"><span style=\" "
                           "font-weight:600; color:#FF0000;\">%1</span><span>%2</span></p></body></html>")
                .arg(QCoreApplication::translate("BvTerminalItem", "Error:\n").toHtmlEscaped(),
                     text.toHtmlEscaped()));
        level = 2;
    }
    else
    {
        item->setTextFormat(Qt::PlainText);
        item->setText(text);
    }
    if (item->property("mlev").toInt() != level)
        item->setStyleProperty("mlev", level);
}

void BvTerminal::closeRowAtLineEnd()
{
    if (d->openText.endsWith(QLatin1Char('\n')))
        closeOpenRow();
}

void BvTerminal::closeOpenRow()
{
    d->openRow = nullptr;
    d->openLevel = -1;
    d->openText.clear();
}

void BvTerminal::flushPendingItems()
{
    if (d->pendingItems.isEmpty() && d->retiredItems.isEmpty())
        return;
    // Every row shown into an active layout would re-lay the whole column; with the layout off the
    // rows come and go one by one and the column is laid out once at the end.
    QLayout* columnLayout = d->container->layout();
    columnLayout->setEnabled(false);
    // The retired rows are the oldest, first in the layout.
    for (BvTerminalItem* item : qAsConst(d->retiredItems))
    {
        delete d->itemsLayout->takeAt(0);
        discardItem(item);
    }
    d->retiredItems.clear();
    for (BvTerminalItem* item : qAsConst(d->pendingItems))
    {
        d->itemsLayout->addWidget(item);
        item->show();
    }
    d->pendingItems.clear();
    columnLayout->setEnabled(true);
    columnLayout->activate();
    emit requestEnsureVisibleLastItem();
}

void BvTerminal::onRequestEnsureVisibleLastItem()
{
    if (d->scrollArea != nullptr && !d->items.isEmpty())
    {
        d->scrollArea->ensureWidgetVisible(d->items.last(), 0, 50);
        d->scrollArea->horizontalScrollBar()->setValue(0);
    }
}

void BvTerminal::onItemClicked()
{
    auto* clicked = qobject_cast<BvTerminalItem*>(sender());
    if (clicked == nullptr)
        return;
    for (BvTerminalItem* item : qAsConst(d->items))
    {
        if (item != clicked && item->property("sel").toBool())
            item->setStyleProperty("sel", false);
    }
    clicked->setStyleProperty("sel", true);
}
