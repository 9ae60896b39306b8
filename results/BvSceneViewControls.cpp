/*
 * Builds the strip's tool bar of camera, projection and fit actions plus the view-style selector,
 * and turns each action into one of three signals carrying the integer codes listed in the header.
 * The selector is synchronised both ways: the manager's viewStyleChanged sets the combo under a
 * signal blocker, while a user choice calls setViewStyle on the manager. A task change picks a
 * style, shows it and then pushes the combo's resulting selection to the manager. The one-time
 * registration of resources and of the style's meta type must run before any icon is loaded or any
 * item stores a BvViewStyle.
 */
#include "BvSceneViewControls.h"

#include "BvApplicationManager.h"
#include "BvApplicationManagerQObject.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QSignalBlocker>
#include <QToolBar>

// The tool bar's icons live in this static library, so their registration must be asked for; the
// view style is registered for queued signals, and an int converts to it (stored item data). Outside
// any namespace: the resource macro declares a function of the enclosing namespace.
static void registerOnce()
{
    // A function-local static initialised by a lambda runs the registration once per process, on
    // the first call; later constructions only read the flag.
    static const bool registered = []
    {
        Q_INIT_RESOURCE(scene_view);
        qRegisterMetaType<BvViewStyle>("BvViewStyle");
        QMetaType::registerConverter<int, BvViewStyle>([](int value)
                                                       { return static_cast<BvViewStyle>(value); });
        return true;
    }();
    (void)registered;
}

BvSceneViewControls::BvSceneViewControls(QWidget* parent) : QWidget(parent)
{
    // Registration comes first because the QIcon loads and the QVariant::fromValue items below
    // need the resources and the meta type.
    registerOnce();
    auto* layout = new QHBoxLayout(this);
    // Zero margins let the tool bar fill the strip, and AlignCenter centres it.
    layout->setContentsMargins(0, 0, 0, 0);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName("BvSceneViewControlsToolBar");
    m_toolBar->setProperty("styletype", QStringLiteral("BvStyle"));
    m_toolBar->setMovable(false);
    m_toolBar->setAllowedAreas(Qt::TopToolBarArea);
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolBar->setFloatable(false);
    layout->addWidget(m_toolBar, 0, Qt::AlignCenter);

    // The actions are created in one order and added to the tool bar in another (3D first); the
    // addAction calls below set what the user sees.
    m_actionTop = makeAction("action_top", tr("View: Top"), ":/scene-view/v_top",
                             &BvSceneViewControls::onActionTopView);
    m_actionBottom = makeAction("action_bottom", tr("View: Bottom"), ":/scene-view/v_bottom",
                                &BvSceneViewControls::onActionBottomView);
    m_actionFront = makeAction("action_front", tr("View: Front"), ":/scene-view/v_front",
                               &BvSceneViewControls::onActionFrontView);
    m_actionBack = makeAction("action_back", tr("View: Back"), ":/scene-view/v_back",
                              &BvSceneViewControls::onActionBackView);
    m_actionLeft = makeAction("action_left", tr("View: Left"), ":/scene-view/v_left",
                              &BvSceneViewControls::onActionLeftView);
    m_actionRight = makeAction("action_right", tr("View: Right"), ":/scene-view/v_right",
                               &BvSceneViewControls::onActionRightView);
    m_action3D =
        makeAction("action_3d", tr("View: 3D"), ":/scene-view/v_3d", &BvSceneViewControls::onAction3DView);
    m_actionPerspective = makeAction("action_perspective", tr("Perspective"), ":/scene-view/proj_persp",
                                     &BvSceneViewControls::onActionPerspectiveProjection);
    m_actionOrthographic = makeAction("action_orthographic", tr("Orthographic"), ":/scene-view/proj_ortho",
                                      &BvSceneViewControls::onActionOrthographicProjection);
    m_actionFitAll = makeAction("action_fitall", tr("Fit all"), ":/scene-view/fitall",
                                &BvSceneViewControls::onActionFitAll);

    // The combo has no parent until addWidget puts it in the tool bar, which then owns it.
    m_cbViewStyle = new QComboBox();
    m_cbViewStyle->addItem(QIcon(), tr("Geometry"), QVariant::fromValue(BvViewStyle::Geometry));
    m_cbViewStyle->addItem(QIcon(), tr("Mesh"), QVariant::fromValue(BvViewStyle::Mesh));
    BvApplicationManager& manager = BvApplicationManager::instance();
    // This runs before the connections below, so setting the initial index reaches neither the
    // manager nor any slot; only the second argument is read.
    onViewStyleChanged(manager.viewStyle(), manager.viewStyle());

    m_toolBar->addAction(m_action3D);
    m_toolBar->addAction(m_actionTop);
    m_toolBar->addAction(m_actionBottom);
    m_toolBar->addAction(m_actionFront);
    m_toolBar->addAction(m_actionBack);
    m_toolBar->addAction(m_actionLeft);
    m_toolBar->addAction(m_actionRight);
    m_separatorViews = m_toolBar->addSeparator();
    m_toolBar->addAction(m_actionPerspective);
    m_toolBar->addAction(m_actionOrthographic);
    m_separatorProjections = m_toolBar->addSeparator();
    m_toolBar->addAction(m_actionFitAll);
    m_separatorFitAll = m_toolBar->addSeparator();
    m_toolBar->addWidget(m_cbViewStyle);

    connect(manager.qObject(), &BvApplicationManagerQObject::viewStyleChanged, this,
            &BvSceneViewControls::onViewStyleChanged);
    // QOverload selects the int overload of currentIndexChanged for the pointer-to-member
    // connection.
    connect(m_cbViewStyle, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &BvSceneViewControls::onCbViewStyleCurrentIndexChanged);
    connect(manager.qObject(), &BvApplicationManagerQObject::currentTaskChanged, this,
            &BvSceneViewControls::onTaskChanged);
}

QAction* BvSceneViewControls::makeAction(const char* objectName, const QString& text, const char* icon,
                                         void (BvSceneViewControls::*slot)())
{
    // The action is parented to this widget, which owns it; triggered goes straight to the given
    // slot, and that slot emits the matching signal.
    auto* action = new QAction(QIcon(icon), text, this);
    action->setObjectName(objectName);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

BvViewStyle BvSceneViewControls::viewStyleFromVariant(const QVariant& value)
{
    // Fast path: a variant that already holds the registered type is read directly; otherwise
    // convert tries the int converter from registerOnce.
    const int type = qMetaTypeId<BvViewStyle>();
    if (value.userType() == type)
        return value.value<BvViewStyle>();
    // convert changes the variant in place, hence the copy of the const argument.
    QVariant converted = value;
    if (converted.convert(type))
        return converted.value<BvViewStyle>();
    return BvViewStyle::Geometry;
}

void BvSceneViewControls::onActionTopView()
{
    emit viewPointChanged(0);
}

void BvSceneViewControls::onActionBottomView()
{
    emit viewPointChanged(1);
}

void BvSceneViewControls::onActionFrontView()
{
    emit viewPointChanged(2);
}

void BvSceneViewControls::onActionBackView()
{
    emit viewPointChanged(3);
}

void BvSceneViewControls::onActionRightView()
{
    // Right is 5 and Left 4, matching the header's code table even though the slots are declared
    // right before left.
    emit viewPointChanged(5);
}

void BvSceneViewControls::onActionLeftView()
{
    emit viewPointChanged(4);
}

void BvSceneViewControls::onAction3DView()
{
    emit viewPointChanged(6);
}

void BvSceneViewControls::onActionPerspectiveProjection()
{
    emit viewProjectionChanged(0);
}

void BvSceneViewControls::onActionOrthographicProjection()
{
    emit viewProjectionChanged(1);
}

void BvSceneViewControls::onActionFitAll()
{
    emit fitAll();
}

void BvSceneViewControls::onViewStyleChanged(BvViewStyle, BvViewStyle newStyle)
{
    // The blocker stops setCurrentIndex from emitting currentIndexChanged, so showing the
    // manager's style never calls setViewStyle back and starts a loop.
    const QSignalBlocker blocker(m_cbViewStyle);
    // Linear search by item data, where the first match wins: with the Geometry and Mesh items, a
    // Mesh style selects index 1.
    for (int i = 0; i < m_cbViewStyle->count(); ++i)
    {
        if (viewStyleFromVariant(m_cbViewStyle->itemData(i)) == newStyle)
        {
            m_cbViewStyle->setCurrentIndex(i);
            return;
        }
    }
}

void BvSceneViewControls::onCbViewStyleCurrentIndexChanged(int index)
{
    // An index of -1 (an emptied combo) and any out-of-range index are ignored.
    if (index < 0 || index >= m_cbViewStyle->count())
        return;
    // Read through currentData, which is the item at index when this is called from the signal.
    BvApplicationManager::instance().setViewStyle(viewStyleFromVariant(m_cbViewStyle->currentData()));
}

void BvSceneViewControls::onTaskChanged(BvTask task)
{
    const BvViewStyle style =
        task == BvTask::Geometry || task == BvTask::Loads ? BvViewStyle::Geometry : BvViewStyle::Mesh;
    const BvViewStyle current = BvApplicationManager::instance().viewStyle();
    // The selection is shown silently first; the explicit call then hands it to the manager, since
    // the blocker kept the combo from doing so. A style with no item hands on the previous
    // selection unchanged.
    onViewStyleChanged(current, style);
    onCbViewStyleCurrentIndexChanged(m_cbViewStyle->currentIndex());
}
