/*
 * Restores and records a top-level window's outer frame rectangle in one settings section as Top,
 * Left, Height and Width in twips, converted to and from pixels with the logical dots per inch of
 * the window's screen. load applies the stored values and clamps them; save queues all four values
 * with writeSoon.
 */
#include "app/WindowPlacement.h"

#include "app/SettingsStore.h"
#include "app/StoredNumber.h"
#include "app/Twips.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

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

}

void load(QWidget& window, const QString& section, const SettingsStore& store)
{
    const double width = StoredNumber::readWhole(store.get(section, Width));
    // Width alone decides whether anything is applied: a zero, negative or NaN width (NaN fails
    // every comparison) leaves the window's own size and place as they are.
    if (!(width > 0))
        return;
    QScreen* screen = screenOf(window);
    // Without any screen, 96 dpi and a 4096-pixel square desktop are used.
    const double dpiX = screen ? screen->logicalDotsPerInchX() : 96.0;
    const double dpiY = screen ? screen->logicalDotsPerInchY() : 96.0;
    const QSize desktop = screen ? screen->virtualSize() : QSize(4096, 4096);
    // Example: on a 1920×1080 desktop, top and left may range over ±7680 pixels. A window may land
    // off-screen, but never at numbers out of range for the window system.
    const long long farthest = 4LL * std::max(desktop.width(), desktop.height());

    const int top = clampPixels(Twips::toPixels(StoredNumber::read(store.get(section, Top)), dpiY), -farthest, farthest);
    const int left = clampPixels(Twips::toPixels(StoredNumber::read(store.get(section, Left)), dpiX), -farthest, farthest);
    const int height = clampPixels(Twips::toPixels(StoredNumber::read(store.get(section, Height)), dpiY), 1,
                                   2LL * desktop.height());
    const int pixelsWide = clampPixels(Twips::toPixels(width, dpiX), 1, 2LL * desktop.width());

    const QSize outer(pixelsWide, height);
    window.move(left, top);
    // resize takes the client size, so the frame's extra width and height are subtracted from the
    // stored outer size; before the window is shown the frame may add nothing.
    window.resize(outer - (outerSize(window) - window.size()));
    // The window frame is known only once the window is shown: fit the outer size then.
    QPointer<QWidget> guarded(&window);
    QTimer::singleShot(0, &window, [guarded, outer] {
        // The refit runs only if the window still exists, has been shown and its outer size still
        // differs from the stored one.
        if (guarded && guarded->isVisible() && outerSize(*guarded) != outer)
            guarded->resize(outer - (outerSize(*guarded) - guarded->size()));
    });
}

void save(const QWidget& window, const QString& section, SettingsStore& store)
{
    QScreen* screen = screenOf(window);
    const double dpiX = screen ? screen->logicalDotsPerInchX() : 96.0;
    const double dpiY = screen ? screen->logicalDotsPerInchY() : 96.0;
    // frameGeometry includes the frame, matching the outer size load restores.
    const QRect outer = window.frameGeometry();
    // Twips are written as whole numbers, with no decimals.
    auto text = [](double twips) { return QString::number(twips, 'f', 0); };
    store.writeSoon(section, Top, text(Twips::fromPixels(outer.y(), dpiY)));
    store.writeSoon(section, Left, text(Twips::fromPixels(outer.x(), dpiX)));
    store.writeSoon(section, Height, text(Twips::fromPixels(outer.height(), dpiY)));
    store.writeSoon(section, Width, text(Twips::fromPixels(outer.width(), dpiX)));
}

}
