#pragma once
// The colours of the appearance in force, for QML: the theme named by the session's appearance
// key, or the first theme when the key names none.
#include "model/MusicAppearance.h"
#include "ui/shell/PropertyNotifier.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace selvo {

// Theme `key`'s appearance; a key outside 0 to 6 gives theme 0's.
MusicAppearance appearanceForKey(int key);

class AppearanceModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(int key READ key NOTIFY keyChanged)
    Q_PROPERTY(QString atmosphere READ atmosphere NOTIFY atmosphereChanged)
    Q_PROPERTY(QColor background READ background NOTIFY backgroundChanged)
    Q_PROPERTY(QColor panel READ panel NOTIFY panelChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY accentChanged)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY secondaryChanged)
    Q_PROPERTY(QColor muted READ muted NOTIFY mutedChanged)
    Q_PROPERTY(QColor text READ text NOTIFY textChanged)

  public:
    explicit AppearanceModel(QObject* parent = nullptr);

    int key() const { return key_; }
    // The theme number asked for; the colours follow the theme it names (theme 0 otherwise).
    void setKey(int key);
    const MusicAppearance& appearance() const { return appearance_; }

    QString atmosphere() const { return appearance_.atmosphere; }
    QColor background() const;
    QColor panel() const;
    QColor accent() const;
    QColor secondary() const;
    QColor muted() const;
    QColor text() const;

  signals:
    // Something the properties are computed from moved; each signal below then fires if its
    // value differs.
    void changed();
    void keyChanged();
    void atmosphereChanged();
    void backgroundChanged();
    void panelChanged();
    void accentChanged();
    void secondaryChanged();
    void mutedChanged();
    void textChanged();

  private:
    int key_ = 0;
    MusicAppearance appearance_;

    // Fires the signal of each property whose value moved; runs on every `changed`.
    void publish();
    PropertyNotifier notifier_{this, &AppearanceModel::changed, &AppearanceModel::publish};
};

} // namespace selvo
