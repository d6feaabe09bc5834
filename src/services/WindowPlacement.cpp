#include "services/WindowPlacement.h"

#include "core/ScreenPlacement.h"
#include "core/SettingsStore.h"
#include "core/StoredNumber.h"
#include "core/Twips.h"

#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace WindowPlacement {

namespace {

const QString Top = QStringLiteral("Top");
const QString Left = QStringLiteral("Left");
const QString Height = QStringLiteral("Height");
const QString Width = QStringLiteral("Width");

QScreen* screenOf(const QWidget& window)
{
    QScreen* screen = window.screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

// Stored values are the user's to edit: keep them within what a window system can take.
int clampPixels(long long pixels, long long low, long long high)
{
    return int(std::clamp(pixels, low, high));
}

QSize outerSize(const QWidget& window)
{
    return window.frameGeometry().size();
}

QRect availableAround(const QWidget& window, const QPoint& point)
{
    QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = screenOf(window);
    return screen ? screen->availableGeometry() : QRect();
}

// The window's frame: known once a window manager has put it around the shown window; until
// then, the frame of the owner's window stands in for it (a window manager draws its frames alike).
QMargins decoration(const QWidget& window, const QWidget* owner)
{
    auto marginsOf = [](const QWidget& shown) {
        const QRect outer = shown.frameGeometry();
        const QRect inner = shown.geometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom());
    };
    const QMargins own = marginsOf(window);
    if (!own.isNull() || !owner)
        return own;
    return marginsOf(*owner->window());
}

// The area the outer place of a window not mapped yet is chosen in. The window is moved by its own
// top-left corner, inside the frame to come, but whether the window manager takes that position for
// the window's or for its frame's differs between window managers and scales: the area leaves
// room for the frame to land that much further right and down.
QRect withinReach(const QRect& available, const QMargins& frame)
{
    return available.adjusted(0, 0, -frame.left(), -frame.top());
}

// A window manager puts its frame around a window some time after the window is shown. Until
// then the window is kept within the screen by its own size; once the frame is known, the window is
// fitted once so that window and frame together have the stored outer size, or the size they
// have, and lie within the available area of the screen.
class ScreenKeeper : public QObject {
public:
    ScreenKeeper(QWidget& window, const std::optional<QSize>& outer)
        : QObject(&window)
        , window_(window)
        , outer_(outer)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &window_ || !window_.isVisible())
            return false;
        switch (event->type()) {
        case QEvent::Show: {
            // Until the window manager's frame is known, the frame of the owner's window stands in.
            const QMargins frame = frameKnown() ? QMargins() : decoration(window_, window_.parentWidget());
            keepInside(window_.frameGeometry().marginsAdded(frame), frame);
            // Some platforms know the frame as soon as the window is shown; without a window
            // manager no frame ever comes, so stop waiting a while after the show.
            QTimer::singleShot(0, this, &ScreenKeeper::fit);
            QTimer::singleShot(10000, this, &QObject::deleteLater);
            break;
        }
        case QEvent::Move:
        case QEvent::Resize: fit(); break;
        default: break;
        }
        return false;
    }

private:
    void fit()
    {
        if (fitted_ || !frameKnown() || !window_.isVisible())
            return;
        fitted_ = true;
        window_.removeEventFilter(this);
        deleteLater();
        keepInside(QRect(window_.frameGeometry().topLeft(), outer_.value_or(outerSize(window_))), QMargins());
    }

    // Fits the window so that, with a frame of the given width around it beside the one known,
    // it takes the wanted outer place, within the available area of its screen.
    void keepInside(const QRect& wanted, const QMargins& frame)
    {
        if (window_.isMaximized() || window_.isFullScreen())
            return;
        const QRect available = withinReach(availableAround(window_, wanted.center()), frame);
        const QRect place = available.isEmpty() ? wanted : ScreenPlacement::fittedInto(available, wanted);
        const QRect outer = window_.frameGeometry().marginsAdded(frame);
        if (place.size() != outer.size())
            window_.resize(place.size() - (outer.size() - window_.size()));
        // A window placed by the program is moved before it is mapped, when its place is certain; one
        // the window manager places stays where it puts it when that is inside.
        const bool placed = window_.testAttribute(Qt::WA_Moved);
        if (place.topLeft() != outer.topLeft() && (frame.isNull() ? !placed : placed))
            window_.move(place.marginsRemoved(frame).topLeft());
    }

    bool frameKnown() const { return !(outerSize(window_) - window_.size()).isNull(); }

    QWidget& window_;
    std::optional<QSize> outer_;
    bool fitted_ = false;
};

}

void load(QWidget& window, const QString& section, const SettingsStore& store)
{
    const double width = StoredNumber::readWhole(store.get(section, Width));
    if (!(width > 0)) {
        keepOnScreen(window);
        return;
    }
    QScreen* screen = screenOf(window);
    const double dpiX = screen ? screen->logicalDotsPerInchX() : 96.0;
    const double dpiY = screen ? screen->logicalDotsPerInchY() : 96.0;
    const QSize desktop = screen ? screen->virtualSize() : QSize(4096, 4096);
    const long long farthest = 4LL * std::max(desktop.width(), desktop.height());

    const int top =
        clampPixels(Twips::toPixels(StoredNumber::read(store.get(section, Top)), dpiY), -farthest, farthest);
    const int left =
        clampPixels(Twips::toPixels(StoredNumber::read(store.get(section, Left)), dpiX), -farthest, farthest);
    const int height =
        clampPixels(Twips::toPixels(StoredNumber::read(store.get(section, Height)), dpiY), 1, 2LL * desktop.height());
    const int pixelsWide = clampPixels(Twips::toPixels(width, dpiX), 1, 2LL * desktop.width());

    // A place stored on a larger screen, or at a smaller scale, is brought within this one.
    QRect outer(left, top, pixelsWide, height);
    const QRect available = availableAround(window, outer.center());
    if (!available.isEmpty())
        outer = ScreenPlacement::fittedInto(available, outer);
    window.move(outer.topLeft());
    window.resize(outer.size() - (outerSize(window) - window.size()));
    new ScreenKeeper(window, outer.size());
}

void keepOnScreen(QWidget& window)
{
    new ScreenKeeper(window, std::nullopt);
}

void placeOverOwner(QWidget& window, const QWidget& owner)
{
    if (window.isVisible() || window.testAttribute(Qt::WA_Moved))
        return;
    const QSize size = window.testAttribute(Qt::WA_Resized) ? window.size() : window.sizeHint();
    QRect place(QPoint(), size);
    place.moveCenter(owner.frameGeometry().center());
    if (QScreen* screen = screenOf(owner))
        place = ScreenPlacement::fittedInto(screen->availableGeometry(), place);
    window.move(place.topLeft());
}

void placeBeside(QWidget& window, const QWidget& owner, const QRect& text)
{
    if (window.isVisible() || window.testAttribute(Qt::WA_Moved))
        return;
    QScreen* screen = screenOf(owner);
    if (!screen)
        return;
    const QSize size = window.testAttribute(Qt::WA_Resized) ? window.size() : window.sizeHint();
    const QMargins frame = decoration(window, &owner);
    const QRect outer = ScreenPlacement::besideText(
        withinReach(screen->availableGeometry(), frame), owner.frameGeometry(), text, size.grownBy(frame));
    window.move(outer.marginsRemoved(frame).topLeft());
}

void waitUntilPlaced(QWidget& window)
{
    QWindow* handle = window.windowHandle();
    if (!window.isVisible() || !handle || handle->isExposed())
        return;
    // The window is exposed once mapped, and a window manager tells its place before it maps it.
    class ExposeWatch : public QObject {
    public:
        explicit ExposeWatch(QEventLoop& loop)
            : loop_(loop)
        {
        }

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Expose)
                QTimer::singleShot(0, &loop_, &QEventLoop::quit);
            return false;
        }

    private:
        QEventLoop& loop_;
    };
    QEventLoop loop;
    ExposeWatch watch(loop);
    handle->installEventFilter(&watch);
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    handle->removeEventFilter(&watch);
}

void keepClearOf(QWidget& window, const QRect& shown)
{
    if (!window.isVisible() || shown.isEmpty())
        return;
    const QRect outer = window.frameGeometry();
    const QRect available = availableAround(window, outer.center());
    const QRect place = ScreenPlacement::clearOf(available.isEmpty() ? outer : available, outer, shown);
    if (place.topLeft() != outer.topLeft())
        window.move(place.topLeft());
}

void save(const QWidget& window, const QString& section, SettingsStore& store)
{
    // A window loaded hidden and never shown (the Message History) has no place of its own yet.
    if (!window.windowHandle())
        return;
    QScreen* screen = screenOf(window);
    const double dpiX = screen ? screen->logicalDotsPerInchX() : 96.0;
    const double dpiY = screen ? screen->logicalDotsPerInchY() : 96.0;
    const QRect outer = window.frameGeometry();
    auto text = [](double twips) { return QString::number(twips, 'f', 0); };
    store.writeSoon(section, Top, text(Twips::fromPixels(outer.y(), dpiY)));
    store.writeSoon(section, Left, text(Twips::fromPixels(outer.x(), dpiX)));
    store.writeSoon(section, Height, text(Twips::fromPixels(outer.height(), dpiY)));
    store.writeSoon(section, Width, text(Twips::fromPixels(outer.width(), dpiX)));
}

}
