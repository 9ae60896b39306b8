#pragma once

#include <QLabel>

// The title-and-description label at the head of each task page: a white bold title over a blue
// description, centred and word-wrapped. Both texts are plain text (escaped into the rich text).
class BvTDLabel : public QLabel
{
    Q_OBJECT

public:
    // An empty title shows the description alone.
    BvTDLabel(const QString& title, const QString& description, QWidget* parent = nullptr);
};
