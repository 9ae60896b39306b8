#include "BvTaskPage.h"

#include "BvTDLabel.h"
#include "BvTaskPageContent.h"
#include "BvWidget.h"

#include <QGridLayout>

QGridLayout* BvTaskPage::makeScrolledGrid(QWidget* page)
{
    return new QGridLayout(BvTaskPageContent::create(page));
}

BvTDLabel* BvTaskPage::makeDescription(const QString& text)
{
    auto* label = new BvTDLabel(QString(), text, nullptr);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(true);
    return label;
}
