// The views' NOTIFY signals: after any change of the session every property whose value moved
// has announced it, and a property announced nothing unless its value moved.
#include "programmes/RitualDefinition.h"
#include "session/ModesController.h"
#include "session/ProgrammesController.h"
#include "support/FakeFileDialogs.h"
#include "ui/controls/LayerCardModel.h"
#include "ui/shell/ShellViews.h"
#include "ui_session.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>

namespace selvo {
namespace {

using test::FakeFileDialogs;
using test::UiSession;

// The view-models whose properties are all computed from their inputs: none of their signals
// may fire for a value that stayed.
const std::set<QString> derivedModels{
    "selvo::LayerCardModel",    "selvo::RhythmControlsModel", "selvo::MusicControlsModel",
    "selvo::SoundFieldModel",   "selvo::DrumEditorModel",     "selvo::AppearanceModel",
    "selvo::MiniPlayerModel",   "selvo::TuningDrawerModel",   "selvo::ModePlayerModel",
    "selvo::HomeModel",         "selvo::ProgrammeCardModel",  "selvo::StudioModel",
    "selvo::StudioPlayerModel", "selvo::MixerModel",          "selvo::TimerPanelModel"};

// Every property with a NOTIFY signal of every view-model reachable from the windows' objects,
// with a spy on each signal.
class NotifyWatch {
  public:
    explicit NotifyWatch(const QVariantMap& roots) {
        for (const QVariant& root : roots)
            if (auto* object = root.value<QObject*>()) visit(object);
    }

    // Lets every derived model catch up with what moved unsignalled (the wall clock's hour),
    // then reads every watched property.
    void snapshot() {
        for (QObject* model : derived_)
            QMetaObject::invokeMethod(model, "changed");
        for (Entry& e : entries_)
            e.before = e.property.read(e.object);
        for (auto& [key, spy] : spies_)
            spy->clear();
        for (auto& [model, spy] : inputs_)
            spy->clear();
    }

    // What differs from the snapshot in the derived models: values that moved without their
    // signal though the model was told its inputs moved, and signals that fired though none of
    // their properties moved. (A value that moves with nobody telling, such as the hour of
    // the day between two minutes, is shown at the next change, as it always was.)
    QStringList faults() const {
        QStringList out;
        std::map<std::pair<QObject*, int>, bool> moved;
        for (const Entry& e : entries_) {
            if (!derived_.count(e.object)) continue;
            const bool changed = e.property.read(e.object) != e.before;
            moved[{e.object, e.property.notifySignalIndex()}] |= changed;
            if (changed && !inputs_.at(e.object)->isEmpty() &&
                spies_.at({e.object, e.property.notifySignalIndex()})->isEmpty())
                out << e.name + " moved unannounced";
        }
        for (const auto& [key, anyMoved] : moved)
            if (!anyMoved && !spies_.at(key)->isEmpty())
                out << QString::fromLatin1(key.first->metaObject()->className()) +
                           "::" + key.first->metaObject()->method(key.second).name() +
                           " fired for an unchanged value";
        return out;
    }

    // The objects watched, by class name.
    std::set<QString> classes() const {
        std::set<QString> out;
        for (const Entry& e : entries_)
            out.insert(QString::fromLatin1(e.object->metaObject()->className()));
        return out;
    }

  private:
    struct Entry {
        QObject* object;
        QMetaProperty property;
        QString name;
        QVariant before;
    };

    void visit(QObject* object) {
        const QMetaObject* meta = object->metaObject();
        if (!QByteArray(meta->className()).startsWith("selvo::") || !seen_.insert(object).second)
            return;
        if (derivedModels.count(QString::fromLatin1(meta->className()))) {
            derived_.insert(object);
            inputs_[object] = std::make_unique<QSignalSpy>(object, SIGNAL(changed()));
        }
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty p = meta->property(i);
            if (p.metaType().flags() & QMetaType::PointerToQObject) {
                if (auto* child = p.read(object).value<QObject*>()) visit(child);
                continue;
            }
            if (!p.hasNotifySignal()) continue;
            const auto key = std::make_pair(object, p.notifySignalIndex());
            if (!spies_.count(key))
                spies_[key] = std::make_unique<QSignalSpy>(object, p.notifySignal());
            entries_.push_back(
                {object, p, QString::fromLatin1(meta->className()) + "." + p.name(), {}});
        }
        for (QObject* child : object->children())
            visit(child);
    }

    std::set<QObject*> seen_;
    std::set<QObject*> derived_;
    // Each derived model's `changed`: it was told that its inputs moved.
    std::map<QObject*, std::unique_ptr<QSignalSpy>> inputs_;
    std::vector<Entry> entries_;
    std::map<std::pair<QObject*, int>, std::unique_ptr<QSignalSpy>> spies_;
};

struct SessionStep {
    const char* name;
    std::function<void(UiSession&)> run;
};

// Each step changes one input, or (the ticks) perhaps nothing a view shows.
const SessionStep steps[] = {
    {"play", [](UiSession& s) { s.session->play(); }},
    {"a second of playing", [](UiSession& s) { s.scheduler.advance(1); }},
    {"volume", [](UiSession& s) { s.session->setVolume(0.3); }},
    {"the same volume again", [](UiSession& s) { s.session->setVolume(0.3); }},
    {"character", [](UiSession& s) { s.session->setCharacter(0.8); }},
    {"balance", [](UiSession& s) { s.session->setBalance(0.2); }},
    {"a layer's level",
     [](UiSession& s) {
         Mix mix = s.session->mix();
         mix.setLevel(SoundLayer::drums, 0.0);
         s.session->setMix(mix);
     }},
    {"theme", [](UiSession& s) { s.session->modes().setMusicTheme(MusicTheme::night); }},
    {"appearance", [](UiSession& s) { s.session->setAppearanceSelection(2); }},
    {"wake hour", [](UiSession& s) { s.session->setWakeHour(6.5); }},
    {"mode", [](UiSession& s) { s.session->modes().setMode(SoundMode::flow); }},
    {"timer", [](UiSession& s) { s.session->setTimer(15); }},
    {"a minute of the timer", [](UiSession& s) { s.scheduler.advance(60); }},
    {"pomodoro", [](UiSession& s) { s.session->startPomodoro(); }},
    {"ticks of the pomodoro", [](UiSession& s) { s.scheduler.advance(3); }},
    {"ritual",
     [](UiSession& s) {
         s.session->programmes().startRitual(RitualDefinition::library().front());
     }},
    {"a minute of the ritual", [](UiSession& s) { s.scheduler.advance(60); }},
    {"pause", [](UiSession& s) { s.session->pause(); }},
};

TEST(PropertyNotifyTest, EachChangeAnnouncesExactlyThePropertiesWhoseValuesMoved) {
    UiSession s;
    FakeFileDialogs dialogs;
    ShellViews views{*s.session, dialogs};
    QVariantMap roots = views.mainWindowProperties();
    roots.insert(views.miniPlayerProperties());
    NotifyWatch watch(roots);
    for (const QString& model : derivedModels)
        EXPECT_TRUE(watch.classes().count(model)) << model.toStdString() << " not reached";

    for (const SessionStep& step : steps) {
        watch.snapshot();
        step.run(s);
        const QStringList faults = watch.faults();
        EXPECT_TRUE(faults.isEmpty()) << step.name << ":\n" << faults.join('\n').toStdString();
    }
}

// A card whose level and complexity are set by hand.
LayerCardSource handSource(double& level) {
    return {
        .level = [&] { return level; },
        .setLevel = [&](double v) { level = v; },
        .shape =
            [] {
                return LayerShape{0.5, 0.5};
            },
        .setShape = [](const LayerShape&) {},
        .locked = [] { return false; },
        .reset = [] {},
        .editEnded = [] {},
    };
}

// As a page that shows the card after a while would meet it.
TEST(PropertyNotifyTest, ASignalNobodyHeardAnnouncesTheValueAgainOnceHeard) {
    double level = 0.5;
    LayerCardModel card(SoundLayer::drums, handSource(level));
    {
        QSignalSpy heard(&card, &LayerCardModel::levelChanged);
        card.refresh();
        level = 0.7;
        card.refresh();
        card.refresh();
        EXPECT_EQ(heard.count(), 2) << "the first value, then the change; not the repeat";
    }
    // Nobody listens while the level goes back; the view made then reads 0.5 ...
    level = 0.5;
    card.refresh();
    QSignalSpy heard(&card, &LayerCardModel::levelChanged);
    QSignalSpy shape(&card, &LayerCardModel::complexityChanged);
    // ... and must hear of 0.7 again, though 0.7 was the last value announced.
    level = 0.7;
    card.refresh();
    EXPECT_EQ(heard.count(), 1);
    card.refresh();
    EXPECT_EQ(heard.count(), 1);
    EXPECT_EQ(shape.count(), 1) << "announced once when first heard, then silent";
}

// A QML binding is a listener like any other: the notifier must not skip its signal.
TEST(PropertyNotifyTest, AQmlBindingFollowsTheValue) {
    double level = 0.5;
    LayerCardModel card(SoundLayer::drums, handSource(level));
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQml\nQtObject { required property QtObject card\n"
                      "property string shown: card.volumeText }",
                      QUrl());
    std::unique_ptr<QObject> view(
        component.createWithInitialProperties({{"card", QVariant::fromValue(&card)}}));
    ASSERT_NE(view, nullptr) << component.errorString().toStdString();
    EXPECT_EQ(view->property("shown").toString(), "50%");
    level = 0.7;
    card.refresh();
    EXPECT_EQ(view->property("shown").toString(), "70%");
}

} // namespace
} // namespace selvo
