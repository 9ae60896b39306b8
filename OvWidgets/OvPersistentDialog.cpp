/*
 * Restores the rectangle saved under the dialog's name on every show, through the windowLoaded
 * signal, and saves the current geometry in done(). The restored rectangle is shrunk and moved to
 * fit the active window's screen, with a 1% margin on each side. A missing or empty entry leaves
 * Qt's own placement. closeEvent refuses to close while setCanClose(false) is in force.
 */
#include "OvPersistentDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QSettings>
#include <QWindow>
#include <algorithm>
#include <iostream>

namespace
{
const char* geometryKey = "R";

// A stored rectangle comes from a file the user can edit: coordinates beyond any screen are refused
// before any arithmetic on them can overflow.
bool isPlausible(const QRect& rect)
{
    const int limit = QWIDGETSIZE_MAX;
    for (int edge : {rect.left(), rect.right(), rect.top(), rect.bottom()})
    {
        if (edge < -limit || edge > limit)
            return false;
    }
    return true;
}
} // namespace

OvPersistentDialog::OvPersistentDialog(const QString& name, QWidget* parent, Qt::WindowFlags f)
    : QDialog(parent, f), m_name(name)
{
    connect(this, &OvPersistentDialog::windowLoaded, this, &OvPersistentDialog::onWindowLoaded);
}

void OvPersistentDialog::setCanClose(bool canClose)
{
    m_canClose = canClose;
}

void OvPersistentDialog::showEvent(QShowEvent* event)
{
    // QWidget's handling, not QDialog's: the stored place wins over centring on the parent.
    QWidget::showEvent(event);
    emit windowLoaded();
}

void OvPersistentDialog::onWindowLoaded()
{
    QSettings settings;
    settings.beginGroup(m_name);
    // The default 0×0 fails the size test below, so a first run keeps the default placement.
    QRect rect = settings.value(geometryKey, QRect(0, 0, 0, 0)).toRect();
    settings.endGroup();
    if (!isPlausible(rect))
        return;

    QWidget* active = QApplication::activeWindow();
    QWindow* native = active ? active->window()->windowHandle() : nullptr;
    if (native && native->screen())
    {
        const QRect frame = frameGeometry();
        const QRect inner = geometry();
        // The screen is shrunk by the frame's thickness on each side, so the whole frame stays on
        // screen: a frame 8 pixels left of the client area moves the screen's left edge in by 8.
        const QRect screen = native->screen()->geometry().adjusted(
            inner.left() - frame.left(), inner.top() - frame.top(), inner.right() - frame.right(),
            inner.bottom() - frame.bottom());
        // A 1920-pixel-wide screen gives marginX 19, so the width is capped at 1882.
        const int marginX = static_cast<int>(screen.width() * 0.01);
        const int marginY = static_cast<int>(screen.height() * 0.01);
        rect.setWidth(std::min(rect.width(), screen.width() - 2 * marginX));
        rect.setHeight(std::min(rect.height(), screen.height() - 2 * marginY));
        // These moves keep the size already capped above, so after them the rectangle always fits
        // inside the margins.
        if (rect.left() < screen.left() + marginX)
            rect.moveLeft(screen.left() + marginX);
        if (rect.right() > screen.right() - marginX)
            rect.moveRight(screen.right() - marginX);
        if (rect.top() < screen.top() + marginY)
            rect.moveTop(screen.top() + marginY);
        if (rect.bottom() > screen.bottom() - marginY)
            rect.moveBottom(screen.bottom() - marginY);
    }
    if (rect.width() > 0 && rect.height() > 0)
        setGeometry(rect);
}

void OvPersistentDialog::done(int result)
{
    QSettings settings;
    settings.beginGroup(m_name);
    // geometry() is the client area, the same kind of rectangle that setGeometry restores on the
    // next show.
    settings.setValue(geometryKey, geometry());
    settings.endGroup();
    QDialog::done(result);
}

void OvPersistentDialog::closeEvent(QCloseEvent* event)
{
    if (m_canClose)
    {
        event->accept();
        QDialog::closeEvent(event);
        return;
    }
    // The close is ignored and only a warning goes to the error stream; the dialog stays open.
    std::cerr << tr("Warning: The Editor is currently busy...").toStdString() << std::endl;
    event->ignore();
}
