#pragma once
// The sound field's rules over the session: the puck shows the balance and character actually
// playing (a running ritual's too), a touch writes the balance and then the movement, and a
// running ritual leaves every touch without effect. The end of a gesture saves the edit at once.
#include "ui/controls/SoundFieldMapping.h"
#include "ui/shell/PropertyNotifier.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace selvo {

class Session;

class SoundFieldModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(double balance READ balance NOTIFY balanceChanged)
    Q_PROPERTY(double character READ character NOTIFY characterChanged)
    Q_PROPERTY(bool locked READ locked NOTIFY lockedChanged)
    Q_PROPERTY(QString accessibleValue READ accessibleValue NOTIFY accessibleValueChanged)
    Q_PROPERTY(QString hint READ hint NOTIFY hintChanged)

  public:
    // "Движение: <word>. Музыки: <n> процентов.", n the balance in whole percent, truncated.
    static QString accessibleValueFor(const QString& movement, double balance);
    static QString hintFor(bool locked);

    explicit SoundFieldModel(Session& session, QObject* parent = nullptr);

    double balance() const;
    double character() const;
    bool locked() const;
    QString accessibleValue() const;
    QString hint() const { return hintFor(locked()); }

    // One change of a gesture at `point` on a pad of `size`: balance first, then movement;
    // nothing while a ritual runs.
    Q_INVOKABLE void touch(QPointF point, QSizeF size);
    // The keyboard's step: moves the values by the given amounts, as a touch would.
    Q_INVOKABLE void nudge(double balanceStep, double movementStep);
    // A gesture ended, was cancelled, or the pad went away: the edit is saved at once.
    Q_INVOKABLE void editEnded();

  signals:
    // Something the properties are computed from moved; each signal below then fires if its
    // value differs.
    void changed();
    void balanceChanged();
    void characterChanged();
    void lockedChanged();
    void accessibleValueChanged();
    void hintChanged();

  private:
    void write(SoundFieldValues values);

    Session& session_;

    // Fires the signal of each property whose value moved; runs on every `changed`.
    void publish();
    PropertyNotifier notifier_{this, &SoundFieldModel::changed, &SoundFieldModel::publish};
};

} // namespace selvo
