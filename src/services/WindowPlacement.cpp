#include "services/WindowPlacement.h"

#include "core/SettingsStore.h"
#include "core/StoredNumber.h"
#include "core/Twips.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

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

// A window manager puts its frame around a window some time after the window is shown. Until
// then the stored outer size is the window's own; once the frame is known, the window is fitted
// so that window and frame together have the stored size again, once.
class OuterSizeKeeper : public QObject {
public:
    OuterSizeKeeper(QWidget& window, const QSize& outer)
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
        case QEvent::Show:
            // Some platforms know the frame as soon as the window is shown; without a window
            // manager no frame ever comes, so stop waiting a while after the show.
            QTimer::singleShot(0, this, &OuterSizeKeeper::fit);
            QTimer::singleShot(10000, this, &QObject::deleteLater);
            break;
        case QEvent::Move:
        case QEvent::Resize: fit(); break;
        default: break;
        }
        return false;
    }

private:
    void fit()
    {
        const QSize frame = outerSize(window_) - window_.size();
        if (frame.isNull() || !window_.isVisible())
            return;
        window_.removeEventFilter(this);
        deleteLater();
        if (outerSize(window_) != outer_ && !window_.isMaximized() && !window_.isFullScreen())
            window_.resize(outer_ - frame);
    }

    QWidget& window_;
    QSize outer_;
};

}

void load(QWidget& window, const QString& section, const SettingsStore& store)
{
    const double width = StoredNumber::readWhole(store.get(section, Width));
    if (!(width > 0))
        return;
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

    const QSize outer(pixelsWide, height);
    window.move(left, top);
    window.resize(outer - (outerSize(window) - window.size()));
    new OuterSizeKeeper(window, outer);
}

void placeOverOwner(QWidget& window, const QWidget& owner)
{
    if (window.isVisible() || window.testAttribute(Qt::WA_Moved))
        return;
    const QSize size = window.testAttribute(Qt::WA_Resized) ? window.size() : window.sizeHint();
    QRect place(QPoint(), size);
    place.moveCenter(owner.frameGeometry().center());
    if (QScreen* screen = screenOf(owner)) {
        const QRect screenArea = screen->availableGeometry();
        place.moveRight(std::min(place.right(), screenArea.right()));
        place.moveBottom(std::min(place.bottom(), screenArea.bottom()));
        place.moveLeft(std::max(place.left(), screenArea.left()));
        place.moveTop(std::max(place.top(), screenArea.top()));
    }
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
