/*
 * Puts the session's sound state in the form the pad shows and sends the pad's edits back. Session
 * signals are gathered into `changed`, after which `publish` compares each property and fires only
 * the signals that are due. Writes go straight to the session and its modes controller, and no
 * copy of the values is kept as the source for reading. `editEnded` flushes what the writes left
 * pending.
 */
#include "ui/controls/SoundFieldModel.h"

#include "model/Numbers.h"
#include "session/ModesController.h"
#include "session/ProgrammesController.h"
#include "session/Session.h"
#include "ui/controls/MusicMovementSummary.h"

namespace selvo {

QString SoundFieldModel::accessibleValueFor(const QString& movement, double balance) {
    const auto percent = saturatingTrunc(100.0 * balance, 0, 100, 0);
    return QStringLiteral("Движение: %1. Музыки: %2 процентов.").arg(movement).arg(percent);
}

QString SoundFieldModel::hintFor(bool locked) {
    return locked ? QStringLiteral("Полем управляет ритуал. Заверши его, чтобы менять движение и "
                                   "баланс.")
                  : QStringLiteral("Вверх — живее, вниз — спокойнее. Влево — шум, вправо — "
                                   "музыка. Ниже доступны обычные ползунки.");
}

SoundFieldModel::SoundFieldModel(Session& session, QObject* parent)
    : QObject(parent), session_(session) {
    for (const auto signal :
         {&Session::mixChanged, &Session::characterChanged, &Session::balanceChanged})
        connect(&session_, signal, this, &SoundFieldModel::changed);
    // `locked` and `hint` depend on the running ritual, so a programme change must trigger a
    // comparison too.
    connect(&session_.programmes(), &ProgrammesController::programmeChanged, this,
            &SoundFieldModel::changed);
}

double SoundFieldModel::balance() const {
    return session_.effectiveBalance();
}

double SoundFieldModel::character() const {
    return session_.effectiveCharacter();
}

bool SoundFieldModel::locked() const {
    return session_.programmes().ritual().has_value();
}

QString SoundFieldModel::accessibleValue() const {
    return accessibleValueFor(musicMovementSummary(session_.effectiveMix()), balance());
}

void SoundFieldModel::touch(QPointF point, QSizeF size) {
    write(SoundFieldMapping::valuesAt(point, size));
}

void SoundFieldModel::nudge(double balanceStep, double movementStep) {
    // The step starts from the values in effect and stops at the edge: 0.98 + 0.05 gives 1.0.
    write({clamp01(balance() + balanceStep), clamp01(character() + movementStep)});
}

void SoundFieldModel::write(SoundFieldValues values) {
    // `touch` and `nudge` both write through here, so this one check covers pointer and keyboard.
    if (locked()) return;
    session_.setBalance(values.balance);
    session_.modes().setMovement(values.movement);
}

void SoundFieldModel::editEnded() {
    session_.flushLayerEdits();
}

void SoundFieldModel::publish() {
    notifier_.update(this, &SoundFieldModel::balanceChanged, &SoundFieldModel::balance);
    notifier_.update(this, &SoundFieldModel::characterChanged, &SoundFieldModel::character);
    notifier_.update(this, &SoundFieldModel::lockedChanged, &SoundFieldModel::locked);
    notifier_.update(this, &SoundFieldModel::accessibleValueChanged,
                     &SoundFieldModel::accessibleValue);
    notifier_.update(this, &SoundFieldModel::hintChanged, &SoundFieldModel::hint);
}

} // namespace selvo
