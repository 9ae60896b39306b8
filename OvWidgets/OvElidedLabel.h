#pragma once

#include "OvWidgetsExport.h"

#include <QLabel>

// A one-line label that cuts its text with an ellipsis when it is narrower than the text, so a long
// path or title never widens the layout it sits in.
class OVWIDGETS_EXPORT OvElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit OvElidedLabel(const QString& text, QWidget* parent = nullptr,
                           Qt::WindowFlags f = Qt::WindowFlags());
    explicit OvElidedLabel(QWidget* parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());

    QSize sizeHint() const override;
    // As wide as "...", so the layout may shrink the label down to the ellipsis.
    QSize minimumSizeHint() const override;

    // The text as painted at the current width.
    const QString& elidedText() const { return m_elidedText; }

    // Hides QLabel::setText so the cut text follows the new text.
    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void cacheElidedText(int width);

    Qt::TextElideMode m_elideMode = Qt::ElideRight;

private:
    void setSizePolicies();

    QString m_elidedText;
};
