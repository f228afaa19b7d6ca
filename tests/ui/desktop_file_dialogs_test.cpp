// The desktop's file dialogs as this machine shows them: with no desktop integration on the
// offscreen platform that is Qt's widget dialog, with the application's Russian translation.
#include "app/QtTranslations.h"
#include "support/PrivateSessionBus.h"
#include "support/TestFiles.h"
#include "support/XvfbServer.h"
#include "ui/shell/Contrast.h"
#include "ui/shell/DesktopFileDialogs.h"
#include "ui/shell/FileListingProxy.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <gtest/gtest.h>

namespace selvo {
namespace {

// Gives a test a temporary home folder holding four empty files and a DesktopFileDialogs to open
// there. The member dialogs is built before SetUp changes HOME, so a start folder read in its
// constructor would be the old one. Members are destroyed in reverse order, so the folder outlives
// the dialogs that list it.
class DesktopFileDialogsTest : public ::testing::Test {
  protected:
    QTemporaryDir home;
    // Read while the fixture is constructed, ahead of SetUp, so this is the value to put back and
    // not the temporary folder.
    QByteArray previousHome = qgetenv("HOME");
    DesktopFileDialogs dialogs;

    // The names mix lower, upper and mixed case, and notes.txt matches none of the types the tests
    // ask for, so a listing shows both that case is ignored and that the filter works.
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("HOME", home.path().toLocal8Bit());
        for (const char* name : {"a.selvo", "B.SELVO", "c.Json", "notes.txt"})
            test::writeAll(home.filePath(QString::fromUtf8(name)), {});
    }
    // GoogleTest runs this after a failed assertion in the test body too, so the next test does
    // not inherit a HOME whose folder is gone.
    void TearDown() override { qputenv("HOME", previousHome); }

    // Finds the confirming button by its standard role and not by its translated text. An open
    // dialog has an Open button, a save dialog has Save instead; null means the widget dialog's
    // button box, or both buttons, are absent.
    static QPushButton* acceptButton(QFileDialog* dialog) {
        auto* box = dialog->findChild<QDialogButtonBox*>("buttonBox");
        if (box == nullptr) return nullptr;
        QPushButton* button = box->button(QDialogButtonBox::Open);
        return button != nullptr ? button : box->button(QDialogButtonBox::Save);
    }

    // The names the dialog lists once its folder has loaded.
    static QStringList listed(QFileDialog* dialog) {
        auto* model = dialog->findChild<QFileSystemModel*>();
        auto* view = dialog->findChild<QAbstractItemView*>("listView");
        if (model == nullptr || view == nullptr) return {};
        // The spy exists before the rows are counted, so a load that ends after the count is still
        // noticed.
        QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
        const QModelIndex folder = view->rootIndex();
        // Waits just when nothing is listed yet. For a folder that has already loaded the signal
        // need not come again, and the wait would use up its full 30 seconds.
        if (view->model()->rowCount(folder) == 0) loaded.wait(30000);
        QStringList names;
        // Rows are read through the view's own model and not through the QFileSystemModel, because
        // the view may show a filtered or translated proxy of it, and its root index belongs to
        // that model.
        for (int row = 0; row < view->model()->rowCount(folder); ++row)
            names << view->model()->index(row, 0, folder).data().toString();
        // Makes the result independent of the view's order. The sort is case-sensitive, so
        // capitals come first: B.SELVO stands before a.selvo.
        names.sort();
        return names;
    }
};

TEST_F(DesktopFileDialogsTest, TheOpenDialogSpeaksRussianStartsAtHomeAndMatchesAnyCase) {
    QStringList chosen;
    // The third field decides whether an entry for all files follows the requested types: true
    // gives a second entry here, while false in the Apple Health test leaves the single filter.
    dialogs.open({QStringLiteral("Импорт микса «Selvo»"),
                  {{QStringLiteral("Миксы Selvo"), {"selvo", "json"}}},
                  true,
                  {}},
                 [&](const QString& path) { chosen << path; });
    QFileDialog* dialog = dialogs.shown();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), "Импорт микса «Selvo»");
    // Both sides are made canonical because the temporary folder may be reached through a symbolic
    // link, and the same folder would then compare as two paths.
    EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(home.path()).canonicalPath());

    // What the listener reads: labels, buttons, the type list without its patterns, the
    // column titles.
    QStringList texts;
    // isVisibleTo leaves out widgets that the dialog hides, whose texts no user meets.
    for (auto* label : dialog->findChildren<QLabel*>())
        if (label->isVisibleTo(dialog)) texts << label->text();
    for (auto* button : dialog->findChildren<QPushButton*>())
        if (button->isVisibleTo(dialog)) texts << button->text();
    // Tool buttons show icons, so their wording is taken from the tooltip.
    for (auto* button : dialog->findChildren<QToolButton*>())
        if (button->isVisibleTo(dialog)) texts << button->toolTip();
    auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    for (int i = 0; i < types->count(); ++i)
        texts << types->itemText(i);
    if (auto* header = dialog->findChild<QHeaderView*>())
        for (int i = 0; i < header->model()->columnCount(); ++i)
            texts << header->model()->headerData(i, Qt::Horizontal).toString();
    EXPECT_TRUE(texts.contains("Открыть")) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains("Отмена"));
    EXPECT_TRUE(texts.contains("Тип файла:"));
    EXPECT_TRUE(texts.contains("Имя"));
    EXPECT_EQ(types->itemText(0), "Миксы Selvo");
    EXPECT_EQ(types->itemText(1), "Все файлы");
    // Each text is copied because remove changes it: a label such as "&Open" must lose its
    // mnemonic mark before it can equal "Open". Whole strings are compared, so an English word
    // inside a longer text is not caught here.
    for (QString text : texts)
        for (const char* english :
             {"Open", "Cancel", "Look in", "File name", "Files of type", "Name", "Size", "Type",
              "Date Modified", "Back", "Forward", "Parent Directory", "Create New Folder",
              "List View", "Detail View"})
            EXPECT_NE(text.remove('&'), QString::fromLatin1(english));

    // notes.txt is missing because the first type is selected, and the order is that of the
    // case-sensitive sort in listed.
    EXPECT_EQ(listed(dialog), (QStringList{"B.SELVO", "a.selvo", "c.Json"}));

    // The listing's sizes, kinds and dates are Russian too, whatever the system's locale.
    auto* details = dialog->findChild<QAbstractItemView*>("treeView");
    ASSERT_NE(details, nullptr);
    const QModelIndex folder = details->rootIndex();
    // One Latin letter is enough to betray an untranslated unit, kind or month name.
    const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    int rows = 0;
    for (int row = 0; row < details->model()->rowCount(folder); ++row) {
        // Captures row by reference, so it reads the given column of whichever row the loop has
        // reached.
        const auto text = [&](int column) {
            return details->model()->index(row, column, folder).data().toString();
        };
        // One known file is enough to check. It was written empty, which is why its size must read
        // as zero bytes.
        if (text(0) != QLatin1String("a.selvo")) continue;
        ++rows;
        EXPECT_EQ(text(1), "0 Б");
        EXPECT_FALSE(text(2).isEmpty());
        EXPECT_FALSE(text(2).contains(latin)) << text(2).toStdString();
        EXPECT_FALSE(text(3).isEmpty());
        EXPECT_FALSE(text(3).contains(latin)) << text(3).toStdString();
    }
    // Without this count the test would pass when a.selvo is not listed at all, since the checks
    // in the loop would never run.
    EXPECT_EQ(rows, 1);

    // Readable: text on the fills it is drawn on.
    const QPalette palette = dialog->findChild<QLineEdit*>()->palette();
    // 4.5 to 1 is the least contrast WCAG asks for text of normal size at level AA.
    EXPECT_GE(contrastRatio(palette.color(QPalette::Text), palette.color(QPalette::Base)), 4.5);
    EXPECT_GE(contrastRatio(palette.color(QPalette::WindowText), palette.color(QPalette::Window)),
              4.5);
    EXPECT_GE(contrastRatio(palette.color(QPalette::ButtonText), palette.color(QPalette::Button)),
              4.5);
    EXPECT_GE(
        contrastRatio(palette.color(QPalette::HighlightedText), palette.color(QPalette::Highlight)),
        4.5);

    // A second request while one is shown changes nothing.
    dialogs.open({QStringLiteral("Другой"), {}, true, {}}, [](const QString&) {});
    EXPECT_EQ(dialogs.shown(), dialog);

    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(QStringLiteral("B.SELVO"));
    // The choice is checked straight after the click with no event loop in between, so the
    // callback has to run while the click is being handled.
    QTest::mouseClick(acceptButton(dialog), Qt::LeftButton);
    EXPECT_EQ(chosen, QStringList{home.filePath("B.SELVO")});
}

TEST_F(DesktopFileDialogsTest, TheSaveDialogProposesItsNameAndAddsTheExtension) {
    QStringList chosen;
    dialogs.save({QStringLiteral("Сохранить WAV"),
                  {{QStringLiteral("Аудио WAV"), {"wav"}}},
                  false,
                  QStringLiteral("Selvo-композиция.wav")},
                 [&](const QString& path) { chosen << path; });
    QFileDialog* dialog = dialogs.shown();
    ASSERT_NE(dialog, nullptr);
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "Selvo-композиция.wav");
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), "Сохранить");

    // The typed name has no extension, so the requested type must supply it: "Вечер" comes back as
    // "Вечер.wav".
    name->setText(QStringLiteral("Вечер"));
    QTest::mouseClick(acceptButton(dialog), Qt::LeftButton);
    EXPECT_EQ(chosen, QStringList{home.filePath("Вечер.wav")});

    // Cancelling calls nothing, and the next dialog can open.
    QTRY_VERIFY(dialogs.shown() == nullptr);
    dialogs.save({QStringLiteral("Сохранить WAV"), {}, false, QStringLiteral("x.wav")},
                 [&](const QString& path) { chosen << path; });
    ASSERT_NE(dialogs.shown(), nullptr);
    dialogs.shown()->reject();
    // The one entry is the path from the first save; the rejected dialog has added none.
    EXPECT_EQ(chosen.size(), 1);
}

// The units step by 1024: 1023 stays in bytes, 5000 / 1024 = 4.88 reads as 4,9 and 50,000,000 /
// 1,048,576 = 47.68 reads as 47,7.
TEST(FileListingTest, SizesReadInBytesThenInTraditionalUnitsWithTheLocalesNumbers) {
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    const struct {
        qint64 bytes;
        const char* text;
    } cases[] = {
        {0, "0 Б"}, {1, "1 Б"}, {1023, "1 023 Б"}, {5000, "4,9 кБ"}, {50'000'000, "47,7 МБ"}};
    for (const auto& c : cases)
        EXPECT_EQ(FileListingProxy::sizeText(c.bytes, russian).replace(QChar(0xA0), ' '),
                  QString::fromUtf8(c.text))
            << c.bytes;
}

TEST_F(DesktopFileDialogsTest, AnOpenRequestClosesOnceAfterItsChoiceOrItsCancel) {
    test::writeAll(home.filePath("export.xml"), {});
    QStringList events;
    // Records both callbacks in one list so that their order shows as well as their number. The
    // failure text is appended to "closed", so a bare "closed" means the request ended without a
    // failure.
    const auto ask = [&] {
        dialogs.open(
            {QStringLiteral("Импорт Apple Health"),
             {{QStringLiteral("Экспорт Apple Health"), {"xml"}}},
             false,
             {}},
            [&](const QString& path) { events << "chosen " + path; },
            [&](const QString& failure) { events << "closed" + failure; });
    };
    ask();
    QFileDialog* dialog = dialogs.shown();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Импорт Apple Health");
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    // Each letter of the extension becomes a pair of both cases, so xml gives [xX][mM][lL] and
    // matches whatever case a file name uses. No entry for all files follows, as the request
    // passed false.
    EXPECT_EQ(dialog->nameFilters(), QStringList{"Экспорт Apple Health (*.[xX][mM][lL])"});
    EXPECT_EQ(listed(dialog), QStringList{"export.xml"});

    // A second request while this one shows ends at once, without a failure.
    ask();
    // This "closed" belongs to the second request. The first is still open and must report its own
    // end later, so the list is cleared before going on.
    EXPECT_EQ(events, QStringList{"closed"});
    events.clear();

    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QStringLiteral("export.xml"));
    QTest::mouseClick(acceptButton(dialog), Qt::LeftButton);
    // The path arrives before the end is announced, and the end is announced once. A caller may
    // therefore treat "closed" as the last word on its request.
    EXPECT_EQ(events, (QStringList{"chosen " + home.filePath("export.xml"), "closed"}));

    // Polls while events run, because the accepted dialog may still count as shown just after the
    // click, and a new request would then be turned away.
    QTRY_VERIFY(dialogs.shown() == nullptr);
    events.clear();
    ask();
    ASSERT_NE(dialogs.shown(), nullptr);
    dialogs.shown()->reject();
    EXPECT_EQ(events, QStringList{"closed"});
}

TEST_F(DesktopFileDialogsTest, EveryPartOfTheDialogReadsWhateverTheDesktopsColours) {
    // Builds a palette from four colours; buttons share the window's pair. Setting a role without
    // a group sets it for the active, inactive and disabled states alike.
    const auto scheme = [](const char* text, const char* base, const char* window,
                           const char* windowText) {
        QPalette p;
        p.setColor(QPalette::Text, QColor(text));
        p.setColor(QPalette::Base, QColor(base));
        p.setColor(QPalette::Window, QColor(window));
        p.setColor(QPalette::WindowText, QColor(windowText));
        p.setColor(QPalette::Button, QColor(window));
        p.setColor(QPalette::ButtonText, QColor(windowText));
        return p;
    };
    const struct {
        const char* name;
        QPalette palette;
    } schemes[] = {
        {"light", scheme("#000000", "#ffffff", "#efefef", "#000000")},
        {"dark", scheme("#eeeeee", "#1e1e1e", "#2b2b2b", "#eeeeee")},
        // A dark desktop's text over the stock white fields: the path bar that could not be read.
        {"dark text colours, light fields", scheme("#e8e8e8", "#ffffff", "#f2f2f2", "#dddddd")},
    };
    // The application palette is shared by the whole process, so it is kept here and put back
    // after the last scheme.
    const QPalette previous = QApplication::palette();
    for (const auto& s : schemes) {
        // Set before the request, so that the dialog is built with the scheme's colours already in
        // force.
        QApplication::setPalette(s.palette);
        dialogs.open({QStringLiteral("Импорт микса «Selvo»"),
                      {{QStringLiteral("Миксы Selvo"), {"selvo"}}},
                      true,
                      {}},
                     [](const QString&) {});
        QFileDialog* dialog = dialogs.shown();
        ASSERT_NE(dialog, nullptr) << s.name;
        // These are the object names Qt gives the parts of its widget dialog. Each part is asked
        // for its own palette, because a child widget can have colours that differ from the
        // dialog's.
        for (const char* part : {"lookInCombo", "fileNameEdit", "fileTypeCombo", "listView"}) {
            auto* widget = dialog->findChild<QWidget*>(QString::fromLatin1(part));
            ASSERT_NE(widget, nullptr) << part;
            const QPalette p = widget->palette();
            EXPECT_GE(contrastRatio(p.color(QPalette::Text), p.color(QPalette::Base)), 4.5)
                << s.name << ' ' << part;
            EXPECT_GE(contrastRatio(p.color(QPalette::ButtonText), p.color(QPalette::Button)), 4.5)
                << s.name << ' ' << part;
            EXPECT_GE(contrastRatio(p.color(QPalette::WindowText), p.color(QPalette::Window)), 4.5)
                << s.name << ' ' << part;
        }
        // The next round needs this dialog gone: a request made while one is shown is not
        // displayed, and the checks would run against the previous scheme.
        dialog->reject();
        QTRY_VERIFY(dialogs.shown() == nullptr);
    }
    QApplication::setPalette(previous);
}

// On a GTK desktop the desktop's own dialog shows instead of the widget one: the test runs
// itself again on an X server of its own with Qt's GTK integration, where the second run
// (desktopDialogRun below) opens the import dialog and looks for the desktop's window.
TEST(DesktopDialogTest, AGtkDesktopShowsItsOwnDialogWithTheRequestsTitle) {
    test::XvfbServer x;
    ASSERT_TRUE(x.error().isEmpty()) << x.error().toStdString();
    test::PrivateSessionBus bus;
    ASSERT_TRUE(bus.error().isEmpty()) << bus.error().toStdString();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Starts from the private bus's environment, so the second run uses that bus; the entries
    // below are added on top.
    QProcessEnvironment env = bus.environment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(x.display()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("QT_QPA_PLATFORMTHEME"), QStringLiteral("gtk3"));
    env.insert(QStringLiteral("HOME"), home.path());
    // Keeps GTK from connecting to the accessibility bus.
    env.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--desktop-dialog")});
    // Two minutes is longer than the second run's own waits of 60 and 30 seconds together, so it
    // can normally report which step failed through its exit code before this limit ends the wait.
    ASSERT_TRUE(run.waitForFinished(120000)) << "the second run hangs";
    const QString output = QString::fromLocal8Bit(run.readAll());
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
}

// The first two pairs have a contrast of about 1.2, and white on #308cc6 about 3.7, so all three
// fall short of 4.5 and their fills must move. Black on white is far above it and must come back
// untouched.
TEST(ReadablePaletteTest, EveryFillMovesAwayFromItsTextUntilItReads) {
    QPalette palette;
    palette.setColor(QPalette::Text, QColor("#dddddd"));
    palette.setColor(QPalette::Base, QColor("#f4f4f4")); // light on light
    palette.setColor(QPalette::WindowText, QColor("#222222"));
    palette.setColor(QPalette::Window, QColor("#303030")); // dark on dark
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Highlight, QColor("#308cc6")); // the widget dialog's own
    palette.setColor(QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Button, Qt::white); // already fine: unchanged
    const QPalette fixed = DesktopFileDialogs::readable(palette);
    // A palette holds colours per state, and a dialog in the background uses the inactive ones, so
    // correcting the active group alone would not be enough.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        EXPECT_GE(
            contrastRatio(fixed.color(group, QPalette::Text), fixed.color(group, QPalette::Base)),
            4.5);
        EXPECT_GE(contrastRatio(fixed.color(group, QPalette::WindowText),
                                fixed.color(group, QPalette::Window)),
                  4.5);
        EXPECT_GE(contrastRatio(fixed.color(group, QPalette::HighlightedText),
                                fixed.color(group, QPalette::Highlight)),
                  4.5);
    }
    EXPECT_EQ(fixed.color(QPalette::Button), QColor(Qt::white));
    EXPECT_EQ(fixed.color(QPalette::Text), QColor("#dddddd")) << "text stays as it is";
}

} // namespace
} // namespace selvo

namespace {

// The second run of DesktopDialogTest: 0 when the import dialog shows as the desktop's own
// window, titled as asked, and the widget dialog was never built.
int desktopDialogRun() {
    // Each failure has its own exit code: 2 no dialog, 3 the widget dialog was built, 4 the window
    // search timed out, 5 the search failed, 6 the dialog did not close.
    selvo::DesktopFileDialogs dialogs;
    dialogs.open({QStringLiteral("Импорт микса «Selvo»"),
                  {{QStringLiteral("Миксы Selvo"), {"selvo", "json"}}},
                  true,
                  {}},
                 [](const QString&) {});
    QFileDialog* dialog = dialogs.shown();
    if (dialog == nullptr) return 2;
    // A QFileDialog that shows the desktop's dialog does not build its own child widgets, so a
    // file view among the children means that Qt fell back to the widget dialog.
    if (dialog->findChild<QAbstractItemView*>() != nullptr) {
        fprintf(stderr, "the widget dialog was built\n");
        return 3;
    }
    // The desktop's window, found on the X server by its title while Qt's loop runs.
    QProcess search;
    // With --sync the search waits until a window matches, so the time limit has to come from this
    // side. The name is a regular expression, anchored at both ends so that a longer title does
    // not match.
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--sync"),
                  QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                  QStringLiteral("^Импорт микса «Selvo»$")});
    // Waiting on the signal keeps the event loop turning, which the dialog needs to appear;
    // QProcess's own blocking wait would stop it.
    QSignalSpy finished(&search, &QProcess::finished);
    if (!finished.wait(60000)) {
        fprintf(stderr, "no window titled as asked\n");
        search.kill();
        // Collects the killed process before search goes out of scope, since a QProcess must not
        // be destroyed while its process runs.
        search.waitForFinished();
        return 4;
    }
    if (search.exitCode() != 0) return 5;
    dialog->reject();
    return QTest::qWaitFor([&] { return dialogs.shown() == nullptr; }, 30000) ? 0 : 6;
}

} // namespace

int main(int argc, char** argv) {
    // Listing the tests happens without CTest's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared outside the condition so that the folder lasts until main returns; inside, it would
    // be deleted before the application used it.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // A runtime folder must be open to its owner alone, and Qt warns about other permissions.
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    }
    // The environment has to be complete by now, because constructing the application picks the
    // platform plugin.
    QApplication app(argc, argv);
    selvo::installQtTranslations(app);
    // The second run started by DesktopDialogTest leaves here, after the translations are
    // installed but before GoogleTest sees the arguments, so it runs no tests and cannot start
    // itself again.
    if (argc > 1 && qstrcmp(argv[1], "--desktop-dialog") == 0) return desktopDialogRun();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
