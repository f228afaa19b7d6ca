// The desktop's file dialogs as this machine shows them: with no desktop integration on the
// offscreen platform that is Qt's widget dialog, with the application's Russian translation.
#include "app/QtTranslations.h"
#include "ui/shell/Contrast.h"
#include "ui/shell/DesktopFileDialogs.h"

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
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace selvo {
namespace {

class DesktopFileDialogsTest : public ::testing::Test {
  protected:
    QTemporaryDir home;
    QByteArray previousHome = qgetenv("HOME");
    DesktopFileDialogs dialogs;

    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("HOME", home.path().toLocal8Bit());
        for (const char* name : {"a.selvo", "B.SELVO", "c.Json", "notes.txt"}) {
            QFile file(home.filePath(QString::fromUtf8(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    void TearDown() override { qputenv("HOME", previousHome); }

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
        QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
        const QModelIndex folder = view->rootIndex();
        if (view->model()->rowCount(folder) == 0) loaded.wait(30000);
        QStringList names;
        for (int row = 0; row < view->model()->rowCount(folder); ++row)
            names << view->model()->index(row, 0, folder).data().toString();
        names.sort();
        return names;
    }
};

TEST_F(DesktopFileDialogsTest, TheOpenDialogSpeaksRussianStartsAtHomeAndMatchesAnyCase) {
    QStringList chosen;
    dialogs.open({QStringLiteral("Импорт микса «Selvo»"),
                  {{QStringLiteral("Миксы Selvo"), {"selvo", "json"}}},
                  true,
                  {}},
                 [&](const QString& path) { chosen << path; });
    QFileDialog* dialog = dialogs.shown();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), "Импорт микса «Selvo»");
    EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(home.path()).canonicalPath());

    // What the listener reads: labels, buttons, the type list without its patterns, the
    // column titles.
    QStringList texts;
    for (auto* label : dialog->findChildren<QLabel*>())
        if (label->isVisibleTo(dialog)) texts << label->text();
    for (auto* button : dialog->findChildren<QPushButton*>())
        if (button->isVisibleTo(dialog)) texts << button->text();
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
    for (QString text : texts)
        for (const char* english : {"Open", "Cancel", "Look in", "File name", "Files of type",
                                    "Name", "Size", "Type", "Date Modified"})
            EXPECT_NE(text.remove('&'), QString::fromLatin1(english));

    EXPECT_EQ(listed(dialog), (QStringList{"B.SELVO", "a.selvo", "c.Json"}));

    // Readable: text on the fills it is drawn on.
    const QPalette palette = dialog->findChild<QLineEdit*>()->palette();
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

    name->setText(QStringLiteral("Вечер"));
    QTest::mouseClick(acceptButton(dialog), Qt::LeftButton);
    EXPECT_EQ(chosen, QStringList{home.filePath("Вечер.wav")});

    // Cancelling calls nothing, and the next dialog can open.
    QTRY_VERIFY(dialogs.shown() == nullptr);
    dialogs.save({QStringLiteral("Сохранить WAV"), {}, false, QStringLiteral("x.wav")},
                 [&](const QString& path) { chosen << path; });
    ASSERT_NE(dialogs.shown(), nullptr);
    dialogs.shown()->reject();
    EXPECT_EQ(chosen.size(), 1);
}

TEST_F(DesktopFileDialogsTest, AnOpenRequestClosesOnceAfterItsChoiceOrItsCancel) {
    QFile xml(home.filePath("export.xml"));
    ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
    xml.close();
    QStringList events;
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
    EXPECT_EQ(dialog->nameFilters(), QStringList{"Экспорт Apple Health (*.[xX][mM][lL])"});
    EXPECT_EQ(listed(dialog), QStringList{"export.xml"});

    // A second request while this one shows ends at once, without a failure.
    ask();
    EXPECT_EQ(events, QStringList{"closed"});
    events.clear();

    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QStringLiteral("export.xml"));
    QTest::mouseClick(acceptButton(dialog), Qt::LeftButton);
    EXPECT_EQ(events, (QStringList{"chosen " + home.filePath("export.xml"), "closed"}));

    QTRY_VERIFY(dialogs.shown() == nullptr);
    events.clear();
    ask();
    ASSERT_NE(dialogs.shown(), nullptr);
    dialogs.shown()->reject();
    EXPECT_EQ(events, QStringList{"closed"});
}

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

int main(int argc, char** argv) {
    // Listing the tests happens without CTest's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    }
    QApplication app(argc, argv);
    selvo::installQtTranslations(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
