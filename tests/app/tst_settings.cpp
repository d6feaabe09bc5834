/*
 * Checks the settings store and window placement against a real INI file. Qt Test calls init and
 * cleanup around every test function and every data row, so each case gets its own
 * TestEnvironment. The store tests write, damage or block the file at SettingsStore::fileName(),
 * then check it both through SettingsStore and as raw bytes. SaveMiscNow reports success when it
 * returns. SaveMisc and writeSoon defer their write until the event loop is idle or flush is
 * called, and failures of those deferred writes go to a static failure reporter. The placement
 * tests store window geometry in twips through WindowPlacement and check where the window appears
 * on screen.
 */
#include "AsOrdinaryUser.h"
#include "SmallDisk.h"
#include "TestEnvironment.h"

#include "core/SettingsStore.h"
#include "services/WindowPlacement.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QWidget>
#include <QtTest>

#include <memory>
#include <sys/stat.h>

namespace {

// Returns the permission bits of path, including setuid, setgid and sticky. The 07777 mask drops
// the file-type bits, so a regular file at 0600 compares equal to mode_t(0600). If stat fails, the
// zeroed struct makes the result 0.
mode_t modeOf(const QString& path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

// True only when the program started and exited with status 0. QProcess::execute gives -2 when the
// program cannot be started and -1 when it crashes, so a missing chattr reads as false and the
// caller skips the row.
bool runs(const QString& program, const QStringList& arguments)
{
    return QProcess::execute(program, arguments) == 0;
}

}

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    // A fresh TestEnvironment is made before each test function or data row and destroyed after
    // it, so files from one case are not left for the next.
    void init() { environment_ = std::make_unique<TestEnvironment>(); }
    void cleanup() { environment_.reset(); }

    void absentKeyReadsEmpty()
    {
        SettingsStore store;
        // GetMisc turns a missing key into an empty string, while read still returns a value. An
        // empty optional is reserved for a store that cannot be read, as the huge-file and folder
        // cases show.
        QCOMPARE(store.GetMisc(QStringLiteral("Nothing")), QString());
        QVERIFY(store.read(QStringLiteral("Misc"), QStringLiteral("Nothing")).has_value());
    }

    void valuesComeBackAsWritten_data()
    {
        // Each row is text that INI syntax or a list-aware reader could take apart: a lone space,
        // a comma, surrounding double quotes, section brackets, an equals sign, a semicolon, a
        // hash, and characters outside Latin-1.
        QTest::addColumn<QString>("value");
        QTest::newRow("word") << "Classic";
        QTest::newRow("blank") << " ";
        QTest::newRow("commas") << "C:\\cogs\\a, b.cog";
        QTest::newRow("quotes") << "\"/tmp/my cog.cog\"";
        QTest::newRow("equals and brackets") << "[Misc]=x;y#z";
        QTest::newRow("non-latin") << QStringLiteral("/tmp/\u00e9\u4e2d.cog");
    }
    void valuesComeBackAsWritten()
    {
        QFETCH(QString, value);
        SettingsStore store;
        QVERIFY(store.SaveMiscNow(QStringLiteral("RecentFile0"), value));
        QCOMPARE(store.GetMisc(QStringLiteral("RecentFile0")), value);
        // A second, newly made store must give back the same text, so the value survives beyond
        // the store that wrote it.
        QCOMPARE(SettingsStore().GetMisc(QStringLiteral("RecentFile0")), value);
    }

    void fileIsIniUnderApplicationName()
    {
        SettingsStore store;
        QVERIFY(store.SaveMiscNow(QStringLiteral("ViewStyle"), QStringLiteral("Classic")));
        // The result of write is not checked, but its entry is expected in the file as soon as it
        // returns.
        store.write(QStringLiteral("frmHex"), QStringLiteral("Width"), QStringLiteral("4000"));
        QVERIFY(SettingsStore::fileName().endsWith(QStringLiteral("/Mirlet2.ini")));
        const QByteArray content = TestEnvironment::read(SettingsStore::fileName());
        // Matching with the newline included fixes the layout: each key must sit on the line
        // directly under its section header.
        QVERIFY(content.contains("[Misc]\nViewStyle=Classic"));
        QVERIFY(content.contains("[frmHex]\nWidth=4000"));
    }

    void writesSoonAreReadAtOnceAndWrittenWhenIdle()
    {
        SettingsStore store;
        // SaveMisc and writeSoon only schedule their writes. Their values are readable at once,
        // even from a separately made store, while the file does not hold them yet.
        store.SaveMisc(QStringLiteral("Caution"), QStringLiteral("0"));
        store.writeSoon(QStringLiteral("frmHex"), QStringLiteral("Width"), QStringLiteral("4000"));
        QCOMPARE(SettingsStore().GetMisc(QStringLiteral("Caution")), QStringLiteral("0"));
        QCOMPARE(store.get(QStringLiteral("frmHex"), QStringLiteral("Width")), QStringLiteral("4000"));
        QVERIFY(!TestEnvironment::read(SettingsStore::fileName()).contains("Caution"));
        // QTRY_VERIFY runs the event loop and retries, five seconds by default, which gives the
        // deferred write its idle moment.
        QTRY_VERIFY(TestEnvironment::read(SettingsStore::fileName()).contains("[Misc]\nCaution=0"));
        QVERIFY(TestEnvironment::read(SettingsStore::fileName()).contains("[frmHex]\nWidth=4000"));

        // A write at once goes after what was waiting, so the later value wins.
        store.SaveMisc(QStringLiteral("Trim"), QStringLiteral("15"));
        QVERIFY(store.SaveMiscNow(QStringLiteral("Trim"), QStringLiteral("25")));
        // Running the event loop once lets any still-waiting deferred Trim=15 be written now. If
        // it ran after the immediate 25, the checks below would see 15.
        QTest::qWait(1);
        QCOMPARE(SettingsStore().GetMisc(QStringLiteral("Trim")), QStringLiteral("25"));
        QVERIFY(TestEnvironment::read(SettingsStore::fileName()).contains("Trim=25"));
    }

    void handEditedListValueReadsAsText()
    {
        QFile file(SettingsStore::fileName());
        // The store's folder is created first, since QFile::open does not create missing
        // directories.
        QDir().mkpath(QFileInfo(file).absolutePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // An unquoted comma typed by hand must come back as the one string "a, b.cog" and not be
        // split into a list.
        file.write("[Misc]\nRecentFile0=a, b.cog\n");
        file.close();
        QCOMPARE(SettingsStore().GetMisc(QStringLiteral("RecentFile0")), QStringLiteral("a, b.cog"));
    }

    void garbageFileStillReadsAndWrites()
    {
        QFile file(SettingsStore::fileName());
        QDir().mkpath(QFileInfo(file).absolutePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Control bytes, unmatched brackets, the non-UTF-8 bytes 0xff 0xfe and embedded NULs come
        // before a well-formed Misc section that must still be found.
        static const char garbage[] = "\x01\x02[[[garbage=\xff\xfe\n\x00\x00\n[Misc]\nViewStyle=Classic\n";
        // The length is passed explicitly because of the embedded NULs. sizeof counts the
        // terminating NUL, hence the minus one.
        file.write(garbage, sizeof garbage - 1);
        file.close();
        SettingsStore store;
        QCOMPARE(store.GetMisc(QStringLiteral("ViewStyle")), QStringLiteral("Classic"));
        // Writing over the damaged file must succeed, and the new key must read back from the same
        // store.
        QVERIFY(store.SaveMiscNow(QStringLiteral("Trim"), QStringLiteral("30")));
        QCOMPARE(store.GetMisc(QStringLiteral("Trim")), QStringLiteral("30"));
    }

    // A file of gigabytes at the store's name (a sparse one here) is neither taken into memory nor
    // replaced: reads find nothing, writes fail, and the file stays as it is.
    void hugeStoreIsNeitherReadNorReplaced()
    {
        QDir().mkpath(QFileInfo(SettingsStore::fileName()).absolutePath());
        QFile file(SettingsStore::fileName());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Misc]\nViewStyle=Classic\n");
        // The file is extended to 3 << 30 = 3,221,225,472 bytes, and the added range is a hole
        // that takes almost no disk space.
        QVERIFY(file.resize(qint64(3) << 30));
        file.close();
        SettingsStore store;
        // An empty optional, not an empty value, shows that the oversized store counts as
        // unreadable.
        QVERIFY(!store.read(QStringLiteral("Misc"), QStringLiteral("ViewStyle")).has_value());
        QVERIFY(!store.SaveMiscNow(QStringLiteral("Trim"), QStringLiteral("30")));
        // The unchanged size shows the failed write neither truncated nor replaced the file.
        QCOMPARE(QFileInfo(SettingsStore::fileName()).size(), qint64(3) << 30);
    }

    void unwritableStoreReportsFailure()
    {
        // A folder in place of the settings file cannot be read or written, even by root.
        QDir().mkpath(SettingsStore::fileName());
        SettingsStore store;
        // The directory makes SaveMiscNow return false, read return no value, and GetMisc fall
        // back to an empty string.
        QVERIFY(!store.SaveMiscNow(QStringLiteral("Trim"), QStringLiteral("30")));
        QVERIFY(!store.read(QStringLiteral("Misc"), QStringLiteral("Trim")).has_value());
        QCOMPARE(store.GetMisc(QStringLiteral("Trim")), QString());
    }

    // A write gives the store new contents and nothing else: its mode stays, and a store that is a
    // link to a file kept elsewhere stays the link while the file it leads to is written.
    void writeKeepsModeAndLink_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("linked");
        // The 0600 and 0664 rows cover a private file and a group-writable one. The link row
        // checks that the target's mode is kept when the store is a symbolic link.
        QTest::newRow("private") << 0600 << false;
        QTest::newRow("shared with the group") << 0664 << false;
        QTest::newRow("a link to a private file") << 0600 << true;
    }
    void writeKeepsModeAndLink()
    {
        QFETCH(int, mode);
        QFETCH(bool, linked);
        const QString store = SettingsStore::fileName();
        const QByteArray before("[Misc]\nViewStyle=Classic\n");
        // The real file is written in a separate dotfiles folder and then moved to the store's
        // path or linked from it. On Unix, QFile::link makes a symbolic link.
        const QString real = environment_->write(QStringLiteral("dotfiles/Mirlet2.ini"), before);
        if (linked)
            QVERIFY(QFile::link(real, store));
        else
            QVERIFY(QFile::rename(real, store));
        // Mode and content are checked on the file that holds the data: the link target when
        // linked, the store path otherwise.
        const QString written = linked ? real : store;
        // The mode is set after the file is in place, so rename or link cannot change it before
        // the store is written.
        QVERIFY(::chmod(QFile::encodeName(written).constData(), mode_t(mode)) == 0);
        SettingsStore settings;
        QVERIFY(settings.SaveMiscNow(QStringLiteral("Trim"), QStringLiteral("30")));
        settings.SaveMisc(QStringLiteral("Caution"), QStringLiteral("0"));
        // flush forces the deferred Caution write out and returns whether it reached the file, so
        // the file can be checked without waiting for idle.
        QVERIFY(SettingsStore::flush());
        // The store path must still be a symbolic link exactly when it started as one, so a write
        // may not replace the link with a regular file.
        QCOMPARE(QFileInfo(store).isSymLink(), linked);
        QCOMPARE(modeOf(written), mode_t(mode));
        const QByteArray after = TestEnvironment::read(written);
        QVERIFY2(after.contains("ViewStyle=Classic") && after.contains("Trim=30") && after.contains("Caution=0"),
            after.constData());
        // After flush, the deferred value still reads back from the same store.
        QCOMPARE(settings.GetMisc(QStringLiteral("Caution")), QStringLiteral("0"));
    }

    // A store the user may not write is left as it is, and the write says so.
    void storeTheUserMayNotWriteIsKept_data()
    {
        QTest::addColumn<bool>("immutable");
        // The 0444 row blocks writing through the mode alone. The immutable row keeps the mode at
        // 0644 and sets chattr +i, which refuses writes even for root.
        QTest::newRow("mode 0444") << false;
        QTest::newRow("immutable flag") << true;
    }
    void storeTheUserMayNotWriteIsKept()
    {
        QFETCH(bool, immutable);
        const QString store = SettingsStore::fileName();
        const QString folder = QFileInfo(store).absolutePath();
        SettingsStore settings;
        QVERIFY(settings.SaveMiscNow(QStringLiteral("ViewStyle"), QStringLiteral("Classic")));
        const QByteArray before = TestEnvironment::read(store);
        // Both rows fix the mode before the store is made unwritable. The immutable row leaves it
        // writable, so only the flag can refuse the write.
        QVERIFY(::chmod(QFile::encodeName(store).constData(), immutable ? 0644 : 0444) == 0);
        std::unique_ptr<AsOrdinaryUser> user;
        if (immutable) {
            // Only root may set the immutable flag, and chattr fails on file systems without it.
            // Either case skips the row instead of failing it.
            if (::geteuid() != 0)
                QSKIP("needs root to set the immutable flag");
            if (!runs(QStringLiteral("chattr"), {QStringLiteral("+i"), store}))
                QSKIP("the file system here has no immutable flag");
        } else {
            // Root may write any file whatever its mode.
            user = std::make_unique<AsOrdinaryUser>(folder);
            QVERIFY(user->ready());
        }
        QStringList told;
        // The reporter is static and captures the local list by reference, so it is cleared again
        // before told goes out of scope.
        SettingsStore::setFailureReporter([&told](const QString& message) { told.append(message); });
        // One immediate and one deferred write are tried, and both must fail.
        const bool writtenNow = settings.SaveMiscNow(QStringLiteral("Trim"), QStringLiteral("30"));
        settings.SaveMisc(QStringLiteral("Caution"), QStringLiteral("0"));
        const bool writtenSoon = SettingsStore::flush();
        SettingsStore::setFailureReporter({});
        // The ordinary user and the immutable flag are undone before any check. A failing QVERIFY
        // returns from the function and would otherwise leave them in place for cleanup.
        user.reset();
        if (immutable)
            QVERIFY(runs(QStringLiteral("chattr"), {QStringLiteral("-i"), store}));
        QVERIFY(!writtenNow);
        QVERIFY(!writtenSoon);
        // Exactly one message reaches the reporter, although two writes failed.
        QCOMPARE(told, QStringList{SettingsStore::failedWriteMessage()});
        QCOMPARE(TestEnvironment::read(store), before);
        QCOMPARE(modeOf(store), mode_t(immutable ? 0644 : 0444));
        // The folder must hold only the store, with no temporary or backup copy. Hidden and System
        // widen the listing to dot-files and special entries.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
            QStringList{QStringLiteral("Mirlet2.ini")});
    }

    // A store that does not fit on the disk any more is left as it was, and the failure of the
    // writes nobody waits for is told once.
    void fullDiskLeavesStoreWhole_data()
    {
        QTest::addColumn<int>("freeKilobytes");
        QTest::newRow("no room") << 0;
        QTest::newRow("less room than the store") << 4;
    }
    void fullDiskLeavesStoreWhole()
    {
        QFETCH(int, freeKilobytes);
        SmallDisk disk(64);
        if (!disk.available())
            QSKIP("needs root to mount a small disk");
        // Moving the store onto the small disk makes its writes meet that disk's limit.
        SettingsStore::setLocation(disk.path());
        SettingsStore store;
        QVERIFY(store.SaveMiscNow(QStringLiteral("ViewStyle"), QStringLiteral("Classic")));
        // Ten RecentFile values of "/levels/" plus 400 characters, 408 characters each, push the
        // file past 4096 bytes, which the next check confirms.
        for (int i = 0; i < 10; ++i)
            QVERIFY(store.SaveMiscNow(
                QStringLiteral("RecentFile%1").arg(i), QStringLiteral("/levels/") + QString(400, QLatin1Char('c'))));
        const QByteArray before = TestEnvironment::read(SettingsStore::fileName());
        QVERIFY(before.size() > 4096);
        // The spare file holds freeKilobytes KiB while disk.fill() runs and is then removed, so
        // the free space left is 0 or 4096 bytes. Either is less than the store, so no full new
        // copy fits.
        QFile spare(disk.file(QStringLiteral("spare")));
        QVERIFY(spare.open(QIODevice::WriteOnly)
            && spare.write(QByteArray(freeKilobytes * 1024, 's')) == freeKilobytes * 1024);
        spare.close();
        disk.fill();
        spare.remove();

        QStringList told;
        SettingsStore::setFailureReporter([&told](const QString& message) { told.append(message); });
        // Each deferred write is flushed on its own, and both flushes must report failure,
        // followed by a failing immediate write.
        store.SaveMisc(QStringLiteral("Trim"), QStringLiteral("30"));
        QVERIFY(!SettingsStore::flush());
        store.SaveMisc(QStringLiteral("Trim"), QStringLiteral("40"));
        QVERIFY(!SettingsStore::flush());
        QVERIFY(!store.SaveMiscNow(QStringLiteral("Clear"), QStringLiteral("1")));
        SettingsStore::setFailureReporter({});
        // The store's bytes stay exactly as before all three failed writes.
        QCOMPARE(TestEnvironment::read(SettingsStore::fileName()), before);
        QCOMPARE(told, QStringList{SettingsStore::failedWriteMessage()});
        QStringList left = QDir(disk.path()).entryList(QDir::Files | QDir::Hidden);
        left.sort();
        // Only the store and the filler may remain, with no partial copy. The list is sorted so
        // the comparison does not depend on directory order.
        QCOMPARE(left, (QStringList{QStringLiteral("Mirlet2.ini"), QStringLiteral("filler")}));
        // A newly made store still reads the old contents from the untouched file.
        QCOMPARE(SettingsStore().GetMisc(QStringLiteral("ViewStyle")), QStringLiteral("Classic"));
    }

    void placementRoundTrip()
    {
        SettingsStore store;
        QWidget window;
        window.setGeometry(120, 90, 400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // frameGeometry includes the window decorations, so the stored and restored sizes are
        // outer sizes.
        const QRect outer = window.frameGeometry();
        WindowPlacement::save(window, QStringLiteral("frmHex"), store);
        const double dpi = window.screen()->logicalDotsPerInchX();
        // Width is stored in twips: outer pixels × 1440 ÷ logical dpi, rounded. For example, 420
        // px at 96 dpi gives 6300.
        QCOMPARE(store.get(QStringLiteral("frmHex"), QStringLiteral("Width")),
            QString::number(qRound(outer.width() * 1440.0 / dpi)));

        QWidget restored;
        WindowPlacement::load(restored, QStringLiteral("frmHex"), store);
        restored.show();
        QVERIFY(QTest::qWaitForWindowExposed(&restored));
        // Loading the saved placement must give back the same outer position and size.
        QCOMPARE(restored.frameGeometry(), outer);
    }

    // A window opens within the screen's available area, whatever size it was stored or designed
    // with (a large scale factor makes designed sizes larger than the screen).
    void placementKeptOnTheScreen_data()
    {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QSize>("designed");
        // The rows are built from the primary screen's available area. For example, a 1920×1040
        // area gives a stored 2880×1560 in the first row.
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QTest::newRow("stored larger than the screen")
            << QRect(available.topLeft(), available.size() * 3 / 2) << QSize(200, 100);
        QTest::newRow("stored past the bottom right")
            << QRect(available.bottomRight() - QPoint(100, 100), QSize(300, 200)) << QSize(200, 100);
        // A null QRect makes the test write nothing, so only a designed size of twice the screen
        // applies.
        QTest::newRow("designed larger than the screen") << QRect() << available.size() * 2;
    }
    void placementKeptOnTheScreen()
    {
        QFETCH(QRect, stored);
        QFETCH(QSize, designed);
        SettingsStore store;
        if (!stored.isNull()) {
            const double dpiX = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
            const double dpiY = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
            // Pixels are turned into twips per axis, with the x dpi for Left and Width and the y
            // dpi for Top and Height.
            auto twips = [](int pixels, double dpi) { return QString::number(qRound(pixels * 1440.0 / dpi)); };
            store.write(QStringLiteral("frmAdd"), QStringLiteral("Top"), twips(stored.top(), dpiY));
            store.write(QStringLiteral("frmAdd"), QStringLiteral("Left"), twips(stored.left(), dpiX));
            store.write(QStringLiteral("frmAdd"), QStringLiteral("Height"), twips(stored.height(), dpiY));
            store.write(QStringLiteral("frmAdd"), QStringLiteral("Width"), twips(stored.width(), dpiX));
        }
        QWidget window;
        window.resize(designed);
        WindowPlacement::load(window, QStringLiteral("frmAdd"), store);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect available = window.screen()->availableGeometry();
        // QTRY_VERIFY2 retries because the window system may move or resize the window after it is
        // shown. The message prints the frame geometry when the check fails.
        QTRY_VERIFY2(available.contains(window.frameGeometry()),
            qPrintable(QStringLiteral("%1,%2 %3x%4")
                           .arg(window.frameGeometry().x())
                           .arg(window.frameGeometry().y())
                           .arg(window.frameGeometry().width())
                           .arg(window.frameGeometry().height())));
    }

    void placementIgnoredWithoutWidth_data()
    {
        QTest::addColumn<QString>("width");
        // The absent row writes an empty string, which reads the same as a missing key.
        QTest::newRow("absent") << "";
        QTest::newRow("zero") << "0";
        QTest::newRow("letters") << "abc";
        QTest::newRow("negative") << "-1500";
    }
    void placementIgnoredWithoutWidth()
    {
        QFETCH(QString, width);
        SettingsStore store;
        store.write(QStringLiteral("frmAdd"), QStringLiteral("Top"), QStringLiteral("1500"));
        store.write(QStringLiteral("frmAdd"), QStringLiteral("Left"), QStringLiteral("1500"));
        store.write(QStringLiteral("frmAdd"), QStringLiteral("Height"), QStringLiteral("3000"));
        store.write(QStringLiteral("frmAdd"), QStringLiteral("Width"), width);
        QWidget window;
        window.setGeometry(10, 20, 200, 100);
        WindowPlacement::load(window, QStringLiteral("frmAdd"), store);
        // For every row, load leaves the window's earlier geometry untouched.
        QCOMPARE(window.geometry(), QRect(10, 20, 200, 100));
    }

    void placementWithoutTopGoesToTopZero()
    {
        SettingsStore store;
        const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
        // Left, Height and Width are given in twips for 100, 200 and 300 pixels. With no Top, the
        // window is expected at y 0 with the pixel size given back.
        store.write(QStringLiteral("frmAdd"), QStringLiteral("Left"), QString::number(100 * 1440 / dpi));
        store.write(QStringLiteral("frmAdd"), QStringLiteral("Height"), QString::number(200 * 1440 / dpi));
        store.write(QStringLiteral("frmAdd"), QStringLiteral("Width"), QString::number(300 * 1440 / dpi));
        QWidget window;
        window.setGeometry(10, 20, 50, 50);
        WindowPlacement::load(window, QStringLiteral("frmAdd"), store);
        QCOMPARE(window.pos(), QPoint(100, 0));
        QCOMPARE(window.size(), QSize(300, 200));
    }

    void absurdPlacementIsHeldOnScreen()
    {
        SettingsStore store;
        // -1e300 and a twenty-digit number lie far outside int range. load must still keep the
        // size within twice the virtual desktop and give a window that can be shown.
        store.write(QStringLiteral("frmAdd"), QStringLiteral("Top"), QStringLiteral("-1e300"));
        store.write(QStringLiteral("frmAdd"), QStringLiteral("Height"), QStringLiteral("99999999999999999999"));
        store.write(QStringLiteral("frmAdd"), QStringLiteral("Width"), QStringLiteral("99999999999999999999"));
        QWidget window;
        WindowPlacement::load(window, QStringLiteral("frmAdd"), store);
        const QSize desktop = QGuiApplication::primaryScreen()->virtualSize();
        QVERIFY(window.width() <= 2 * desktop.width());
        QVERIFY(window.height() <= 2 * desktop.height());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

private:
    std::unique_ptr<TestEnvironment> environment_;
};

// QTEST_MAIN makes a QApplication, which the QWidget cases need.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
