#pragma once
// The colours of the appearance in force, for QML: the theme named by the session's appearance
// key, or the first theme when the key names none.
#include "model/MusicAppearance.h"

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
    Q_PROPERTY(int key READ key NOTIFY changed)
    Q_PROPERTY(QString atmosphere READ atmosphere NOTIFY changed)
    Q_PROPERTY(QColor background READ background NOTIFY changed)
    Q_PROPERTY(QColor panel READ panel NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY changed)
    Q_PROPERTY(QColor muted READ muted NOTIFY changed)
    Q_PROPERTY(QColor text READ text NOTIFY changed)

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
    void changed();

  private:
    int key_ = 0;
    MusicAppearance appearance_;
};

} // namespace selvo
