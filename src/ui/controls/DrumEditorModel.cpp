/*
 * Edits the session's drum design by copying it, changing the copy and writing it back whole
 * through `write`. The model keeps no design for its own properties, only the grid's copy for
 * display. When the session reports a new design, `refresh` updates the grid and emits `changed`;
 * the notifier then runs `publish`, which signals the single properties that moved. Mix and
 * programme changes enter at `changed` directly, since they leave the grid alone.
 */
#include "ui/controls/DrumEditorModel.h"

#include "model/DrumPresets.h"
#include "model/Numbers.h"
#include "session/ModesController.h"
#include "session/ProgrammesController.h"
#include "session/Session.h"
#include "ui/shell/ContentModel.h"

namespace selvo {

// Fractions become whole percent: x = 0.456 is read as 45.
QString DrumEditorModel::mapValueFor(double x, double y) {
    return QStringLiteral("Синкопы %1 процентов, плотность %2 процентов")
        .arg(saturatingTrunc(100.0 * x, 0, 100, 0))
        .arg(saturatingTrunc(100.0 * y, 0, 100, 0));
}

DrumEditorModel::DrumEditorModel(Session& session, QObject* parent)
    : QObject(parent), session_(session) {
    // The grid hears only of later changes through the signal, so it is given the current design
    // here.
    grid_.show(session_.drumDesign());
    connect(&session_, &Session::drumDesignChanged, this, &DrumEditorModel::refresh);
    connect(&session_, &Session::mixChanged, this, &DrumEditorModel::changed);
    connect(&session_.programmes(), &ProgrammesController::programmeChanged, this,
            &DrumEditorModel::changed);
}

const DrumDesign& DrumEditorModel::design() const {
    return session_.drumDesign();
}

bool DrumEditorModel::drumsAudible() const {
    return ContentModel::drumsAudibleAt(session_.effectiveMix().drums);
}

QStringList DrumEditorModel::modeTitles() const {
    return {QStringLiteral("Авто"), QStringLiteral("Карта"), QStringLiteral("Свой бит")};
}

QStringList DrumEditorModel::presetNames() const {
    QStringList out;
    for (const TrackDrumPreset& preset : TrackLibrary::presets())
        out << preset.name;
    return out;
}

QStringList DrumEditorModel::cornerNames() const {
    const auto& presets = TrackLibrary::presets();
    QStringList out;
    // A number past the end of the library still adds an empty string, which keeps the other
    // captions at their own corners.
    for (const int id : TrackLibrary::cornerIDs)
        out << (id < int(presets.size()) ? presets[std::size_t(id)].name : QString());
    return out;
}

void DrumEditorModel::chooseMode(int mode) {
    DrumDesign d = design();
    d.mode = mode;
    write(d);
}

void DrumEditorModel::setX(double x) {
    DrumDesign d = design();
    d.x = x;
    write(d);
}

void DrumEditorModel::setY(double y) {
    DrumDesign d = design();
    d.y = y;
    write(d);
}

// Both axes go in one write; calling `setX` and then `setY` would store a point in between that
// was never touched.
void DrumEditorModel::moveOnMap(double x, double y) {
    DrumDesign d = design();
    d.x = x;
    d.y = y;
    write(d);
}

void DrumEditorModel::applyPreset(int index) {
    DrumDesign d = design();
    d.applyPreset(index);
    write(d);
}

void DrumEditorModel::toggle(int row, int step) {
    DrumDesign d = design();
    d.toggle(row, step);
    write(d);
}

// Each row is a mask of its steps, so zero empties it.
void DrumEditorModel::clear() {
    DrumDesign d = design();
    d.kick = 0;
    d.snare = 0;
    d.hat = 0;
    write(d);
}

void DrumEditorModel::enableDrums() {
    session_.modes().enableDrums();
}

// The single way out for edits of the design, so values from the view are bounded here and not in
// each caller.
void DrumEditorModel::write(const DrumDesign& design) {
    session_.setDrumDesign(design.bounded());
}

void DrumEditorModel::refresh() {
    // The grid comes first, so whoever reacts to `changed` already finds the new cells.
    grid_.show(session_.drumDesign());
    emit changed();
}

// The map text is computed from x and y but has its own entry: a move too small to alter the whole
// percent signals the axis and not the text.
void DrumEditorModel::publish() {
    notifier_.update(this, &DrumEditorModel::modeChanged, &DrumEditorModel::mode);
    notifier_.update(this, &DrumEditorModel::xChanged, &DrumEditorModel::x);
    notifier_.update(this, &DrumEditorModel::yChanged, &DrumEditorModel::y);
    notifier_.update(this, &DrumEditorModel::drumsAudibleChanged, &DrumEditorModel::drumsAudible);
    notifier_.update(this, &DrumEditorModel::mapValueChanged, &DrumEditorModel::mapValue);
}

} // namespace selvo
