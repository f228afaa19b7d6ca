#pragma once
// Checks one surface of a window as a user meets it: every control and every text lies inside
// the window or inside the content of a scroll area that brings it into view, and no two of them
// are drawn over each other, wherever their scroll areas are scrolled to. A control is an item
// the keyboard reaches; a text counts with what it paints, so a label wider than its room shows
// as the overlap it causes.
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <limits>
#include <vector>

namespace selvo::test {

class LayoutCheck {
  public:
    // Checks everything shown at or below `root` (a page, a sheet's frame) in `window`.
    // Returns one line per fault, each naming `surface`.
    static QStringList faults(QQuickWindow* window, QQuickItem* root, const QString& surface) {
        LayoutCheck check(window, surface);
        const QRectF windowRect(QPointF(0, 0), QSizeF(window->size()));
        check.rootRect_ = sceneRect(root);
        if (!contains(windowRect, check.rootRect_))
            check.fault(QStringLiteral("%1 lies outside the window (%2 in %3)")
                            .arg(describe(root), text(check.rootRect_), text(windowRect)));
        check.walk(root, {{nullptr, windowRect.intersected(check.rootRect_)}}, nullptr, nullptr);
        check.compare();
        return check.faults_;
    }

    // How an item is named in a fault.
    static QString describe(QQuickItem* item) {
        if (!item->objectName().isEmpty()) return item->objectName();
        const QString shown = item->property("text").toString().left(40);
        const QString kind =
            QString::fromLatin1(item->metaObject()->className()).section('_', 0, 0);
        return shown.isEmpty() ? kind : QStringLiteral("%1 \"%2\"").arg(kind, shown);
    }

  private:
    // A scroll area an item lies in (none: the surface), with the part of the scene its
    // content may show in as the areas and clipping items inside it cut it.
    struct Level {
        QQuickItem* scrollArea;
        QRectF clip;
    };
    struct Shown {
        QQuickItem* item;
        QQuickItem* owner; // the control it belongs to: itself or its nearest focusable ancestor
        // Its rectangle as each scroll area holding it shows it (innermost first; the surface
        // last), wherever that area is scrolled to.
        std::vector<Level> seen;
    };

    // A fraction of a point: anti-aliased edges and rounding of centred items.
    static constexpr double tolerance = 1.0;

    LayoutCheck(QQuickWindow* window, QString surface)
        : window_(window), surface_(std::move(surface)) {}

    static QRectF sceneRect(QQuickItem* item) {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }

    static bool contains(const QRectF& outer, const QRectF& inner) {
        return inner.left() >= outer.left() - tolerance && inner.top() >= outer.top() - tolerance &&
               inner.right() <= outer.right() + tolerance &&
               inner.bottom() <= outer.bottom() + tolerance;
    }

    static QString text(const QRectF& r) {
        return QStringLiteral("%1,%2 %3x%4")
            .arg(r.x(), 0, 'f', 0)
            .arg(r.y(), 0, 'f', 0)
            .arg(r.width(), 0, 'f', 0)
            .arg(r.height(), 0, 'f', 0);
    }

    static bool isScrollArea(QQuickItem* item) { return item->inherits("QQuickFlickable"); }

    static bool isText(QQuickItem* item) {
        return item->inherits("QQuickText") || item->inherits("QQuickTextInput") ||
               item->inherits("QQuickTextEdit");
    }

    static bool isControl(QQuickItem* item) {
        return item->activeFocusOnTab() && item->isEnabled() && item->width() > 0 &&
               item->height() > 0;
    }

    // What a text item paints, in its own coordinates: its content placed by its alignment,
    // kept inside the item only where it elides.
    static QRectF paintedRect(QQuickItem* item) {
        const double width = item->width();
        const double height = item->height();
        const double contentWidth = item->property("contentWidth").toDouble();
        const double contentHeight = item->property("contentHeight").toDouble();
        const QVariant elide = item->property("elide");
        const bool elides = elide.isValid() && elide.toInt() != Qt::ElideNone;
        const double w = elides ? std::min(contentWidth, width) : contentWidth;
        const double h = std::min(contentHeight, std::max(height, contentHeight));
        const int h_align = item->property("effectiveHorizontalAlignment").isValid()
                                ? item->property("effectiveHorizontalAlignment").toInt()
                                : item->property("horizontalAlignment").toInt();
        const int v_align = item->property("verticalAlignment").toInt();
        double x = item->property("leftPadding").toDouble();
        const double room = width - item->property("leftPadding").toDouble() -
                            item->property("rightPadding").toDouble();
        if (h_align & Qt::AlignRight)
            x += room - w;
        else if (h_align & Qt::AlignHCenter)
            x += (room - w) / 2;
        double y = item->property("topPadding").toDouble();
        const double vroom = height - item->property("topPadding").toDouble() -
                             item->property("bottomPadding").toDouble();
        if (v_align & Qt::AlignBottom)
            y += vroom - h;
        else if (v_align & Qt::AlignVCenter)
            y += (vroom - h) / 2;
        return QRectF(x, y, w, h);
    }

    // Items below `item`, with the scroll areas holding them (`levels`, outermost first), the
    // nearest of them and the control they belong to.
    void walk(QQuickItem* item, std::vector<Level> levels, QQuickItem* scrollArea,
              QQuickItem* owner) {
        if (!item->isVisible() || item->opacity() <= 0.01) return;
        const bool control = isControl(item);
        if (control && owner == nullptr) owner = item;
        const bool counts =
            control || (isText(item) && !item->property("text").toString().isEmpty());
        if (counts) {
            const QRectF own =
                isText(item) ? item->mapRectToScene(paintedRect(item)) : sceneRect(item);
            reach(item, own, scrollArea);
            Shown shown{item, owner != nullptr ? owner : item, {}};
            for (auto level = levels.rbegin(); level != levels.rend(); ++level)
                shown.seen.push_back({level->scrollArea, own.intersected(level->clip)});
            shown_.push_back(std::move(shown));
        }
        const bool scrolls = isScrollArea(item);
        if (scrolls) {
            // The scroll area itself must be reachable where it lies.
            reach(item, sceneRect(item), scrollArea);
            scrollArea = item;
        }
        if (scrolls || item->clip())
            for (Level& level : levels)
                level.clip = level.clip.intersected(sceneRect(item));
        if (scrolls) levels.push_back({item, unbounded()});
        for (QQuickItem* child : item->childItems())
            walk(child, levels, scrollArea, owner);
    }

    static QRectF unbounded() {
        const double big = std::numeric_limits<float>::max();
        return QRectF(-big / 2, -big / 2, big, big);
    }

    // Inside the content of its scroll area, or inside the surface when none holds it.
    void reach(QQuickItem* item, const QRectF& scene, QQuickItem* scrollArea) {
        if (scrollArea == nullptr) {
            if (!contains(rootRect_, scene))
                fault(QStringLiteral("%1 lies outside (%2 in %3)")
                          .arg(describe(item), text(scene), text(rootRect_)));
            return;
        }
        auto* content = scrollArea->property("contentItem").value<QQuickItem*>();
        if (content == nullptr) return;
        const QRectF inContent = content->mapRectFromScene(scene);
        const QRectF reachable(0, 0, scrollArea->property("contentWidth").toDouble(),
                               scrollArea->property("contentHeight").toDouble());
        if (!contains(reachable.united(QRectF(QPointF(0, 0), scrollArea->size())), inContent))
            fault(QStringLiteral("%1 cannot be scrolled to in %2 (%3 of %4)")
                      .arg(describe(item), describe(scrollArea), text(inContent), text(reachable)));
    }

    static bool within(QQuickItem* item, QQuickItem* ancestor) {
        for (; item != nullptr; item = item->parentItem())
            if (item == ancestor) return true;
        return false;
    }

    void compare() {
        std::vector<std::pair<QQuickItem*, QQuickItem*>> reported;
        for (std::size_t i = 0; i < shown_.size(); ++i)
            for (std::size_t j = i + 1; j < shown_.size(); ++j) {
                const Shown& a = shown_[i];
                const Shown& b = shown_[j];
                if (a.owner == b.owner || within(a.item, b.item) || within(b.item, a.item))
                    continue;
                // Compared in the innermost scroll area holding both, as far as the areas
                // inside it show them.
                for (const Level& seenA : a.seen) {
                    const auto seenB =
                        std::find_if(b.seen.begin(), b.seen.end(), [&](const Level& l) {
                            return l.scrollArea == seenA.scrollArea;
                        });
                    if (seenB == b.seen.end()) continue;
                    const QRectF both = seenA.clip.intersected(seenB->clip);
                    // One fault for two controls, however many of their texts meet.
                    const std::pair owners{a.owner, b.owner};
                    if (both.width() > tolerance && both.height() > tolerance &&
                        std::find(reported.begin(), reported.end(), owners) == reported.end()) {
                        reported.push_back(owners);
                        fault(QStringLiteral("%1 (%2) and %3 (%4) are drawn over each other")
                                  .arg(describe(a.item), text(seenA.clip), describe(b.item),
                                       text(seenB->clip)));
                    }
                    break;
                }
            }
    }

    void fault(const QString& what) {
        faults_ << QStringLiteral("%1 at %2x%3: %4")
                       .arg(surface_)
                       .arg(window_->width())
                       .arg(window_->height())
                       .arg(what);
    }

    QQuickWindow* window_;
    QString surface_;
    QRectF rootRect_;
    std::vector<Shown> shown_;
    QStringList faults_;
};

} // namespace selvo::test
