/*
 * Presents one sound layer as properties and actions while holding no level or shape of its own:
 * getters ask the source each time, and LayerCardText turns the numbers into words. Edits go the
 * other way, through the lock check into the source. When the source moves, `changed` leads to
 * publish, which signals the properties. A slider or pad sends many steps and then editEnded,
 * while the button actions end their edit themselves.
 */
#include "ui/controls/LayerCardModel.h"

#include "model/Numbers.h"
#include "session/ModesController.h"
#include "session/ProgrammesController.h"
#include "session/Session.h"
#include "ui/controls/LayerCardText.h"

namespace selvo {

namespace {

const QString complexityTitle = QStringLiteral("Сложность");
const QString warmthTitle = QStringLiteral("Тембр");

} // namespace

LayerCardSource LayerCardModel::sessionSource(Session& session, SoundLayer layer) {
    // The lambdas copy this pointer, so the session must outlive every source made from it.
    Session* s = &session;
    return {
        .level = [s, layer] { return s->effectiveMix().level(layer); },
        .setLevel =
            [s, layer](double value) {
                // Starts from the listener's own mix, not the effective one the card shows, and
                // changes a single layer. The other layers keep their stored levels, and a
                // ritual's blend is not written back.
                Mix m = s->mix();
                m.setLevel(layer, clamp01Or(value, 0.0));
                s->setMix(m);
            },
        .shape = [s, layer] { return s->effectiveMix().shape(layer); },
        .setShape = [s, layer](const LayerShape& shape) { s->modes().setLayerShape(shape, layer); },
        .locked = [s] { return s->programmes().ritual().has_value(); },
        .reset = [s, layer] { s->modes().resetLayerShape(layer); },
        .editEnded = [s] { s->flushLayerEdits(); },
    };
}

LayerCardModel::LayerCardModel(Session& session, SoundLayer layer, QObject* parent)
    : LayerCardModel(layer, sessionSource(session, layer), parent) {
    // Both session signals are forwarded to `changed`, so this card needs no refresh() from its
    // owner. The programme signal matters because `locked` depends on the running ritual.
    connect(&session, &Session::mixChanged, this, &LayerCardModel::changed);
    connect(&session.programmes(), &ProgrammesController::programmeChanged, this,
            &LayerCardModel::changed);
}

LayerCardModel::LayerCardModel(SoundLayer layer, LayerCardSource source, QObject* parent)
    : QObject(parent), layer_(layer), source_(std::move(source)) {}

QString LayerCardModel::title() const {
    return LayerCardText::title(layer_);
}

QString LayerCardModel::description() const {
    return LayerCardText::description(layer_);
}

QString LayerCardModel::summary() const {
    return LayerCardText::summary(locked(), level(), source_.shape());
}

QString LayerCardModel::volumeText() const {
    return QString::number(LayerCardText::percent(level())) + QLatin1Char('%');
}

QString LayerCardModel::complexityWord() const {
    return LayerCardText::complexityWord(complexity());
}

QString LayerCardModel::warmthWord() const {
    return LayerCardText::warmthWord(warmth());
}

QString LayerCardModel::complexityValue() const {
    return LayerCardText::axisValue(complexityWord(), complexity());
}

QString LayerCardModel::warmthValue() const {
    return LayerCardText::axisValue(warmthWord(), warmth());
}

// Keeps the order of LayerCardText::corners(), as cornerNames does; chooseCorner takes an index
// into that same order.
QStringList LayerCardModel::cornerTexts() const {
    QStringList out;
    for (const ShapeCorner& corner : LayerCardText::corners())
        out << QString::fromUtf8(corner.text);
    return out;
}

QStringList LayerCardModel::cornerNames() const {
    QStringList out;
    for (int i = 0; i < int(LayerCardText::corners().size()); ++i)
        out << LayerCardText::cornerName(layer_, i);
    return out;
}

QString LayerCardModel::headerName() const {
    return LayerCardText::headerName(layer_);
}

QString LayerCardModel::volumeName() const {
    return LayerCardText::volumeName(layer_);
}

QString LayerCardModel::complexityName() const {
    return LayerCardText::axisName(layer_, complexityTitle);
}

QString LayerCardModel::warmthName() const {
    return LayerCardText::axisName(layer_, warmthTitle);
}

QString LayerCardModel::complexityHint() const {
    return LayerCardText::axisHint(QStringLiteral("Проще"), QStringLiteral("Сложнее"));
}

QString LayerCardModel::warmthHint() const {
    return LayerCardText::axisHint(QStringLiteral("Холоднее"), QStringLiteral("Теплее"));
}

QString LayerCardModel::enableName() const {
    return LayerCardText::enableName(layer_);
}

QString LayerCardModel::resetName() const {
    return LayerCardText::resetName(layer_);
}

QString LayerCardModel::headerValue(bool expanded) const {
    return LayerCardText::headerValue(expanded);
}

// Leaves the edit open, as more slider steps may follow; editEnded closes it.
void LayerCardModel::setLevel(double level) {
    if (locked()) return;
    source_.setLevel(level);
}

// Fills in the other axis from the source's current shape: with 0.2 and 0.7 stored,
// setComplexity(0.5) writes 0.5 and 0.7.
void LayerCardModel::setComplexity(double complexity) {
    setShape(complexity, warmth());
}

void LayerCardModel::setWarmth(double warmth) {
    setShape(complexity(), warmth);
}

void LayerCardModel::setShape(double complexity, double warmth) {
    if (locked()) return;
    source_.setShape(LayerShape{complexity, warmth});
}

void LayerCardModel::chooseCorner(int corner) {
    // The range is checked while the index is still signed; -1 cast to size_t would become a huge
    // index.
    if (locked() || corner < 0 || corner >= int(LayerCardText::corners().size())) return;
    const ShapeCorner& c = LayerCardText::corners()[std::size_t(corner)];
    source_.setShape(LayerShape{c.complexity, c.warmth});
    source_.editEnded();
}

void LayerCardModel::enableLayer() {
    if (locked()) return;
    source_.setLevel(enabledLevel);
    // A button press has no release to wait for, so the edit ends here.
    source_.editEnded();
}

void LayerCardModel::reset() {
    if (locked()) return;
    source_.reset();
    source_.editEnded();
}

// Skips the lock check the setters have, so steps made before a lock began can still be committed.
void LayerCardModel::editEnded() {
    source_.editEnded();
}

// Pairs each signal with the getter it announces. Derived values need their own line: raising the
// level from 0 to 0.25 also moves `silent`, the summary and the volume text. A new property with a
// NOTIFY signal has to be added here, or its bindings stay stale.
void LayerCardModel::publish() {
    notifier_.update(this, &LayerCardModel::levelChanged, &LayerCardModel::level);
    notifier_.update(this, &LayerCardModel::complexityChanged, &LayerCardModel::complexity);
    notifier_.update(this, &LayerCardModel::warmthChanged, &LayerCardModel::warmth);
    notifier_.update(this, &LayerCardModel::lockedChanged, &LayerCardModel::locked);
    notifier_.update(this, &LayerCardModel::silentChanged, &LayerCardModel::silent);
    notifier_.update(this, &LayerCardModel::summaryChanged, &LayerCardModel::summary);
    notifier_.update(this, &LayerCardModel::volumeTextChanged, &LayerCardModel::volumeText);
    notifier_.update(this, &LayerCardModel::complexityWordChanged, &LayerCardModel::complexityWord);
    notifier_.update(this, &LayerCardModel::warmthWordChanged, &LayerCardModel::warmthWord);
    notifier_.update(this, &LayerCardModel::complexityValueChanged,
                     &LayerCardModel::complexityValue);
    notifier_.update(this, &LayerCardModel::warmthValueChanged, &LayerCardModel::warmthValue);
}

} // namespace selvo
