#pragma once

#include <QFrame>

class BvWindowHeaderToolButton;
class QHBoxLayout;
class QIcon;
class QLabel;

// The dark strip across the top of the main window: New, Open, Save, Save As, Reload Custom Culverts,
// a Debug button that is never shown, About and the product logo. It owns no logic: the document
// buttons emit requests that the main window turns into commands.
class BvWindowHeader : public QFrame
{
    Q_OBJECT

public:
    explicit BvWindowHeader(QWidget* parent = nullptr);

    void setSaveEnabled(bool enabled);
    void setSaveAsEnabled(bool enabled);

    // One icon-only 32 x 32 button without parent; `text` is kept but not shown.
    static BvWindowHeaderToolButton* makeToolButton(const QString& text, const QString& toolTip,
                                                    const QIcon& icon, const QIcon& hoverIcon);
    // The rich-text tool tip: the title bold in blue above the description.
    static QString toolTipText(const QString& title, const QString& description);

signals:
    void newDocumentRequested();
    void openDocumentRequested();
    void saveDocumentRequested();
    void saveDocumentAsRequested();
    void reloadCustomCulvertsRequested();

private slots:
    void onDebugClicked();
    void onAboutClicked();

private:
    QHBoxLayout* m_layout = nullptr;
    BvWindowHeaderToolButton* m_new = nullptr;
    BvWindowHeaderToolButton* m_open = nullptr;
    BvWindowHeaderToolButton* m_save = nullptr;
    BvWindowHeaderToolButton* m_saveAs = nullptr;
    BvWindowHeaderToolButton* m_reloadCustomCulverts = nullptr;
    BvWindowHeaderToolButton* m_debug = nullptr;
    BvWindowHeaderToolButton* m_about = nullptr;
    QLabel* m_logo = nullptr;
};
