#include "BvTDLabel.h"

BvTDLabel::BvTDLabel(const QString& title, const QString& description, QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    // The texts carry symbols such as "<", "&" and quotes; escaped, they can never be read as markup.
    const QString descriptionHtml = description.toHtmlEscaped();
    if (title.isEmpty())
    {
        setText(QStringLiteral(
                    "<html><head/><body><p><span style=\" color:#6481A5;\">%1</span></p></body></html>")
                    .arg(descriptionHtml));
        return;
    }
    setText(QStringLiteral(
                "<html><head/><body><p><span style=\" font-size:10pt; font-weight:600; "
                "color:#ffffff;\">%1</span><br><span style=\" color:#6481A5;\">%2</span></p></body></html>")
                .arg(title.toHtmlEscaped(), descriptionHtml));
}
