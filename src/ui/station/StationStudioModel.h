#pragma once
// The station studio sheet: its two tabs, the WAV export of the current composition, the
// package export and import, the community link and the sheet's own error alert. The sheet's
// state lives from its opening to its closing: each opening starts on the tab of the link that
// opened it with a fresh export, and closing lets a running export go (its file is removed).
#include "session/MusicExportSnapshot.h"
#include "session/NativeMusicExport.h"
#include "station/StationMixPackage.h"
#include "ui/station/BrandTabModel.h"
#include "ui/station/FileManagerReveal.h"
#include "ui/station/RetailTabModel.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

namespace selvo {

class FileDialogs;
class Session;

class StationStudioModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(selvo::RetailTabModel* retail READ retail CONSTANT)
    Q_PROPERTY(selvo::BrandTabModel* brand READ brand CONSTANT)
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY tabChanged)
    // 60, 180 or 300.
    Q_PROPERTY(
        int exportSeconds READ exportSeconds WRITE setExportSeconds NOTIFY exportSecondsChanged)
    Q_PROPERTY(bool exportBusy READ exportBusy NOTIFY exportChanged)
    Q_PROPERTY(double exportProgress READ exportProgress NOTIFY exportChanged)
    Q_PROPERTY(QString exportMessage READ exportMessage NOTIFY exportChanged)
    // A finished file waits to be saved or shared.
    Q_PROPERTY(bool wavReady READ wavReady NOTIFY exportChanged)
    Q_PROPERTY(bool communityShown READ communityShown CONSTANT)
    Q_PROPERTY(bool errorShown READ errorShown NOTIFY fileErrorChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY fileErrorChanged)

  public:
    using MakeExport = std::function<std::unique_ptr<NativeMusicExport>()>;

    static constexpr double exportGain = 0.65;
    static QString packageName() { return QStringLiteral("Мой эфир.selvo"); }
    static QString wavName() { return QStringLiteral("Selvo-композиция.wav"); }
    static QString cancellingMessage() { return QStringLiteral("Отменяем экспорт…"); }
    // "Поделиться WAV" when no program could show the file.
    static QString unsharedMessage(const QString& path);

    // What a render of `package` plays: its sound, its drums (else the default design), its
    // intent (else its portable copy's, else the default), at the studio's fixed level.
    static MusicExportSnapshot exportSnapshot(const StationMixPackage& package);

    // Without `makeExport`, exports render into the user's temporary folder. `bus` is where the
    // file manager is asked to show a shared file.
    StationStudioModel(Session& session, FileDialogs& dialogs, MakeExport makeExport = {},
                       QDBusConnection bus = QDBusConnection::sessionBus(),
                       QObject* parent = nullptr);
    ~StationStudioModel() override;

    RetailTabModel* retail() { return &retail_; }
    BrandTabModel* brand() { return &brand_; }
    int tab() const { return tab_; }
    void setTab(int tab);
    int exportSeconds() const { return exportSeconds_; }
    void setExportSeconds(int seconds);
    bool exportBusy() const;
    double exportProgress() const;
    QString exportMessage() const;
    bool wavReady() const;
    bool communityShown() const;
    bool errorShown() const { return fileError_.has_value(); }
    QString errorText() const { return fileError_.value_or(QString()); }
    NativeMusicExport* musicExport() const { return export_.get(); }

    // The sheet appears (on `initialTab`: 0 retail, 1 brand station) or goes.
    void present(bool shown, int initialTab);
    bool shown() const { return shown_; }

    // "Создать WAV" and "Отменить экспорт".
    Q_INVOKABLE void startExport();
    Q_INVOKABLE void cancelExport();
    // "Сохранить WAV…": the finished file read, then the save dialog.
    Q_INVOKABLE void saveWav();
    // "Поделиться WAV": the copy the listener saved of this render, while it is there; else the
    // render itself.
    Q_INVOKABLE void shareWav();
    // "Экспорт .selvo": the package of what plays, then the save dialog.
    Q_INVOKABLE void exportPackage();
    // "Импорт .selvo": the open dialog, then `importFile`.
    Q_INVOKABLE void importPackage();
    // A chosen file: its size checked before anything is read, then read and installed.
    void importFile(const QString& path);
    // "Записи и сообщество на сайте".
    Q_INVOKABLE void openCommunity();
    // The alert's "Понятно", or any other way it goes.
    Q_INVOKABLE void dismissError();

  signals:
    void tabChanged();
    void exportSecondsChanged();
    void exportChanged();
    void fileErrorChanged();

  private:
    void renewExport();
    void setFileError(std::optional<QString> error);
    bool writeDocument(const QString& path, const QByteArray& bytes);

    Session& session_;
    FileDialogs& dialogs_;
    MakeExport makeExport_;
    RetailTabModel retail_;
    BrandTabModel brand_;
    FileManagerReveal reveal_;
    std::unique_ptr<NativeMusicExport> export_;
    QString savedWav_; // the listener's copy of the finished render
    bool shown_ = false;
    int tab_ = 0;
    int exportSeconds_ = 60;
    std::optional<QString> fileError_;
};

} // namespace selvo
