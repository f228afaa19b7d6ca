#pragma once
// The NOTIFY signals of a view-model whose properties are computed from its inputs on each read.
// When an input moves, the model's publish function hands every signal the values it announces;
// a signal fires only when they differ from those it announced last, so a view re-reads just the
// bindings whose values changed. A signal nobody listens to is skipped, values and all, so that a
// page not on screen costs nothing when its inputs move.
#include <QMetaMethod>
#include <QObject>
#include <any>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

namespace selvo {

class PropertyNotifier {
  public:
    // Runs `publish` on `owner` each time `inputsChanged` fires.
    template <typename Owner>
    PropertyNotifier(Owner* owner, void (Owner::*inputsChanged)(), void (Owner::*publish)()) {
        QObject::connect(owner, inputsChanged, owner, publish);
    }

    // Emits `notify` when the values of `readers` (const member functions, or callables taking
    // the owner) differ from those it announced last. The first time, and the first time after
    // nobody listened, it emits without comparing: what the views read meanwhile is unknown.
    template <typename Owner, typename... Readers>
    void update(Owner* owner, void (Owner::*notify)(), Readers... readers) {
        const QMetaMethod signal = QMetaMethod::fromSignal(notify);
        std::any& last = announced(signal.methodIndex());
        if (!listened(owner, signal)) {
            last.reset();
            return;
        }
        auto now = std::make_tuple(std::invoke(readers, std::as_const(*owner))...);
        if (const auto* before = std::any_cast<decltype(now)>(&last); before && *before == now)
            return;
        last = std::move(now);
        (owner->*notify)();
    }

  private:
    static bool listened(const QObject* owner, const QMetaMethod& signal);
    std::any& announced(int signalIndex);

    // By signal index; a model has a few dozen at most.
    std::vector<std::pair<int, std::any>> announced_;
};

} // namespace selvo
